/*
 * Turns pointer events into pressed and hovered flags, and those, with the interactable state,
 * into a tint and a sprite on the target graphic. The handlers and Update all go through
 * ApplyLook, which works the whole look out afresh.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Canvas.h"

namespace platform {

namespace {
// Starts at the button's own object and climbs to the root; one enabled group that isn't
// interactable is enough to refuse.
bool GroupsAllow(const Object& obj) {
    for (const Object* o = &obj; o; o = o->parent())
        if (Ref<CanvasGroup> g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}
}  // namespace

bool Button::IsInteractable() const { return interactable && enabled() && GroupsAllow(object()); }

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
}

void Button::Start() {
    // Tried again for a graphic added after OnCreate ran.
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
    ApplyLook();
}

// Each frame, because interactable and the groups above can change without any pointer event.
void Button::Update() { ApplyLook(); }

Color Button::CurrentTint() const {
    const bool tints = transition == Transition::ColorTint || transition == Transition::Both;
    if (!IsInteractable()) return tints ? disabledColor : Color::White();
    if (pressed_) return tints ? pressedColor : Color::White();
    if (hovered_) return highlightedColor;
    return tints ? normalColor : Color::White();
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->stateTint = CurrentTint();
    if (transition != Transition::SpriteSwap && transition != Transition::Both) return;
    auto* image = dynamic_cast<Image*>(g);
    if (!image) return;
    std::shared_ptr<Sprite> want = !IsInteractable() ? disabledSprite : pressed_ ? pressedSprite : nullptr;
    if (want) {
        // Saved only on the first swap, so going from pressed to disabled doesn't record the
        // pressed sprite as the normal one. The flag is separate because the normal sprite may be
        // null.
        if (!haveNormalSprite_) {
            normalSprite_ = image->sprite();
            haveNormalSprite_ = true;
        }
        if (image->sprite() != want) image->SetSprite(want);
    } else if (haveNormalSprite_) {
        // Back to the sprite it had (which game code may have set).
        image->SetSprite(normalSprite_);
        normalSprite_.reset();
        haveNormalSprite_ = false;
    }
}

bool Button::OnPointerDown(PointerEvent& e) {
    (void)e;
    if (IsInteractable()) pressed_ = true;
    ApplyLook();
    return true;
}

void Button::OnPointerUp(PointerEvent& e) {
    (void)e;
    // Cleared without asking IsInteractable, so a button disabled while held doesn't stay pressed.
    pressed_ = false;
    ApplyLook();
}

bool Button::OnPointerEnter(PointerEvent& e) {
    (void)e;
    hovered_ = true;
    ApplyLook();
    return true;
}

void Button::OnPointerExit(PointerEvent& e) {
    (void)e;
    hovered_ = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEvent& e) {
    (void)e;
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace platform
