/*
 * Copies the whole settings struct into the engine on enable; later edits to settings need another
 * Apply() to get there.
 */
#include "platform/render/RenderEnvironment.h"

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void RenderEnvironment::OnEnable() { Apply(); }

void RenderEnvironment::Apply() { engine().render() = settings; }

void RenderEnvironment::Describe(FieldList<RenderEnvironment>& f) { f.Add("settings", &RenderEnvironment::settings); }

}  // namespace platform
