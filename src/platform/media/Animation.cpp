/*
 * Plays one named clip at a time on a game object and the nodes below it. AddClip stores states,
 * EnsureBound ties their clips to nodes, Play picks a state by index and shows its first pose, and
 * Update moves that state's time on through Advance, which ends in WritePose. Binding comes before
 * the first pose is written, because rest values are read from the nodes as they stand then.
 */
#include "platform/media/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/resources/Template.h"

namespace platform {

namespace {
bool ParseWrap(const std::string& s, WrapMode& out) {
    if (s == "default") out = WrapMode::Default;
    else if (s == "once") out = WrapMode::Once;
    else if (s == "loop") out = WrapMode::Loop;
    else if (s == "pingpong") out = WrapMode::PingPong;
    else if (s == "clamp" || s == "clampForever") out = WrapMode::ClampForever;
    else return false;
    return true;
}

WrapMode WrapAttr(const pugi::xml_node& e, const std::string& source) {
    WrapMode mode = WrapMode::Default;
    std::string text = Attr::Str(e, "wrap", "default");
    // ParseWrap leaves mode at Default on an unknown word, so ModeOf then decides from the next
    // level.
    if (!ParseWrap(text, mode)) Log::Warning("Template " + source + " : unknown wrap mode \"" + text + "\"");
    return mode;
}
}  // namespace

void Animation::AddClip(std::shared_ptr<const AnimClip> clip, const std::string& name) {
    if (!clip) return;
    int idx = FindState(name);
    AnimationState st;
    st.name = name;
    st.clip = std::move(clip);
    if (idx >= 0) {
        states_[static_cast<size_t>(idx)] = std::move(st);
        // The maps in bindings_ are keyed by the address of a clip that may now be freed, so they
        // are dropped and built anew by the next EnsureBound.
        bindings_ = AnimBindings();
    } else {
        states_.push_back(std::move(st));
    }
    bound_ = false;
}

int Animation::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimationState* Animation::GetState(const std::string& name) {
    int idx = FindState(name);
    return idx >= 0 ? &states_[static_cast<size_t>(idx)] : nullptr;
}

// The state's own mode wins, then the component's, then the clip's loop flag, so the result is not
// Default.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return s.clip->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::EnsureBound() {
    if (bound_ || !gameObject()) return;
    for (const AnimationState& s : states_) bindings_.AddClip(object(), *s.clip);
    bound_ = true;
}

bool Animation::Play() {
    if (!defaultClip.empty()) return Play(defaultClip);
    if (states_.empty()) return false;
    return Play(states_.front().name);
}

bool Animation::Play(const std::string& name) {
    int idx = FindState(name);
    if (idx < 0) {
        Log::Warning("Animation " + (gameObject() ? object().name() : std::string()) + " : no clip \"" + name + "\"");
        return false;
    }
    EnsureBound();
    AnimationState& s = states_[static_cast<size_t>(idx)];
    // Negative speed plays from the end back to 0. The pose is written at once below, so the nodes
    // do not wait for the next Update.
    s.time = s.speed < 0 ? s.length() : 0;
    playing_ = idx;
    WritePose(s, s.time);
    return true;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ >= 0 && states_[static_cast<size_t>(playing_)].name == name;
}

void Animation::WritePose(const AnimationState& s, float clipTime) {
    if (!bound_) return;
    bindings_.SampleClip(s.clip.get(), clipTime, pose_);
    bindings_.Apply(pose_);
}

void Animation::Advance(float dt) {
    if (playing_ < 0) return;
    AnimationState& s = states_[static_cast<size_t>(playing_)];
    s.time += dt * s.speed;
    float len = s.length();
    switch (ModeOf(s)) {
        case WrapMode::Loop:
            WritePose(s, WrapClipTime(*s.clip, s.time, true));
            break;
        case WrapMode::PingPong: {
            // One there-and-back cycle lasts 2 * len: with len 1.2, time 1.5 is past the turn and
            // shows 2.4 - 1.5 = 0.9.
            float t = len > 0 ? std::fmod(std::fabs(s.time), 2 * len) : 0;
            WritePose(s, t > len ? 2 * len - t : t);
            break;
        }
        case WrapMode::ClampForever:
            // Unlike Once, playing_ stays set, so IsPlaying remains true and the end pose is
            // rewritten on each Advance.
            WritePose(s, std::clamp(s.time, 0.0f, len));
            break;
        default: {
            // Once: the last pose stays and the clip stops.
            bool ended = s.speed >= 0 ? s.time >= len : s.time <= 0;
            s.time = std::clamp(s.time, 0.0f, len);
            // The end pose must be written in this call, as later ones return early once playing_
            // is -1.
            WritePose(s, s.time);
            if (ended) playing_ = -1;
            break;
        }
    }
}

void Animation::Start() {
    EnsureBound();
    // A clip already started by Play is not restarted.
    if (playAutomatically && playing_ < 0 && !states_.empty()) Play();
}

void Animation::Update() { Advance(Time::deltaTime()); }

void RegisterAnimationTemplateReaders() {
    Template::RegisterReader("Animation", [](Object& obj, const pugi::xml_node& e, TemplateBuild& build) {
        Ref<Animation> anim = obj.AddComponent<Animation>();
        anim->playAutomatically = Attr::Bool(e, "playAutomatically", true);
        anim->wrapMode = WrapAttr(e, build.source());
        for (pugi::xml_node c : e.children("Clip")) {
            std::string name = Attr::Str(c, "name");
            auto clip = ReadTemplateClip(c, "src", build.source(), "Animation clip " + name);
            if (!clip) continue;
            anim->AddClip(clip, name);
            // AddClip has just stored this name with a non-null clip, so the state exists.
            AnimationState* st = anim->GetState(name);
            st->speed = Attr::Float(c, "speed", 1);
            st->wrapMode = WrapAttr(c, build.source());
        }
        anim->defaultClip = Attr::Str(e, "clip");
        return true;
    });
}

namespace {
// Initialising this constant registers the reader as part of static initialisation.
const bool registered = (RegisterAnimationTemplateReaders(), true);
}

}  // namespace platform
