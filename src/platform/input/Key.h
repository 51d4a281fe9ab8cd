#pragma once
// Keyboard keys the game and its developer keys know. Backends map their own key codes onto these; keys
// they cannot map are simply not reported.
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

enum class Key : unsigned char {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Space, Return, Tab, Backspace, Delete,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home,  // a phone's home key (and the keyboard's)
    Count
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// "A", "Num0", "Escape", "F11", ...: the names used by scripted input and key bindings in data.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
