/*
 * Gives a timed scene message its value behaviour: setting, hashing, tolerant equality and
 * ordering. The operators in the header rest on Equals and operator<, while GetHashCode builds its
 * own text key and stores it in the event.
 */
#include "scene/SceneEvent.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace Framework::Scene {

namespace {

// A null parameter reads as empty text, so Equals can't tell the two apart.
std::string ParamText(const SceneParam& p) { return p ? *p : std::string(); }

std::string TimeText(float t) {
    std::ostringstream ss;
    // The global locale could write 0.5 as "0,5" and so change the key; the classic one keeps it
    // the same everywhere.
    ss.imbue(std::locale::classic());
    ss << t;
    return ss.str();
}

}  // namespace

SceneEvent::SceneEvent(float time, uint32_t msg, SceneParam param1, SceneParam param2) {
    SetSceneEventInfo(time, msg, std::move(param1), std::move(param2));
}

void SceneEvent::SetSceneEventInfo(float time, uint32_t msg, SceneParam param1, SceneParam param2) {
    DispatchTime = time;
    Msg = msg;
    Param1 = std::move(param1);
    Param2 = std::move(param2);
    // The old key described the old values; it stays empty until GetHashCode runs again.
    unique.clear();
}

size_t SceneEvent::GetHashCode() {
    unique = TimeText(DispatchTime) + std::to_string(Msg) + ParamText(Param1) + ParamText(Param2);
    return std::hash<std::string>{}(unique);
}

// Times 2 and 2.03 match, 2 and 2.04 don't. The separator between the parameters keeps "ab" with
// "c" apart from "a" with "bc".
bool SceneEvent::Equals(const SceneEvent& other) const {
    if (Msg != other.Msg) return false;
    if (std::fabs(DispatchTime - other.DispatchTime) >= SmallestDelay) return false;
    // Close times count as the same time, so only the parameters' texts are
    // compared: the time's own text would tell 1 and 1.02 apart.
    return ParamText(Param1) + '\x1f' + ParamText(Param2) == ParamText(other.Param1) + '\x1f' + ParamText(other.Param2);
}

bool operator<(const SceneEvent& a, const SceneEvent& b) {
    if (a == b) return false;
    if (std::fabs(a.DispatchTime - b.DispatchTime) >= SceneEvent::SmallestDelay) return a.DispatchTime < b.DispatchTime;
    if (a.Msg != b.Msg) return a.Msg < b.Msg;
    if (a.Param1 != b.Param1) return static_cast<bool>(a.Param1);
    return a.Param2 && a.Param2 != b.Param2;
}

}  // namespace Framework::Scene
