#pragma once
namespace game {
// Registers the component types of the run core (states, road, steering, finish detection).
void RegisterCoreTypes();
}  // namespace game
