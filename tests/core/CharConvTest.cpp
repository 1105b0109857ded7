// The float and double conversions the browser build falls back on, held to
// the desktop standard library's from_chars and to_chars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/CharConv.h"

namespace {

// Gives the same text to both readers and compares the error code, the number of characters used
// and the value, so refused input must match as closely as good input.
template <class T>
void ExpectReadsAsTheLibraryDoes(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars leaves its output alone when it fails, so "abc" must leave -7 in both. None of
    // the texts below reads as -7, so an untouched output cannot pass for a parsed one.
    T ours = T(-7), theirs = T(-7);
    const auto a = platform::charconv::FromChars(first, last, ours);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    // The buffers are the same, so offsets can be compared: "2.5e" stops after 3 characters
    // because the exponent has no digits, and "0x10" stops after the 0.
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    // NaN is unequal to itself, so it needs its own test.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    } else {
        EXPECT_EQ(ours, theirs) << '"' << text << '"';
        // -0 equals 0, so only the sign bit shows that "-0" kept its sign.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << '"' << text << '"';
    }
}

TEST(CharConvFallback, ReadsAsFromCharsDoes) {
    const char* texts[] = {
        "1.5", "-0.25", "0", "-0", "42", "3.14159abc", "1e3", "1E-3", "2.5e", "7.", ".5", "-.5",
        "+1", " 1", "\t1", "- 1", "-+1", "", "-", "abc", "e5",                   // not numbers
        "0x10", "-0x1p3",                                                         // no hex prefix
        "inf", "-INF", "infinity", "nan", "-nan",                                 // named values
        "1e40", "-1e40", "1e-50", "1e400", "1e-400",                              // out of range
        "1e-40", "1e-310",                                                        // subnormal
        "0.1000000000000000055511151231257827", "123456789012345678901234567890",
    };
    // Each text is read at both widths because the ranges differ: "1e40" overflows a float but is
    // an ordinary double.
    for (const char* text : texts) {
        ExpectReadsAsTheLibraryDoes<float>(text);
        ExpectReadsAsTheLibraryDoes<double>(text);
    }
}

template <class T>
void ExpectShortestThatReadsBack(T value) {
    char ours[64], theirs[64];
    const auto a = platform::charconv::ToChars(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    ASSERT_EQ(a.ec, std::errc());
    const std::string text(ours, a.ptr);
    T back = T(-7);
    // The library reads the text back, so a mistake shared by the fallback's own reader and writer
    // cannot hide.
    const auto r = std::from_chars(ours, a.ptr, back);
    EXPECT_EQ(r.ptr, a.ptr) << text;
    if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(back)) << text;
    } else {
        EXPECT_EQ(back, value) << text;
    }
    // As short as the library's own shortest form, or nearly.
    EXPECT_LE(a.ptr - ours, b.ptr - theirs + 1) << text << " against " << std::string(theirs, b.ptr);
}

TEST(CharConvFallback, WritesTheShortestTextThatReadsBack) {
    // Some values sit where fixed and scientific forms compete for length: 1e6f is "1e+06" with 5
    // characters against "1000000" with 7.
    const float floats[] = {0.1f, 1.0f / 3, 1e6f, 123.456f, -0.0f, 3e-8f, 16777216.0f, 100000.0f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float v : floats) ExpectShortestThatReadsBack(v);
    // 9007199254740993 is 2^53 + 1, which no double holds, so the literal is already
    // 9007199254740992 when it gets here.
    const double doubles[] = {0.1, 1.0 / 3, 2.5e-300, -1e300, 9007199254740993.0,
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
    for (double v : doubles) ExpectShortestThatReadsBack(v);
}

TEST(CharConvFallback, SaysWhenTheTextDoesNotFit) {
    char small[3];
    // A third needs about ten characters as a float, so three cannot hold it. The returned pointer
    // must then be the end of the buffer, as with to_chars.
    const auto r = platform::charconv::ToChars(small, small + sizeof small, 1.0f / 3);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, small + sizeof small);
}

}  // namespace
