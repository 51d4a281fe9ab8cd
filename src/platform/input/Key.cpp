/*
 * Converts keys to their text names and back through one table indexed by the enum's value.
 */
#include "platform/input/Key.h"

#include <array>
#include <string>

namespace platform {
namespace {

// The order must follow enum Key exactly, because the position in this table is the key's value.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Escape", "Space", "Return", "Tab", "Backspace", "Delete",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Home",
};
// A missing name would leave an empty view at the end of the array, so this comparison would fail.
static_assert(kNames.back() == "Home", "key names out of step with enum Key");

}  // namespace

std::string_view KeyName(Key key) {
    const size_t i = static_cast<size_t>(key);
    // Key::Count and anything above it yield "?", which KeyFromName does not accept back.
    return i < kKeyCount ? kNames[i] : std::string_view("?");
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyCount; ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace platform
