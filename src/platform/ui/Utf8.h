#pragma once
// Small UTF-8 helpers for labels and input fields: lengths and limits count code points, not bytes, so a
// limit of 4 keeps four Chinese characters. Malformed bytes count as one code point each (and decode as
// U+FFFD) rather than failing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

size_t Utf8Length(std::string_view s);
// The first maxCodePoints code points of s.
std::string Utf8Prefix(std::string_view s, size_t maxCodePoints);
// Removes the last code point; false when s was empty.
bool Utf8PopBack(std::string& s);
std::vector<char32_t> Utf8Decode(std::string_view s);

}  // namespace platform
