/*
 * Feeds ParseNumber texts as they may stand in a table cell and checks both the result code and
 * the number, for integers of several widths and for float. The integer lists share one case type
 * and go through CheckIntegers, while the float test has its own loop. Both start the target at
 * 42, so a failed parse that still writes to it is noticed. The float test changes the C locale of
 * the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "table/NumberParse.h"

namespace {

using Framework::Table::NumberParseResult;
using Framework::Table::ParseNumber;

// The value is 64 bits wide so that one type can hold both 4294967295 and INT32_MIN. It is
// compared only when the result is Ok, so the zeros in failing rows are fillers.
struct IntCase {
    const char* text;
    NumberParseResult result;
    int64_t value;
};

// T has to be able to hold 42, the starting mark, which all the widths used here can.
template <class T>
void CheckIntegers(const IntCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const IntCase& c = cases[i];
        T value = 42;
        NumberParseResult result = ParseNumber<T>(c.text, value);
        EXPECT_EQ(result, c.result) << '"' << c.text << '"';
        if (c.result == NumberParseResult::Ok)
            EXPECT_EQ(static_cast<int64_t>(value), c.value) << '"' << c.text << '"';
        else
            EXPECT_EQ(value, 42) << "failed parse changed the value for \"" << c.text << '"';
    }
}

constexpr NumberParseResult Ok = NumberParseResult::Ok;
constexpr NumberParseResult Nan = NumberParseResult::NotANumber;
constexpr NumberParseResult Frac = NumberParseResult::NotWholeNumber;
constexpr NumberParseResult Range = NumberParseResult::OutOfRange;

// Wholeness is judged after the exponent is applied: 2500e-2 is 25 and passes, 15e-1 is 1.5 and
// does not. A minus in front, a minus behind and parentheses all negate, so 3 in any of these
// forms is out of range here, while negative zero is fine. Commas may group digits but not lead,
// and an exponent too large to count with is a range error, not bad text.
TEST(TableNumberStyle, UnsignedThirtyTwoBit) {
    const IntCase cases[] = {
        {"12", Ok, 12},          {"  12\t", Ok, 12},        {"+12", Ok, 12},
        {"12+", Ok, 12},         {"1,000", Ok, 1000},       {"1,000,000.00", Ok, 1000000},
        {"1.0", Ok, 1},          {"007", Ok, 7},            {"1e3", Ok, 1000},
        {"1.5E1", Ok, 15},       {"15e-1", Frac, 0},        {"2500e-2", Ok, 25},
        {"$5", Ok, 5},           {"5$", Ok, 5},             {"\xC2\xA4 5", Ok, 5},
        {"-0", Ok, 0},           {"(0)", Ok, 0},            {"4294967295", Ok, 4294967295},
        {"4294967296", Range, 0}, {"-3", Range, 0},         {"3-", Range, 0},
        {"(3)", Range, 0},       {"1.5", Frac, 0},          {"0.5", Frac, 0},
        {"abc", Nan, 0},         {"12abc", Nan, 0},         {"1 2", Nan, 0},
        {",5", Nan, 0},          {"1.2.3", Nan, 0},         {"- 5", Nan, 0},
        {"+-5", Nan, 0},         {"(5", Nan, 0},            {"5)", Nan, 0},
        {"$$5", Nan, 0},         {"1e", Nan, 0},            {"0x10", Nan, 0},
        {"1e99999999999", Range, 0}, {"", Nan, 0},          {".", Nan, 0},
    };
    CheckIntegers<uint32_t>(cases, std::size(cases));
}

TEST(TableNumberStyle, SignedAndNarrowTypes) {
    // The negative side reaches one further than the positive: 2147483648 fits only with a minus.
    // Sign and currency mark may come in either order.
    const IntCase int32Cases[] = {
        {"-2147483648", Ok, INT32_MIN}, {"2147483647", Ok, INT32_MAX}, {"2147483648", Range, 0},
        {"-2147483649", Range, 0},      {"(12)", Ok, -12},             {"12-", Ok, -12},
        {"-$1,234", Ok, -1234},         {"$-7", Ok, -7},               {"-1e2", Ok, -100},
    };
    CheckIntegers<int32_t>(int32Cases, std::size(int32Cases));

    // The narrow types are tested one step past their limits, because a value cut down to the type
    // instead of refused would wrap, 65536 to 0 for example.
    const IntCase int16Cases[] = {{"-32768", Ok, -32768}, {"32767", Ok, 32767}, {"32768", Range, 0}};
    CheckIntegers<int16_t>(int16Cases, std::size(int16Cases));

    const IntCase uint16Cases[] = {{"65535", Ok, 65535}, {"65536", Range, 0}, {"-1", Range, 0}};
    CheckIntegers<uint16_t>(uint16Cases, std::size(uint16Cases));

    // 2.55e2 has a decimal point but equals 255, so it is both whole and in range.
    const IntCase byteCases[] = {{"255", Ok, 255}, {"256", Range, 0}, {"2.55e2", Ok, 255}, {"-1", Range, 0}};
    CheckIntegers<uint8_t>(byteCases, std::size(byteCases));
}

TEST(TableNumberStyle, FloatIgnoresTheMachineLocale) {
    // A locale that writes "1,5" must not change how tables read; fall back
    // to the default locale where the machine has none installed.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    struct FloatCase {
        const char* text;
        NumberParseResult result;
        float value;
    };
    // A comma is skipped as grouping even when the groups are not of three, so "1,5" is 15 and not
    // 1.5. Values too small for a float become 0 and count as Ok, while 1e39 lies above the float
    // maximum of about 3.4e38 and is refused.
    const FloatCase cases[] = {
        {"1.5", Ok, 1.5f},     {" -0.25 ", Ok, -0.25f}, {"(2.5)", Ok, -2.5f},  {"1,234.5", Ok, 1234.5f},
        {"1.7e0", Ok, 1.7f},   {"5e-1", Ok, 0.5f},      {"$3.25", Ok, 3.25f},  {".5", Ok, 0.5f},
        {"1e-60", Ok, 0.0f},   {"1e39", Range, 0},      {"1,5", Ok, 15.0f},    {"1.5.0", Nan, 0},
        {"NaN", Nan, 0},       {"one", Nan, 0},
    };
    for (const FloatCase& c : cases) {
        float value = 42.0f;
        EXPECT_EQ(ParseNumber<float>(c.text, value), c.result) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(value, c.result == Ok ? c.value : 42.0f) << '"' << c.text << '"';
    }
    // The checks above do not end the test when they fail, so this line is still reached and later
    // tests see the earlier locale.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
