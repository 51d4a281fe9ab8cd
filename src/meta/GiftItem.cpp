/*
 * RewardedDone runs the whole opening: it guards against repeats, swaps the visuals, has
 * RewardAmount pay, then plays the effects and notifies the GiftUI. Payment comes before the sound
 * and the GiftUI lookup, so a scene without either still pays. Start lists unset fields in one
 * message and does not block opening.
 */
#include "meta/GiftItem.h"

#include <string>

#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "meta/GiftUI.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Random.h"
#include "platform/ui/Button.h"

namespace game {

using platform::Log;

namespace {
// An empty handle is skipped, which lets a chest with unset parts still open.
void SetActive(const platform::Handle<platform::GameObject>& h, bool on) {
    if (platform::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void GiftItem::Start() {
    std::string missing;
    auto check = [&missing](bool present, const char* field) {
        if (!present) missing += (missing.empty() ? "" : ", ") + std::string(field);
    };
    check(static_cast<bool>(reward), "reward");
    check(static_cast<bool>(specialBox), "specialBox");
    check(static_cast<bool>(effect), "effect");
    check(static_cast<bool>(rewardText), "rewardText");
    check(static_cast<bool>(pTS), "pTS");
    if (!missing.empty())
        Log::Error("GiftItem on \"" + gameObject()->name + "\": not set: " + missing +
                   "; the chest opens without them");
    if (!GetComponent<platform::Button>())
        Log::Error("GiftItem on \"" + gameObject()->name + "\": no Button on the chest");
}

void GiftItem::RewardedDone() {
    // The chest's button is switched off below; this also holds when a scene calls it some other way.
    if (opened_) return;
    // Set before any payment or outside call, so a repeated call during the opening returns at the
    // check above.
    opened_ = true;
    GameEvents::Count("gifts_opened");
    SetActive(reward, true);
    SetActive(effect, false);
    SetActive(specialBox, false);
    if (platform::Button* b = GetComponent<platform::Button>()) b->SetEnabled(false);
    RewardAmount();
    if (platform::ParticleSystem* p = pTS.Get()) p->Play();
    if (Audio_Manager* audio = Audio_Manager::instance.Get())
        audio->play("GiftOpen");
    else
        Log::Error("GiftItem: no sound player in the scene for \"GiftOpen\"");
    if (GiftUI* ui = engine().scene().FindObjectOfType<GiftUI>())
        ui->GiftOpen();
    else
        Log::Error("GiftItem on \"" + gameObject()->name + "\": no GiftUI in the scene; the series never closes");
}

// Has no once-only check of its own: each call draws and pays a new amount, and the opened_ guard
// sits in RewardedDone. The coins are added before the label is looked up, so an unset rewardText
// affects only the display.
void GiftItem::RewardAmount() {
    const int32_t amount = engine().random().Range(kMinReward, kMaxReward);
    GameEvents::Count("coins_paid_gifts", amount);
    UIManager::AddCoins(amount);
    if (platform::Text* t = rewardText.Get()) t->text = std::to_string(amount);
}

}  // namespace game
