/*
 * Enters the meta component types in the shared TypeRegistry, each under a string name. The last
 * step hands over to RegisterPresentationTypes, which fills the same registry, so a caller needs
 * only RegisterMetaTypes. A new component takes two edits here, its include and its Register line.
 */
#include "meta/MetaTypes.h"

#include "meta/Audio_Manager.h"
#include "meta/BtnAnimation.h"
#include "meta/BulletsUpgradeSys.h"
#include "meta/CharacterShop.h"
#include "meta/CharterSelector.h"
#include "meta/ClaimButton.h"
#include "meta/CoinPanel.h"
#include "meta/GameLose.h"
#include "meta/Gift.h"
#include "meta/GiftBoxAnimations.h"
#include "meta/GiftItem.h"
#include "meta/GiftUI.h"
#include "meta/GunsUpgradeSys.h"
#include "meta/ItemSelector.h"
#include "meta/LevelDone.h"
#include "meta/LoadingBar.h"
#include "meta/MusicPlayer.h"
#include "meta/RewardedAction.h"
#include "meta/ShockButton.h"
#include "meta/ShopBtn.h"
#include "meta/SoundButton.h"
#include "meta/Tips.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void RegisterMetaTypes() {
    // Taken by reference so that the entries land in the shared registry and not in a copy.
    auto& r = platform::TypeRegistry::Get();
    // Each string repeats its class's spelling, odd ones such as CharterSelector included.
    // Renaming a class does not change its string.
    r.Register<Audio_Manager>("Audio_Manager");
    r.Register<MusicPlayer>("MusicPlayer");
    r.Register<LevelDone>("LevelDone");
    r.Register<ClaimButton>("ClaimButton");
    r.Register<GameLose>("GameLose");
    r.Register<CoinPanel>("CoinPanel");
    r.Register<SoundButton>("SoundButton");
    r.Register<ShockButton>("ShockButton");
    r.Register<GiftBoxAnimations>("GiftBoxAnimations");
    r.Register<BtnAnimation>("BtnAnimation");
    r.Register<GiftUI>("GiftUI");
    r.Register<GiftItem>("GiftItem");
    r.Register<Gift>("Gift");
    r.Register<RewardedAction>("RewardedAction");
    r.Register<BulletsUpgradeSys>("BulletsUpgradeSys");
    r.Register<GunsUpgradeSys>("GunsUpgradeSys");
    r.Register<CharacterShop>("CharacterShop");
    r.Register<CharterSelector>("CharterSelector");
    r.Register<ShopBtn>("ShopBtn");
    r.Register<ItemSelector>("ItemSelector");
    r.Register<Tips>("Tips");
    r.Register<LoadingBar>("LoadingBar");
    // Comes last, so by the keep-first rule stated at that function, a name present in both lists
    // would keep its entry from above.
    RegisterPresentationTypes();
}

}  // namespace game
