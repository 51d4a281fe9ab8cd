/*
 * Counts, cuts and decodes UTF-8 by stepping from sequence to sequence. SequenceLength alone
 * decides where a code point ends, so the functions agree on the count even for malformed input.
 */
#include "platform/ui/Utf8.h"

namespace platform {
namespace {

// Length in bytes of the well-formed sequence starting at s[i], or 0 when it is malformed.
size_t SequenceLength(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (c < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 would exceed
    // U+10FFFF.
    if ((c & 0xE0) == 0xC0 && c >= 0xC2) n = 2;
    else if ((c & 0xF0) == 0xE0) n = 3;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4) n = 4;
    else return 0;
    // A sequence cut off by the end of the string is malformed; this also keeps the reads below in
    // bounds.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

size_t Step(std::string_view s, size_t i) {
    const size_t n = SequenceLength(s, i);
    // Advances at least one byte, so the loops end.
    return n == 0 ? 1 : n;
}

}  // namespace

size_t Utf8Length(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += Step(s, i)) ++count;
    return count;
}

std::string Utf8Prefix(std::string_view s, size_t maxCodePoints) {
    size_t i = 0;
    for (size_t count = 0; i < s.size() && count < maxCodePoints; ++count) i += Step(s, i);
    return std::string(s.substr(0, i));
}

bool Utf8PopBack(std::string& s) {
    if (s.empty()) return false;
    // Walk forward so that malformed bytes are removed one at a time, exactly as they were counted.
    size_t last = 0;
    for (size_t i = 0; i < s.size(); i += Step(s, i)) last = i;
    s.erase(last);
    return true;
}

std::vector<char32_t> Utf8Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = SequenceLength(s, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (n == 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte adds six. E4 B8 AD goes 0x4,
        // 0x138, 0x4E2D.
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace platform
