#pragma once
// The caller's side of one tween: a small copyable handle that configures it right after creation and can
// ask or end it later. It holds only an id; once the tween has finished or been killed every call is a
// no-op and IsActive() is false.
//     TweenHandle h = engine.tweens().MoveLocal(go, target, 0.8f).SetEase(Ease::OutBack).SetDelay(1.5f);
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/tween/Ease.h"

namespace platform {

class TweenSystem;

// How a looping tween starts each further run: from its start value again, or by playing the last run
// backwards (to the target, back to the start, ...).
enum class LoopType { Restart, PingPong };

template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<const char*, LoopType> values[] = {
        {"Restart", LoopType::Restart},
        {"PingPong", LoopType::PingPong},
    };
};

class TweenHandle {
public:
    static constexpr int kEndless = -1;

    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // Seconds before the first run; read when the tween would start, so set it right after creating it.
    TweenHandle& SetDelay(float seconds);
    // Total runs: 1 plays once, a ping-pong to the target and back is 2 runs, kEndless (or any negative
    // count) never stops. Values of 0 count as 1.
    TweenHandle& SetLoops(int runs, LoopType type = LoopType::Restart);
    TweenHandle& SetLoops(LoopType type) { return SetLoops(kEndless, type); }  // endless
    // Runs once, after the final value is applied; never for a tween that is killed or loses its object.
    TweenHandle& OnComplete(std::function<void()> fn);

    // Stops it where it is, without the completion callback.
    void Kill();
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}
    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace platform
