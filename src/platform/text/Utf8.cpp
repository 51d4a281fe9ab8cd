/*
 * Walks UTF-8 text one code point at a time. Utf8SequenceLength alone decides what is well formed,
 * and both Utf8Next and Step turn its 0 into a one-byte move, so decoding, counting, cutting and
 * popping agree on the boundaries. The index passed in must be below s.size(), because s[i] is
 * read unchecked.
 */
#include "platform/text/Utf8.h"

namespace platform {

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const size_t left = s.size() - i;
    // Testing k < left first rejects a sequence cut off by the end of the string without reading
    // past it.
    const auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return k < left && b(k) >= lo && b(k) <= hi;
    };
    const unsigned c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    // After E0, a second byte below A0 would encode a value under U+0800, which fits in two bytes.
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;  // not the surrogate halves
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;  // up to U+10FFFF
    return 0;
}

char32_t Utf8Next(std::string_view s, size_t& i) {
    const size_t n = Utf8SequenceLength(s, i);
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 0) {
        ++i;
        return U'\uFFFD';
    }
    // The lead byte gives the top bits and each later byte adds six: E4 B8 AD goes 0x4, 0x138,
    // 0x4E2D.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

namespace {

size_t Step(std::string_view s, size_t i) {
    const size_t n = Utf8SequenceLength(s, i);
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
    // Step never passes the end, so i is a valid start for substr.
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
    for (size_t i = 0; i < s.size();) out.push_back(Utf8Next(s, i));
    return out;
}

}  // namespace platform
