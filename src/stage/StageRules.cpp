/*
 * Works out the stage's figures: fire grades, time texts, regeneration times, item fading, tap
 * hits, zoom and skin position. The functions keep no state; results come from the arguments and
 * fixed constants, so the caller stores what is returned and passes it back in. ClockText builds
 * on FillPlaceholders for times under a minute, and SplitTime cuts at the same thresholds. The
 * others stand alone and can be called in any order.
 */
#include "stage/StageRules.h"

#include <algorithm>
#include <cmath>

namespace Framework::UI::StageRules {

float BurnFactor(bool raining, bool umbrella) { return raining && !umbrella ? kRainBurnRate : 1.0f; }

// Drops at most one grade per call, however little time remains. Grade 0 has no entry below it,
// and grades from kGradeCount up are returned untouched, which keeps the index in range.
uint32_t GradeAfterCheck(uint32_t grade, float remain, const GradeLimits& limits) {
    if (grade == 0 || grade >= static_cast<uint32_t>(kGradeCount)) return grade;
    return remain < limits[grade - 1] ? grade - 1 : grade;
}

// Tests the same entry that GradeAfterCheck uses to fall back from grade + 1. Both comparisons are
// strict, so time exactly at the limit moves the grade neither way.
bool RaisesGrade(uint32_t grade, float remain, const GradeLimits& limits) {
    return grade <= 4 && remain > limits[grade];
}

// 3725 gives "1:02:05", 125 gives "2:05", and 45 goes through secondsFormat as "45".
std::string ClockText(double seconds, const std::string& secondsFormat) {
    const int s = platform::TruncToInt(seconds);
    auto two = [](int v) { return (v < 10 && v >= 0 ? "0" : "") + std::to_string(v); };
    if (s >= 3600) return std::to_string(s / 3600) + ":" + two((s % 3600) / 60) + ":" + two(s % 60);
    if (s % 3600 >= 60) return std::to_string((s % 3600) / 60) + ":" + two(s % 60);
    return FillPlaceholders(secondsFormat, {std::to_string(s % 60)});
}

std::string FillPlaceholders(std::string text, const std::vector<std::string>& values) {
    // The placeholders in order: where each starts and ends, its value, and
    // for a part with a unit ({1| min}) that unit.
    struct Part {
        size_t begin, end;
        size_t value;
        bool unit;
        std::string after;
    };
    std::vector<Part> parts;
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        // Reads at most five digits, so n cannot overflow. Anything that fails the checks below
        // stays in the text as written.
        size_t k = at + 1, n = 0;
        while (k < text.size() && k < at + 6 && text[k] >= '0' && text[k] <= '9') n = n * 10 + (text[k++] - '0');
        if (k == at + 1 || n >= values.size() || k >= text.size()) continue;
        if (text[k] == '}') {
            parts.push_back({at, k + 1, n, false, {}});
        } else if (text[k] == '|') {
            const size_t close = text.find('}', k);
            if (close == std::string::npos) continue;
            parts.push_back({at, close + 1, n, true, text.substr(k + 1, close - k - 1)});
        }
    }
    // A part with a unit is left out when its value is zero (1 h, not
    // 1 h 0 min 0 s), unless every such part is: then the last one stays.
    int lastKept = -1;
    bool anyKept = false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].unit) {
            lastKept = static_cast<int>(i);
            anyKept = anyKept || values[parts[i].value] != "0";
        }
    std::string out;
    size_t from = 0;
    bool skipSpace = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        // A brace inside an earlier part's unit text was already consumed with that part.
        if (p.begin < from) continue;
        std::string between = text.substr(from, p.begin - from);
        if (skipSpace && !between.empty() && between.front() == ' ') between.erase(0, 1);
        out += between;
        skipSpace = false;
        from = p.end;
        const std::string& v = values[p.value];
        if (!p.unit) {
            out += v;
        } else if (v != "0" || (!anyKept && static_cast<int>(i) == lastKept)) {
            // With "{0| h} {1| min} {2| s}", the values 1, 0, 0 give "1 h" and 0, 0, 0 give "0 s".
            // In the first case the minutes drop the space after them, and the seconds, at the end
            // of the text, drop the one before.
            out += v + p.after;
        } else if (from < text.size() && text[from] == ' ') {
            // The part goes with the space after it, or else the one before.
            skipSpace = true;
        } else if (!out.empty() && out.back() == ' ') {
            out.pop_back();
        }
    }
    std::string rest = text.substr(from);
    if (skipSpace && !rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    return out + rest;
}

