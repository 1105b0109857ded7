#pragma once
// Timed sequences: C++20 coroutines that the frame loop resumes.
//
//   Sequence PlayLogo() {
//       co_await WaitSeconds(0.1f);
//       ...
//       co_await EndOfFrame();
//   }
//   StartSequence(PlayLogo());
//
// A started sequence runs at once up to its first wait. Waits end in the
// frame loop: WaitSeconds, NextFrame and WaitUntil at the sequence step of a
// later frame, EndOfFrame after the frame was drawn. Awaiting another
// Sequence starts it and waits until it finishes.
#include "platform/core/Coroutine.h"
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Component;
struct SequenceState;

class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await on a Sequence: run it as a child and wait for it to finish.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle handle_ = nullptr;
};

// What a running sequence waits for.
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

struct SequenceState {
    Sequence::Handle handle = nullptr;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;      // Seconds / RealSeconds
    long long frame = 0;      // frame in which the wait began
    long long eofFrame = 0;   // EndOfFrame: the frame whose end resumes it
    std::function<bool()> until;
    std::weak_ptr<SequenceState> child;   // Child wait
    std::weak_ptr<SequenceState> parent;  // who waits for this one
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

// A handle to a started sequence; tests false when it has finished or stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool Running() const {
        auto s = state_.lock();
        return s && !s->done;
    }
    explicit operator bool() const { return Running(); }
    std::weak_ptr<SequenceState> State() const { return state_; }

private:
    std::weak_ptr<SequenceState> state_;
};

// Awaitables. WaitSeconds counts the scaled game clock.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};
// Goes on as soon as the condition holds: at once when it already does,
// else at the sequence step of the first later frame in which it does.
//
// With g++ 12 a lambda temporary written inside the co_await operand may be
// destroyed twice; when it captures anything with a destructor (a smart
// pointer, a string), name the awaiter first:
//     WaitUntil loaded([weak] { return weak.expired(); });
//     co_await loaded;
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};

// Runs every sequence of the world. The frame loop calls ResumeDue once per
// frame and ResumeEndOfFrame after rendering.
class SequenceRunner {
public:
    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(const SequenceHandle& handle);
    void StopAllOf(Component* owner);
    void StopAll();

    void ResumeDue();
    void ResumeEndOfFrame();

    bool InEndOfFramePhase() const { return inEndOfFrame_; }
    size_t Count() const { return states_.size(); }

private:
    void Resume(const std::shared_ptr<SequenceState>& s);
    void StopState(const std::shared_ptr<SequenceState>& s);
    void Compact();
    std::vector<std::shared_ptr<SequenceState>> states_;
    bool inEndOfFrame_ = false;
    friend class Sequence;
};

}  // namespace platform
