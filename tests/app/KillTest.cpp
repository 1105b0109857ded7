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

#include "prefs/PrefTestSupport.h"

namespace {

// The number after "key": in a JSON line, or -1.
double Field(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    at += key.size() + 3;
    if (at < line.size() && line[at] == '"') ++at;  // prefs values are text
    return std::atof(line.c_str() + at);
}

// Starts the game with its standard output on a pipe.
pid_t Start(const std::vector<std::string>& args, int& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        close(fds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

}  // namespace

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
