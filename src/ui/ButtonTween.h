#pragma once
// On a template button: runs its pointer-down and pointer-up lists when the
// button is pressed and released, and squeezes the button a little while it
// is held (the template reader ButtonTween sets pressScale and duration).
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UIEvent.h"

namespace Framework::UI {

class ButtonTween : public platform::Component {
public:
    platform::UIEvent<> EventOnPointerDown;
    platform::UIEvent<> EventOnPointerUp;
    float pressScale = 0.94f;
    float hoverScale = 1.04f;  // under the mouse, on the desktop
    float duration = 0.08f;

    void OnCreate() override;
    void Update() override;
    void OnPointerDown();
    void OnPointerUp();
    bool held() const { return held_; }

private:
    platform::Vec3 restScale_ = platform::Vec3::One();
    float t_ = 0;  // 0 at rest, 1 fully pressed
    float hover_ = 0;  // 0 at rest, 1 fully lifted under the mouse
    bool held_ = false;
};

// Turns its node steadily (waiting indicators); real time, so it spins on
// while the game clock is paused. Template reader: <Spin speed="-270"/>.
class UISpin : public platform::Component {
public:
    float degreesPerSecond = -270;  // negative turns clockwise
    void Update() override;
};

}  // namespace Framework::UI
