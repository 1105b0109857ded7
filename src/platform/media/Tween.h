#pragma once
// Value tweens: a node's position or its graphics' alpha moved from one
// value to another over a duration, with easing and completion callbacks.
//
//   <TweenPosition from="0 -300" to="0 0" duration="0.25" ease="out"
//                  playOnAwake="0"/>
//   <TweenAlpha from="0" to="1" duration="0.25"/>
//
// In code: TweenPosition::Begin(obj, 0.3f, {0, 120, 0}) tweens from where
// the node is now. Tweens advance on the scaled clock (or the real one with
// ignoreTimeScale) in Update.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/media/AnimClip.h"

namespace platform {

class Graphic;

enum class TweenStyle { Once, Loop, PingPong };

class Tweener : public Component {
public:
    float duration = 1;
    float delay = 0;
    AnimEase ease = AnimEase::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;
    bool playOnAwake = true;

    // Plays toward the end value; a tween that already reached it starts
    // over from the beginning.
    void PlayForward();
    // Plays back toward the start value.
    void PlayReverse();
    // Back to the start value, not playing.
    void ResetToBeginning();
    // Shows the tween at a factor in 0..1 (eased) without playing.
    void Sample(float factor);

    bool IsPlaying() const { return playing_; }
    // 0 at the start value, 1 at the end value (before easing).
    float factor() const { return factor_; }

    // Called once each time a Once tween reaches its end.
    void AddOnFinished(std::function<void()> fn) { onFinished_.push_back(std::move(fn)); }

    // Advances by dt seconds.
    void Advance(float dt);

    void Start() override;
    void Update() override;

protected:
    virtual void OnSample(float eased) = 0;
    // The first time the tween writes, before it has read its targets.
    virtual void Capture() {}

private:
    void Begin(bool forward);
    std::vector<std::function<void()>> onFinished_;
    float factor_ = 0;
    float delayLeft_ = 0;
    bool forward_ = true;
    bool playing_ = false;
    bool captured_ = false;
    bool awakeHandled_ = false;
};

class TweenPosition : public Tweener {
public:
    Vec3 from;
    Vec3 to;
    // Tweens obj from its local position to `to` (adds the tween if needed).
    static Ref<TweenPosition> Begin(const Ref<Object>& obj, float duration, Vec3 to);

protected:
    void OnSample(float eased) override;
};

// Multiplies the alpha of the node's graphics (and, with includeChildren,
// those below it) as they were when the tween first ran.
class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;
    bool includeChildren = true;
    static Ref<TweenAlpha> Begin(const Ref<Object>& obj, float duration, float to);

protected:
    void OnSample(float eased) override;
    void Capture() override;

private:
    std::vector<std::pair<Ref<Graphic>, float>> targets_;
};

// Registers the "TweenPosition" and "TweenAlpha" template readers (also done
// at load time).
void RegisterTweenTemplateReaders();

}  // namespace platform
