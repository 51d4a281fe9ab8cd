#pragma once
// A single gift box: while a gift is left it shows the closed box; opening it pays minBonus to
// maxBonus - 1 coins and shows them with the re-arm button, which makes the gift available again.
#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace game {

class Gift final : public platform::Component {
public:
    int32_t minBonus = 50;   // inclusive
    int32_t maxBonus = 500;  // exclusive
    platform::Handle<platform::Text> bonusText;
    platform::Handle<platform::GameObject> adbutton;  // the re-arm button
    platform::Handle<platform::GameObject> giftBox;   // the closed gift
    platform::Handle<platform::GameObject> coinsBox;  // the opened gift with its coins
    int32_t count = 1;  // gifts that can still be opened
    std::string giftSound;

    static void Describe(platform::FieldList<Gift>& f) {
        f.Add("minBonus", &Gift::minBonus)
            .Add("maxBonus", &Gift::maxBonus)
            .Add("bonusText", &Gift::bonusText)
            .Add("adbutton", &Gift::adbutton)
            .Add("giftBox", &Gift::giftBox)
            .Add("coinsBox", &Gift::coinsBox)
            .Add("count", &Gift::count)
            .Add("giftSound", &Gift::giftSound)
            .Method("GiftBonus", &Gift::GiftBonus)
            .Method("Adbutton", &Gift::Adbutton);
    }

    void Start() override;
    void Update() override;
    void GiftBonus();
    void Adbutton();
};

}  // namespace game
