// Timed sequences: when each kind of wait resumes inside the frame, and how
// sequences stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/Frames.h"
#include "platform/core/Sequence.h"

using namespace platform;
using testing_support::FreshWorld;

namespace {

// Written by Recorder and WaitThen. Tests that ignore it add to it as well, through Recorder, so a
// test that reads it clears it first.
std::vector<std::string> g_trace;

class Recorder : public Component {
public:
    void Update() override { g_trace.push_back("update" + std::to_string(Time::frameCount())); }
};

// name is taken by value, so the coroutine keeps its own copy across the wait; a reference to the
// caller's temporary would dangle. kind picks the wait: 0 for seconds, 1 for the next frame, 2 for
// the end of the frame.
Sequence WaitThen(std::string name, int kind, float seconds = 0) {
    g_trace.push_back(name + ":start");
    switch (kind) {
        case 0: co_await WaitSeconds(seconds); break;
        case 1: co_await NextFrame(); break;
        case 2: co_await EndOfFrame(); break;
    }
    g_trace.push_back(name + ":" + std::to_string(Time::frameCount()));
}

// Counts once inside StartSequence and then once per frame until it is stopped. n stays a
// reference across the waits, so the caller's variable has to live as long as the sequence runs.
Sequence Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

Sequence Child(std::vector<std::string>& log) {
    log.push_back("child begins");
    co_await NextFrame();
    log.push_back("child ends");
}

Sequence Parent(std::vector<std::string>& log) {
    log.push_back("parent begins");
    // Runs the child at once up to its first wait. When the child ends, the parent goes on in that
    // same frame.
    co_await Child(log);
    log.push_back("parent goes on");
}

Sequence Immediate(std::vector<std::string>& log) {
    log.push_back("immediate");
    // Without a co_await, this co_return is what makes the function a coroutine; it ends without
    // having waited.
    co_return;
}

Sequence ParentOfImmediate(std::vector<std::string>& log) {
    co_await Immediate(log);
    log.push_back("after immediate");
    co_await NextFrame();
}

}  // namespace

TEST(Sequence, ResumeOrderWithinAFrame) {
    FreshWorld w;
    g_trace.clear();
    Ref<Object> o = Object::Create("o");
    auto rec = o->AddComponent<Recorder>();
    w.Frame();  // frame 1: the recorder starts and updates
    rec->StartSequence(WaitThen("eof", 2));
    rec->StartSequence(WaitThen("next", 1));
    // Even a wait of 0 seconds gives up the rest of the current frame: sec resumes in frame 2, not
    // before the "--".
    rec->StartSequence(WaitThen("sec", 0, 0.0f));
    // Marks where the three StartSequence calls have returned; the start lines above it were
    // written inside them.
    g_trace.push_back("--");
    // The callback stands where drawing happens, which shows that the end-of-frame wait resumes
    // after it and the other two before it.
    w.Frame(1.0 / 60.0, [] { g_trace.push_back("render"); });
    w.Frame(1.0 / 60.0, [] { g_trace.push_back("render"); });
    std::vector<std::string> expected = {"update1", "eof:start", "next:start", "sec:start", "--",
                                         // frame 2: updates, then due waits in start order, drawing, end of frame
                                         "update2", "next:2", "sec:2", "render", "eof:2",
                                         "update3", "render"};
    EXPECT_EQ(g_trace, expected);
}

TEST(Sequence, StartsSynchronouslyAndWaitsSecondsOnTheGameClock) {
    FreshWorld w;
    g_trace.clear();
    Ref<Object> o = Object::Create("o");
    auto rec = o->AddComponent<Recorder>();
    rec->StartSequence(WaitThen("half", 0, 0.5f));
    // Checked before a frame is stepped: StartSequence has already run the body up to its first
    // wait.
    ASSERT_EQ(g_trace.back(), "half:start");
    // 29 steps of 1/60 s come to about 0.483 s, so the wait is still open. The thirtieth reaches
    // 0.5 s, and reaching the time counts as over.
    for (int i = 0; i < 29; ++i) w.Frame();
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "half:30"), 0);
    w.Frame();  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(g_trace.back(), "half:30");
}

