#pragma once
// An animation controller: named states, each playing a keyframed clip of
// the node's (and its children's) properties, with cross-fades between them.
//
//   <Animator default="Idle">
//     <State name="Fire_1" clip="Anim/Fire_1"/>
//     <State name="Idle" speed="1" loop="1">
//       <Clip length="2"> <Track ...> </Track> </Clip>
//     </State>
//   </Animator>
//
// The Animator advances on the scaled clock in Update.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/media/AnimClip.h"

namespace platform {

class Animator : public Component {
public:
    // Adds (or replaces) a state; loop < 0 keeps the clip's own loop flag.
    void AddState(const std::string& name, std::shared_ptr<const AnimClip> clip, float speed = 1, int loop = -1);
    bool HasState(const std::string& name) const { return FindState(name) >= 0; }
    // The state shown before anything is asked (empty: none).
    void SetDefaultState(const std::string& name) { defaultState_ = name; }

    // Switches at once; normalizedTime is where the state starts (0..1).
    void Play(const std::string& state, float normalizedTime = 0);
    // Blends from what shows now to the state over seconds.
    void CrossFade(const std::string& state, float seconds);
    // As CrossFade, the duration a fraction of the current state's length.
    void CrossFadeNormalized(const std::string& state, float normalizedDuration);

    // The state playing (the target of a running cross-fade); empty for none.
    const std::string& currentState() const;
    // Time in the current state over its length; goes past 1 as a looping
    // state repeats, stops at 1 for a one-shot state.
    float normalizedTime() const;
    bool IsInTransition() const { return fadeDuration_ > 0; }
    // A one-shot current state has reached its end.
    bool IsStateFinished() const;

    float speed = 1;

    // Advances by dt seconds and writes the pose (Update does this with the
    // scaled frame time).
    void Advance(float dt);

    void Start() override;
    void Update() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimClip> clip;
        float speed = 1;
        bool loop = false;
    };
    int FindState(const std::string& name) const;
    bool Enter(const std::string& name, const char* what, int& index);
    void EnsureBound();
    void WritePose();
    float StateTime(int state, float time) const;

    std::vector<State> states_;
    std::string defaultState_;
    AnimBindings bindings_;
    bool bound_ = false;
    int current_ = -1;
    float time_ = 0;      // seconds in the current state, unwrapped
    int previous_ = -1;   // the state being faded out
    float prevTime_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::vector<AnimSample> poseA_, poseB_, pose_;
};

// Registers the "Animator" template reader (also done at load time).
void RegisterAnimatorTemplateReaders();

}  // namespace platform
