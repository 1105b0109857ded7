// The save and the log against what a desktop can do to them: a second copy
// of the game on the same folder, things planted where the log goes, XDG
// variables that do not hold a usable folder, and the signals that end a
// run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "helpers/GameProcess.h"
#include "platform/resources/PrefStore.h"
#include "prefs/PrefTestSupport.h"

namespace fs = std::filesystem;
using game_process::Field;
using game_process::ReadLine;
using game_process::Start;
using game_process::Wait;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(dir))
        all[entry.path().filename().string()] = prefs_test::ReadAll(entry.path());
    return all;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// A script that reports the state every half second for a long time.
fs::path DumpEveryHalfSecond(const prefs_test::ScratchDir& dir) {
    const fs::path script = dir / "dumps.txt";
    std::ofstream s(script);
    for (int i = 1; i <= 4000; ++i) s << i * 0.5 << " dump\n";
    return script;
}

// What the store of a data folder holds now, read by a short run of the
// game itself: the prefs of its first state line.
std::string SavedState(const fs::path& data) {
    int out = -1;
    pid_t pid = Start({VOSKET_BINARY, "--headless", "--seconds", "0.2", "--dump-at", "0.1", "--data-dir", data.string()},
                      out);
    std::string line;
    ReadLine(out, line);
    close(out);
    Wait(pid);
    return line;
}

// Sets (or unsets, for null) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(OneGamePerSave, ASecondCopyOnTheSameFolderQuitsAndTheFirstKeepsItsProgress) {
    prefs_test::ScratchDir dir;
    const fs::path data = dir / "data";
    const std::string script = DumpEveryHalfSecond(dir).string();
    int out = -1;
    pid_t first = Start({VOSKET_BINARY, "--headless", "--seconds", "100000", "--data-dir", data.string(), "--script",
                         script},
                        out);
    ASSERT_GT(first, 0);
    std::string line;
    ASSERT_TRUE(ReadLine(out, line));  // the first copy runs and holds the folder

    const fs::path err = dir / "second.txt";
    int secondOut = -1;
    pid_t second = Start({VOSKET_BINARY, "--headless", "--seconds", "5", "--data-dir", data.string()}, secondOut,
                         err.string());
    EXPECT_EQ(Wait(second), 1);
    close(secondOut);
    const std::vector<std::string> said = LinesStartingWith(prefs_test::ReadAll(err), "vosket: ");
    ASSERT_EQ(said.size(), 1u) << prefs_test::ReadAll(err);
    EXPECT_NE(said[0].find("already open"), std::string::npos) << said[0];
    // The first copy's log was not started over by the second.
    EXPECT_NE(prefs_test::ReadAll(data / "vosket.log").find("INFO Table Load : StageTable"), std::string::npos);

    double seen = 0;
    for (int n = 0; n < 4 && ReadLine(out, line); ++n) seen = Field(line, "totalGameTime");
    kill(first, SIGTERM);
    while (ReadLine(out, line)) {
    }
    close(out);
    EXPECT_EQ(Wait(first), 0);
    // The first copy wrote its last state at the end, unharmed.
    EXPECT_GE(Field(SavedState(data), "TotalPlayTime"), seen - 1e-3);
}

TEST(OneGamePerSave, ACopyThatFindsTheFolderHeldChangesNothingInIt) {
    prefs_test::ScratchDir data;
    prefs_test::WriteAll(data / "prefs.dat", "the running game's save");
    prefs_test::WriteAll(data / "prefs.dat.tmp", "the running game's write in progress");
    prefs_test::WriteAll(data / "vosket.log", "INFO the running game's log\n");
    prefs_test::WriteAll(data / "vosket.lock", "");
    int held = open((data / "vosket.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const auto before = Contents(data.Path());

    for (bool headless : {true, false}) {
        std::vector<std::string> args{VOSKET_BINARY, "--seconds", "3", "--data-dir", data.Path().string()};
        if (headless) args.push_back("--headless");
        int out = -1;
        pid_t pid = Start(args, out);
        EXPECT_EQ(Wait(pid), 1) << (headless ? "headless" : "window");
        close(out);
        EXPECT_EQ(Contents(data.Path()), before) << (headless ? "headless" : "window");
    }
    close(held);
}

TEST(LogFile, WhatIsPlantedAtTheLogsNameIsNeitherFollowedNorWaitedOn) {
    struct Case {
        const char* what;
        void (*plant)(const fs::path& log, const fs::path& target);
    } cases[] = {
        {"a FIFO", [](const fs::path& log, const fs::path&) { mkfifo(log.c_str(), 0644); }},
        {"a symbolic link", [](const fs::path& log, const fs::path& target) { fs::create_symlink(target, log); }},
        {"a link to nothing", [](const fs::path& log, const fs::path& target) {
             fs::remove(target);
             fs::create_symlink(target, log);
         }},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); }},
        {"a second name of another file",
         [](const fs::path& log, const fs::path& target) { fs::create_hard_link(target, log); }},
    };
    for (const Case& c : cases) {
        prefs_test::ScratchDir dir;
        const fs::path data = dir / "data", target = dir / "precious.txt", err = dir / "err.txt";
        fs::create_directory(data);
        prefs_test::WriteAll(target, "precious");
        c.plant(data / "vosket.log", target);
        // A game that waits on the FIFO is stopped by the timeout and fails.
        const std::string cmd = "timeout 20 " + std::string(VOSKET_BINARY) + " --headless --seconds 1 --data-dir " +
                                data.string() + " >/dev/null 2>" + err.string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
        const std::string text = prefs_test::ReadAll(err);
        const auto warnings = LinesStartingWith(text, "WARNING The log file");
        ASSERT_EQ(warnings.size(), 1u) << c.what << ": " << text;
        EXPECT_NE(warnings[0].find("logging to standard error only"), std::string::npos) << warnings[0];
        // The log went to standard error, the target is untouched, the game played and saved.
        EXPECT_NE(text.find("INFO Framework.MainFrame Destroy!"), std::string::npos) << c.what;
        if (std::string(c.what) == "a link to nothing")
            EXPECT_FALSE(fs::exists(target)) << c.what;
        else
            EXPECT_EQ(prefs_test::ReadAll(target), "precious") << c.what;
        EXPECT_TRUE(fs::exists(data / "prefs.dat")) << c.what;
    }
}

