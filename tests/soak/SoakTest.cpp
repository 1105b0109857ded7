// Ten minutes of scripted play in-process: after warm-up nothing the run
// keeps may grow (scene objects, sequences, pooled sound sources, cached
// assets and fonts, resident memory). make soak runs the same for a day of
// game clock.
#include <gtest/gtest.h>

#include <vector>

#include "ad/AdScript.h"
#include "app/Script.h"
#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Time.h"
#include "soak/SoakCounts.h"

namespace {

struct SoakRun {
    std::vector<soak::Counts> samples;
    int scriptCode = -1;
};

SoakRun PlayTenMinutes() {
    SoakRun run;
    {
        testing_support::AppHarness app;
        platform::PrefStore::Main().SetInt("HappyPoint", 1000000);  // every purchase goes through
        Framework::ScriptRunner& script = Framework::ScriptRunner::Main();
        script.Reset();
        Framework::RegisterAdScriptCommands();
        soak::RegisterSoftTap();
        std::string error;
        EXPECT_TRUE(script.Load(soak::PlayScript(10, 600, 30), error)) << error;
        script.Attach();
        app.Start();
        double next = 20;
        while (platform::Time::time() < 600 && script.ExitCode() == 0) {
            app.Frames(1);
            if (platform::Time::time() >= next) {
                next += 20;
                run.samples.push_back(soak::Counts::Take(platform::Time::time()));
            }
        }
        run.scriptCode = script.ExitCode();
        script.Reset();
    }
    return run;
}

const SoakRun& TenMinuteRun() {
    static const SoakRun run = PlayTenMinutes();
    return run;
}

std::string AllLines(const std::vector<soak::Counts>& samples) {
    std::string out;
    for (const soak::Counts& c : samples) out += c.Line() + "\n";
    return out;
}

TEST(Soak, TenMinutesOfPlayKeepObjectsPoolsCachesAndMemoryFlat) {
    const SoakRun& run = TenMinuteRun();
    ASSERT_EQ(run.scriptCode, 0) << Framework::ScriptRunner::Main().Error();
    ASSERT_GE(run.samples.size(), 25u);
    // The effect queues are checked on their own below.
    std::vector<soak::Counts> rest = run.samples;
    for (soak::Counts& c : rest) {
        c.effects = 0;
#ifdef __SANITIZE_ADDRESS__
        c.rssKb = 0;  // the sanitizer holds freed memory back on purpose
#endif
    }
    EXPECT_EQ(soak::Growth(rest), "") << AllLines(run.samples);
    // The stage was really played: items bought, effects made.
    EXPECT_GT(run.samples.back().objects, 200);
    EXPECT_GT(run.samples.back().sources, 0);
}

// The effect manager files an effect for release behind the oldest one of
// its name and only looks at that oldest one; an effect played again while
// it still waits there must not be queued twice.
TEST(Soak, TenMinutesOfPlayKeepTheEffectQueuesFlat) {
    const SoakRun& run = TenMinuteRun();
    ASSERT_EQ(run.scriptCode, 0);
    std::vector<soak::Counts> effects = run.samples;
    for (soak::Counts& c : effects) c = soak::Counts{c.t, 0, 0, c.effects};
    EXPECT_EQ(soak::Growth(effects), "") << AllLines(run.samples);
}

}  // namespace
