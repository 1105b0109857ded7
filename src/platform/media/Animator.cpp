/*
 * Plays named clip states on a node and blends from one to the next. Play and CrossFade pick a
 * state and set the clocks; Advance moves those clocks each frame, and both paths end in
 * WritePose, which samples the clips through the shared bindings and applies the result. The
 * current and previous states are held as indexes into states_, where -1 means none. Bindings are
 * made late, once there is a game object, and no pose is written before that.
 */
#include "platform/media/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/resources/Template.h"

namespace platform {

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimClip> clip, float speed_, int loop) {
    if (!clip) return;
    // A negative loop takes the clip's own flag, 0 forces one-shot and any other value forces
    // looping.
    State st{name, clip, speed_, loop < 0 ? clip->loop : loop != 0};
    int idx = FindState(name);
    if (idx >= 0) {
        // Replaced in place, so current_ and previous_ stay valid indexes and a state that is
        // playing goes on with the new clip.
        states_[static_cast<size_t>(idx)] = std::move(st);
        // The old clip's bindings go; the next pose binds afresh.
        bindings_ = AnimBindings();
        bound_ = false;
    } else {
        states_.push_back(std::move(st));
        bound_ = false;
    }
}

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::EnsureBound() {
    // Without a game object bound_ stays false, so a later call tries again.
    if (bound_ || !gameObject()) return;
    for (const State& s : states_) bindings_.AddClip(object(), *s.clip);
    bound_ = true;
}

// Looks up a state for Play and CrossFade. On failure index is -1, so callers must return before
// touching the clocks; what is showing then carries on.
bool Animator::Enter(const std::string& name, const char* what, int& index) {
    index = FindState(name);
    if (index < 0) {
        Log::Warning(std::string("Animator ") + (gameObject() ? object().name() : std::string()) + " " + what +
                     " : no state \"" + name + "\"");
        return false;
    }
    EnsureBound();
    return true;
}

void Animator::Play(const std::string& state, float normalizedTime_) {
    int idx;
    if (!Enter(state, "Play", idx)) return;
    current_ = idx;
    // With a 2 s clip, 0.25 starts at 0.5 s; negative values start at 0.
    time_ = std::max(0.0f, normalizedTime_) * states_[static_cast<size_t>(idx)].clip->length;
    // Ends any running fade. A zero fadeDuration_ is what IsInTransition reads as no fade.
    previous_ = -1;
    fadeDuration_ = fadeElapsed_ = 0;
    WritePose();
}

void Animator::CrossFade(const std::string& state, float seconds) {
    int idx;
    if (!Enter(state, "CrossFade", idx)) return;
    if (current_ < 0 || seconds <= 0) {
        Play(state);
        return;
    }
    // Without this a repeated request would restart the state from 0.
    if (idx == current_ && !IsInTransition()) return;  // already showing it
    previous_ = current_;
    // The outgoing state keeps its own clock, so it moves on from where it was during the fade.
    prevTime_ = time_;
    current_ = idx;
    time_ = 0;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
    WritePose();
}

void Animator::CrossFadeNormalized(const std::string& state, float normalizedDuration) {
    // With nothing playing, the target's own length is used. An unknown name gives 0 and is logged
    // by CrossFade. For a 2 s clip, 0.25 means a 0.5 s fade.
    int basis = current_ >= 0 ? current_ : FindState(state);
    float length = basis >= 0 ? states_[static_cast<size_t>(basis)].clip->length : 0;
    CrossFade(state, normalizedDuration * length);
}

const std::string& Animator::currentState() const {
    // A static string, because the function returns a reference.
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const State& s = states_[static_cast<size_t>(current_)];
    // A clip without length counts as complete, which also avoids dividing by zero.
    if (s.clip->length <= 0) return 1;
    float n = time_ / s.clip->length;
    return s.loop ? n : std::min(n, 1.0f);
}

bool Animator::IsStateFinished() const {
    if (current_ < 0) return false;
    const State& s = states_[static_cast<size_t>(current_)];
    return !s.loop && time_ >= s.clip->length;
}

float Animator::StateTime(int state, float time) const {
    const State& s = states_[static_cast<size_t>(state)];
    return WrapClipTime(*s.clip, time, s.loop);
}

void Animator::WritePose() {
    if (current_ < 0 || !bound_) return;
    const State& cur = states_[static_cast<size_t>(current_)];
    bindings_.SampleClip(cur.clip.get(), StateTime(current_, time_), poseB_);
    // The target is in poseB_, so the weight rises from 0 to 1: 0.1 s into a 0.4 s fade gives
    // 0.25.
    if (previous_ >= 0 && fadeDuration_ > 0) {
        bindings_.SampleClip(states_[static_cast<size_t>(previous_)].clip.get(), StateTime(previous_, prevTime_), poseA_);
        AnimBindings::Blend(poseA_, poseB_, fadeElapsed_ / fadeDuration_, pose_);
        bindings_.Apply(pose_);
    } else {
        bindings_.Apply(poseB_);
    }
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    EnsureBound();
    // The Animator's speed scales the fade too: at speed 2 a 1 s fade takes half a second. A
    // state's own speed moves only its own clock.
    dt *= speed;
    const State& cur = states_[static_cast<size_t>(current_)];
    time_ += dt * cur.speed;
    // Held at exactly the length, which lets IsStateFinished compare with >= and keeps the last
    // pose showing.
    if (!cur.loop) time_ = std::min(time_, cur.clip->length);
    if (previous_ >= 0) {
        prevTime_ += dt * states_[static_cast<size_t>(previous_)].speed;
        fadeElapsed_ += dt;
        // Cleared before WritePose, so the frame that ends the fade already shows the target
        // alone.
        if (fadeElapsed_ >= fadeDuration_) {
            previous_ = -1;
            fadeDuration_ = fadeElapsed_ = 0;
        }
    }
    WritePose();
}

void Animator::Start() {
    EnsureBound();
    // A state chosen before Start wins over the default.
    if (current_ < 0 && !defaultState_.empty()) Play(defaultState_);
}

void Animator::Update() { Advance(Time::deltaTime()); }

// ---- template reader ----

void RegisterAnimatorTemplateReaders() {
    Template::RegisterReader("Animator", [](Object& obj, const pugi::xml_node& e, TemplateBuild& build) {
        Ref<Animator> anim = obj.AddComponent<Animator>();
        anim->speed = Attr::Float(e, "speed", 1);
        for (pugi::xml_node st : e.children("State")) {
            std::string name = Attr::Str(st, "name");
            auto clip = ReadTemplateClip(st, "clip", build.source(), "Animator state " + name);
            // A state without a readable clip is left out; the others still load.
            if (!clip) continue;
            // A missing attribute must stay distinct from loop="0", hence the third value -1.
            int loop = st.attribute("loop") ? (Attr::Bool(st, "loop") ? 1 : 0) : -1;
            anim->AddState(name, clip, Attr::Float(st, "speed", 1), loop);
        }
        anim->SetDefaultState(Attr::Str(e, "default"));
        return true;
    });
}

namespace {
const bool registered = (RegisterAnimatorTemplateReaders(), true);
}

}  // namespace platform