TEST(DataFolder, ARelativeXdgDataHomeIsIgnoredAndAMissingHomeComesFromTheUserDatabase) {
    prefs_test::ScratchDir home;
    {
        ScopedEnv h("HOME", home.Path().c_str());
        for (const char* xdg : {"relative/data", "", "./data"}) {
            ScopedEnv x("XDG_DATA_HOME", xdg);
            EXPECT_EQ(fs::path(Framework::ResolveDataDir("")), home / ".local/share/vosket") << xdg;
        }
        ScopedEnv x("XDG_DATA_HOME", (home / "xdg").c_str());
        EXPECT_EQ(fs::path(Framework::ResolveDataDir("")), home / "xdg/vosket");
        EXPECT_EQ(fs::path(Framework::ResolveDataDir((home / "named").string())), home / "named");
    }
    // Without HOME: the user database's home (the path only: nothing is
    // made in the real home folder here).
    ScopedEnv h("HOME", nullptr);
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(platform::PrefStore::DefaultDirectory(), fs::path(pw->pw_dir) / ".local/share/vosket");
}

// The window's place is a setting: it lives in the config folder, where the
// data folder's window.ini of an earlier version is moved once; a data
// folder named on the command line keeps its own.
TEST(DataFolder, TheWindowsPlaceLivesInTheConfigFolderAndMovesThereOnce) {
    prefs_test::ScratchDir home;
    ScopedEnv h("HOME", home.Path().c_str());
    const fs::path data = home / "data";
    fs::create_directories(data);
    const fs::path old = data / "window.ini";
    struct Case {
        const char* xdg;  // XDG_CONFIG_HOME
        fs::path config;  // the folder it stands for
    } cases[] = {{nullptr, home / ".config/vosket"}, {"relative/config", home / ".config/vosket"},
                 {"", home / ".config/vosket"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv x("XDG_CONFIG_HOME", c.xdg);
        fs::remove_all(home / ".config");
        prefs_test::WriteAll(old, "x=10\ny=20\nwidth=450\nheight=800\n");
        EXPECT_EQ(fs::path(Framework::ResolveWindowFile("", data.string())), c.config / "window.ini");
        EXPECT_EQ(prefs_test::ReadAll(c.config / "window.ini"), "x=10\ny=20\nwidth=450\nheight=800\n");
        EXPECT_FALSE(fs::exists(old)) << "moved, not copied";
        // Once there, a later window.ini in the data folder is not taken.
        prefs_test::WriteAll(old, "stale");
        EXPECT_EQ(fs::path(Framework::ResolveWindowFile("", data.string())), c.config / "window.ini");
        EXPECT_NE(prefs_test::ReadAll(c.config / "window.ini"), "stale");
        fs::remove(old);
    }
    ScopedEnv x("XDG_CONFIG_HOME", (home / "xdg").c_str());
    EXPECT_EQ(fs::path(Framework::ResolveWindowFile("", data.string())), home / "xdg/vosket/window.ini");
    EXPECT_EQ(fs::path(Framework::ResolveWindowFile(data.string(), data.string())), old)
        << "a named data folder keeps its window";
}

TEST(EndingSignals, EverySignalThatEndsARunSavesTheLastState) {
    struct Case {
        const char* what;
        bool headless;
        int signal;
        const char* line;
    } cases[] = {
        {"headless SIGTERM", true, SIGTERM, "INFO Quit on SIGTERM"},
        {"headless SIGINT", true, SIGINT, "INFO Quit on SIGINT"},
        {"headless SIGHUP", true, SIGHUP, "INFO Quit on SIGHUP"},
        {"window SIGHUP", false, SIGHUP, "INFO Quit on SIGHUP"},
        {"window SIGTERM", false, SIGTERM, "INFO Quit on SIGTERM"},
    };
    for (const Case& c : cases) {
        prefs_test::ScratchDir dir;
        const fs::path data = dir / "data", err = dir / "err.txt";
        std::vector<std::string> args{VOSKET_BINARY, "--seconds", "100000", "--data-dir", data.string(),
                                      "--script", DumpEveryHalfSecond(dir).string()};
        if (c.headless) args.push_back("--headless");
        int out = -1;
        pid_t pid = Start(args, out, err.string());
        ASSERT_GT(pid, 0);
        // On the stage, with play time that the periodic write has not all
        // reached yet.
        std::string line;
        double seen = 0;
        while (seen < 2.2 && ReadLine(out, line)) seen = Field(line, "totalGameTime");
        kill(pid, c.signal);
        while (ReadLine(out, line)) seen = std::max(seen, Field(line, "totalGameTime"));
        close(out);
        EXPECT_EQ(Wait(pid), 0) << c.what;
        const std::string log = prefs_test::ReadAll(data / "vosket.log");
        EXPECT_NE(log.find(c.line), std::string::npos) << c.what;
        EXPECT_NE(log.find("INFO Framework.MainFrame Destroy!"), std::string::npos) << c.what;
        EXPECT_GE(Field(SavedState(data), "TotalPlayTime"), seen - 1e-3) << c.what;
    }
}
