/*
 * Runs the physics, UI, render and audio registration functions in turn, so one call covers all
 * four.
 */
#include "platform/EngineTypes.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModel.h"
#include "platform/ui/UISystem.h"

namespace platform {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
}

}  // namespace platform
