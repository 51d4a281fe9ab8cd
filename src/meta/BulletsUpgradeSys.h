#pragma once
// The bullets upgrade panel; the behaviour is UpgradePanel's, the stored level and price are the
// bullets' own.
#include <cstdint>
#include <string>

#include "meta/UpgradePanel.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class BulletsUpgradeSys final : public platform::Component {
public:
    std::string upgradeSounds;
    platform::Handle<platform::GameObject> bulletCoinsBtn;
    platform::Handle<platform::GameObject> bulletAdBtn;
    platform::Handle<platform::Slider> prog;  // value: the level; maximum: the cap
    platform::Handle<platform::GameObject> levelFull;
    std::string sliderYellowFill;
    platform::Handle<platform::Image> sliderBlueFill;
    platform::Handle<platform::Text> bulletCoinText;
    platform::Handle<platform::Text> bulletsLevelText;
    platform::Handle<platform::Text> bulletsLevelTextUpper;
    platform::Handle<platform::Text> bulletsLevelTextSlider;
    int32_t bulletsUpgradeAmount = 300;  // the current price
    int32_t bulletsLevel = 0;
    int32_t damage = 0;
    int32_t gameCoins = 0;

    static void Describe(platform::FieldList<BulletsUpgradeSys>& f);

    void Awake() override;
    void Start() override;
    void Update() override;

    void UpgradeBullets();
    void AdsUpgradeBullets();
    void GetBulletsValues();
    void ButtonSwitch();

private:
    UpgradePanel Panel();
};

}  // namespace game
