#pragma once
// One chest of the gift screen. Opening it reveals the reward, switches off the chest's own button, pays
// a random 50 to 199 coins, plays the burst and the sound, and reports to the screen's GiftUI.
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace game {

class GiftItem final : public platform::Component {
public:
    static constexpr int32_t kMinReward = 50;   // inclusive
    static constexpr int32_t kMaxReward = 200;  // exclusive

    platform::Handle<platform::GameObject> reward;      // hidden until the chest opens
    platform::Handle<platform::GameObject> specialBox;  // the closed box
    platform::Handle<platform::GameObject> effect;      // idle effect around the closed box
    platform::Handle<platform::Text> rewardText;
    platform::Handle<platform::ParticleSystem> pTS;

    static void Describe(platform::FieldList<GiftItem>& f) {
        f.Add("reward", &GiftItem::reward)
            .Add("specialBox", &GiftItem::specialBox)
            .Add("effect", &GiftItem::effect)
            .Add("rewardText", &GiftItem::rewardText)
            .Add("pTS", &GiftItem::pTS)
            .Method("RewardedDone", &GiftItem::RewardedDone)
            .Method("RewardAmount", &GiftItem::RewardAmount);
    }

    void Start() override;
    // Opens the chest (once).
    void RewardedDone();
    // Draws the amount, pays it and shows it.
    void RewardAmount();

private:
    bool opened_ = false;
};

}  // namespace game
