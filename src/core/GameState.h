/*
 * Numbers the game's states explicitly, so reordering the names changes no value.
 */
#pragma once
#include <cstdint>

namespace game {

enum class GameState : int32_t { MENU = 0, GAME = 1, LEVELCOMPLETE = 2, GAMEOVER = 3, SETTINGS = 4, GIFT = 5 };

}  // namespace game
