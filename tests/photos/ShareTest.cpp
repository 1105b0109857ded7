// Sharing on the desktop: nothing there really shares, so no program opens
// uninvited (not even a viewer on PATH) and the outcome is Unknown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/Share.h"
#include "prefs/PrefTestSupport.h"

namespace {

using platform::Share;
using platform::ShareResult;

// A desktop as far as the services can tell, without a window.
class DesktopBackend : public platform::Backend {
public:
    bool Init(platform::ScreenSettings&) override { return true; }
    double BeginFrame(const platform::ScreenSettings&) override { return 1.0 / 60; }
    void PollEvents(platform::Engine&) override {}
    bool WantsRender() const override { return false; }
    SDL_Renderer* Renderer() override { return nullptr; }
    // This answer is what sets the class apart from the headless back end, where outcomes can be
    // scripted.
    bool IsHeadless() const override { return false; }
};

// PATH, the engine's back end and Share's state belong to the whole process, so SetUp replaces
// them and TearDown puts back PATH and a headless back end for the tests that follow.
class ShareOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        // Copied at once, because the pointer from getenv may no longer hold after the setenv
        // below.
        oldPath_ = path ? path : "";
        // With the scratch directory as the whole PATH, the fake viewer is the only xdg-open that
        // a search by name can find.
        setenv("PATH", dir_.Path().c_str(), 1);
        platform::Engine::Get().SetBackend(std::make_unique<DesktopBackend>());
        Share::Reset();
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        platform::Engine::Get().SetBackend(std::make_unique<platform::HeadlessBackend>());
        Share::Reset();
    }
    // A stand-in viewer that keeps its arguments and exits with code.
    void FakeViewer(int code) {
        const auto file = dir_ / "xdg-open";
        // Each argument is written with a bar after it, so "a" and "b" would leave "a|b|". The
        // file appears whatever the exit code is.
        prefs_test::WriteAll(file, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + (dir_ / "args.txt").string() +
                                       "'\nexit " + std::to_string(code) + "\n");
        chmod(file.c_str(), 0755);
    }
    // Shares and waits for the report the worker posts.
    std::pair<ShareResult, std::string> ShareAndWait(const std::string& file) {
        bool done = false;
        // "none" differs from the empty target the test expects, so a report that never came
        // cannot pass for one.
        std::pair<ShareResult, std::string> got{ShareResult::Unknown, "none"};
        Share::ShareFile(file, "subject", "text", [&](ShareResult r, const std::string& target) {
            done = true;
            got = {r, target};
        });
        // Waits at least ten seconds in all, 2000 turns of 5 ms, before giving up. The callback
        // comes from Pump on this thread, so done can be a plain bool.
        for (int i = 0; i < 2000 && !done; ++i) {
            Share::Pump();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(done) << "the share never reported";
        return got;
    }
    prefs_test::ScratchDir dir_;
    std::string oldPath_;
};

TEST_F(ShareOnDesktop, NothingOpensUninvited) {
    const std::string picture = "/pictures/Vosket/my picture.jpg";
    // A viewer that succeeds and one that fails: neither may run or change the outcome.
    for (int code : {0, 4}) {
        FakeViewer(code);
        auto [result, target] = ShareAndWait(picture);
        EXPECT_EQ(result, ShareResult::Unknown) << "viewer exiting " << code;
        EXPECT_EQ(target, "");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "args.txt")) << "a program was started";
    }
}

TEST(ShareHeadless, ScriptedOutcomesInOrderThenNothingToShareWith) {
    platform::Engine::Get().SetBackend(std::make_unique<platform::HeadlessBackend>());
    Share::Reset();
    Share::ScriptNext(ShareResult::NotShared);
    Share::ScriptNext(ShareResult::Shared);
    std::vector<ShareResult> got;
    // Three shares against two scripted outcomes, so the last one finds the queue empty and must
    // report Unknown. A single Pump then delivers all three in the order of the calls.
    for (int i = 0; i < 3; ++i)
        Share::ShareFile("/a.jpg", "", "", [&](ShareResult r, const std::string&) { got.push_back(r); });
    EXPECT_TRUE(got.empty()) << "reports wait for the main thread's pump";
    Share::Pump();
    EXPECT_EQ(got, (std::vector<ShareResult>{ShareResult::NotShared, ShareResult::Shared, ShareResult::Unknown}));
    EXPECT_STREQ(platform::ShareResultName(ShareResult::NotShared), "NotShared");
}

}  // namespace
