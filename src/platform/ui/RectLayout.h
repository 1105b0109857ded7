#pragma once
// Rect layout: where a rect node sits, relative to its parent's rect, up to
// its canvas, and from there in screen pixels.
//
// A node's anchors pick a box inside the parent's rect (fractions of its
// size); the node's size is that box plus sizeDelta, and its pivot sits at
// the box's pivot point moved by the anchored position. Scale and rotation
// turn the node around its pivot.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Camera;
class Canvas;

namespace RectLayout {

// The node's rect in its own space (origin at the pivot), given the size of
// the parent's rect.
Rect LocalRect(const Transform& t, Vec2 parentSize);
// The node's local space to its parent's local space (origin at the parent's
// pivot), given the parent's rect in the parent's space.
Affine2D LocalToParent(const Transform& t, Rect parentRect);

// Where a node is drawn: its rect and the map from its space to SDL target
// pixels (y down, origin top-left), through its canvas.
struct Placement {
    bool valid = false;  // false: the node is not under a canvas
    Rect localRect;
    Affine2D toScreen;
};
// Computes the chain up to the nearest root canvas.
Placement Place(const Object& obj);

// A root canvas's own placement: its rect (the reference resolution widened
// to the viewport's shape) and its space to SDL target pixels.
Placement PlaceCanvasRoot(const Canvas& canvas);

// Corners in screen pixels, origin bottom-left: lower-left, upper-left,
// upper-right, lower-right (the usual order).
void GetWorldCorners(const Object& obj, Vec2 corners[4]);

// Screen pixels with the origin bottom-left to the SDL target's pixels
// (origin top-left) and back.
Vec2 ScreenToTarget(Vec2 screenPoint);
Vec2 TargetToScreen(Vec2 targetPoint);

}  // namespace RectLayout

namespace RectTransformUtility {
// A screen point (pixels, origin bottom-left) in the node's local space. The
// camera is accepted for symmetry with camera canvases; the node's own canvas
// decides the mapping. False when the node is not under a canvas.
bool ScreenPointToLocalPointInRectangle(const Transform& rect, Vec2 screenPoint, const Ref<Camera>& cam,
                                        Vec2& localPoint);
bool RectangleContainsScreenPoint(const Transform& rect, Vec2 screenPoint, const Ref<Camera>& cam = {});
}  // namespace RectTransformUtility

}  // namespace platform
