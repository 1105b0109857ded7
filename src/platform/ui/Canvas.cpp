/*
 * Flattens the object tree into an ordered list of graphics and draws it. Collect finds the
 * canvases that draw in their own turn, runs the layouts, sorts the canvases, then walks each
 * one's tree, handing placement, fading and clipping down from parent to child. Draw goes through
 * that list in order, setting the clip rectangle as needed. Layouts have to run before placement,
 * since the walk reads the transforms they arrange.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/media/Camera.h"
#include "platform/media/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UIReaders.h"

namespace platform {

namespace {
// Templates name UI components as soon as anything in the game uses a canvas.
const bool kReadersRegistered = (RegisterUIComponents(), true);

constexpr int kCanvasDrawLayer = 100;

bool HasEnabledCanvas(const Object& o) {
    Ref<Canvas> c = o.GetComponent<Canvas>();
    return c && c->enabled();
}

struct Batch {
    Canvas* canvas;
    Object* node;
    int order;  // hierarchy order
};

// Numbers active objects parent first, which later settles ties between equal sorting orders. A
// nested canvas gets a batch only when it overrides sorting; otherwise it is drawn within the
// canvas above. A disabled canvas counts as absent, so one below it can be a root.
void FindBatches(Object& o, bool underCanvas, int& counter, std::vector<Batch>& out) {
    if (!o.activeSelf() || o.destroyPending()) return;
    int order = counter++;
    bool here = false;
    if (Ref<Canvas> c = o.GetComponent<Canvas>(); c && c->enabled()) {
        if (!underCanvas || c->overrideSorting) out.push_back({c.Get(), &o, order});
        here = true;
    }
    for (const auto& ch : o.children()) FindBatches(*ch, underCanvas || here, counter, out);
}

// The upright box around the four transformed corners, so a rotated rectangle gives its bounds.
// Edges are rounded and the size is their difference: x from 0.4 to 10.6 becomes 0 to 11, width
// 11, and rectangles sharing an edge still meet.
SDL_Rect ToSdlRect(const Affine2D& m, Rect r) {
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Anchors and sizes come from templates and may be enormous: pixels are
    // held far outside any screen, but well inside the int range, before
    // they are made whole (so that a width, too, stays an int).
    auto pixel = [](float v) {
        constexpr int kFar = 1 << 24;
        return std::clamp(TruncToInt(std::floor(static_cast<double>(v) + 0.5)), -kFar, kFar);
    };
    int ix = pixel(x0), iy = pixel(y0);
    return {ix, iy, pixel(x1) - ix, pixel(y1) - iy};
}

// What a parent hands down. Walk takes it by value, so a change made for one child never reaches
// its siblings.
struct WalkState {
    float alpha = 1;
    bool clipped = false;
    SDL_Rect clip{};
    bool blocked = false;
    bool interactable = true;
};

// A canvas drawn in its own turn still fades and blocks with the groups
// above it.
WalkState GroupsAbove(const Object& node) {
    // Only groups are gathered: the clip stays unset, so a mask above doesn't cut a canvas that
    // sorts itself.
    WalkState st;
    for (const Object* o = node.parent(); o; o = o->parent())
        if (Ref<CanvasGroup> g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            st.alpha *= g->alpha;
            st.blocked = st.blocked || !g->blocksRaycasts;
            st.interactable = st.interactable && g->interactable;
        }
    return st;
}

void Walk(Object& o, const RectLayout::Placement& place, WalkState st, bool isBatchRoot, std::vector<DrawItem>& out) {
    if (!o.activeSelf() || o.destroyPending()) return;
    if (!isBatchRoot) {
        Ref<Canvas> c = o.GetComponent<Canvas>();
        if (c && c->enabled() && c->overrideSorting) return;  // drawn in its own turn
    }
    bool hideOwnGraphic = false;
    // A pass of its own before the graphics are gathered, so a group or mask applies to its
    // object's graphic whichever component comes first. Alphas multiply: 0.5 inside 0.5 gives
    // 0.25.
    for (const auto& comp : o.components()) {
        if (comp->isDestroyed() || !comp->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get())) {
            st.alpha *= g->alpha;
            st.blocked = st.blocked || !g->blocksRaycasts;
            st.interactable = st.interactable && g->interactable;
        } else if (auto* m = dynamic_cast<Mask*>(comp.get())) {
            SDL_Rect r = ToSdlRect(place.toScreen, place.localRect);
            if (st.clipped) {
                SDL_Rect both;
                // Masks that don't overlap leave an empty clip, not an absent one; Draw then skips
                // everything under it.
                if (!SDL_IntersectRect(&st.clip, &r, &both)) both = {r.x, r.y, 0, 0};
                r = both;
            }
            st.clipped = true;
            st.clip = r;
            hideOwnGraphic = !m->showMaskGraphic;
        }
    }
    for (const auto& comp : o.components()) {
        if (comp->isDestroyed() || !comp->enabled()) continue;
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g) continue;
        DrawItem item;
        item.graphic = g;
        // Draw checks this reference before it touches the raw pointer beside it.
        item.ref = g->self<Graphic>();
        item.ctx.toScreen = place.toScreen;
        item.ctx.localRect = place.localRect;
        item.ctx.alpha = st.alpha;
        item.ctx.tint = g->stateTint;
        item.clipped = st.clipped;
        item.clip = st.clip;
        item.raycastBlocked = st.blocked;
        item.interactable = st.interactable;
        // A hidden graphic stays in the list; it is Draw that passes over it.
        item.hidden = hideOwnGraphic;
        out.push_back(item);
    }
    for (const auto& ch : o.children()) {
        const Transform& t = ch->transform();
        RectLayout::Placement sub;
        sub.valid = true;
        // Anchored in the parent's rectangle, then carried to the screen by the parent's own
        // transform, so scale and rotation add up on the way down.
        sub.toScreen = place.toScreen * RectLayout::LocalToParent(t, place.localRect);
        sub.localRect = RectLayout::LocalRect(t, {place.localRect.w, place.localRect.h});
        Walk(*ch, sub, st, false, out);
    }
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (Object* o = object().parent(); o; o = o->parent())
        if (HasEnabledCanvas(*o)) return false;
    return true;
}

// An overlay canvas ignores worldCamera and takes the main camera's rectangle; the others prefer
// worldCamera and fall back to the main one. With no camera it is the whole screen.
Rect Canvas::PixelViewport() const {
    Ref<Camera> cam = renderMode != RenderMode::ScreenSpaceOverlay && worldCamera ? worldCamera : Camera::main();
    if (cam) return cam->PixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    Rect vp = PixelViewport();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The smaller ratio, so the whole reference area fits: 1080 by 1920 against 720 by 1600 gives
    // 1.5 and 1.2, hence 1.2.
    return std::min(vp.w / referenceResolution.x, vp.h / referenceResolution.y);
}

void Canvas::OnCreate() {
    transform().isRect = true;
    CanvasRenderer::Main().Install();
    EventSystem::Current();
}

CanvasRenderer& CanvasRenderer::Main() {
    static CanvasRenderer r;
    return r;
}

void CanvasRenderer::Install() {
    // Every canvas calls this on creation; a second drawer would draw the whole list twice.
    if (installed_) return;
    installed_ = true;
    Renderer::Main().AddDrawer(kCanvasDrawLayer, [this](SDL_Renderer* target) { Draw(target); });
}

std::vector<DrawItem> CanvasRenderer::Collect() {
    std::vector<Batch> batches;
    int counter = 0;
    for (const auto& root : World::Current().roots()) FindBatches(*root, false, counter, batches);
    // Root canvases are enough: a nested canvas lies in its root's tree, which ApplyLayouts covers
    // entirely.
    for (const Batch& b : batches)
        if (b.canvas->isRootCanvas()) ApplyLayouts(*b.node);
    // Lower sorting orders come first and so end up underneath; equal ones keep hierarchy order.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder ? a.canvas->sortingOrder < b.canvas->sortingOrder
                                                                : a.order < b.order;
    });
    std::vector<DrawItem> items;
    for (const Batch& b : batches) {
        RectLayout::Placement p = RectLayout::Place(*b.node);
        if (!p.valid) continue;
        WalkState start;
        // A root canvas has its size written back from its placement. A nested one starts from the
        // groups above it, which its own walk doesn't visit.
        if (b.canvas->isRootCanvas()) b.node->transform().sizeDelta = {p.localRect.w, p.localRect.h};
        else start = GroupsAbove(*b.node);
        Walk(*b.node, p, start, true, items);
    }
    return items;
}

void CanvasRenderer::Draw(SDL_Renderer* target) {
    std::vector<DrawItem> items = Collect();
    bool clipOn = false;
    for (DrawItem& item : items) {
        if (!item.ref || item.hidden || item.ctx.alpha <= 0) continue;
        if (item.clipped) {
            // Under a mask, only what reaches into it is drawn: the cost of a
            // long list follows the rows in sight, not the list. The test
            // grows the graphic by its own size each way, for text that
            // overflows its rectangle.
            SDL_Rect bounds = ToSdlRect(item.ctx.toScreen, item.ctx.localRect);
            // A box at 100,100 of 50 by 20 becomes 50,80 of 151 by 61. The extra 1 keeps a graphic
            // of zero size testable, as SDL finds no intersection with an empty rectangle.
            bounds = {bounds.x - bounds.w, bounds.y - bounds.h, bounds.w * 3 + 1, bounds.h * 3 + 1};
            const bool inSight = item.graphic->DrawsFarOutside() || SDL_HasIntersection(&bounds, &item.clip);
            if (item.clip.w <= 0 || item.clip.h <= 0 || !inSight) {
                item.graphic->OutOfSight();
                continue;
            }
            SDL_RenderSetClipRect(target, &item.clip);
            clipOn = true;
        } else if (clipOn) {
            // The clip stays set on the renderer between items, so the first unmasked item after a
            // masked one must lift it.
            SDL_RenderSetClipRect(target, nullptr);
            clipOn = false;
        }
        item.ctx.target = target;
        if (FillCounter* counter = Renderer::Main().fillCounter()) counter->BeginDraw(item.graphic->object().name());
        item.graphic->Draw(item.ctx);
    }
    // Lifted at the end too, or whatever is drawn next on this target would be cut by the last
    // mask.
    if (clipOn) SDL_RenderSetClipRect(target, nullptr);
}

namespace {
// Children before the object's own groups, so an outer layout runs once the ones inside it have
// been applied. Inactive branches are left as they are.
void LayoutsBelow(Object& o) {
    if (!o.activeSelf()) return;
    for (const auto& ch : o.children()) LayoutsBelow(*ch);
    for (const auto& comp : o.components())
        if (auto* l = dynamic_cast<LayoutGroup*>(comp.get()); l && l->enabled() && !l->isDestroyed()) l->Apply();
}
}  // namespace

void ApplyLayouts(Object& root) { LayoutsBelow(root); }

}  // namespace platform
