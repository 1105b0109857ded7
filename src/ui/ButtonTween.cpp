/*
 * Polls the platform button each frame, turns changes of its pressed state into press and release
 * events, and eases two weights from 0 to 1 that together scale the node. Here too are the steady
 * rotation of spinning nodes and the template readers that attach these components and the label
 * localizer.
 */
#include "ui/ButtonTween.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "ui/LocalizationMgr.h"

namespace Framework::UI {

void ButtonTween::OnCreate() { restScale_ = transform().localScale; }

void ButtonTween::OnPointerDown() {
    held_ = true;
    EventOnPointerDown.Invoke();
}

void ButtonTween::OnPointerUp() {
    held_ = false;
    EventOnPointerUp.Invoke();
}

void ButtonTween::Update() {
    // The button on the same object tells whether a pointer holds it.
    Ref<platform::Button> button = object().GetComponent<platform::Button>();
    bool pressed = button && button->isPressed();
    // Compares the polled state with held_, so each list runs once per change, not once per frame.
    // Without a button, pressed is false and a held tween is released.
    if (pressed && !held_) OnPointerDown();
    else if (!pressed && held_) OnPointerUp();

    const bool hovered = button && button->isHovered() && button->IsInteractable() && !held_;
    // The scale is taken as the rest scale only when both weights are zero; taken mid-tween, an
    // already scaled value would become the base and the size would drift.
    if (t_ == 0 && hover_ == 0 && !held_ && !hovered) {
        restScale_ = transform().localScale;  // adopt any change made at rest
        return;
    }
    // The share of the tween covered this frame: 0.016 s of a 0.08 s duration gives 0.2, so five
    // frames for the whole way. A duration of zero or less jumps to the end at once.
    const float step = duration > 0 ? platform::Time::unscaledDeltaTime() / duration : 1.0f;
    t_ = std::clamp(t_ + (held_ ? step : -step), 0.0f, 1.0f);
    hover_ = std::clamp(hover_ + (hovered ? step : -step), 0.0f, 1.0f);
    const float s = (1.0f + (pressScale - 1.0f) * t_) * (1.0f + (hoverScale - 1.0f) * hover_);
    transform().localScale = {restScale_.x * s, restScale_.y * s, restScale_.z};
}

void UISpin::Update() {
    float z = transform().localEulerAngles.z + degreesPerSecond * platform::Time::unscaledDeltaTime();
    // The cast truncates toward zero, so whole turns drop out and the sign stays: -370 becomes
    // -10.
    transform().localEulerAngles.z = z - 360.0f * static_cast<float>(static_cast<int>(z / 360.0f));
}

void RegisterUIFrameworkReaders() {
    static bool done = false;
    if (done) return;
    done = true;
    // <UILocalize idx="53"/>: the label shows UI label row 53 once the node
    // is built, whatever the order of its component elements.
    platform::Template::RegisterReader(
        "UILocalize", [](platform::Object& obj, const pugi::xml_node& e, platform::TemplateBuild& build) {
            Ref<UILocalize> loc = obj.AddComponent<UILocalize>();
            // A negative idx becomes 0, which Apply treats as "keep the template's text".
            loc->SetTableIDX(static_cast<uint32_t>(std::max(0, platform::Attr::Int(e, "idx", 0))));
            build.AfterBuild([loc] {
                if (loc) loc->Apply();
            });
            return true;
        });
    // <ButtonTween pressScale="0.94" duration="0.08"/>
    platform::Template::RegisterReader(
        "ButtonTween", [](platform::Object& obj, const pugi::xml_node& e, platform::TemplateBuild&) {
            Ref<ButtonTween> tween = obj.AddComponent<ButtonTween>();
            tween->pressScale = platform::Attr::Float(e, "pressScale", tween->pressScale);
            tween->duration = platform::Attr::Float(e, "duration", tween->duration);
            return true;
        });
    platform::Template::RegisterReader(
        "Spin", [](platform::Object& obj, const pugi::xml_node& e, platform::TemplateBuild&) {
            Ref<UISpin> spin = obj.AddComponent<UISpin>();
            spin->degreesPerSecond = platform::Attr::Float(e, "speed", spin->degreesPerSecond);
            return true;
        });
}

}  // namespace Framework::UI
