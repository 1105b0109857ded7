#pragma once
// <charconv>. The browser build's libc++ converts only integers; floats and
// doubles are read through strtod and written as the shortest text that
// reads back the same, with from_chars' and to_chars' contracts.
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

namespace charconv_compat {
template <class T>
from_chars_result Parse(const char* first, const char* last, T& value) {
    // No leading space, plus sign or hex prefix, as from_chars takes none.
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, errc::invalid_argument};
    const std::string text(first, last);  // strtod wants a terminated string
    const char* s = text.c_str();
    const char* digits = s + (*s == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = *s == '-' ? T(-0.0) : T(0);
        return {first + (digits - s) + 1, errc()};
    }
    if (*digits == ' ' || (*digits >= '\t' && *digits <= '\r')) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const T parsed = sizeof(T) == sizeof(float) ? T(strtof(s, &end)) : T(strtod(s, &end));
    if (end == s) return {first, errc::invalid_argument};
    const char* ptr = first + (end - s);
    if (errno == ERANGE) return {ptr, errc::result_out_of_range};
    value = parsed;
    return {ptr, errc()};
}

template <class T>
to_chars_result Print(char* first, char* last, T value) {
    char text[64];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        char* end = nullptr;
        if (sizeof(T) == sizeof(float) ? strtof(text, &end) == value : strtod(text, &end) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, errc()};
}
}  // namespace charconv_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return charconv_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return charconv_compat::Parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return charconv_compat::Print(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return charconv_compat::Print(first, last, value);
}

}  // namespace std
#endif
