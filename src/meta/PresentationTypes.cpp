/*
 * Adds the theme components and the presentation animations to the TypeRegistry, as the second
 * half of the work RegisterMetaTypes starts. The function is declared in MetaTypes.h together with
 * its caller, and both write to the registry that TypeRegistry::Get() returns. A new type needs
 * its include and a Register line in the fitting group.
 */
#include "meta/AnimationType.h"
#include "meta/BackgroundAndFog.h"
#include "meta/BonusAnimations.h"
#include "meta/ChangRoadMaterial.h"
#include "meta/CoinCollecting.h"
#include "meta/Collectable_UI.h"
#include "meta/DropAnimation.h"
#include "meta/EnvironmentManger.h"
#include "meta/FinishPlatForm.h"
#include "meta/GradiandColors.h"
#include "meta/MetaTypes.h"
#include "meta/PickUpUIMove.h"
#include "meta/PopUpAnimations.h"
#include "meta/PositionAnimation.h"
#include "meta/ProgresBarColor.h"
#include "meta/RotationAnimation.h"
#include "meta/Rotator.h"
#include "meta/UIAnimator.h"
#include "meta/UpAnimation.h"
#include "platform/data/TypeRegistry.h"

namespace game {

// The theme look and the presentation animations. Registering a name twice keeps the first entry.
void RegisterPresentationTypes() {
    auto& r = platform::TypeRegistry::Get();
    // The theme group. GradiandColors and ProgresBarColor pick their colour by the stored theme
    // index when they awake.
    r.Register<EnvironmentManger>("EnvironmentManger");
    r.Register<FinishPlatForm>("FinishPlatForm");
    r.Register<BackgroundAndFog>("BackgroundAndFog");
    r.Register<ChangRoadMaterial>("ChangRoadMaterial");
    r.Register<GradiandColors>("GradiandColors");
    r.Register<ProgresBarColor>("ProgresBarColor");

    // The animation group. PopUpAnimations and PositionAnimation set a starting scale or place and
    // then wait for a method call, whereas PickUpUIMove moves by itself from Update.
    r.Register<PopUpAnimations>("PopUpAnimations");
    r.Register<PositionAnimation>("PositionAnimation");
    r.Register<BonusAnimations>("BonusAnimations");
    r.Register<UpAnimation>("UpAnimation");
    r.Register<Rotator>("Rotator");
    r.Register<RotationAnimation>("RotationAnimation");
    r.Register<AnimationType>("AnimationType");
    r.Register<PickUpUIMove>("PickUpUIMove");
    r.Register<CoinCollecting>("CoinCollecting");
    r.Register<Collectable_UI>("Collectable_UI");
    r.Register<DropAnimation>("DropAnimation");
    r.Register<UIAnimator>("UIAnimator");
}

}  // namespace game
