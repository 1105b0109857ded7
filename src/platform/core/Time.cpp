/*
 * Steps one shared clock by each frame's real length and derives the scaled and capped game times
 * from it.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace platform {

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

void Clock::Reset() { *this = Clock(); }

void Clock::Advance(double realDt) {
    if (realDt < 0) realDt = 0;
    realtime += realDt;
    // The cap holds back game time only: with the default maximum, a 2 s stall adds 2 to realtime
    // but 1/3 to unscaledTime.
    float dt = static_cast<float>(std::min<double>(realDt, maximumDeltaTime));
    unscaledDeltaTime = dt;
    unscaledTime += dt;
    deltaTime = dt * timeScale;
    time += deltaTime;
    // Exponential smoothing, as engines report a smoothed frame time.
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    ++frameCount;
}

namespace Time {
std::tm LocalNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
}  // namespace Time

}  // namespace platform
