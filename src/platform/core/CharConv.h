#pragma once
// <charconv>. The browser build's libc++ converts only integers; there
// floats and doubles go through the fallback below (strtod in, the shortest
// text that reads back the same out), with from_chars' and to_chars'
// contracts. The fallback is compiled everywhere so the desktop tests can
// hold it to the standard library's answers.
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform::charconv {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // No leading space, plus sign or hex prefix, as from_chars takes none.
    if (first == last || *first == '+' || isSpace(*first)) return {first, std::errc::invalid_argument};
    const std::string text(first, last);  // strtod wants a terminated string
    const char* s = text.c_str();
    const char* digits = s + (*s == '-' ? 1 : 0);
    if (isSpace(*digits) || *digits == '+') return {first, std::errc::invalid_argument};
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = *s == '-' ? T(-0.0) : T(0);
        return {first + (digits - s) + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = sizeof(T) == sizeof(float) ? T(std::strtof(s, &end)) : T(std::strtod(s, &end));
    if (end == s) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - s);
    // strtod says ERANGE for subnormal results too; from_chars only when
    // the value is lost (to zero or infinity).
    if (errno == ERANGE && (parsed == T(0) || std::isinf(parsed))) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    char text[64];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        char* end = nullptr;
        if (sizeof(T) == sizeof(float) ? std::strtof(text, &end) == value : std::strtod(text, &end) == value) break;
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, std::errc()};
}

}  // namespace platform::charconv

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return platform::charconv::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return platform::charconv::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return platform::charconv::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return platform::charconv::ToChars(first, last, value);
}
}  // namespace std
#endif
