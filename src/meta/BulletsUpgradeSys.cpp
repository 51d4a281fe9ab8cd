/*
 * Ties this component's fields and the bullets' stored level and price to an UpgradePanel, and
 * forwards the lifecycle and button calls to it. Each call gets its own panel from Panel(), so the
 * panel object carries nothing over to the next call. Awake reads the stored values first; Start
 * then checks the wiring before it asks for the values to show.
 */
#include "meta/BulletsUpgradeSys.h"

#include "core/ProgressStore.h"
#include "sdk/MineSDKManager.h"

namespace game {

// The registry is given these strings, so a member can be renamed in code while its string, and
// whatever refers to it, stays the same.
void BulletsUpgradeSys::Describe(platform::FieldList<BulletsUpgradeSys>& f) {
    f.Add("upgradeSounds", &BulletsUpgradeSys::upgradeSounds)
        .Add("bulletCoinsBtn", &BulletsUpgradeSys::bulletCoinsBtn)
        .Add("bulletAdBtn", &BulletsUpgradeSys::bulletAdBtn)
        .Add("prog", &BulletsUpgradeSys::prog)
        .Add("levelFull", &BulletsUpgradeSys::levelFull)
        .Add("sliderYellowFill", &BulletsUpgradeSys::sliderYellowFill)
        .Add("sliderBlueFill", &BulletsUpgradeSys::sliderBlueFill)
        .Add("bulletCoinText", &BulletsUpgradeSys::bulletCoinText)
        .Add("bulletsLevelText", &BulletsUpgradeSys::bulletsLevelText)
        .Add("bulletsLevelTextUpper", &BulletsUpgradeSys::bulletsLevelTextUpper)
        .Add("bulletsLevelTextSlider", &BulletsUpgradeSys::bulletsLevelTextSlider)
        .Add("bulletsUpgradeAmount", &BulletsUpgradeSys::bulletsUpgradeAmount)
        .Add("bulletsLevel", &BulletsUpgradeSys::bulletsLevel)
        .Add("damage", &BulletsUpgradeSys::damage)
        .Add("gameCoins", &BulletsUpgradeSys::gameCoins)
        .Method("UpgradeBullets", &BulletsUpgradeSys::UpgradeBullets)
        .Method("AdsUpgradeBullets", &BulletsUpgradeSys::AdsUpgradeBullets)
        .Method("GetBulletsValues", &BulletsUpgradeSys::GetBulletsValues)
        .Method("ButtonSwitch", &BulletsUpgradeSys::ButtonSwitch);
}

UpgradePanel BulletsUpgradeSys::Panel() {
    // Static, so one copy outlives every panel built from it. It holds only the store accessors
    // and field names, nothing that differs between instances.
    static constexpr UpgradeKind kKind{"BulletsUpgradeSys",
                                       &ProgressStore::GetBulletsLevel,
                                       &ProgressStore::SaveBulletsLevel,
                                       &ProgressStore::GetBulletsUpgradeCoins,
                                       &ProgressStore::SaveBulletsUpgradeCoins,
                                       "bulletCoinsBtn",
                                       "bulletAdBtn",
                                       "bulletCoinText",
                                       "bulletsLevelText",
                                       "bulletsLevelTextUpper",
                                       "bulletsLevelTextSlider"};
    // The braces fill by position, so this order must match what UpgradePanel expects. Several
    // neighbours share a type, such as the four text handles and the four integers, and swapping
    // two of those would still compile.
    return UpgradePanel(*this, kKind,
                        {upgradeSounds, bulletCoinsBtn, bulletAdBtn, prog, levelFull, sliderYellowFill,
                         sliderBlueFill, bulletCoinText, bulletsLevelText, bulletsLevelTextUpper,
                         bulletsLevelTextSlider, bulletsUpgradeAmount, bulletsLevel, damage, gameCoins});
}

void BulletsUpgradeSys::Awake() { Panel().ReadStored(); }

void BulletsUpgradeSys::Start() {
    Panel().CheckWiring();
    GetBulletsValues();
}

// The panel is built anew on every frame, so any costly work added to Panel() is paid each time.
void BulletsUpgradeSys::Update() { Panel().Frame(); }

void BulletsUpgradeSys::UpgradeBullets() { Panel().UpgradeWithCoins(); }

// The upgrade happens inside the reward callback, so a video that never reports back changes
// nothing. It calls Upgrade directly, where the coin button goes through UpgradeWithCoins.
void BulletsUpgradeSys::AdsUpgradeBullets() {
    // The video may report back after the menu is gone; then there is no panel to upgrade.
    platform::Handle<BulletsUpgradeSys> self(this);
    MineSDKManager::Instance().ShowReward([self] {
        if (BulletsUpgradeSys* p = self.Get()) p->Panel().Upgrade();
    });
}

void BulletsUpgradeSys::GetBulletsValues() { Panel().GetValues(); }

void BulletsUpgradeSys::ButtonSwitch() { Panel().ButtonSwitch(); }

}  // namespace game
