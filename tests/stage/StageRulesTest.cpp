// The campfire's rules, driven without the engine.
#include <gtest/gtest.h>

#include <cmath>

#include "stage/StageRules.h"

namespace {

namespace R = Framework::UI::StageRules;

// The shipped grades: 0, 60, 180, 360, 600, 900 s.
const R::GradeLimits kLimits{0, 60, 180, 360, 600, 900};

TEST(StageRules, GradeDropsOnlyBelowTheNextLowerBoundaryAndOneAtATime) {
    struct Case {
        uint32_t grade;
        float remain;
        uint32_t expected;
    } cases[] = {
        {2, 60.0f, 2},     // at the boundary: stays
        {2, 59.99f, 1},    // just below: drops
        {2, 10.0f, 1},     // far below: still one grade per check
        {1, 0.0f, 1},      // L(0) = 0: not below yet
        {1, -0.01f, 0},    // the frame it goes below 0
        {0, -5.0f, 0},     // grade 0 never drops
        {5, 600.0f, 5},    // top grade at L(4)
        {5, 599.9f, 4},
        {4, 361.0f, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::GradeAfterCheck(c.grade, c.remain, kLimits), c.expected) << c.grade << " " << c.remain;
}

TEST(StageRules, AThrowRaisesTheGradeOnlyAboveItsBoundaryAndNotPastTheTop) {
    struct Case {
        uint32_t grade;
        float remain;
        bool raises;
    } cases[] = {
        {2, 180.0f, false},  // equal: no rise
        {2, 180.5f, true},
        {3, 620.0f, true},   // far above: still only one (the caller adds one)
        {4, 600.0f, false},
        {4, 601.0f, true},
        {5, 5000.0f, false},  // the top grade never rises
        {0, 0.5f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(R::RaisesGrade(c.grade, c.remain, kLimits), c.raises) << c.grade;
    EXPECT_FALSE(R::IsHappyGrade(3));
    EXPECT_TRUE(R::IsHappyGrade(4));
    EXPECT_TRUE(R::IsHappyGrade(5));
}

TEST(StageRules, RainWithoutAnUmbrellaBurnsSeventeenTenthsAsFast) {
    EXPECT_FLOAT_EQ(R::BurnFactor(false, false), 1.0f);
    EXPECT_FLOAT_EQ(R::BurnFactor(true, false), 1.7f);
    EXPECT_FLOAT_EQ(R::BurnFactor(true, true), 1.0f);
    EXPECT_FLOAT_EQ(R::BurnFactor(false, true), 1.0f);
}

TEST(StageRules, HappyPointIsDueTenSecondsAfterTheLastTick) {
    EXPECT_FALSE(R::HappyPointDue(109.99, 100.0));
    EXPECT_TRUE(R::HappyPointDue(110.0, 100.0));
    EXPECT_TRUE(R::HappyPointDue(110.02, 100.0));
}

TEST(StageRules, RegenerationTimeFollowsItemsAndRain) {
    struct Case {
        uint32_t base, percent;
        bool rain;
        uint32_t adjusted, effective;
    } cases[] = {
        {60, 0, false, 0, 60},    // nothing to adjust
        {60, 50, false, 30, 30},  // one item at 50 %
        {60, 100, false, 0, 60},  // exactly 100 %: 0, so the full time applies
        {60, 135, false, 0, 60},  // past 100 %: taken as 100, never wrapped
        {60, 135, true, 0, 60},
        {60, 0, true, 78, 78},    // rain: +30 %
        {60, 50, true, 39, 39},   // 30 + trunc(30 * 0.3)
        {15, 15, false, 13, 13},  // 15 - trunc(2.25)
        {180, 45, true, 128, 128},  // 180 - 81 = 99, + trunc(29.7)
        {90, 25, true, 88, 88},   // 90 - trunc(22.5) = 68, + trunc(20.4)
    };
    for (const Case& c : cases) {
        uint32_t a = R::AdjustedRegenTime(c.base, c.percent, c.rain);
        EXPECT_EQ(a, c.adjusted) << c.base << " " << c.percent << " " << c.rain;
        EXPECT_EQ(R::EffectiveRegenTime(c.base, a), c.effective);
    }
}

TEST(StageRules, CountdownLabelAndProgress) {
    EXPECT_EQ(R::RegenLabel(60.0f), 61);  // at the throw
    EXPECT_EQ(R::RegenLabel(4.2f), 5);
    EXPECT_EQ(R::RegenLabel(0.01f), 1);
    EXPECT_FLOAT_EQ(R::RegenProgress(60, 60.0f), 0.0f);
    EXPECT_FLOAT_EQ(R::RegenProgress(60, 15.0f), 0.75f);
}

TEST(StageRules, ItemsFadeAtTwentyAndTenSecondsLeft) {
    EXPECT_FLOAT_EQ(R::ItemAlpha(25.0f), 1.0f);
    EXPECT_FLOAT_EQ(R::ItemAlpha(20.0f), 1.0f);
    EXPECT_FLOAT_EQ(R::ItemAlpha(19.9f), 0.5f);
    EXPECT_FLOAT_EQ(R::ItemAlpha(10.0f), 0.5f);
    EXPECT_FLOAT_EQ(R::ItemAlpha(7.0f), 0.25f);
}

TEST(StageRules, GaugeClockAndBurnTimeParts) {
    struct Case {
        float seconds;
        const char* text;
        int form;
    } cases[] = {
        {3725.9f, "1:02:05", 2}, {125.0f, "2:05", 1}, {60.0f, "1:00", 1},
        {59.9f, "59sec", 0},     {42.0f, "42sec", 0}, {-0.5f, "0sec", 0},
        {3600.0f, "1:00:00", 2},
        // Fuel from a table's largest value: held at the int range, never negative.
        {4294967295.0f, "596523:14:07", 2}, {NAN, "0sec", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::ClockText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(R::SplitTime(c.seconds).form, c.form) << c.seconds;
    }
    R::TimeParts t = R::SplitTime(3725.9f);
    EXPECT_EQ(t.hours, 1);
    EXPECT_EQ(t.minutes, 2);
    EXPECT_EQ(t.seconds, 5);
    EXPECT_EQ(R::FillPlaceholders("{0}h {1}m {2}s, {0}", {"1", "2", "5"}), "1h 2m 5s, 1");
    EXPECT_EQ(R::FillPlaceholders("100% {x} {1}", {"a"}), "100% {x} {1}");
}

// Durations as people write them: a part whose value is 0 is left out with
// the space beside it, in every language's units; all zero keeps the last.
TEST(StageRules, DurationPartsOfZeroAreLeftOut) {
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* text;
    } cases[] = {
        {"Stays for {0| h} {1| min} {2| s}", {"1", "0", "0"}, "Stays for 1 h"},
        {"Stays for {0| h} {1| min} {2| s}", {"1", "30", "0"}, "Stays for 1 h 30 min"},
        {"Stays for {0| h} {1| min} {2| s}", {"1", "0", "5"}, "Stays for 1 h 5 s"},
        {"Stays for {0| h} {1| min} {2| s}", {"0", "0", "45"}, "Stays for 45 s"},
        {"Stays for {0| h} {1| min} {2| s}", {"0", "0", "0"}, "Stays for 0 s"},
        {"Stays for {0| min} {1| s}", {"20", "0"}, "Stays for 20 min"},
        {"効果時間：{0|時間}{1|分}{2|秒}", {"1", "30", "0"}, "効果時間：1時間30分"},
        {"持续时间：{0|小时}{1|分钟}", {"0", "20"}, "持续时间：20分钟"},
        {"Действует {0| ч} {1| мин} {2| с}.", {"2", "0", "0"}, "Действует 2 ч."},
        {"เหลือเวลา {0| ชั่วโมง} {1| นาที}\nจะเก็บ", {"0", "5"}, "เหลือเวลา 5 นาที\nจะเก็บ"},
        // Plain placeholders show 0; a value is never read as a placeholder.
        {"{0} s, {1}", {"0", "{0}"}, "0 s, {0}"},
        {"{0| h} {9| min} {1|", {"3", "4"}, "3 h {9| min} {1|"},
    };
    for (const Case& c : cases) EXPECT_EQ(R::FillPlaceholders(c.format, c.values), c.text) << c.format;
}

TEST(StageRules, TapTestTakesTheFirstSlotHoldingThePoint) {
    // Four slot rectangles in a row, the middle two overlapping.
    const platform::Rect slots[4] = {{0, 0, 100, 100}, {100, 0, 100, 100}, {150, 0, 100, 100}, {300, 0, 100, 100}};
    struct Case {
        platform::Vec2 point;
        int slot;
    } cases[] = {
        {{50, 50}, 0}, {{175, 50}, 1}, {{240, 50}, 2}, {{350, 99}, 3}, {{275, 50}, -1}, {{50, 150}, -1},
    };
    for (const Case& c : cases) {
        int found = R::FindTappedSlot(4, [&](int k) { return slots[k].Contains(c.point); });
        EXPECT_EQ(found, c.slot) << c.point.x << "," << c.point.y;
    }
}

TEST(StageRules, PinchZoomMovesByTheChangeSinceThePinchBeganWithinOneAndTwo) {
    struct Case {
        float zoom, began, now, expected;
    } cases[] = {
        {1.5f, 400, 300, 1.45f},  // 100 px closer: 0.05 down
        {1.5f, 200, 400, 1.6f},   // 200 px apart: 0.1 up
        {1.02f, 400, 300, 1.0f},  // clamped at 1
        {1.98f, 200, 400, 2.0f},  // clamped at 2
        {1.5f, 300, 300, 1.5f},   // unchanged
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(R::PinchZoom(c.zoom, c.began, c.now), c.expected) << c.zoom;
}

TEST(StageRules, SkinIsLiftedWithTheZoomAndClampedToCoverTheCanvas) {
    const platform::Vec2 canvas{540, 960};
    struct Case {
        float x, zoom;
        platform::Vec2 halfSkin, expected;
    } cases[] = {
        {0, 1.0f, {1000, 1200}, {0, 0}},
        {0, 1.5f, {1000, 1500}, {0, 300}},
        {0, 2.0f, {1000, 1400}, {0, 440}},       // the lift is held at H - ch
        {600, 1.0f, {1000, 1200}, {460, 0}},     // x pulled back to W - cw
        {-600, 1.0f, {1000, 1200}, {-460, 0}},
    };
    for (const Case& c : cases) {
        platform::Vec2 at = R::ClampSkinPosition(c.x, c.zoom, c.halfSkin, canvas);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.x << " " << c.zoom;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.x << " " << c.zoom;
    }
}

}  // namespace
