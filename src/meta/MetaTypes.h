#pragma once
namespace game {
// Registers the component types of the meta game and presentation (rewards, gifts, upgrades, shop, sound,
// themes, animations).
void RegisterMetaTypes();
// The theme look and the presentation animations (called by RegisterMetaTypes).
void RegisterPresentationTypes();
}  // namespace game
