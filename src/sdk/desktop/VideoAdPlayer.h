#pragma once
// The desktop host's rewarded video: a full-screen placeholder with a countdown in game time and a close
// control. ADManager switches it on when the host announces a video; it then counts `seconds` down,
// showing the whole seconds left in `countdownText`. Reaching zero is a video watched to the end; the
// close control (a Button calling Close) before that, or the placeholder vanishing with its scene, is a
// video closed early. Either way it switches itself off and tells the local host, which answers the
// game's request with "1" or "0".
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace game {

class VideoAdPlayer final : public platform::Component {
public:
    float seconds = 5.0f;  // length of the video in game seconds
    platform::Handle<platform::Text> countdownText;

    // Float sums of frame times land a hair off a whole count of seconds; this much counts as the end.
    static constexpr float kEndTolerance = 1e-3f;

    static void Describe(platform::FieldList<VideoAdPlayer>& f) {
        f.Add("seconds", &VideoAdPlayer::seconds)
            .Add("countdownText", &VideoAdPlayer::countdownText)
            .Method("Close", &VideoAdPlayer::Close);
    }

    bool playing() const { return playing_; }
    float remaining() const { return remaining_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The close control: ends the video early (no reward).
    void Close();

private:
    void ShowCountdown();
    void End(bool watched);

    float remaining_ = 0.0f;
    bool playing_ = false;
};

}  // namespace game
