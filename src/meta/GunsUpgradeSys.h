#pragma once
// The guns upgrade panel; the behaviour is UpgradePanel's, the stored level and price are the
// guns' own.
#include <cstdint>
#include <string>

#include "meta/UpgradePanel.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class GunsUpgradeSys final : public platform::Component {
public:
    std::string upgradeSounds;
    platform::Handle<platform::GameObject> gunCoinsBtn;
    platform::Handle<platform::GameObject> guntAdBtn;
    platform::Handle<platform::Slider> prog;  // value: the level; maximum: the cap
    platform::Handle<platform::GameObject> levelFull;
    std::string sliderYellowFill;
    platform::Handle<platform::Image> sliderBlueFill;
    platform::Handle<platform::Text> guntCoinText;
    platform::Handle<platform::Text> gunLevelText;
    platform::Handle<platform::Text> gunLevelTextUpper;
    platform::Handle<platform::Text> gunLevelTextSlider;
    int32_t gunUpgradeAmount = 0;  // the current price, 0 until the stored one is read
    int32_t gunLevel = 0;
    int32_t damage = 0;
    int32_t gameCoins = 0;

    static void Describe(platform::FieldList<GunsUpgradeSys>& f);

    void Awake() override;
    void Start() override;
    void Update() override;

    void UpgradeGuns();
    void AdsUpgradeGuns();
    void GetGunsValues();
    void ButtonSwitch();

private:
    UpgradePanel Panel();
};

}  // namespace game
