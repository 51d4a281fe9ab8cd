/*
 * Ties this folder's component classes to the text names under which the engine's type registry
 * knows them. RegisterCoreTypes is the sole entry point, and a new component of the run core needs
 * its line there.
 */
#include "core/CoreTypes.h"

#include "core/AnimatorControl.h"
#include "core/CamerRoatation.h"
#include "core/CameraFollow.h"
#include "core/LevelCounter.h"
#include "core/PlayerController.h"
#include "core/PlayerDetection.h"
#include "core/RoadChunk.h"
#include "core/RoadManager.h"
#include "core/SlideInput.h"
#include "core/UIManager.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void RegisterCoreTypes() {
    auto& r = platform::TypeRegistry::Get();
    r.Register<UIManager>("UIManager");
    r.Register<RoadChunk>("RoadChunk");
    r.Register<RoadManager>("RoadManager");
    r.Register<SlideInput>("SlideInput");
    r.Register<PlayerController>("PlayerController");
    // GetSlideValue takes a glm::vec2, so it is registered here by name, apart from the
    // argument-free StoreClickedPosition that Describe lists.
    DragMethods::Register<PlayerController>("GetSlideValue", &PlayerController::GetSlideValue);
    r.Register<AnimatorControl>("AnimatorControl");
    r.Register<CamerRoatation>("CamerRoatation");
    r.Register<CameraFollow>("CameraFollow");
    r.Register<PlayerDetection>("PlayerDetection");
    r.Register<LevelCounter>("LevelCounter");
}

}  // namespace game
