#pragma once
// Developer shortcuts (skip a level, wipe progress and the like) exist only for developers: they are off
// unless the game was started with --dev-keys or built as the debug preset. A player's build never reacts.
namespace game {

class DevKeys {
public:
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }

private:
#ifdef GAME_DEV_KEYS_DEFAULT
    static inline bool enabled_ = true;
#else
    static inline bool enabled_ = false;
#endif
};

}  // namespace game
