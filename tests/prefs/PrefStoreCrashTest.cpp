// The store survives being killed at any moment.
//
// A child process plays the game's save pattern against a real directory
// (two float keys every frame, eight item-list saves a frame, a key that
// comes and goes) with a flush interval of two milliseconds, so it flushes
// many times in the few milliseconds it lives. Every time Tick has written,
// the child sends the frame it wrote through a pipe. The parent kills it
// with SIGKILL after a random delay, then loads the directory and checks:
//  - nothing was unreadable (a missing main file after a kill between the
//    two renames is fine: the backup is complete);
//  - the loaded frame is at least the last frame reported as written, and
//    never older than what an earlier round loaded;
//  - every key holds exactly what that frame wrote.
// The next child starts from that state, as the game would after a crash.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/resources/PrefStore.h"
#include "prefs/PrefTestSupport.h"

using platform::PrefStore;

namespace {

constexpr int kKills = 200;
constexpr int kItemSavesPerFrame = 8;

float RemainFor(int frame) { return static_cast<float>(frame % 1000) * 0.25f; }
float TotalFor(int frame) { return static_cast<float>(frame) / 60.0f; }
bool ExtraFor(int frame) { return frame % 3 == 0; }

// An item list whose length and bytes change from frame to frame.
std::string ItemsFor(int frame, int save) {
    std::string s = std::to_string(frame) + "-" + std::to_string(save);
    for (int i = 0; i < frame % 23; ++i) s += (i % 2) ? std::string(",3-95\n", 6) : std::string("\0火", 4);
    return s;
}

struct Message {
    int32_t kind;  // 0: started from this frame, 1: this frame is on disk
    int32_t frame;
};

void Send(int fd, int32_t kind, int32_t frame) {
    Message m{kind, frame};
    // Smaller than PIPE_BUF, so one write is atomic.
    while (::write(fd, &m, sizeof m) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void RunChild(const std::filesystem::path& dir, int fd, pid_t parent) {
    PrefStore store;
    store.SetFlushInterval(0.002);
    store.SetDirectory(dir);
    int frame = store.GetInt("Frame", 0);
    Send(fd, 0, frame);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        ++frame;
        store.SetInt("Frame", frame);
        store.SetFloat("RemainFireTime", RemainFor(frame));
        store.SetFloat("TotalPlayTime", TotalFor(frame));
        for (int k = 0; k < kItemSavesPerFrame; ++k) store.SetString("Item", ItemsFor(frame, k));
        if (ExtraFor(frame))
            store.SetInt("Extra", frame);
        else
            store.DeleteKey("Extra");
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (store.Tick(now)) Send(fd, 1, frame);
        if (::getppid() != parent || now > 30.0) ::_exit(0);  // orphaned: never linger
    }
}

// Empty when the loaded state is what `frame` wrote.
std::string Inconsistency(const PrefStore& s, int frame) {
    if (frame == 0) return s.KeyCount() == 0 ? "" : "keys without a frame";
    if (s.GetFloat("RemainFireTime", -1) != RemainFor(frame)) return "RemainFireTime";
    if (s.GetFloat("TotalPlayTime", -1) != TotalFor(frame)) return "TotalPlayTime";
    if (s.GetString("Item") != ItemsFor(frame, kItemSavesPerFrame - 1)) return "Item";
    if (s.HasKey("Extra") != ExtraFor(frame)) return "Extra presence";
    if (ExtraFor(frame) && s.GetInt("Extra") != frame) return "Extra value";
    if (s.KeyCount() != (ExtraFor(frame) ? 5u : 4u)) return "key count";
    return "";
}

}  // namespace

TEST(PrefStoreCrash, KilledAtRandomMomentsAlwaysLoadsTheLastWrite) {
    prefs_test::ScratchDir dir;
    std::mt19937 rng(20240611);
    // The first write after a kill replaces the dead child's temporary file (a
    // journal commit or two), so a kill needs up to 30 ms to land among writes.
    std::uniform_int_distribution<int> delayMicros(0, 30000);

    int failures = 0, backupLoads = 0, reportedWrites = 0;
    int lastReported = 0, lastLoaded = 0;
    for (int round = 0; round < kKills && failures < 5; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChild(dir.Path(), fds[1], parent);
        }
        ::close(fds[1]);

        Message m{};
        pollfd ready{fds[0], POLLIN, 0};
        if (::poll(&ready, 1, 20000) != 1) ::kill(pid, SIGKILL);  // a stuck child fails the round, not the run
        ASSERT_EQ(::read(fds[0], &m, sizeof m), static_cast<ssize_t>(sizeof m)) << "child did not start";
        EXPECT_EQ(m.kind, 0);
        EXPECT_EQ(m.frame, lastLoaded) << "the child loaded something else than the parent did";
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
            if (m.kind != 1) continue;
            ++reportedWrites;
            lastReported = m.frame;
        }
        ::close(fds[0]);

        platform::LogCapture log;
        PrefStore loaded(dir.Path());
        const int frame = loaded.GetInt("Frame", 0);
        std::string problem = Inconsistency(loaded, frame);
        if (log.ContainsPart("unreadable")) problem = "unreadable file: " + log.Lines()[0].text;
        if (frame < lastReported) problem = "lost a completed write";
        if (frame < lastLoaded) problem = "went back in time";
        if (log.ContainsPart("loaded the backup")) ++backupLoads;
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << "round " << round << ": " << problem << " (loaded frame " << frame
                          << ", last reported " << lastReported << ")";
        }
        lastLoaded = frame;
    }
    std::printf("[ crash    ] %d kills, %d writes reported, %d loads from the backup, last frame %d, %d failures\n",
                kKills, reportedWrites, backupLoads, lastLoaded, failures);
    EXPECT_GT(reportedWrites, kKills / 2);  // the kills landed among writes, not before them
}
