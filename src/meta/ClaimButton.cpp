#include "meta/ClaimButton.h"

#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "sdk/MineSDKManager.h"
#include "sdk/VesskSDKInterface.h"

namespace game {

void ClaimButton::Describe(platform::FieldList<ClaimButton>& f) {
    f.Add("levelDone", &ClaimButton::levelDone)
        .Add("btnText", &ClaimButton::btnText)
        .Add("toggle", &ClaimButton::toggle)
        .Method("BtnOnClick", &ClaimButton::BtnOnClick)
        .Method("ToggleOnClick", &ClaimButton::ToggleOnClick);
}

void ClaimButton::SetLabel(bool doubled) {
    if (platform::Text* t = btnText.Get()) t->text = doubled ? kDoubleLabel : kPlainLabel;
}

void ClaimButton::Start() {
    engine().ui().PrepareText(kPlainLabel);
    engine().ui().PrepareText(kDoubleLabel);
    if (!levelDone)
        platform::Log::Error("ClaimButton on \"" + gameObject()->name + "\": no levelDone set; claims pay nothing");
    // From the fourth level on, the doubled claim is offered first.
    platform::Toggle* t = toggle.Get();
    if (ProgressStore::GetLevel() > 2) {
        SetLabel(true);
        if (t) t->SetIsOn(true);
    } else {
        if (t) t->SetIsOn(false);
        SetLabel(false);
    }
}

void ClaimButton::ToggleOnClick() {
    platform::Toggle* t = toggle.Get();
    SetLabel(t && t->isOn());
}

void ClaimButton::OnVideoWatched() {
    hiddenVideoPending_ = false;
    if (LevelDone* done = levelDone.Get()) {
        done->beshu = 2;
        done->DoubleBonus();
    }
    if (UIManager* ui = UIManager::instance.Get()) ui->NextLevelButtonCallback();
}

void ClaimButton::PayPlain() {
    hiddenVideoPending_ = false;
    if (LevelDone* done = levelDone.Get()) {
        done->beshu = 1;
        done->DoubleBonus();
    }
    if (UIManager* ui = UIManager::instance.Get()) ui->NextLevelButtonCallback();
}

void ClaimButton::BtnOnClick() {
    // The video may report back after this screen is gone; the handler then does nothing.
    platform::Handle<ClaimButton> self(this);
    auto watched = [self] {
        if (ClaimButton* b = self.Get()) b->OnVideoWatched();
    };
    platform::Toggle* t = toggle.Get();
    if (t && t->isOn()) {
        MineSDKManager::Instance().ShowReward(watched);
    } else if (hiddenVideoPending_) {
        // The special video was asked for and has not answered: a second press claims plainly, and a
        // late answer to that video finds nothing to pay.
        MineSDKManager::Instance().CancelReward();
        PayPlain();
    } else if (VesskSDKInterface::Instance().getHiddenVideoFlag()) {
        hiddenVideoPending_ = true;
        auto notWatched = [self] {
            if (ClaimButton* b = self.Get()) b->PayPlain();
        };
        MineSDKManager::Instance().ShowHiddenVideo(watched, notWatched);
    } else {
        PayPlain();
    }
}

}  // namespace game
