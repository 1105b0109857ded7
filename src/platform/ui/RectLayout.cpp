/*
 * Works out where a rect node lies on screen and maps points back into it. Place finds the topmost
 * canvas, takes its rect and scale, and walks down to the node, combining each node's transform
 * with the rect of its parent. Nothing is cached, so a result reflects the transforms at the time
 * of the call. Target pixels run downward and screen points upward, so points are flipped when
 * passing between the two.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace RectLayout {

namespace {
struct AnchorBox {
    Vec2 min, max;
};

// The box is in the parent's own space: in a parent {-100, -50, 200, 100}, anchors (0, 0) and (1,
// 0.5) span (-100, -50) to (100, 0).
AnchorBox Anchors(const Transform& t, Rect parent) {
    return {{parent.x + t.anchorMin.x * parent.w, parent.y + t.anchorMin.y * parent.h},
            {parent.x + t.anchorMax.x * parent.w, parent.y + t.anchorMax.y * parent.h}};
}

Vec2 SizeOf(const Transform& t, const AnchorBox& box) {
    return {box.max.x - box.min.x + t.sizeDelta.x, box.max.y - box.min.y + t.sizeDelta.y};
}

// The root canvas above obj (obj included), or null.
const Canvas* RootCanvasOf(const Object& obj, std::vector<const Object*>& chain) {
    const Canvas* root = nullptr;
    size_t rootDepth = 0;
    // Goes on past the first canvas, so a nested one gives way to the one highest up. The chain
    // must come in empty.
    for (const Object* o = &obj; o; o = o->parent()) {
        chain.push_back(o);
        if (Ref<Canvas> c = o->GetComponent<Canvas>()) {
            root = c.Get();
            rootDepth = chain.size();
        }
    }
    // Cuts off the nodes above the root canvas, leaving its node last; without a canvas the chain
    // ends up empty.
    chain.resize(rootDepth);
    return root;
}
}  // namespace

Rect LocalRect(const Transform& t, Vec2 parentSize) {
    Rect parent{0, 0, parentSize.x, parentSize.y};
    Vec2 size = SizeOf(t, Anchors(t, parent));
    // The pivot is the origin, so a centred 100 by 40 node gets {-50, -20, 100, 40}.
    return {-t.pivot.x * size.x, -t.pivot.y * size.y, size.x, size.y};
}

Affine2D LocalToParent(const Transform& t, Rect parentRect) {
    AnchorBox box = Anchors(t, parentRect);
    Vec2 ref{box.min.x + (box.max.x - box.min.x) * t.pivot.x, box.min.y + (box.max.y - box.min.y) * t.pivot.y};
    Vec2 at = ref + t.anchoredPosition();
    Affine2D m = Affine2D::Translate(at.x, at.y);
    // The rightmost factor acts first, so a point is scaled, then turned, then moved. In another
    // order, uneven scaling would skew a turned node, or the move itself would be turned.
    if (t.localEulerAngles.z != 0) m = m * Affine2D::RotateDegrees(t.localEulerAngles.z);
    if (t.localScale.x != 1 || t.localScale.y != 1) m = m * Affine2D::Scale(t.localScale.x, t.localScale.y);
    return m;
}

Placement PlaceCanvasRoot(const Canvas& canvas) {
    Placement p;
    Rect vp = canvas.PixelViewport();
    float s = canvas.scaleFactor();
    // Leaves the placement invalid and avoids dividing by the scale.
    if (s <= 0) return p;
    float h = static_cast<float>(Screen::height());
    p.valid = true;
    // The origin is the viewport's centre. A 1920 by 1080 viewport at scale 2 gives {-480, -270,
    // 960, 540}; the negative y scale below turns y-up units into y-down pixels, so y 270 lands on
    // the viewport's top edge.
    p.localRect = {-vp.w / s / 2, -vp.h / s / 2, vp.w / s, vp.h / s};
    p.toScreen = {s, 0, 0, -s, vp.x + vp.w / 2, h - (vp.y + vp.h / 2)};
    return p;
}

Placement Place(const Object& obj) {
    std::vector<const Object*> chain;
    const Canvas* root = RootCanvasOf(obj, chain);
    if (!root) return {};
    Placement p = PlaceCanvasRoot(*root);
    if (!p.valid) return p;
    // chain runs from obj up to the canvas node; walk it downward.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        // Starts just below the canvas node, whose placement is already in p.
        const Transform& t = chain[i]->transform();
        // Must come before localRect is replaced, since it needs the parent's rect.
        p.toScreen = p.toScreen * LocalToParent(t, p.localRect);
        p.localRect = LocalRect(t, {p.localRect.w, p.localRect.h});
    }
    return p;
}

Vec2 ScreenToTarget(Vec2 s) { return {s.x, static_cast<float>(Screen::height()) - s.y}; }
Vec2 TargetToScreen(Vec2 t) { return {t.x, static_cast<float>(Screen::height()) - t.y}; }

void GetWorldCorners(const Object& obj, Vec2 corners[4]) {
    Placement p = Place(obj);
    Rect r = p.localRect;
    Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    // Without a valid placement the four corners are zero, which a caller cannot tell from a real
    // result.
    for (int i = 0; i < 4; ++i) corners[i] = p.valid ? TargetToScreen(p.toScreen.Apply(local[i])) : Vec2{};
}

}  // namespace RectLayout

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const Transform& rect, Vec2 screenPoint, const Ref<Camera>& cam,
                                        Vec2& localPoint) {
    (void)cam;
    RectLayout::Placement p = RectLayout::Place(rect.object());
    // localPoint is left untouched on failure.
    if (!p.valid) return false;
    localPoint = p.toScreen.Inverse().Apply(RectLayout::ScreenToTarget(screenPoint));
    return true;
}

bool RectangleContainsScreenPoint(const Transform& rect, Vec2 screenPoint, const Ref<Camera>& cam) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    RectLayout::Placement p = RectLayout::Place(rect.object());
    // Testing in local space lets a turned or scaled node be checked against its plain rect.
    return p.localRect.Contains(local);
}

}  // namespace RectTransformUtility
}  // namespace platform