TimeParts SplitTime(double seconds) {
    const int s = platform::TruncToInt(seconds);
    TimeParts t;
    if (s >= 3600) {
        t = {s / 3600, (s % 3600) / 60, s % 60, 2};
    } else if (s % 3600 >= 60) {
        t = {0, (s % 3600) / 60, s % 60, 1};
    } else {
        t = {0, 0, s % 60, 0};
    }
    return t;
}

// Returns 0, not base, when there is neither a percentage nor rain; 100 percent also gives 0. The
// rain share is taken from the already reduced time: base 600 at 25 percent becomes 450, and rain
// adds its share of 450.
uint32_t AdjustedRegenTime(uint32_t base, uint32_t percent, bool rainPenalty) {
    // Single-precision products truncated to whole seconds, as the data's
    // percentages were balanced with.
    auto share = [](uint32_t value, uint32_t pct) {
        return static_cast<uint32_t>(static_cast<float>(value) * static_cast<float>(pct) / 100.0f);
    };
    uint32_t adjusted = 0;
    percent = std::min(percent, 100u);  // items adding up past 100 % must not wrap the time
    if (percent != 0) {
        adjusted = base - share(base, percent);
        if (rainPenalty) adjusted += share(adjusted, kRainRegenPenaltyPercent);
    } else if (rainPenalty) {
        adjusted = base + share(base, kRainRegenPenaltyPercent);
    }
    return adjusted;
}

// A zero time counts as finished, which also avoids dividing by zero. The result is not clamped:
// remain above effective gives a negative value.
float RegenProgress(uint32_t effective, float remain) {
    if (effective == 0) return 1.0f;
    const float t = static_cast<float>(effective);
    return (t - remain) / t;
}

float ItemAlpha(float remain) {
    if (remain >= 20.0f) return 1.0f;
    if (remain >= 10.0f) return 0.5f;
    return 0.25f;
}

// Where slots overlap, the lowest index wins.
int FindTappedSlot(int count, const std::function<bool(int)>& contains) {
    for (int k = 0; k < count; ++k)
        if (contains(k)) return k;
    return -1;
}

// Fingers moving together make delta positive and zoom out. Just the limit in the direction of
// travel is applied.
float PinchZoom(float zoom, float beganDistance, float distance) {
    const float delta = beganDistance - distance;
    const float step = std::fabs(delta) / kPinchDivisor;
    if (delta > 0) {
        zoom -= step;
        if (zoom < kMinZoom) zoom = kMinZoom;
    } else {
        zoom += step;
        if (zoom > kMaxZoom) zoom = kMaxZoom;
    }
    return zoom;
}

// Scaling by a power of two makes equal notches up and down cancel out, unless a limit was hit
// between them.
float WheelZoom(float zoom, float notches) {
    const double z = static_cast<double>(zoom) * std::exp2(static_cast<double>(notches) / kWheelNotchesPerDoubling);
    return static_cast<float>(std::clamp(z, static_cast<double>(kMinZoom), static_cast<double>(kMaxZoom)));
}

// Keeps the skin's edges from coming inside the canvas, and expects the skin to be at least as
// large as it. With half widths 500 and 300, x = 250 is pulled back to 200. The height follows
// from the zoom alone, before the same limit.
platform::Vec2 ClampSkinPosition(float x, float zoom, platform::Vec2 halfSkin, platform::Vec2 halfCanvas) {
    if (halfSkin.x < std::fabs(x) + halfCanvas.x) x = x > 0 ? halfSkin.x - halfCanvas.x : halfCanvas.x - halfSkin.x;
    float y = (zoom - 1.0f) * kZoomLift;
    if (halfSkin.y < std::fabs(y) + halfCanvas.y) y = y > 0 ? halfSkin.y - halfCanvas.y : halfCanvas.y - halfSkin.y;
    return {x, y};
}

}  // namespace Framework::UI::StageRules
