#pragma once
namespace game {
// Registers the component types of combat (formation, firing, enemies, obstacles, gates, death).
void RegisterCombatTypes();
}  // namespace game
