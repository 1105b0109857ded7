#pragma once
// Pointer routing for the UI: each frame the touches and the mouse are
// raycast against active raycast-target graphics, top-most first (the reverse
// of the draw order), and the handlers on the hit object or above it get
// down, up, click, drag and scroll calls. Nothing is consumed: the game reads
// the same touches through Input.
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Graphic;
struct DrawItem;

struct PointerEvent {
    int pointerId = 0;          // touch id; the mouse is -1
    Vec2 position;              // screen pixels, origin bottom-left
    Vec2 pressPosition;
    Vec2 delta;
    float scrollDelta = 0;      // wheel steps, positive up
    Ref<Object> pressed;        // the object that took the press
    bool dragging = false;
};

// Components that take pointer calls implement what they need. A press goes
// to the first object, from the hit graphic's upward, on which a handler takes
// it; every handler on that object then hears the press, the release, the
// click, and the drag likewise.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Return false to let the object above take the call instead.
    virtual bool OnPointerDown(PointerEvent& e) { (void)e; return false; }
    virtual void OnPointerUp(PointerEvent& e) { (void)e; }
    virtual void OnPointerClick(PointerEvent& e) { (void)e; }
    virtual bool OnBeginDrag(PointerEvent& e) { (void)e; return false; }
    virtual void OnDrag(PointerEvent& e) { (void)e; }
    virtual void OnEndDrag(PointerEvent& e) { (void)e; }
    virtual bool OnScroll(PointerEvent& e) { (void)e; return false; }
    // The mouse came over the object (return true to take the hover) or
    // left it; only a real mouse hovers, never a touch.
    virtual bool OnPointerEnter(PointerEvent& e) { (void)e; return false; }
    virtual void OnPointerExit(PointerEvent& e) { (void)e; }
};

class EventSystem : public Component {
public:
    // The routing of the current world, created on first use.
    static Ref<EventSystem> Current();

    // Pixels a pointer moves before a press becomes a drag.
    float dragThreshold = 10;

    // Top-most raycast-target graphics under a screen point, top first.
    std::vector<Ref<Graphic>> RaycastAll(Vec2 screenPoint);
    // Whether a pointer (touch id, or -1 for the mouse) is over a graphic
    // that takes raycasts.
    bool IsPointerOverUI(int pointerId = -1);

    // One routing step over the input of this frame (Update calls it).
    void Process();
    void Update() override;

private:
    struct Pointer {
        PointerEvent event;
        Ref<Object> downHandler;  // the object whose handlers took the press
        Ref<Object> dragHandler;
        Ref<Object> pressObject;
        bool down = false;
    };
    void Press(Pointer& p, const std::vector<DrawItem>& items);
    void Move(Pointer& p);
    void Release(Pointer& p, const std::vector<DrawItem>& items, bool canceled);
    // The object under the mouse that took the hover.
    void Hover();
    std::map<int, Pointer> pointers_;
    Ref<Object> hovered_;
    long long lastFrame_ = -1;
};

bool IsPointerOverUI(int pointerId = -1);

}  // namespace platform
