/*
 * Turns the touches, wheel and mouse position of a frame into handler calls. Process collects the
 * drawn items once, sends each touch through Press, Move or Release by its phase, drops pointers
 * that are finished or whose touch is gone, then routes the wheel and the hover. A Pointer per
 * finger remembers between frames which object took the press and which takes the drag, so later
 * calls go there even after the finger has left it. Offer searches upward for an object that takes
 * a call, while Tell addresses one already chosen.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

namespace platform {

namespace {
// The world is kept beside the system so that Current can notice when another world has become
// current.
struct Current {
    Ref<EventSystem> system;
    World* world = nullptr;
};
Current& Slot() {
    static Current c;
    return c;
}

bool Hits(const DrawItem& item, Vec2 target) {
    // ref is tested before the raw graphic pointer is used, since handlers called after Collect
    // may have destroyed the graphic.
    if (!item.ref || item.raycastBlocked || !item.graphic->raycastTarget) return false;
    if (item.clipped) {
        SDL_Point p{static_cast<int>(target.x), static_cast<int>(target.y)};
        if (!SDL_PointInRect(&p, &item.clip)) return false;
    }
    // The point is brought into the graphic's own space rather than the rect into the target's, so
    // a rotated or scaled graphic is hit where it is drawn.
    return item.ctx.localRect.Contains(item.ctx.toScreen.Inverse().Apply(target));
}

// The top-most item under a screen point.
const DrawItem* TopHit(const std::vector<DrawItem>& items, Vec2 screenPoint) {
    Vec2 target = RectLayout::ScreenToTarget(screenPoint);
    // Items are in draw order, so the reverse walk meets the last drawn first. The result points
    // into items and must not outlive it.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, target)) return &*it;
    return nullptr;
}

// The handlers on one object, in component order.
std::vector<PointerHandler*> HandlersOn(Object& o) {
    std::vector<PointerHandler*> out;
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        // PointerHandler is not a base of Component, so only a dynamic cast finds it on the
        // components that inherit both.
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    }
    return out;
}

// Walks up from obj to the first object with a handler that takes the call;
// every handler on that object gets it (a button and its press animation
// both hear the press).
template <class Fn>
Ref<Object> Offer(Object* obj, Fn takes) {
    for (Object* o = obj; o; o = o->parent()) {
        bool taken = false;
        // The call stands before the || on purpose: the other way round, the first taker would
        // keep the remaining handlers from being called.
        for (PointerHandler* h : HandlersOn(*o)) taken = takes(*h) || taken;
        if (taken) return o->self();
    }
    return {};
}

// Does not climb. The handlers are looked up afresh, so one disabled since the press hears
// nothing, while one that declined the press still hears what follows.
template <class Fn>
void Tell(const Ref<Object>& target, Fn call) {
    if (!target) return;
    for (PointerHandler* h : HandlersOn(*target)) call(*h);
}

// An object counts as below itself; a null obj or ancestor gives false.
bool IsAtOrBelow(const Object* obj, const Object* ancestor) {
    for (const Object* o = obj; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

Ref<EventSystem> EventSystem::Current() {
    auto& slot = Slot();
    // A new system starts without pointers or hover, so presses held by the previous one are not
    // carried over.
    if (!slot.system || slot.world != &World::Current()) {
        Ref<Object> holder = Object::Create("EventSystem");
        holder->hideFlags = HideAndDontSave;
        holder->dontDestroyOnLoad = true;
        slot.system = holder->AddComponent<EventSystem>();
        slot.world = &World::Current();
    }
    return slot.system;
}

std::vector<Ref<Graphic>> EventSystem::RaycastAll(Vec2 screenPoint) {
    // Collect runs the layouts and walks the canvases, so every call, including one through
    // IsPointerOverUI, pays for a full walk.
    std::vector<DrawItem> items = CanvasRenderer::Main().Collect();
    Vec2 target = RectLayout::ScreenToTarget(screenPoint);
    std::vector<Ref<Graphic>> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, target)) hits.push_back(it->ref);
    return hits;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    Vec2 at = Input::mousePosition();
    if (pointerId >= 0) {
        bool found = false;
        for (const Touch& t : InputState::Main().touches())
            if (t.fingerId == pointerId) {
                at = t.position;
                found = true;
            }
        // An id without a current touch answers false instead of falling back to the mouse
        // position.
        if (!found) return false;
    }
    return !RaycastAll(at).empty();
}

bool IsPointerOverUI(int pointerId) { return EventSystem::Current()->IsPointerOverUI(pointerId); }

void EventSystem::Update() {
    if (Time::frameCount() == lastFrame_) return;
    // Noted before the work, so an Update reached from inside a handler returns at once.
    lastFrame_ = Time::frameCount();
    Process();
}

void EventSystem::Hover() {
    const InputState& in = InputState::Main();
    PointerEvent e;
    e.pointerId = -1;
    e.position = Input::mousePosition();
    // Stays empty when the mouse is outside the window or nothing takes the hover; the comparison
    // below then ends the old hover.
    Ref<Object> over;
    if (in.mouseOverWindow()) {
        // Looked at when the mouse moves, and a few times a second for what
        // moves or opens under a still mouse.
        if (!in.mouseMoved() && Time::frameCount() % 6 != 0) return;
        std::vector<DrawItem> items = CanvasRenderer::Main().Collect();
        if (const DrawItem* hit = TopHit(items, e.position); hit && hit->interactable) {
            if (hovered_ && IsAtOrBelow(&hit->graphic->object(), hovered_.Get())) return;
            // Offer has to call a handler to learn whether it takes the hover, so the new object
            // hears its enter before the old one hears its exit.
            over = Offer(&hit->graphic->object(), [&](PointerHandler& h) { return h.OnPointerEnter(e); });
        }
    }
    if (over == hovered_) return;
    Tell(hovered_, [&](PointerHandler& h) { h.OnPointerExit(e); });
    hovered_ = over;
}

void EventSystem::Process() {
    const auto& touches = InputState::Main().touches();
    float wheel = InputState::Main().wheel();
    // Remaining pointers keep the full path going even without touches, because their release is
    // still owed.
    if (touches.empty() && pointers_.empty() && wheel == 0) {
        Hover();
        return;
    }
    std::vector<DrawItem> items = CanvasRenderer::Main().Collect();

    for (const Touch& t : touches) {
        Pointer& p = pointers_[t.fingerId];
        p.event.pointerId = t.fingerId;
        // For a finger not seen before, the old position is zero and this is the whole position;
        // Press sets the delta back to zero.
        p.event.delta = t.position - p.event.position;
        p.event.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began: Press(p, items); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: Move(p); break;
            case TouchPhase::Ended: Release(p, items, false); break;
            case TouchPhase::Canceled: Release(p, items, true); break;
        }
    }
    // Pointers whose touch vanished without an end are let go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool live = false;
        for (const Touch& t : touches) live = live || t.fingerId == it->first;
        if (!live && it->second.down) Release(it->second, items, true);
        // Also drops a pointer released in this frame while its touch is still listed, so the same
        // id later starts from a fresh Pointer.
        if (!live || !it->second.down) it = pointers_.erase(it);
        else ++it;
    }

    if (wheel != 0) {
        PointerEvent e;
        e.pointerId = -1;
        e.position = Input::mousePosition();
        e.scrollDelta = wheel;
        if (const DrawItem* hit = TopHit(items, e.position); hit && hit->interactable)
            Offer(&hit->graphic->object(), [&](PointerHandler& h) { return h.OnScroll(e); });
    }
    Hover();
}

void EventSystem::Press(Pointer& p, const std::vector<DrawItem>& items) {
    p.down = true;
    p.event.pressPosition = p.event.position;
    p.event.delta = {};
    p.event.dragging = false;
    p.downHandler.Reset();
    p.dragHandler.Reset();
    p.pressObject.Reset();
    const DrawItem* hit = TopHit(items, p.event.position);
    // A hit that is not interactable ends the press here; it is not passed on to what lies
    // beneath. The pointer stays down but without handlers, so Move and Release call nobody.
    if (!hit || !hit->interactable) return;
    Object* obj = &hit->graphic->object();
    p.pressObject = obj->self();
    p.downHandler = Offer(obj, [&](PointerHandler& h) { return h.OnPointerDown(p.event); });
    // Set after the down calls, so OnPointerDown itself does not see it yet.
    p.event.pressed = p.downHandler;
}

void EventSystem::Move(Pointer& p) {
    if (!p.down) return;
    if (!p.event.dragging && p.pressObject) {
        // Measured from the press position, not from the last step: with a threshold of 10, a move
        // of (6, 7) is about 9.2 and stays a press, while (6, 8) is exactly 10 and tries a drag.
        if ((p.event.position - p.event.pressPosition).Length() < dragThreshold) return;
        // Starts from the object that was hit, not from the one that took the press, so another
        // object further up can take the drag. If none does, later moves ask again.
        p.dragHandler = Offer(p.pressObject.Get(), [&](PointerHandler& h) { return h.OnBeginDrag(p.event); });
        // Without anything to drag, the press may still click.
        p.event.dragging = static_cast<bool>(p.dragHandler);
        return;
    }
    Tell(p.dragHandler, [&](PointerHandler& h) { h.OnDrag(p.event); });
}

void EventSystem::Release(Pointer& p, const std::vector<DrawItem>& items, bool canceled) {
    if (!p.down) return;
    // Process erases pointers that are no longer down once the touches are handled.
    p.down = false;
    Tell(p.downHandler, [&](PointerHandler& h) { h.OnPointerUp(p.event); });
    // A drag that was taken rules out the click, even when the finger ends over the pressed
    // object.
    if (p.event.dragging) {
        Tell(p.dragHandler, [&](PointerHandler& h) { h.OnEndDrag(p.event); });
    } else if (!canceled && p.downHandler) {
        // A release over the object that took the press clicks it.
        const DrawItem* hit = TopHit(items, p.event.position);
        // A release over a child, such as a label inside a button, counts too. The items are those
        // collected before this frame's handlers ran.
        if (hit && IsAtOrBelow(&hit->graphic->object(), p.downHandler.Get()))
            Tell(p.downHandler, [&](PointerHandler& h) { h.OnPointerClick(p.event); });
    }
    p.downHandler.Reset();
    p.dragHandler.Reset();
    p.pressObject.Reset();
    p.event.dragging = false;
}

}  // namespace platform
