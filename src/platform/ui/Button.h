#pragma once
// Button: a press and a release over the same button clicks it. Pressed and
// disabled looks come from a colour tint on the target graphic, a sprite
// swap, or both; under the mouse it shows its highlighted tint (whatever the
// transition, since there is no hover sprite).
#include <memory>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIEvent.h"

namespace platform {

enum class Transition { None, ColorTint, SpriteSwap, Both };

class Button : public Component, public PointerHandler {
public:
    UIEvent<> onClick;
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    // Under the mouse (desktop): a warm lift of the art.
    Color highlightedColor{1, 0.93f, 0.8f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // Clicks as if tapped (ignores interactable, as a script would).
    void Click() { onClick.Invoke(); }

    // The tint the target graphic is multiplied by now.
    Color CurrentTint() const;

    void OnCreate() override;
    void Start() override;
    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;
    bool OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;

private:
    void ApplyLook();
    bool pressed_ = false;
    bool hovered_ = false;
    std::shared_ptr<Sprite> normalSprite_;
    bool haveNormalSprite_ = false;
};

}  // namespace platform
