#pragma once
// The clock the frame loop advances. The SDL back end measures real frame
// time; headless runs advance by a fixed step, so a run is a pure function
// of its inputs (real time then advances by the same step).
#include <ctime>
#include <string>

namespace platform {

struct Clock {
    double time = 0;            // game clock: scaled seconds since start
    double unscaledTime = 0;
    double realtime = 0;        // real seconds since start
    float deltaTime = 0;        // scaled frame time
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;

    // Start a frame that lasted realDt seconds.
    void Advance(double realDt);
    void Reset();

    static Clock& Main();
};

// Read access for game code.
namespace Time {
inline float deltaTime() { return Clock::Main().deltaTime; }
inline float unscaledDeltaTime() { return Clock::Main().unscaledDeltaTime; }
inline float smoothDeltaTime() { return Clock::Main().smoothDeltaTime; }
inline float timeScale() { return Clock::Main().timeScale; }
inline void SetTimeScale(float s) { Clock::Main().timeScale = s; }
inline double time() { return Clock::Main().time; }
inline double realtimeSinceStartup() { return Clock::Main().realtime; }
inline long long frameCount() { return Clock::Main().frameCount; }
// Local date and time of the machine.
std::tm LocalNow();
}  // namespace Time

}  // namespace platform
