/*
 * Ties each render component class to its type name in the shared registry; Material and
 * RenderSettings, plain structs held by components, get no entry here.
 */
#include "platform/render/RenderModel.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<Animator>("Animator");
    r.Register<RenderEnvironment>("RenderEnvironment");
}

}  // namespace platform
