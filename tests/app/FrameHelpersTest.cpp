// The camera's aspect, the countdown timers and the command line.
#include <gtest/gtest.h>

#include "app/CameraResolution.h"
#include "app/Options.h"
#include "app/TimeMgr.h"
#include "helpers/Frames.h"

using namespace Framework;
using testing_support::FreshWorld;

// The viewport is worked out for a 9:16 picture and checked as fractions of the screen, so each
// rectangle depends only on the ratio of width to height.
TEST(CameraResolution, LetterboxesToPortrait) {
    FreshWorld w;
    Ref<platform::Object> cam = platform::Object::Create("cam");
    auto camera = cam->AddComponent<platform::Camera>();
    auto aspect = cam->AddComponent<CameraResolution>();
    // The target ratio is 1080/1920 = 0.5625. At 1080x2400 the screen's ratio is 0.45, so the
    // height is 0.45/0.5625 = 0.8 and y is (1 - 0.8)/2 = 0.1. At 1920x1080 the width is
    // 0.5625/1.7778 = 0.316406 and x is (1 - 0.316406)/2 = 0.341797.
    struct Case {
        int w, h;
        platform::Rect rect;
    } cases[] = {
        {1080, 1920, {0, 0, 1, 1}},           // exactly 9:16
        {1080, 2400, {0, 0.1f, 1, 0.8f}},     // narrower: bars above and below
        {1920, 1080, {0.341797f, 0, 0.316406f, 1}},  // wider: bars left and right
    };
    platform::ScreenSettings& s = platform::Engine::Get().screen();
    for (const Case& c : cases) {
        s.width = c.w;
        s.height = c.h;
        aspect->Apply();
        EXPECT_NEAR(camera->rect.x, c.rect.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(camera->rect.y, c.rect.y, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(camera->rect.w, c.rect.w, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(camera->rect.h, c.rect.h, 1e-4) << c.w << "x" << c.h;
        EXPECT_EQ(aspect->ScreenSizeX, c.w);
    }
    // An unchanged size changes nothing, even a viewport someone else set.
    camera->rect = {0.1f, 0.1f, 0.5f, 0.5f};
    // The screen is still 1920x1080 from the last case. Had Apply worked the viewport out again, x
    // would be back at 0.341797 instead of 0.1.
    aspect->Apply();
    EXPECT_FLOAT_EQ(camera->rect.x, 0.1f);
    // The settings belong to the engine, not to this test, and would otherwise keep the last
    // case's landscape size.
    s.width = 1080;
    s.height = 1920;
}

TEST(TimeMgr, CountsDownOnlyWhenUnpaused) {
    FreshWorld w;
    Ref<platform::Object> root = platform::Object::Create("root");
    TimeMgr& t = TimeMgr::Instance();
    t.Update();  // before Initialize: nothing to count, no crash
    ASSERT_TRUE(t.Initialize(root->transformRef()));
    t.SetTime(TimeType::Ingame, 5);
    // A running timer would show 4.7 after these three frames.
    w.Frames(3, 0.1);
    EXPECT_FLOAT_EQ(t.GetTime(TimeType::Ingame), 5);  // paused after Initialize
    // Ten frames of 0.1 take one second off 5. The result is compared with a tolerance because the
    // steps add up rounding errors.
    t.TimePause(TimeType::Ingame, false);
    w.Frames(10, 0.1);
    EXPECT_NEAR(t.GetTime(TimeType::Ingame), 4, 1e-4);
    t.TimePauseAll(true);
    w.Frames(5, 0.1);
    EXPECT_NEAR(t.GetTime(TimeType::Ingame), 4, 1e-4);
    t.TimePauseAll(false);
    // The timer has less left than one frame takes: 0.01 - 0.02 would be -0.01, so exactly 0 shows
    // the clamp.
    t.SetTime(TimeType::Ingame, 0.01f);
    w.Frame(0.02);
    EXPECT_EQ(t.GetTime(TimeType::Ingame), 0.0f);  // never below zero
    // Without an argument the call must pause, as the timer was running until here.
    t.TimePauseAll();
    EXPECT_TRUE(t.IsPauseTimer(TimeType::Ingame));
    t.Terminate();
}

TEST(Options, CommandLineCases) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--headless", "--seconds", "2.5", "--dt", "0.02", "--seed", "7"}, true},
        {{"--frames", "100", "--size", "540x960"}, true},
        {{"--screenshot", "1.5:/tmp/a.png", "--screenshot", "3:/tmp/b.png"}, true},
        {{"--bogus"}, false},
        {{"--seconds"}, false},
        {{"--seconds", "-1"}, false},
        {{"--seconds", "abc"}, false},
        {{"--frames", "1.5"}, false},
        {{"--dt", "0"}, false},
        {{"--size", "100"}, false},
        {{"--size", "5x5"}, false},
        {{"--screenshot", "x.png"}, false},
        {{"--seed", "-3"}, false},
        {{"--renderer", "soft"}, true},
        {{"--renderer", "gl"}, false},
        {{"--renderer"}, false},
    };
    // An empty error string is what marks success. The label tests for an empty list first, since
    // the first case has no args[0] to print.
    for (const Case& c : cases) {
        ParseResult r = ParseOptions(c.args);
        EXPECT_EQ(r.error.empty(), c.ok) << (c.args.empty() ? "(none)" : c.args[0]) << " : " << r.error;
    }
    ParseResult r = ParseOptions({"--headless", "--seconds", "2.5", "--screenshot", "1.5:/tmp/a.png"});
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.seconds, 2.5);
    ASSERT_EQ(r.options.screenshots.size(), 1u);
    EXPECT_EQ(r.options.screenshots[0].file, "/tmp/a.png");
    // No renderer was named on this command line, so this is the default.
    EXPECT_EQ(r.options.renderer, platform::RendererChoice::Auto);
    EXPECT_EQ(ParseOptions({"--renderer", "gpu"}).options.renderer, platform::RendererChoice::Gpu);
    EXPECT_EQ(ParseOptions({"--renderer", "soft"}).options.renderer, platform::RendererChoice::Soft);
}
