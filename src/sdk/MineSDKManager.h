#pragma once
// The only advert and haptics entry point of gameplay and screen code: a thin wrapper, created on first
// use and belonging to no scene object. Adverts go through the facade (SDKManager); a rewarded video
// carries the caller's reward action, which runs when the host answers "1".
//
// Each request's action runs at most once: the first answer to it, whatever it says, takes the handler
// out of the channel's reward slot, so a later or repeated "1" cannot pay again. A caller that pays the
// player another way while a video is unanswered takes its action back with CancelReward. Callers guard
// their actions against their own destruction (a handle), so an answer that arrives after a scene
// reload does nothing. Every action that runs counts one "adverts_watched" event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

enum class HapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

const char* HapticKindName(HapticKind kind);

class MineSDKManager {
public:
    static MineSDKManager& Instance();

    void ShowInters();
    void ShowBanner(const std::string& id);
    void ShowBigNative();
    void ShowSplash();
    // With a video ready: the action waits for the host's answer and the video is asked for. Without:
    // the "no advert" tip and nothing else.
    void ShowReward(std::function<void()> action);
    // The special video the host may ask the game to show in place of a plain claim: the action runs on
    // "1", `otherwise` on any other answer.
    void ShowHiddenVideo(std::function<void()> action, std::function<void()> otherwise = {});
    void ShowFloatIcon(float x, float y);
    void HidenFloatIcon();

    // Takes back the action of the video still waiting for its answer, if any.
    void CancelReward();
    // Whether a video's action is still waiting for its answer.
    bool RewardPending() const;

    // Haptic feedback of the given kind, only while vibration is on (ShockButton::state).
    void Shock(HapticKind kind);

    static void ResetStatics();

    struct Ticket;

private:
    void Await(std::function<void()> action, std::function<void()> otherwise);

    std::shared_ptr<Ticket> pending_;
};

}  // namespace game
