#pragma once
// The built-in 5 x 7 bitmap font for printable ASCII, used when no font file can be found, so scores,
// counters and Latin labels still show. Each glyph is seven rows of five bits (bit 4 is the left column).
#include <cstdint>

namespace platform::sdl {

constexpr int kBuiltinGlyphWidth = 5;
constexpr int kBuiltinGlyphHeight = 7;

// The rows of a printable ASCII character (space to '~'), top row first; null for anything else.
const uint8_t* BuiltinGlyphRows(char32_t codePoint);

}  // namespace platform::sdl
