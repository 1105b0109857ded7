#pragma once
// Reads a number from table text in one fixed style, whatever the machine's
// locale: surrounding white space, a leading or trailing sign, parentheses
// for a negative number, "," as a group separator, "." as the decimal point,
// an exponent ("1.5e3") and a currency symbol ("$" or "¤"). Integer types
// accept a fraction only when it is all zeros ("12.00"). The table designers
// write numbers by hand, so the reader is forgiving about form and strict
// about value.
#include <cstdint>
#include <string_view>

namespace Framework::Table {

enum class NumberParseResult {
    Ok,
    NotANumber,      // the text is not in the number style
    NotWholeNumber,  // a non-zero fraction for an integer type
    OutOfRange,      // too large or too small for the type (negative for unsigned)
};

// On anything but Ok, value is left as it was.
template <class T>
NumberParseResult ParseNumber(std::string_view text, T& value);

extern template NumberParseResult ParseNumber<uint8_t>(std::string_view, uint8_t&);
extern template NumberParseResult ParseNumber<int16_t>(std::string_view, int16_t&);
extern template NumberParseResult ParseNumber<uint16_t>(std::string_view, uint16_t&);
extern template NumberParseResult ParseNumber<int32_t>(std::string_view, int32_t&);
extern template NumberParseResult ParseNumber<uint32_t>(std::string_view, uint32_t&);
extern template NumberParseResult ParseNumber<float>(std::string_view, float&);

}  // namespace Framework::Table
