/*
 * Turns elapsed time into a factor between 0 and 1, eases it and hands it to a subclass that
 * writes a position or alpha. Update feeds frame time to Advance, which moves the factor while the
 * tween plays; Begin and Sample write a value at once. Capture runs before the first write, so a
 * subclass can note its starting state. The static Begin functions find or add the component on an
 * object and restart it, and the template readers build the same components from XML.
 */
#include "platform/media/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/resources/Template.h"
#include "platform/ui/Graphic.h"

namespace platform {

// ---- Tweener ----

void Tweener::Begin(bool forward) {
    // Marks the automatic start as dealt with, so a tween begun from code before Start runs is not
    // begun a second time there.
    awakeHandled_ = true;
    if (!captured_) {
        Capture();
        captured_ = true;
    }
    forward_ = forward;
    // A tween resting at the far end jumps to the other one, while one stopped midway carries on:
    // at 0.4, PlayReverse runs from 0.4 down to 0.
    if (forward && factor_ >= 1) factor_ = 0;
    if (!forward && factor_ <= 0) factor_ = 1;
    delayLeft_ = delay;
    playing_ = true;
    SetEnabled(true);
    // Writes the starting value now, so it already shows while the delay counts down.
    OnSample(ApplyEase(ease, factor_));
}

void Tweener::PlayForward() { Begin(true); }
void Tweener::PlayReverse() { Begin(false); }

void Tweener::ResetToBeginning() {
    playing_ = false;
    Sample(0);
}

// Leaves playing_ alone, so a running tween carries on from the given factor.
void Tweener::Sample(float f) {
    if (!captured_) {
        Capture();
        captured_ = true;
    }
    factor_ = std::clamp(f, 0.0f, 1.0f);
    OnSample(ApplyEase(ease, factor_));
}

void Tweener::Advance(float dt) {
    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the frame left after the delay counts toward the tween: with 0.1 s of delay
        // left and dt 0.25, 0.15 s is played.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // A duration of zero covers the whole range in one step and avoids the division.
    float step = duration > 0 ? dt / duration : 1;
    factor_ += forward_ ? step : -step;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (factor_ >= 1 || factor_ <= 0) {
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // Keeps the fractional part in both directions: 1.2 becomes 0.2, and -0.2 becomes 0.8
            // because floor gives -1.
            factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1) {
                // Reflects the overshoot, so 1.3 becomes 0.7 and no time is lost at the turn. The
                // clamp below catches steps too long for a single reflection.
                factor_ = 2 - factor_;
                forward_ = false;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                forward_ = true;
            }
            factor_ = std::clamp(factor_, 0.0f, 1.0f);
            break;
    }
    OnSample(ApplyEase(ease, factor_));
    if (finished) {
        // Cleared before the callbacks run, so a callback that restarts this tween leaves it
        // playing.
        playing_ = false;
        // A callback may start another tween or add callbacks.
        auto callbacks = onFinished_;
        for (auto& fn : callbacks)
            if (fn) fn();
    }
}

void Tweener::Start() {
    if (awakeHandled_) return;
    awakeHandled_ = true;
    if (playOnAwake) Begin(true);
}

