#pragma once
namespace platform {
// Registers every component type of the engine layer with the type registry (idempotent).
void RegisterEngineTypes();
}  // namespace platform
