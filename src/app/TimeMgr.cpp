/*
 * Counts each running timer down by the frame's delta time and stops it at zero. Timers begin
 * paused at zero, so one runs only after SetTime and TimePause(type, false), and the vectors have
 * no slots to index until SetDefaultValue has run.
 */
#include "app/TimeMgr.h"

#include "platform/core/Time.h"

namespace Framework {

bool TimeMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    SetHideFlags(platform::HideNone);
    SetDefaultValue();
    return true;
}

void TimeMgr::SetDefaultValue() {
    const size_t n = static_cast<size_t>(TimeType::Max);
    _time.assign(n, 0.0f);
    _pauseTimes.assign(n, true);
}

bool TimeMgr::IsValid() const { return !_pauseTimes.empty() && !_timePauseAll; }

void TimeMgr::TimePauseAll() {
    for (size_t i = 0; i < _pauseTimes.size(); ++i) _pauseTimes[i] = true;
}

void TimeMgr::Update() {
    if (!IsValid()) return;
    const float dt = platform::Time::deltaTime();
    for (size_t i = 0; i < _time.size(); ++i) {
        if (_pauseTimes[i]) continue;
        if (_time[i] > 0) _time[i] -= dt;
        // With 0.01 left and a frame of 0.016, the result of -0.006 becomes 0.
        if (_time[i] < 0) _time[i] = 0;
    }
}

}  // namespace Framework