void Tweener::Update() { Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// ---- TweenPosition ----

void TweenPosition::OnSample(float e) { transform().localPosition = from + (to - from) * e; }

// Returns the object's existing tween, or adds one with playOnAwake off so that Start does not
// launch it. A null object logs a warning and gives an empty Ref, which the callers pass on.
template <class T>
static Ref<T> TweenOn(const Ref<Object>& obj, const char* what) {
    if (!obj) {
        Log::Warning(std::string(what) + " Begin : no object");
        return {};
    }
    Ref<T> tw = obj->GetComponent<T>();
    if (!tw) {
        tw = obj->AddComponent<T>();
        tw->playOnAwake = false;
    }
    return tw;
}

Ref<TweenPosition> TweenPosition::Begin(const Ref<Object>& obj, float duration_, Vec3 to_) {
    Ref<TweenPosition> tw = TweenOn<TweenPosition>(obj, "TweenPosition");
    if (!tw) return tw;
    tw->from = obj->transform().localPosition;
    tw->to = to_;
    tw->duration = duration_;
    // Needs from to be set already, since it writes that value to the node. It also zeroes the
    // factor, without which PlayForward would resume a half-done tween midway.
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

// ---- TweenAlpha ----

void TweenAlpha::Capture() {
    // Stores each graphic with its own alpha before the tween has scaled it. Capturing again on a
    // restart would multiply alphas that are already scaled.
    targets_.clear();
    if (!gameObject()) return;
    if (includeChildren) {
        for (auto& g : object().GetComponentsInChildren<Graphic>(true)) targets_.emplace_back(g, g->color.a);
    } else if (Ref<Graphic> g = object().GetComponent<Graphic>()) {
        targets_.emplace_back(g, g->color.a);
    }
}

// Scales the captured alpha instead of replacing it: a graphic captured at 0.5 shows 0.25 when the
// tween's value is 0.5.
void TweenAlpha::OnSample(float e) {
    float a = from + (to - from) * e;
    for (auto& [g, base] : targets_)
        if (g) g->color.a = base * a;
}

Ref<TweenAlpha> TweenAlpha::Begin(const Ref<Object>& obj, float duration_, float to_) {
    Ref<TweenAlpha> tw = TweenOn<TweenAlpha>(obj, "TweenAlpha");
    if (!tw) return tw;
    // From what shows now: the running value, or full alpha for a new tween.
    tw->from = tw->from + (tw->to - tw->from) * ApplyEase(tw->ease, tw->factor());
    // Changed after the line above has used the old end value, and before the reset zeroes the
    // factor it also needs. Interrupting a linear 0 to 1 fade at 0.5 thus continues from 0.5.
    tw->to = to_;
    tw->duration = duration_;
    tw->ResetToBeginning();
    tw->PlayForward();
    return tw;
}

// ---- template readers ----

namespace {
void ReadTweener(Tweener& tw, const pugi::xml_node& e, const std::string& source) {
    // Negative times are raised to 0, and a missing duration means one second.
    tw.duration = std::max(0.0f, Attr::Float(e, "duration", 1));
    tw.delay = std::max(0.0f, Attr::Float(e, "delay", 0));
    tw.ignoreTimeScale = Attr::Bool(e, "ignoreTimeScale", false);
    tw.playOnAwake = Attr::Bool(e, "playOnAwake", true);
    std::string ease = Attr::Str(e, "ease", "linear");
    if (!ParseEase(ease, tw.ease)) Log::Warning("Template " + source + " : unknown ease \"" + ease + "\"");
    std::string style = Attr::Str(e, "style", "once");
    if (style == "loop") tw.style = TweenStyle::Loop;
    else if (style == "pingpong") tw.style = TweenStyle::PingPong;
    else if (style != "once") Log::Warning("Template " + source + " : unknown tween style \"" + style + "\"");
}
}  // namespace

void RegisterTweenTemplateReaders() {
    Template::RegisterReader("TweenPosition", [](Object& obj, const pugi::xml_node& e, TemplateBuild& build) {
        Ref<TweenPosition> tw = obj.AddComponent<TweenPosition>();
        ReadTweener(*tw, e, build.source());
        // An omitted end falls back to the node's position at this moment, so a template may give
        // just one of the two.
        tw->from = Attr::Vec3Of(e, "from", obj.transform().localPosition);
        tw->to = Attr::Vec3Of(e, "to", obj.transform().localPosition);
        return true;
    });
    Template::RegisterReader("TweenAlpha", [](Object& obj, const pugi::xml_node& e, TemplateBuild& build) {
        Ref<TweenAlpha> tw = obj.AddComponent<TweenAlpha>();
        ReadTweener(*tw, e, build.source());
        tw->from = Attr::Float(e, "from", 1);
        tw->to = Attr::Float(e, "to", 1);
        // Capture reads this once, at the first write, so it must be set before the tween begins.
        tw->includeChildren = Attr::Bool(e, "includeChildren", true);
        return true;
    });
}

namespace {
// The comma expression exists to run the registration during static initialisation; the constant
// itself carries no information.
const bool registered = (RegisterTweenTemplateReaders(), true);
}

}  // namespace platform
