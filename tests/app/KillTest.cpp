// The game killed at random moments of play: every next start loads, and at
// most one second of progress is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "helpers/GameProcess.h"
#include "prefs/PrefTestSupport.h"

using game_process::Field;
using game_process::ReadLine;
using game_process::Start;

TEST(KillTest, EveryStartAfterAKillLoadsAndLosesAtMostASecond) {
    prefs_test::ScratchDir dir;
    std::string script = (dir.Path() / "play.txt").string();
    {
        std::ofstream s(script);
        // The first line shows what the store loaded, before the stage runs;
        // then feed the fire now and then and report every half second.
        s << "0.5 dump\n";
        for (int i = 16; i <= 1200; ++i) {
            double t = i * 0.5;
            if (i % 20 == 0) s << t << " tap btn_firewood\n";
            if (i % 20 == 2) s << t << " tap img_wood_1\n";
            s << t << " dump\n";
        }
    }
    std::mt19937 rng(20261223);
    const std::string data = (dir.Path() / "data").string();
    double lastSeen = 0;      // the most progress a state line showed so far
    double previousSeen = 0;  // the same, up to the kill before this start
    for (int round = 0; round < 12; ++round) {
        int out = -1;
        pid_t pid = Start({VOSKET_BINARY, "--headless", "--seconds", "600", "--data-dir", data, "--script", script}, out);
        ASSERT_GT(pid, 0);
        int stopAfter = std::uniform_int_distribution<int>(2, 60)(rng);
        std::string line;
        double loaded = -1;
        for (int n = 0; n < stopAfter && ReadLine(out, line); ++n) {
            if (n == 0) loaded = Field(line, "TotalPlayTime");
            double total = Field(line, "totalGameTime");
            if (total > lastSeen) lastSeen = total;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(out);
        // The first state line of this start holds what the store loaded.
        if (round > 0) {
            ASSERT_GE(loaded, 0) << "round " << round << ": the store did not load";
            EXPECT_GE(loaded, previousSeen - 1.0 - 1e-3) << "round " << round;
        }
        previousSeen = lastSeen;
    }
}