TEST(Sequence, EndOfFrameAskedAtEndOfFrameWaitsForTheNextFrame) {
    FreshWorld w;
    std::vector<long long> frames;
    Ref<Object> o = Object::Create("o");
    auto c = o->AddComponent<Recorder>();
    // The lambda is kept in a variable because its captures live in the closure and not in the
    // coroutine; a temporary would be gone by the time the body resumes.
    auto twice = [&frames]() -> Sequence {
        co_await EndOfFrame();
        frames.push_back(Time::frameCount());
        co_await EndOfFrame();
        frames.push_back(Time::frameCount());
    };
    w.Frame();
    // Started after frame 1, so the first wait ends with frame 2. The second is asked for at that
    // very point and has to last until frame 3, or 2 would be recorded twice.
    c->StartSequence(twice());
    w.Frames(3);
    EXPECT_EQ(frames, (std::vector<long long>{2, 3}));
}

TEST(Sequence, WaitUntilGoesOnAtOnceOrInTheFirstFrameItHolds) {
    FreshWorld w;
    bool flag = false;
    int reached = 0;
    Ref<Object> o = Object::Create("o");
    auto c = o->AddComponent<Recorder>();
    auto until = [&]() -> Sequence {
        // Already true, so the body does not pause here, and reached is 1 as soon as StartSequence
        // returns.
        co_await WaitUntil([] { return true; });
        reached = 1;
        co_await WaitUntil([&flag] { return flag; });
        reached = 2;
    };
    c->StartSequence(until());
    EXPECT_EQ(reached, 1);
    w.Frames(3);
    EXPECT_EQ(reached, 1);
    // Changing the flag wakes nothing by itself; the condition is tested again in the next frame.
    flag = true;
    w.Frame();
    EXPECT_EQ(reached, 2);
}

TEST(Sequence, AwaitingAnotherSequenceWaitsForItsEnd) {
    FreshWorld w;
    std::vector<std::string> log;
    Ref<Object> o = Object::Create("o");
    auto c = o->AddComponent<Recorder>();
    c->StartSequence(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    w.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));

    log.clear();
    // Immediate ends without a wait, so its parent runs past it inside StartSequence, and both
    // lines are there before a frame is stepped.
    c->StartSequence(ParentOfImmediate(log));
    EXPECT_EQ(log, (std::vector<std::string>{"immediate", "after immediate"}));
}

TEST(Sequence, StopByHandleStopAllAndOwnerDestroyed) {
    FreshWorld w;
    int a = 0, b = 0, d = 0;
    Ref<Object> o = Object::Create("o");
    auto c = o->AddComponent<Recorder>();
    Ref<Object> o2 = Object::Create("o2");
    auto c2 = o2->AddComponent<Recorder>();
    SequenceHandle ha = c->StartSequence(Counter(a));
    c->StartSequence(Counter(b));
    c2->StartSequence(Counter(d));
    w.Frame();
    // One count from StartSequence and one from the frame. b runs alongside and reaches 3 in the
    // next frame, while a stays at 2.
    EXPECT_EQ(a, 2);
    c->StopSequence(ha);
    EXPECT_FALSE(ha.Running());
    w.Frame();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    // b stands at 3 and must stay there, though its owner is still alive.
    c->StopAllSequences();
    Object::Destroy(o2);
    w.Frame();  // o2 goes at the end of this frame, after its sequence ran
    int dAtDestroy = d;
    w.Frames(2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(d, dAtDestroy);
    // Stopped sequences and those of a destroyed owner must leave the world's list, not merely be
    // passed over.
    EXPECT_EQ(w.world().sequences().Count(), 0u);
}

TEST(Sequence, StoppingItselfFromInsideEndsCleanly) {
    FreshWorld w;
    int steps = 0;
    Ref<Object> o = Object::Create("o");
    auto c = o->AddComponent<Recorder>();
    Component* raw = c.Get();
    auto self = [&steps, raw]() -> Sequence {
        ++steps;
        co_await NextFrame();
        ++steps;
        // Stops the sequence whose body is running this line. A running coroutine cannot be freed
        // under itself, so the body goes on to its next wait and ends there; the third ++steps is
        // not reached, and steps stays at 2.
        raw->StopAllSequences();
        co_await NextFrame();
        ++steps;
    };
    c->StartSequence(self());
    w.Frames(3);
    EXPECT_EQ(steps, 2);
}
