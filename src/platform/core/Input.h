#pragma once
// Input as game code reads it: touches, pointer, buttons, keys. Positions are
// screen pixels with the origin at the bottom left. Back ends and scripts
// feed events into InputState; each frame turns them into phases.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

// Back is the phone's back key; Escape is the desktop's (Escape, Backspace),
// which the game routes itself (see SetKeyAlias).
enum class Key { Back, F1, F2, F11, Space, Return, Left, Right, Up, Down, Ctrl, Escape, Other };

class InputState {
public:
    static InputState& Main();

    // Events, applied at the start of the next frame (one phase change per
    // touch and frame, so a press and release in one frame still show a
    // Began frame and an Ended frame).
    void TouchDown(int id, Vec2 pos);
    void TouchMove(int id, Vec2 pos);
    void TouchUp(int id, Vec2 pos);
    void TouchCancel(int id);
    void MouseMove(Vec2 pos);
    // The pointer left the window (a hover ends).
    void MouseLeave();
    void MouseButton(int button, bool down);
    void KeyEvent(Key key, bool down);
    void Wheel(float amount);

    // Called by the frame loop before anything reads input.
    void BeginFrame();
    // Forgets every key, touch and button; aliases stay.
    void Reset();

    // A press of `from` is also a press of `to` (until `from` is released)
    // when `when` says so at the moment of the press; an empty `when`
    // removes the alias.
    void SetKeyAlias(Key from, Key to, std::function<bool()> when);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mouse_; }
    // A real mouse is over the window (a pointer that can hover), and
    // whether it moved this frame.
    bool mouseOverWindow() const { return mouseOver_; }
    bool mouseMoved() const { return mouseMoved_; }
    bool GetMouseButton(int b) const;
    bool GetMouseButtonDown(int b) const;
    bool GetMouseButtonUp(int b) const;
    bool GetKey(Key k) const { return keys_.count(k) > 0; }
    bool GetKeyDown(Key k) const { return keysDown_.count(k) > 0; }
    bool GetKeyUp(Key k) const { return keysUp_.count(k) > 0; }
    float wheel() const { return wheel_; }

private:
    struct Event {
        enum Kind { Down, Move, Up, Cancel, MouseMove, MouseLeave, MouseDown, MouseUp, KeyDown, KeyUp, Wheel } kind;
        int id = 0;
        Vec2 pos;
        Key key = Key::Other;
        float amount = 0;
    };
    struct Alias {
        Key to = Key::Other;
        std::function<bool()> when;
        bool holding = false;  // the press of `from` now held is also one of `to`
    };
    void ApplyKey(Key key, bool down);

    std::deque<Event> events_;
    std::vector<Touch> touches_;
    Vec2 mouse_;
    bool mouseOver_ = false;
    bool mouseMoved_ = false;
    std::map<Key, Alias> aliases_;
    bool buttons_[3] = {false, false, false};
    bool buttonsDown_[3] = {false, false, false};
    bool buttonsUp_[3] = {false, false, false};
    std::set<Key> keys_, keysDown_, keysUp_;
    float wheel_ = 0;
};

namespace Input {
inline int touchCount() { return InputState::Main().touchCount(); }
inline Touch GetTouch(int i) { return InputState::Main().GetTouch(i); }
inline Vec2 mousePosition() { return InputState::Main().mousePosition(); }
inline bool GetMouseButton(int b) { return InputState::Main().GetMouseButton(b); }
inline bool GetMouseButtonDown(int b) { return InputState::Main().GetMouseButtonDown(b); }
inline bool GetMouseButtonUp(int b) { return InputState::Main().GetMouseButtonUp(b); }
inline bool GetKey(Key k) { return InputState::Main().GetKey(k); }
inline bool GetKeyDown(Key k) { return InputState::Main().GetKeyDown(k); }
inline bool GetKeyUp(Key k) { return InputState::Main().GetKeyUp(k); }
}  // namespace Input

}  // namespace platform
