/*
 * Parses numbers in two stages that meet in ScannedNumber. Scanner first checks the form of the
 * text and reduces it to a sign, significant digits and a decimal exponent, whatever the target
 * type. ToInteger or ToFloat then decides whether that value fits the type. A text with bad form
 * is therefore NotANumber for every type, while the other failures depend on the type asked for.
 */
#include "table/NumberParse.h"

#include "platform/core/CharConv.h"
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace Framework::Table {
namespace {

// A number as significant digits and a decimal exponent:
// value = 0.<digits> x 10^scale, with no leading or trailing zero digits.
struct ScannedNumber {
    bool negative = false;
    std::string digits;
    // "1200" gives digits "12" and scale 4; "0.05" gives digits "5" and scale -1. Zero is the case
    // with no digits.
    int scale = 0;
};

constexpr std::string_view kCurrencySymbols[] = {"\xC2\xA4", "$"};  // "¤", "$"
constexpr int kExponentCap = 9999;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Good for one Scan only, since the position and the flags are not reset.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool Scan(ScannedNumber& out) {
        ScanLeading(out);
        if (!ScanDigits(out)) return false;
        ScanExponent(out);
        ScanTrailing(out);
        // An unclosed "(5" leaves parens_ set, and "5)" or "5x" leaves text unread; both are
        // rejected.
        if (parens_ || pos_ != text_.size()) return false;
        if (out.digits.empty()) {  // zero has no sign and no scale
            out.negative = false;
            out.scale = 0;
        }
        return true;
    }

private:
    // Past the end this yields a null character, which matches no sign, digit or exponent letter,
    // so looking ahead needs no bounds check.
    char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

    bool MatchCurrency() {
        if (currency_) return false;
        for (std::string_view symbol : kCurrencySymbols) {
            if (text_.substr(pos_).starts_with(symbol)) {
                pos_ += symbol.size();
                currency_ = true;
                return true;
            }
        }
        return false;
    }

    bool MatchSign(ScannedNumber& out) {
        // One flag serves both ends of the number, so "-5" and "5-" both read as -5 but "-5-"
        // fails.
        if (sign_ || (Peek() != '+' && Peek() != '-')) return false;
        out.negative = Peek() == '-';
        sign_ = true;
        ++pos_;
        return true;
    }

    // White space, one sign or an opening parenthesis, and one currency
    // symbol, in any order; no white space between a sign and the digits
    // unless a currency symbol stands there too.
    void ScanLeading(ScannedNumber& out) {
        while (pos_ < text_.size()) {
            // The currency symbol must already have been read for a space after the sign to pass:
            // "-$ 5" is accepted, "- 5" and "- $5" are not.
            if (IsWhite(Peek()) && !(sign_ && !currency_)) {
                ++pos_;
            } else if (MatchSign(out)) {
            } else if (Peek() == '(' && !sign_) {
                // The parenthesis counts as the sign, which is why "(-5)" is refused.
                sign_ = parens_ = true;
                out.negative = true;
                ++pos_;
            } else if (!MatchCurrency()) {
                break;
            }
        }
    }

    // Digits with group separators (only after a digit, only before the
    // decimal point) and one decimal point.
    bool ScanDigits(ScannedNumber& out) {
        // Set by zeros too, which add nothing to digits; it lets "0" pass while a lone "." fails.
        bool sawDigit = false;
        bool sawPoint = false;
        while (pos_ < text_.size()) {
            char c = Peek();
            if (IsDigit(c)) {
                sawDigit = true;
                if (c != '0' || !out.digits.empty()) {
                    out.digits.push_back(c);
                    // scale counts the digits before the point, so the trailing zeros can be
                    // dropped below without changing the value.
                    if (!sawPoint) ++out.scale;
                } else if (sawPoint) {
                    --out.scale;
                }
            } else if (c == '.' && !sawPoint) {
                sawPoint = true;
            } else if (c == ',' && sawDigit && !sawPoint) {
            } else {
                break;
            }
            // A separator is simply skipped and group sizes are not checked: "1,23" reads as 123.
            ++pos_;
        }
        while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
        return sawDigit;
    }

    // "e" or "E", an optional sign and digits; without digits the "e" is not
    // part of the number (and the text then fails as trailing junk).
    void ScanExponent(ScannedNumber& out) {
        if (Peek() != 'e' && Peek() != 'E') return;
        size_t at = 1;
        bool negative = false;
        if (Peek(at) == '+' || Peek(at) == '-') {
            negative = Peek(at) == '-';
            ++at;
        }
        // Returns before pos_ moves, so the "e" is still unread when Scan checks for leftovers.
        if (!IsDigit(Peek(at))) return;
        pos_ += at;
        int exponent = 0;
        while (IsDigit(Peek())) {
            // Clamping keeps the arithmetic inside int however long the exponent is. The remaining
            // digits are still consumed, so "1e99999" ends as out of range and not as malformed
            // text.
            if (exponent < kExponentCap) exponent = std::min(kExponentCap, exponent * 10 + (Peek() - '0'));
            ++pos_;
        }
        out.scale += negative ? -exponent : exponent;
    }

    // White space, a sign if none came before, the closing parenthesis and a
    // currency symbol if none came before.
    void ScanTrailing(ScannedNumber& out) {
        while (pos_ < text_.size()) {
            if (IsWhite(Peek())) {
                ++pos_;
            } else if (MatchSign(out)) {
            } else if (Peek() == ')' && parens_) {
                parens_ = false;
                ++pos_;
            } else if (!MatchCurrency()) {
                break;
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    bool sign_ = false;
    bool parens_ = false;
    bool currency_ = false;
};

template <class T>
NumberParseResult ToInteger(const ScannedNumber& number, T& value) {
    // 20 digits, enough for the largest 64-bit value. The limit also keeps the loop short and the
    // 128-bit magnitude from overflowing.
    constexpr int kMaxDigits = std::numeric_limits<uint64_t>::digits10 + 1;
    if (number.digits.empty()) {
        value = 0;
        return NumberParseResult::Ok;
    }
    // With trailing zeros gone, digits beyond scale are a real fraction: "12.5" has three digits
    // and scale 2, while "12.00" has two and passes. "1.5e1" also passes, as 15.
    if (number.scale < static_cast<int>(number.digits.size())) return NumberParseResult::NotWholeNumber;
    if (number.scale > kMaxDigits) return NumberParseResult::OutOfRange;
    unsigned __int128 magnitude = 0;
    for (int i = 0; i < number.scale; ++i) {
        // Positions past the stored digits are the zeros that were stripped: "12" with scale 4
        // becomes 1200.
        int digit = i < static_cast<int>(number.digits.size()) ? number.digits[i] - '0' : 0;
        magnitude = magnitude * 10 + static_cast<unsigned>(digit);
    }
    using Limits = std::numeric_limits<T>;
    if (number.negative) {
        // Negated in 128 bits because the result may not fit T: for int16_t it is 32768, one above
        // the maximum. For unsigned types it is 0, so every negative value is refused.
        unsigned __int128 limit = static_cast<unsigned __int128>(-static_cast<__int128>(Limits::min()));
        if (magnitude > limit) return NumberParseResult::OutOfRange;
        value = static_cast<T>(-static_cast<__int128>(magnitude));
    } else {
        if (magnitude > static_cast<unsigned __int128>(Limits::max())) return NumberParseResult::OutOfRange;
        value = static_cast<T>(magnitude);
    }
    return NumberParseResult::Ok;
}

NumberParseResult ToFloat(const ScannedNumber& number, float& value) {
    if (number.digits.empty()) {
        value = 0.0f;
        return NumberParseResult::Ok;
    }
    // "-1.5e3" becomes "-0.15e4", a plain form that from_chars reads without regard to locale.
    std::string text = (number.negative ? "-0." : "0.") + number.digits + "e" + std::to_string(number.scale);
    float parsed = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        // The error code is the same for too large and too small, so the exponent tells them
        // apart: "1e50" fails here, "1e-60" goes on to become zero.
        if (number.scale > 0) return NumberParseResult::OutOfRange;
        parsed = number.negative ? -0.0f : 0.0f;  // too small to hold: it reads as zero
    } else if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
        return NumberParseResult::OutOfRange;
    }
    value = parsed;
    return NumberParseResult::Ok;
}

}  // namespace

template <class T>
NumberParseResult ParseNumber(std::string_view text, T& value) {
    ScannedNumber number;
    if (!Scanner(text).Scan(number)) return NumberParseResult::NotANumber;
    if constexpr (std::is_floating_point_v<T>)
        return ToFloat(number, value);
    else
        return ToInteger(number, value);
}

// The template body lives in this source file, so a further type needs a line here and a matching
// extern line in the header.
template NumberParseResult ParseNumber<uint8_t>(std::string_view, uint8_t&);
template NumberParseResult ParseNumber<int16_t>(std::string_view, int16_t&);
template NumberParseResult ParseNumber<uint16_t>(std::string_view, uint16_t&);
template NumberParseResult ParseNumber<int32_t>(std::string_view, int32_t&);
template NumberParseResult ParseNumber<uint32_t>(std::string_view, uint32_t&);
template NumberParseResult ParseNumber<float>(std::string_view, float&);

}  // namespace Framework::Table
