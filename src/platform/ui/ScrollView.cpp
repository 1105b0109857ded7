/*
 * Scrolls by moving the content's anchored position; no separate offset is stored. scrollOffset
 * works it out from the layout on each call, while drags, the wheel and
 * SetVerticalNormalizedPosition go through ScrollBy, which limits the move and reports it. Clamp
 * corrects the position without raising onValueChanged, for instance after the content has shrunk.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

namespace platform {

namespace {
Rect RectOf(const Transform& t) {
    RectLayout::Placement p = RectLayout::Place(t.object());
    // Without a canvas there is no placement, so sizeDelta stands in, leaving out any stretch from
    // the anchors.
    return p.valid ? p.localRect : Rect{0, 0, t.sizeDelta.x, t.sizeDelta.y};
}
}  // namespace

void ScrollView::OnCreate() {
    if (!viewport) viewport = transformRef();
}

void ScrollView::Start() {
    if (viewport && !viewport->object().GetComponent<Mask>()) viewport->object().AddComponent<Mask>();
}

Vec2 ScrollView::viewportSize() const {
    if (!viewport) return {};
    Rect r = RectOf(*viewport);
    return {r.w, r.h};
}

float ScrollView::ContentHeight() const { return content ? RectOf(*content).h : 0; }

float ScrollView::maxScroll() const { return std::max(0.0f, ContentHeight() - viewportSize().y); }

float ScrollView::scrollOffset() const {
    if (!content || !viewport) return 0;
    // How far the content's top sits above the viewport's top.
    Rect vp = RectOf(*viewport);
    Rect c = RectOf(*content);
    Affine2D toViewport = RectLayout::LocalToParent(*content, vp);
    if (content->parent().Get() != viewport.Get()) {
        // Content deeper down: compare in the content parent's space.
        Ref<Transform> parent = content->parent();
        if (!parent) return 0;
        Rect pr = RectOf(*parent);
        toViewport = RectLayout::LocalToParent(*content, pr);
        vp = pr;
    }
    float contentTop = toViewport.Apply({0, c.y + c.h}).y;
    // With y up, a content top at 120 over a viewport top at 0 gives an offset of 120.
    return contentTop - (vp.y + vp.h);
}

float ScrollView::verticalNormalizedPosition() const {
    float max = maxScroll();
    if (max <= 0) return 1;
    return std::clamp(1 - scrollOffset() / max, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    float max = maxScroll();
    // With 400 units to scroll, 0.75 means offset 100; ScrollBy gets the difference from the
    // current offset.
    ScrollBy((1 - std::clamp(v, 0.0f, 1.0f)) * max - scrollOffset());
}

void ScrollView::ScrollBy(float units) {
    if (!content || units == 0) return;
    float before = verticalNormalizedPosition();
    // At offset 380 of 400, a request for 60 moves only 20; at the limit nothing moves and no
    // event follows.
    float target = std::clamp(scrollOffset() + units, 0.0f, maxScroll());
    float move = target - scrollOffset();
    Vec2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x, p.y + move});
    if (verticalNormalizedPosition() != before) onValueChanged.Invoke(verticalNormalizedPosition());
}

void ScrollView::Clamp() {
    if (!content) return;
    float off = scrollOffset(), clamped = std::clamp(off, 0.0f, maxScroll());
    if (clamped != off) {
        Vec2 p = content->anchoredPosition();
        content->SetAnchoredPosition({p.x, p.y + clamped - off});
    }
}

bool ScrollView::OnBeginDrag(PointerEvent& e) {
    (void)e;
    if (!vertical || !content) return false;
    dragging_ = true;
    return true;
}

void ScrollView::OnDrag(PointerEvent& e) {
    if (!dragging_ || !viewport) return;
    float ps = RectLayout::Place(viewport->object()).toScreen.UnitScale();
    // The scale divides below, so it must be positive: 30 pixels at 2 pixels per unit scroll 15
    // units.
    if (ps <= 0) return;
    // A finger moving up pulls the content up: shows what is below.
    ScrollBy(e.delta.y / ps);
}

void ScrollView::OnEndDrag(PointerEvent& e) {
    (void)e;
    dragging_ = false;
}

bool ScrollView::OnScroll(PointerEvent& e) {
    if (!vertical || !content) return false;
    // A positive wheel step goes back towards the top, by 60 units at the default sensitivity.
    ScrollBy(-e.scrollDelta * scrollSensitivity);
    return true;
}

}  // namespace platform
