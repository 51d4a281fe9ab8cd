#include "sdk/desktop/VideoAdPlayer.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "sdk/desktop/LocalHost.h"

namespace game {

void VideoAdPlayer::OnEnable() {
    // Switched on by ADManager: a new video starts from its full length.
    remaining_ = seconds;
    playing_ = true;
    for (int s = 1; s <= static_cast<int>(std::ceil(seconds)); ++s) engine().ui().PrepareText(std::to_string(s));
    ShowCountdown();
}

void VideoAdPlayer::OnDisable() {
    // Gone while playing (its scene unloads, something switched it off): the video did not finish.
    if (!playing_) return;
    playing_ = false;
    if (LocalHost* host = LocalHost::Installed()) host->VideoEnded(false);
}

void VideoAdPlayer::Update() {
    if (!playing_) return;
    remaining_ -= engine().time().deltaTime;
    if (remaining_ <= kEndTolerance) {
        End(true);
        return;
    }
    ShowCountdown();
}

void VideoAdPlayer::Close() {
    if (playing_) End(false);
}

void VideoAdPlayer::ShowCountdown() {
    if (platform::Text* t = countdownText.Get())
        t->text = std::to_string(static_cast<int>(std::ceil(remaining_ - kEndTolerance)));
}

void VideoAdPlayer::End(bool watched) {
    playing_ = false;
    gameObject()->SetActive(false);
    if (LocalHost* host = LocalHost::Installed()) host->VideoEnded(watched);
}

}  // namespace game
