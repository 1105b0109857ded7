/*
 * Queues raw input events and turns them, once per frame, into the state that game code polls. The
 * feeding methods only append to events_; BeginFrame applies the queue, so what a reader sees
 * stays the same through the frame, apart from Reset and SetKeyAlias, which act at once. A touch,
 * button or key that has changed in a frame holds back its next change for the following one, so
 * quick presses are not lost. Nothing here takes a lock, so events must be queued on the thread
 * that runs the frames.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace platform {

InputState& InputState::Main() {
    static InputState state;
    return state;
}

void InputState::TouchDown(int id, Vec2 pos) { events_.push_back({Event::Down, id, pos}); }
void InputState::TouchMove(int id, Vec2 pos) { events_.push_back({Event::Move, id, pos}); }
void InputState::TouchUp(int id, Vec2 pos) { events_.push_back({Event::Up, id, pos}); }
void InputState::TouchCancel(int id) { events_.push_back({Event::Cancel, id, {}}); }
void InputState::MouseMove(Vec2 pos) { events_.push_back({Event::MouseMove, 0, pos}); }
void InputState::MouseLeave() { events_.push_back({Event::MouseLeave, 0, {}}); }
// The button number travels in the event's id field, which touches use for the finger.
void InputState::MouseButton(int button, bool down) {
    events_.push_back({down ? Event::MouseDown : Event::MouseUp, button, {}});
}
void InputState::KeyEvent(Key key, bool down) {
    Event e{down ? Event::KeyDown : Event::KeyUp, 0, {}};
    e.key = key;
    events_.push_back(e);
}
void InputState::Wheel(float amount) {
    Event e{Event::Wheel, 0, {}};
    e.amount = amount;
    events_.push_back(e);
}

// Events still queued are dropped too. The aliases are carried over with holding cleared;
// otherwise a later release of `from` could let go a `to` that was pressed on its own since.
void InputState::Reset() {
    std::map<Key, Alias> aliases = std::move(aliases_);
    *this = InputState();
    for (auto& [from, alias] : aliases) alias.holding = false;
    aliases_ = std::move(aliases);
}

void InputState::SetKeyAlias(Key from, Key to, std::function<bool()> when) {
    // A key held through the alias is let go with it.
    if (auto it = aliases_.find(from); it != aliases_.end() && it->second.holding) ApplyKey(it->second.to, false);
    if (!when) {
        aliases_.erase(from);
        return;
    }
    aliases_[from] = Alias{to, std::move(when), false};
}

// Records an edge only when the state really changes, so repeated downs of a held key give a
// single GetKeyDown, and the release of a key that is not held gives no GetKeyUp.
void InputState::ApplyKey(Key key, bool down) {
    if (down && !keys_.count(key)) {
        keys_.insert(key);
        keysDown_.insert(key);
    } else if (!down && keys_.count(key)) {
        keys_.erase(key);
        keysUp_.insert(key);
    }
}

Touch InputState::GetTouch(int index) const {
    // An index out of range gives a default Touch, whose phase reads Began, so callers should
    // check touchCount first.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && buttonsDown_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonsUp_[b]; }

void InputState::BeginFrame() {
    // Last frame's ended touches are gone; the rest stand still until moved.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Phases and deltas describe one frame only. A finger that sends no event stays in the list as
    // Stationary with a zero delta.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    keysDown_.clear();
    keysUp_.clear();
    for (int i = 0; i < 3; ++i) buttonsDown_[i] = buttonsUp_[i] = false;
    wheel_ = 0;
    mouseMoved_ = false;

    // Apply events; a touch or button that already changed this frame keeps
    // its later events for the next frame.
    std::set<int> touched;
    std::set<int> buttonsChanged;
    std::set<Key> keysChanged;
    std::deque<Event> later;
    while (!events_.empty()) {
        Event e = events_.front();
        events_.pop_front();
        auto find = [this](int id) {
            return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
        };
        switch (e.kind) {
            case Event::Down:
            case Event::Up:
            case Event::Cancel:
            case Event::Move: {
                auto it = find(e.id);
                bool changedThisFrame = touched.count(e.id) > 0;
                // A down, a move and an up that arrive together therefore take three frames:
                // Began, then Moved, then Ended. The touch leaves the list at the start of the
                // fourth.
                if (changedThisFrame && e.kind != Event::Move) {
                    later.push_back(e);
                    break;
                }
                // Further moves of a touch that is already Moved are not held back but merged
                // below. Moves of a touch that began or ended this frame wait.
                if (changedThisFrame && e.kind == Event::Move && it != touches_.end() &&
                    it->phase != TouchPhase::Moved && it->phase != TouchPhase::Stationary) {
                    later.push_back(e);
                    break;
                }
                if (e.kind == Event::Down) {
                    if (it == touches_.end()) {
                        touches_.push_back({e.id, TouchPhase::Began, e.pos, {}});
                    } else {
                        // A second down for a finger already in the list, with no up between,
                        // counts as a move, so the list never holds two entries for one finger.
                        it->deltaPosition = e.pos - it->position;
                        it->position = e.pos;
                        it->phase = TouchPhase::Moved;
                    }
                } else if (it != touches_.end()) {
                    if (e.kind == Event::Move) {
                        // Adds up all the moves of the frame: from x 10, moves to 14 and then 20
                        // give 4 + 6 = 10, the whole distance.
                        it->deltaPosition = it->deltaPosition + (e.pos - it->position);
                        it->position = e.pos;
                        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                        else {
                            later.push_back(e);  // a touch begins where it went down
                            it->deltaPosition = {};
                            break;
                        }
                    } else {
                        // A cancel carries no position, so the touch keeps its last one.
                        if (e.kind == Event::Up) it->position = e.pos;
                        it->phase = e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                    }
                }
                touched.insert(e.id);
                break;
            }
            // Moves in one frame collapse into the last position. Leaving the window keeps that
            // position and only clears mouseOver_.
            case Event::MouseMove:
                mouse_ = e.pos;
                mouseOver_ = true;
                mouseMoved_ = true;
                break;
            case Event::MouseLeave: mouseOver_ = false; break;
            case Event::MouseDown:
            case Event::MouseUp: {
                int b = e.id;
                // Buttons beyond the three tracked ones are dropped.
                if (b < 0 || b >= 3) break;
                if (buttonsChanged.count(b)) {
                    later.push_back(e);
                    break;
                }
                bool down = e.kind == Event::MouseDown;
                if (buttons_[b] != down) {
                    buttons_[b] = down;
                    (down ? buttonsDown_ : buttonsUp_)[b] = true;
                }
                buttonsChanged.insert(b);
                break;
            }
            case Event::KeyDown:
            case Event::KeyUp: {
                // A tap that arrives whole within one frame shows GetKeyDown now and GetKeyUp in
                // the next frame.
                if (keysChanged.count(e.key)) {
                    later.push_back(e);
                    break;
                }
                bool down = e.kind == Event::KeyDown;
                if (auto a = aliases_.find(e.key); a != aliases_.end()) {
                    Alias& alias = a->second;
                    // Must run before ApplyKey adds e.key to keys_, since a key already held is
                    // taken as a repeat and does not start the alias. The condition is asked only
                    // at the press; the release lets `to` go whatever `when` would say by then.
                    if (down && !keys_.count(e.key) && alias.when && alias.when()) {
                        alias.holding = true;
                        ApplyKey(alias.to, true);
                    } else if (!down && alias.holding) {
                        alias.holding = false;
                        ApplyKey(alias.to, false);
                    }
                }
                ApplyKey(e.key, down);
                keysChanged.insert(e.key);
                break;
            }
            // Wheel steps are never held back; they sum up within the frame.
            case Event::Wheel: wheel_ += e.amount; break;
        }
    }
    // The held-back events go to the front of the next frame's queue, ahead of whatever arrives in
    // the meantime.
    events_ = std::move(later);
}

}  // namespace platform
