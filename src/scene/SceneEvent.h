#pragma once
// A timed scene message: a value with equality, hash and ordering. Two
// dispatch times closer than SmallestDelay count as the same time.
#include <cstdint>
#include <string>

#include "scene/Scene.h"

namespace Framework::Scene {

struct SceneEvent {
    static constexpr float SmallestDelay = 0.033f;

    uint32_t Msg = 0;
    float DispatchTime = 0;
    SceneParam Param1;
    SceneParam Param2;
    // The text key the hash is built from; empty until GetHashCode runs.
    std::string unique;

    SceneEvent() = default;
    SceneEvent(float time, uint32_t msg, SceneParam param1 = {}, SceneParam param2 = {});
    void SetSceneEventInfo(float time, uint32_t msg, SceneParam param1 = {}, SceneParam param2 = {});

    // Rebuilds unique from the time, the message and both parameters' texts.
    size_t GetHashCode();
    // Same message, times closer than SmallestDelay, parameters that print
    // the same.
    bool Equals(const SceneEvent& other) const;

    friend bool operator==(const SceneEvent& a, const SceneEvent& b) { return a.Equals(b); }
    friend bool operator!=(const SceneEvent& a, const SceneEvent& b) { return !a.Equals(b); }
    friend bool operator<(const SceneEvent& a, const SceneEvent& b);
    friend bool operator>(const SceneEvent& a, const SceneEvent& b) { return b < a; }
};

}  // namespace Framework::Scene
