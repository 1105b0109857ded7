#pragma once
// Frame-driven countdowns, one per timer kind, each pausable on its own,
// plus a switch that freezes them all. Nothing creates it at start-up; it
// costs nothing until first used.
#include <vector>

#include "app/MonoSingleton.h"

namespace Framework {

enum class TimeType : int { None = 0, Ingame = 1, Max = 2 };

class TimeMgr : public MonoSingleton<TimeMgr> {
public:
    static constexpr const char* kFullTypeName = "Framework.TimeMgr";

    bool Initialize(const Ref<Transform>& refParent);
    void SetDefaultValue();
    void Terminate() { ReleaseComponent(); }
    bool IsValid() const;
    void Update() override;

    void SetTime(TimeType type, float time) { _time[Slot(type)] = time; }
    float GetTime(TimeType type) const { return _time[Slot(type)]; }
    void TimePause(TimeType type, bool pause) { _pauseTimes[Slot(type)] = pause; }
    void TimePauseAll();
    void TimePauseAll(bool pause) { _timePauseAll = pause; }
    bool IsPauseTimer(TimeType type) const { return _pauseTimes[Slot(type)]; }

private:
    static size_t Slot(TimeType t) { return static_cast<size_t>(t); }
    std::vector<float> _time;
    std::vector<bool> _pauseTimes;
    bool _timePauseAll = false;
};

}  // namespace Framework
