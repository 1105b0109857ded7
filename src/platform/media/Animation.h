#pragma once
// Legacy-style animation: named clips, one playing at a time, each with its
// own speed and wrap mode.
//
//   <Animation clip="Photo_Burn" playAutomatically="1">
//     <Clip name="Photo_Burn" src="Anim/Photo_Burn" wrap="once"/>
//     <Clip name="Glow" length="1" loop="1"> <Track ...> </Track> </Clip>
//   </Animation>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/media/AnimClip.h"

namespace platform {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimClip> clip;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's loop flag
    float time = 0;                         // seconds into the clip
    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
};

class Animation : public Component {
public:
    // Adds (or replaces) a clip under a name.
    void AddClip(std::shared_ptr<const AnimClip> clip, const std::string& name);
    bool HasState(const std::string& name) const { return FindState(name) >= 0; }
    // The state of a clip, to set its speed or wrap mode; null when missing.
    AnimationState* GetState(const std::string& name);

    // Plays the default clip, or a named one from its start; false when
    // there is no such clip (logged).
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& name) const;

    std::string defaultClip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for states left at Default

    // Advances by dt seconds and writes the pose.
    void Advance(float dt);

    void Start() override;
    void Update() override;

private:
    int FindState(const std::string& name) const;
    WrapMode ModeOf(const AnimationState& s) const;
    void EnsureBound();
    void WritePose(const AnimationState& s, float clipTime);

    std::vector<AnimationState> states_;
    AnimBindings bindings_;
    bool bound_ = false;
    int playing_ = -1;
    std::vector<AnimSample> pose_;
};

// Registers the "Animation" template reader (also done at load time).
void RegisterAnimationTemplateReaders();

}  // namespace platform
