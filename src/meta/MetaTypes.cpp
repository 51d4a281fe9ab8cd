#include "meta/MetaTypes.h"

#include "meta/Audio_Manager.h"
#include "meta/ClaimButton.h"
#include "meta/CoinPanel.h"
#include "meta/GameLose.h"
#include "meta/GiftBoxAnimations.h"
#include "meta/LevelDone.h"
#include "meta/PopUpAnimations.h"
#include "meta/PositionAnimation.h"
#include "meta/ShockButton.h"
#include "meta/SoundButton.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void RegisterMetaTypes() {
    auto& r = platform::TypeRegistry::Get();
    r.Register<Audio_Manager>("Audio_Manager");
    r.Register<LevelDone>("LevelDone");
    r.Register<ClaimButton>("ClaimButton");
    r.Register<GameLose>("GameLose");
    r.Register<CoinPanel>("CoinPanel");
    r.Register<SoundButton>("SoundButton");
    r.Register<ShockButton>("ShockButton");
    r.Register<PositionAnimation>("PositionAnimation");
    r.Register<PopUpAnimations>("PopUpAnimations");
    r.Register<GiftBoxAnimations>("GiftBoxAnimations");
    RegisterPresentationTypes();
}

}  // namespace game
