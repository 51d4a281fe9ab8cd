#pragma once
// The shared workings of the two upgrade panels (bullets and guns). Each panel shows its level on a
// slider whose maximum is the level cap, its price, and either a pay-with-coins button (the wallet covers
// the price) or a watch-an-advert button. An upgrade, paid or granted, raises the price by 100, the
// level by 1 and the shared stored bullet damage by 1. From the first frame at the cap the coin button
// is inert, the advert button hidden and the slider turns yellow.
//
// The two component types keep their own field names; they hand this class references to their fields
// and the accessors of their stored keys, so the behaviour exists once.
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

// What tells the two panels apart: where each keeps its level and price, and its names for error lines.
struct UpgradeKind {
    const char* typeName;
    int32_t (*getLevel)();
    void (*saveLevel)(int32_t);
    int32_t (*getPrice)();
    void (*savePrice)(int32_t);
    const char* coinsBtn;
    const char* adBtn;
    const char* coinText;
    const char* levelText;
    const char* levelTextUpper;
    const char* levelTextSlider;
};

// References to the fields of the component that owns the panel.
struct UpgradePanelFields {
    std::string& upgradeSounds;
    platform::Handle<platform::GameObject>& coinsBtn;
    platform::Handle<platform::GameObject>& adBtn;
    platform::Handle<platform::Slider>& prog;
    platform::Handle<platform::GameObject>& levelFull;
    std::string& sliderYellowFill;
    platform::Handle<platform::Image>& sliderBlueFill;
    platform::Handle<platform::Text>& coinText;
    platform::Handle<platform::Text>& levelText;
    platform::Handle<platform::Text>& levelTextUpper;
    platform::Handle<platform::Text>& levelTextSlider;
    int32_t& upgradeAmount;
    int32_t& level;
    int32_t& damage;
    int32_t& gameCoins;
};

class UpgradePanel {
public:
    static constexpr int32_t kPriceStep = 100;
    static inline const char* kLevelPrefix = "等级 ";
    static inline const char* kMaxLevelText = "已满级!";

    UpgradePanel(const platform::Component& owner, const UpgradeKind& kind, UpgradePanelFields fields)
        : owner_(owner), kind_(kind), f_(fields) {}

    // When the component is created: the damage, wallet and level from the store.
    void ReadStored();
    // When the scene starts: one error line for missing wiring.
    void CheckWiring() const;
    // The price from the store, and every label.
    void GetValues();
    // Every frame: wallet, button choice, slider, and the capped state.
    void Frame();
    // Shows the coin button when the wallet covers the price, the advert button otherwise.
    void ButtonSwitch();
    // Pays the price in coins, then upgrades.
    void UpgradeWithCoins();
    // The upgrade itself, without payment (also what a watched advert grants).
    void Upgrade();

    // The cap as the slider label writes it: the slider maximum in its shortest form ("10", "2.5").
    static std::string FormatCap(float cap);

private:
    void Relabel();
    std::string SliderText() const;

    const platform::Component& owner_;
    const UpgradeKind& kind_;  // one static per panel type
    UpgradePanelFields f_;
};

}  // namespace game
