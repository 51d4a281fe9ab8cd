#pragma once
namespace game {
// Registers the component types of the meta game and presentation (rewards, sound, animations).
void RegisterMetaTypes();
}  // namespace game
