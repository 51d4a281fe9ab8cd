#pragma once
// Floating-point std::to_chars / std::from_chars where the C++ library has them, and a stand-in where it
// does not (the web build's libc++ 13 has only the integer ones). The stand-in gives the same text for
// the values the game writes: the shortest digits that read back to the same value.
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace detail {
template <class T> T ParseAs(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}
// Shortest "%.<n>g" (general) or "%.<n>f" (fixed) that reads back to the value.
template <class T> std::to_chars_result ShortestChars(char* first, char* last, T value, bool fixed) {
    char buf[512];
    int written = 0;
    for (int precision = fixed ? 0 : 1; precision <= 40; ++precision) {
        written = std::snprintf(buf, sizeof buf, fixed ? "%.*f" : "%.*g", precision, static_cast<double>(value));
        if (written > 0 && written < static_cast<int>(sizeof buf) && ParseAs<T>(buf) == value) break;
    }
    if (written <= 0 || written >= static_cast<int>(sizeof buf) || written > last - first)
        return {last, std::errc::value_too_large};
    for (int i = 0; i < written; ++i) first[i] = buf[i];
    return {first + written, std::errc()};
}
}  // namespace detail

inline std::to_chars_result ToChars(char* first, char* last, double value) {
    return detail::ShortestChars(first, last, value, false);
}
inline std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return detail::ShortestChars(first, last, value, format == std::chars_format::fixed);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = d;
    return {stop, std::errc()};
}
#else
inline std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
inline std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace platform
