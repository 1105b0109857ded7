// The headless automation script.
#include <gtest/gtest.h>

#include "app/Script.h"
#include "helpers/Frames.h"
#include "platform/core/Random.h"

using namespace Framework;
using platform::InputState;
using platform::TouchPhase;

namespace {
// Steps frames the way the engine does, with the script at frame start.
struct ScriptedFrames {
    // The first member, so the world exists before the runner is reset and is still there when the
    // destructor resets it again.
    testing_support::FreshWorld w;
    ScriptRunner& runner = ScriptRunner::Main();
    // Main is shared by the tests, so it is reset on the way in and on the way out; otherwise a
    // script or an error could carry over into the next test.
    ScriptedFrames() { runner.Reset(); }
    ~ScriptedFrames() { runner.Reset(); }
    // The order matters: the clock moves, the script runs what has become due, and BeginFrame then
    // makes the injected touches and keys this frame's input. With Tick last, input would show up
    // a frame late. The world itself is not stepped.
    void Frame() {
        platform::Clock::Main().Advance(1.0 / 60.0);
        runner.Tick();
        InputState::Main().BeginFrame();
    }
};
}  // namespace

TEST(Script, ParseErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* part;
    } cases[] = {
        {"abc dump\n", "line 1: the line must start with a time"},
        {"# fine\n\n1 dump\n0.5 dump\n", "line 4: lines must be in time order"},
        {"1\n", "line 1: a command must follow"},
        {"1 fly away\n", "line 1: unknown command fly"},
        {"-1 dump\n", "line 1: the line must start"},
    };
    // Comments and blank lines count towards the line number: in the second case "0.5 dump" is the
    // fourth line, after a comment, an empty line and "1 dump".
    for (const Case& c : cases) {
        // A runner of its own for each text, so a failed Load leaves nothing behind for the next
        // case.
        ScriptRunner r;
        std::string error;
        EXPECT_FALSE(r.Load(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.part), std::string::npos) << error;
    }
    ScriptRunner ok;
    std::string error;
    EXPECT_TRUE(ok.Load("0 touch 1 2 # comment\n\n  # only a comment\n1.5 release\n", error)) << error;

}

TEST(Script, BadArgumentsFailTheRunWithCodeTwo) {
    ScriptedFrames f;
    std::string error;
    // Load accepts the line although a coordinate is missing: it checks times and command names,
    // while arguments are checked when the command runs, here in Frame.
    ASSERT_TRUE(f.runner.Load("0 touch 1\n", error));
    f.Frame();
    EXPECT_EQ(f.runner.ExitCode(), 2);
    EXPECT_NE(f.runner.Error().find("line 1: touch takes X Y"), std::string::npos);
}

TEST(Script, AHashInsideAWordIsPartOfIt) {
    // "NAME#k" names the k-th match; only a '#' that begins a word comments.
    ScriptedFrames f;
    std::string error;
    // release takes no arguments, so it complains about the word before the comment, and does so
    // when it runs and not in Load.
    ASSERT_TRUE(f.runner.Load("0 release x#1 # a comment\n", error)) << error;
    f.Frame();
    EXPECT_NE(f.runner.Error().find("release takes 0 arguments"), std::string::npos) << f.runner.Error();
}

TEST(Script, PinchMovesTwoTouchesOverNFramesThenEnds) {
    ScriptedFrames f;
    std::string error;
    ASSERT_TRUE(f.runner.Load("0 pinch 100 300 4\n", error));
    f.Frame();
    InputState& in = InputState::Main();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    auto dist = [&in] { return (in.GetTouch(1).position - in.GetTouch(0).position).Length(); };
    EXPECT_FLOAT_EQ(dist(), 100);
    // The first frame sets the touches down 100 apart. The gap then grows by (300 - 100) / 4 = 50
    // in each of four frames, and a sixth frame lifts both touches at the final distance.
    float expected[] = {150, 200, 250, 300};
    for (float d : expected) {
        f.Frame();
        EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(dist(), d);
    }
    f.Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
}

TEST(Script, BackKeyTapAndHoldAndForcedDraws) {
    ScriptedFrames f;
    std::string error;
    // "key back" is a tap, down in one frame and up in the next. The hold begins at 0.5 s and
    // lasts one second, so it falls wholly within the 120 frames counted below.
    ASSERT_TRUE(f.runner.Load("0 key back\n0.5 hold back 1\n0.5 draw 2\n", error));
    InputState& in = InputState::Main();
    f.Frame();
    EXPECT_TRUE(in.GetKeyDown(platform::Key::Back));
    f.Frame();
    EXPECT_TRUE(in.GetKeyUp(platform::Key::Back));
    int heldFrames = 0;
    for (int i = 0; i < 120; ++i) {
        f.Frame();
        heldFrames += in.GetKey(platform::Key::Back) ? 1 : 0;
    }
    EXPECT_NEAR(heldFrames, 60, 1);  // one second at 60 frames a second
    // Nothing has drawn a number since the script queued the 2, so it is still waiting and comes
    // out of this call.
    EXPECT_EQ(platform::Random::Main().Range(0, 100), 2);
}

TEST(Script, DumpIsOneJsonLineWithTheClock) {
    ScriptedFrames f;
    std::string error;
    ASSERT_TRUE(f.runner.Load("", error));
    f.Frame();
    std::string line = f.runner.DumpLine();
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    // One frame has been stepped in this world, so the clock stands at 1.
    EXPECT_NE(line.find("\"frame\":1"), std::string::npos) << line;
    EXPECT_NE(line.find("\"prefs\":{"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(JsonWriter::Quote("a\"b\\\n\x01"), "\"a\\\"b\\\\\\n\\u0001\"");
}
