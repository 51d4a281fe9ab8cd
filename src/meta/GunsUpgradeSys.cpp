/*
 * Binds the guns' fields and stored values to the shared UpgradePanel logic. Each callback builds
 * a short-lived panel through Panel() and makes one call on it, so the panel object itself carries
 * nothing from one call to the next. Awake reads the stored values, Start checks the wiring and
 * refreshes, and Update runs the panel's frame step. An upgrade comes either from UpgradeGuns,
 * paid in coins, or from the reward callback set up in AdsUpgradeGuns.
 */
#include "meta/GunsUpgradeSys.h"

#include "core/ProgressStore.h"
#include "sdk/MineSDKManager.h"

namespace game {

// Each string is paired with its member pointer by hand; the compiler does not check that the two
// agree.
void GunsUpgradeSys::Describe(platform::FieldList<GunsUpgradeSys>& f) {
    f.Add("upgradeSounds", &GunsUpgradeSys::upgradeSounds)
        .Add("gunCoinsBtn", &GunsUpgradeSys::gunCoinsBtn)
        .Add("guntAdBtn", &GunsUpgradeSys::guntAdBtn)
        .Add("prog", &GunsUpgradeSys::prog)
        .Add("levelFull", &GunsUpgradeSys::levelFull)
        .Add("sliderYellowFill", &GunsUpgradeSys::sliderYellowFill)
        .Add("sliderBlueFill", &GunsUpgradeSys::sliderBlueFill)
        .Add("guntCoinText", &GunsUpgradeSys::guntCoinText)
        .Add("gunLevelText", &GunsUpgradeSys::gunLevelText)
        .Add("gunLevelTextUpper", &GunsUpgradeSys::gunLevelTextUpper)
        .Add("gunLevelTextSlider", &GunsUpgradeSys::gunLevelTextSlider)
        .Add("gunUpgradeAmount", &GunsUpgradeSys::gunUpgradeAmount)
        .Add("gunLevel", &GunsUpgradeSys::gunLevel)
        .Add("damage", &GunsUpgradeSys::damage)
        .Add("gameCoins", &GunsUpgradeSys::gameCoins)
        .Method("UpgradeGuns", &GunsUpgradeSys::UpgradeGuns)
        .Method("AdsUpgradeGuns", &GunsUpgradeSys::AdsUpgradeGuns)
        .Method("GetGunsValues", &GunsUpgradeSys::GetGunsValues)
        .Method("ButtonSwitch", &GunsUpgradeSys::ButtonSwitch);
}

UpgradePanel GunsUpgradeSys::Panel() {
    // Static storage keeps this one table alive beyond the temporary panels built from it. The
    // entries are matched to UpgradeKind's members by position.
    static constexpr UpgradeKind kKind{"GunsUpgradeSys",
                                       &ProgressStore::GetWeaponLevel,
                                       &ProgressStore::SaveWeaponLevel,
                                       &ProgressStore::GetWeaponsUpgradeCoins,
                                       &ProgressStore::SaveWeaponsUpgradeCoins,
                                       "gunCoinsBtn",
                                       "guntAdBtn",
                                       "guntCoinText",
                                       "gunLevelText",
                                       "gunLevelTextUpper",
                                       "gunLevelTextSlider"};
    // These are matched by position too. Neighbours such as gunLevel and damage are both int32_t,
    // so a swapped pair would still compile.
    return UpgradePanel(*this, kKind,
                        {upgradeSounds, gunCoinsBtn, guntAdBtn, prog, levelFull, sliderYellowFill,
                         sliderBlueFill, guntCoinText, gunLevelText, gunLevelTextUpper,
                         gunLevelTextSlider, gunUpgradeAmount, gunLevel, damage, gameCoins});
}

void GunsUpgradeSys::Awake() { Panel().ReadStored(); }

void GunsUpgradeSys::Start() {
    Panel().CheckWiring();
    GetGunsValues();
}

void GunsUpgradeSys::Update() { Panel().Frame(); }

void GunsUpgradeSys::UpgradeGuns() { Panel().UpgradeWithCoins(); }

void GunsUpgradeSys::AdsUpgradeGuns() {
    // The video may report back after the menu is gone; then there is no panel to upgrade.
    platform::Handle<GunsUpgradeSys> self(this);
    MineSDKManager::Instance().ShowReward([self] {
        // The panel is built when the reward arrives, not beforehand, and Upgrade is called
        // directly instead of UpgradeWithCoins.
        if (GunsUpgradeSys* p = self.Get()) p->Panel().Upgrade();
    });
}

void GunsUpgradeSys::GetGunsValues() { Panel().GetValues(); }

void GunsUpgradeSys::ButtonSwitch() { Panel().ButtonSwitch(); }

}  // namespace game
