#pragma once
// Small UTF-8 helpers for labels, input fields, text drawing and the document reader: lengths and limits
// count code points, not bytes, so a limit of 4 keeps four Chinese characters. Malformed bytes count as
// one code point each (and decode as U+FFFD) rather than failing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Length in bytes (1 to 4) of the well-formed sequence at s[i], or 0 when it is malformed: a missing or
// stray continuation byte, an overlong form, a surrogate half or a value past U+10FFFF.
size_t Utf8SequenceLength(std::string_view s, size_t i);
// The code point at s[i], moving i past it; a malformed sequence gives U+FFFD and moves one byte.
char32_t Utf8Next(std::string_view s, size_t& i);

size_t Utf8Length(std::string_view s);
// The first maxCodePoints code points of s.
std::string Utf8Prefix(std::string_view s, size_t maxCodePoints);
// Removes the last code point; false when s was empty.
bool Utf8PopBack(std::string& s);
std::vector<char32_t> Utf8Decode(std::string_view s);

}  // namespace platform
