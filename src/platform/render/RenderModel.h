#pragma once
// The render model: what there is to draw, with no GL calls. Components describe the scene (MeshRenderer
// with its Materials, SpriteRenderer, Camera, Light, ParticleSystem, Animator parameters, WorldText in
// ui/), the engine's RenderSettings hold fog and ambient light, and PrimitiveMesh gives the vertex data
// of the named primitives. A backend (the SDL/GLES renderer) walks the scene after each frame and draws
// from these; nothing here depends on it, so the game runs headless with the same components.
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

// Registers MeshRenderer, SpriteRenderer, Camera, Light, ParticleSystem, Animator and RenderEnvironment
// with the type registry (idempotent).
void RegisterRenderTypes();

}  // namespace platform
