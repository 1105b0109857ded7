#pragma once
// The campfire's rules as plain functions of plain values: fire grades,
// burning, happy point ticks, firewood regeneration, item ageing, the gauge
// clock, the tap test and the zoom. The stage screen applies them to its
// state and shows the results; tests drive them without an engine.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Framework::UI::StageRules {

inline constexpr int kGradeCount = 6;
inline constexpr float kRainBurnRate = 1.7f;
inline constexpr uint32_t kRainRegenPenaltyPercent = 30;
inline constexpr double kHappyPointInterval = 10.0;
inline constexpr float kBaseSkinScale = 0.53f;
inline constexpr float kMinZoom = 1.0f;
inline constexpr float kMaxZoom = 2.0f;
inline constexpr float kPinchDivisor = 2000.0f;
inline constexpr float kZoomLift = 600.0f;
// Mouse-wheel notches from 1x to 2x; each notch multiplies the zoom, so the
// way back out takes as many.
inline constexpr float kWheelNotchesPerDoubling = 5.0f;

// Upper boundary of each grade: the remaining seconds at which the fire
// would move up from it.
using GradeLimits = std::array<float, kGradeCount>;

// Fuel burnt per second of frame time: faster in rain without an umbrella.
float BurnFactor(bool raining, bool umbrella);

// The grade after one frame's check at `grade` with `remain` seconds left:
// one lower when the fuel fell below the next lower grade's boundary, else
// unchanged. Grade 0 never drops.
uint32_t GradeAfterCheck(uint32_t grade, float remain, const GradeLimits& limits);

// Whether a throw that left `remain` seconds raises the grade by one.
bool RaisesGrade(uint32_t grade, float remain, const GradeLimits& limits);

// The two top grades earn happy points.
inline bool IsHappyGrade(uint32_t grade) { return grade > 3; }

// Whether a happy point is due at `now` after the tick at `last`.
inline bool HappyPointDue(double now, double last) { return now - last >= kHappyPointInterval; }

// "1:02:05", "2:05", "42sec": the gauge clock of a time in seconds (whole
// seconds toward zero, held within the int range). Under a minute the
// seconds go through secondsFormat ({0}: the seconds), which carries the
// unit in the player's language.
std::string ClockText(double seconds, const std::string& secondsFormat = "{0}sec");

// Fills {0}, {1}, ... of a text from the tables with values; nothing else
// in the text is read, and values are never read as placeholders. A
// placeholder with a unit, {1| min}, shows the value and the unit, and is
// left out with the space beside it when the value is 0, as people write
// durations ("1 h 30 min", "20 min"); when all such parts are 0, the last
// one stays ("0 s").
std::string FillPlaceholders(std::string text, const std::vector<std::string>& values);

// A whole number of seconds split for the burn-time texts: hours, minutes,
// seconds, and which of the three formats applies (2 with hours, 1 with
// minutes, 0 seconds only).
struct TimeParts {
    int hours = 0, minutes = 0, seconds = 0;
    int form = 0;
};
TimeParts SplitTime(double seconds);

// A slot's regeneration time after items shortened it by `percent` and,
// with `rainPenalty`, rain lengthened it by 30 %; 0 means "use the base".
uint32_t AdjustedRegenTime(uint32_t base, uint32_t percent, bool rainPenalty);
// The regeneration time in force: the adjusted one unless it is 0.
inline uint32_t EffectiveRegenTime(uint32_t base, uint32_t adjusted) { return adjusted != 0 ? adjusted : base; }
// The countdown label: whole seconds left, counted up.
inline int RegenLabel(float remain) { return std::min(platform::TruncToInt(remain), INT_MAX - 1) + 1; }
// The filling picture's alpha: the share of the countdown already done.
float RegenProgress(uint32_t effective, float remain);

// A placed item fades as its end nears.
float ItemAlpha(float remain);

// The first of `count` slots whose rectangle holds the point, or -1.
int FindTappedSlot(int count, const std::function<bool(int)>& contains);

// The zoom after one pinch frame: fingers closer than when the pinch began
// zoom out, further apart zoom in, by the distance change / 2000, kept in
// [1, 2].
float PinchZoom(float zoom, float beganDistance, float distance);

// The zoom after `notches` wheel steps (positive: in), within 1 to 2.
float WheelZoom(float zoom, float notches);

// Where the skin sits for a zoom: x kept unless it would uncover the canvas,
// y lifted by (zoom - 1) * 600 and clamped the same way. halfSkin is the
// skin's scaled half size, halfCanvas the canvas's half size.
platform::Vec2 ClampSkinPosition(float x, float zoom, platform::Vec2 halfSkin, platform::Vec2 halfCanvas);

}  // namespace Framework::UI::StageRules
