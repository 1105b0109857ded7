#pragma once
// Scroll view: a viewport that clips a taller content node, scrolled
// vertically by dragging or by the mouse wheel and clamped to the content.
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class ScrollView : public Component, public PointerHandler {
public:
    Ref<Transform> viewport;  // defaults to the scroll view's own node
    Ref<Transform> content;
    bool vertical = true;  // scrolling is vertical only
    // Canvas units per wheel step.
    float scrollSensitivity = 60;
    UIEvent<float> onValueChanged;

    // 1 at the top of the content, 0 at the bottom (1 when all fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    // How far the content is scrolled down, in canvas units, and the most
    // it can be.
    float scrollOffset() const;
    float maxScroll() const;
    // Moves by a number of canvas units (positive shows what is below).
    void ScrollBy(float units);
    // Keeps the content within its bounds (runs each frame).
    void Clamp();
    // The viewport's size in canvas units.
    Vec2 viewportSize() const;

    void OnCreate() override;
    // Gives the viewport a mask when it has none.
    void Start() override;
    void Update() override { Clamp(); }
    bool OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    bool OnScroll(PointerEvent& e) override;

private:
    float ContentHeight() const;
    bool dragging_ = false;
};

}  // namespace platform
