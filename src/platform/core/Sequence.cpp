/*
 * Runs coroutines as sequences spread over frames. Start takes over the coroutine and resumes it
 * at once; each awaited object records in the SequenceState what it waits for, and ResumeDue or
 * ResumeEndOfFrame resumes it when that is met. Awaiting another Sequence starts it as a child
 * whose finish resumes the parent. The runner owns the coroutine frames, and a running one is
 * never destroyed: a stop is noted and carried out once it suspends.
 */
#include "platform/core/Sequence.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
SequenceRunner& Runner() { return World::Current().sequences(); }

SequenceState& StateOf(std::coroutine_handle<Sequence::promise_type> h) { return *h.promise().state; }

void BeginWait(std::coroutine_handle<Sequence::promise_type> h, WaitKind kind) {
    SequenceState& s = StateOf(h);
    s.wait = kind;
    // ResumeDue compares this with the current frame, so a wait begun in frame 10 is not looked at
    // before frame 11.
    s.frame = Clock::Main().frameCount;
}
}  // namespace

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the active exception gets a type to catch. Once this function returns,
        // the coroutine goes to its final suspend point, so the error ends that sequence alone.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Sequence stopped by an exception : ") + e.what());
    } catch (...) {
        Log::Error("Sequence stopped by an exception");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
    SequenceState& ps = StateOf(parent);
    // The child gets the parent's owner, so StopAllOf on that component reaches both.
    SequenceHandle child = Runner().Start(ps.owner, std::move(*this));
    auto cs = child.State().lock();
    if (!cs || cs->done) return false;  // finished at once: go straight on
    ps.wait = WaitKind::Child;
    ps.frame = Clock::Main().frameCount;
    ps.child = cs;
    // Only the coroutine handle is known here, so the list is searched for the shared state behind
    // it. Without this link Resume could not wake the parent when the child finishes.
    for (auto& s : Runner().states_)
        if (s->handle == parent) cs->parent = s;
    return true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    BeginWait(h, WaitKind::Seconds);
    StateOf(h).wakeTime = Clock::Main().time + seconds;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    BeginWait(h, WaitKind::RealSeconds);
    StateOf(h).wakeTime = Clock::Main().realtime + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    BeginWait(h, WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    BeginWait(h, WaitKind::EndOfFrame);
    // Asked for during the end-of-frame step itself: the end of the next frame.
    StateOf(h).eofFrame = Clock::Main().frameCount + (Runner().InEndOfFramePhase() ? 1 : 0);
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    BeginWait(h, WaitKind::Until);
    StateOf(h).until = std::move(condition);
}

// ---- runner ----

SequenceHandle SequenceRunner::Start(Component* owner, Sequence seq) {
    if (!seq.Valid()) return {};
    auto s = std::make_shared<SequenceState>();
    s->handle = seq.Release();
    s->owner = owner;
    // Must be set before the first resume, because the awaited objects find their state through
    // the promise. The state must also be in states_ by then, or a child awaited in the first step
    // could not find its parent.
    s->handle.promise().state = s.get();
    states_.push_back(s);
    Resume(s);  // runs at once up to its first wait
    return SequenceHandle(s);
}

void SequenceRunner::Resume(const std::shared_ptr<SequenceState>& s) {
    if (s->done) return;
    // The old wait is cleared first because the body sets its next one while it runs inside
    // resume().
    s->wait = WaitKind::None;
    s->until = nullptr;
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done()) s->done = true;
    // The body asked to be stopped while it ran. With running now false, StopState can destroy the
    // frame.
    if (s->stopRequested) {
        StopState(s);
        return;
    }
    if (s->done) {
        s->handle.destroy();
        s->handle = nullptr;
        // A parent waiting for this one goes on in the same step.
        if (auto p = s->parent.lock())
            if (!p->done && p->wait == WaitKind::Child && p->child.lock() == s) Resume(p);
    }
}

void SequenceRunner::StopState(const std::shared_ptr<SequenceState>& s) {
    if (s->running) {  // stopped from inside itself: finish once it suspends
        s->stopRequested = true;
        return;
    }
    // A child being waited for is stopped first, down the whole chain. If that child is the one
    // running, it only gets the stop request and ends when it suspends.
    if (auto c = s->child.lock()) StopState(c);
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    s->done = true;
}

void SequenceRunner::Stop(const SequenceHandle& handle) {
    if (auto s = handle.State().lock()) StopState(s);
}

void SequenceRunner::StopAllOf(Component* owner) {
    // Destroying a coroutine frame runs the destructors of its locals, which may start or stop
    // sequences, so the loop walks a copy.
    auto copy = states_;
    for (auto& s : copy)
        if (s->owner == owner && !s->done) StopState(s);
}

void SequenceRunner::StopAll() {
    auto copy = states_;
    for (auto& s : copy)
        if (!s->done) StopState(s);
    Compact();
}

void SequenceRunner::Compact() {
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [](const auto& s) { return s->done && !s->running; }),
                  states_.end());
}

void SequenceRunner::ResumeDue() {
    const Clock& clock = Clock::Main();
    // Sequences started during this step wait for a later frame.
    auto copy = states_;
    for (auto& s : copy) {
        if (s->done || s->running || clock.frameCount <= s->frame) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::Seconds: due = clock.time >= s->wakeTime; break;
            case WaitKind::RealSeconds: due = clock.realtime >= s->wakeTime; break;
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Until: due = s->until && s->until(); break;
            // Child and end-of-frame waits are left alone here: the first ends through the child's
            // Resume, the second in ResumeEndOfFrame.
            default: break;
        }
        if (due) Resume(s);
    }
    Compact();
}

void SequenceRunner::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    const long long frame = Clock::Main().frameCount;
    // The copy leaves out sequences started during this pass, and the eofFrame test holds back
    // those that wait again, so each is resumed here at most once per pass.
    auto copy = states_;
    for (auto& s : copy)
        if (!s->done && !s->running && s->wait == WaitKind::EndOfFrame && frame >= s->eofFrame) Resume(s);
    inEndOfFrame_ = false;
    Compact();
}

}  // namespace platform
