#include "stage/StageRules.h"

#include <algorithm>
#include <cmath>

namespace Framework::UI::StageRules {

float BurnFactor(bool raining, bool umbrella) { return raining && !umbrella ? kRainBurnRate : 1.0f; }

uint32_t GradeAfterCheck(uint32_t grade, float remain, const GradeLimits& limits) {
    if (grade == 0 || grade >= static_cast<uint32_t>(kGradeCount)) return grade;
    return remain < limits[grade - 1] ? grade - 1 : grade;
}

bool RaisesGrade(uint32_t grade, float remain, const GradeLimits& limits) {
    return grade <= 4 && remain > limits[grade];
}

std::string ClockText(double seconds, const std::string& secondsFormat) {
    const int s = platform::TruncToInt(seconds);
    auto two = [](int v) { return (v < 10 && v >= 0 ? "0" : "") + std::to_string(v); };
    if (s >= 3600) return std::to_string(s / 3600) + ":" + two((s % 3600) / 60) + ":" + two(s % 60);
    if (s % 3600 >= 60) return std::to_string((s % 3600) / 60) + ":" + two(s % 60);
    return FillPlaceholders(secondsFormat, {std::to_string(s % 60)});
}

std::string FillPlaceholders(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + values[i].size()))
            text.replace(at, key.size(), values[i]);
    }
    return text;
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

int FindTappedSlot(int count, const std::function<bool(int)>& contains) {
    for (int k = 0; k < count; ++k)
        if (contains(k)) return k;
    return -1;
}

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

float WheelZoom(float zoom, float notches) {
    const double z = static_cast<double>(zoom) * std::exp2(static_cast<double>(notches) / kWheelNotchesPerDoubling);
    return static_cast<float>(std::clamp(z, static_cast<double>(kMinZoom), static_cast<double>(kMaxZoom)));
}

platform::Vec2 ClampSkinPosition(float x, float zoom, platform::Vec2 halfSkin, platform::Vec2 halfCanvas) {
    if (halfSkin.x < std::fabs(x) + halfCanvas.x) x = x > 0 ? halfSkin.x - halfCanvas.x : halfCanvas.x - halfSkin.x;
    float y = (zoom - 1.0f) * kZoomLift;
    if (halfSkin.y < std::fabs(y) + halfCanvas.y) y = y > 0 ? halfSkin.y - halfCanvas.y : halfCanvas.y - halfSkin.y;
    return {x, y};
}

}  // namespace Framework::UI::StageRules
