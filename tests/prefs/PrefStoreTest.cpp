/*
 * Checks the preference store through its public calls and the files it leaves on disk. The usual
 * path is to set values in one store, flush, and load the same directory with a second store, so
 * that a value held only in memory can't pass. The damage tests rewrite prefs.dat in between and
 * read the captured log, because a load reports its fallback there; the capture has to exist
 * before the store is built. Tick takes the time as a number of seconds, so the timing tests run
 * without waiting.
 */
#include "platform/resources/PrefStore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "prefs/PrefTestSupport.h"

using platform::LogCapture;
using platform::PrefStore;
using prefs_test::ReadAll;
using prefs_test::ScratchDir;
using prefs_test::WriteAll;

namespace {

// What GetInt/GetFloat/GetString/HasKey see for one key after some sets.
struct TypedCase {
    const char* name;
    std::function<void(PrefStore&)> act;
    // An empty optional means that the getter must return its default. At most one of the three is
    // set in a case, since a key holds one kind at a time and the getters don't convert.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
};

void ExpectKey(const PrefStore& store, const TypedCase& c, const char* where) {
    SCOPED_TRACE(std::string(c.name) + " " + where);
    // The defaults (-77, -7.5 and "dflt") are values that no case stores, so a returned default
    // can't be mistaken for a stored value.
    EXPECT_EQ(store.GetInt("k", -77), c.asInt.value_or(-77));
    EXPECT_EQ(store.GetFloat("k", -7.5f), c.asFloat.value_or(-7.5f));
    EXPECT_EQ(store.GetString("k", "dflt"), c.asString.value_or("dflt"));
    // The optionals are tested for presence, not for their value: the empty string case expects
    // HasKey to be true.
    EXPECT_EQ(store.HasKey("k"), c.asInt || c.asFloat || c.asString);
    EXPECT_EQ(store.GetInt("other", 3), 3);
}

}  // namespace

TEST(PrefStore, TypedValuesInMemoryAndAfterReload) {
    const std::vector<TypedCase> cases = {
        {"absent", [](PrefStore&) {}, {}, {}, {}},
        {"int", [](PrefStore& s) { s.SetInt("k", 5); }, 5, {}, {}},
        {"float", [](PrefStore& s) { s.SetFloat("k", 2.5f); }, {}, 2.5f, {}},
        {"string", [](PrefStore& s) { s.SetString("k", "x"); }, {}, {}, "x"},
        {"empty string", [](PrefStore& s) { s.SetString("k", ""); }, {}, {}, ""},
        {"overwrite", [](PrefStore& s) { s.SetInt("k", 1); s.SetInt("k", 2); }, 2, {}, {}},
        {"kind change", [](PrefStore& s) { s.SetInt("k", 1); s.SetString("k", "1"); }, {}, {}, "1"},
        {"deleted", [](PrefStore& s) { s.SetInt("k", 1); s.DeleteKey("k"); }, {}, {}, {}},
        {"delete all", [](PrefStore& s) { s.SetInt("k", 1); s.SetFloat("j", 1); s.DeleteAll(); }, {}, {}, {}},
        {"set after delete all", [](PrefStore& s) { s.DeleteAll(); s.SetFloat("k", -0.25f); }, {}, -0.25f, {}},
    };
    for (const TypedCase& c : cases) {
        ScratchDir dir;
        {
            PrefStore store(dir.Path());
            c.act(store);
            ExpectKey(store, c, "in memory");
            // True also for the absent case, where there is nothing to write.
            EXPECT_TRUE(store.Flush());
        }
        PrefStore reloaded(dir.Path());
        // The kind has to survive the file too: after the kind change case "1" must come back as a
        // string, with GetInt still giving its default.
        ExpectKey(reloaded, c, "reloaded");
    }
}

TEST(PrefStore, AwkwardKeysAndValuesRoundTrip) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    // Strings with a nul inside are built with an explicit length, as the constructor would
    // otherwise stop at the nul. The "header inside" value looks like the store's own lines, so a
    // loader that searched for line ends or header text would split it.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "empty key"},
        {"plain", ""},
        {"lines", "a\nb\r\n\nc\n"},
        {std::string("nul\0key", 7), std::string("\0x\0", 3)},
        {"utf8 ключ 火", "Привет ✓ 火の粉 ไฟ lửa 🔥"},
        {"quotes", "\"double\" 'single' \\back\\ `tick`"},
        {"header inside", "VOSKETPREFS 1 0 0 00000000\ns 1 1 a b\n"},
        {"spaces  ", "  lead and trail  "},
        {"all bytes", allBytes},
        {"long", std::string(200000, 'w') + "\n"},
    };
    // Values that a short decimal form would spoil: 0.1 and 1/3 have no exact binary form, and
    // FLT_TRUE_MIN is the smallest float above zero.
    const std::vector<std::pair<std::string, float>> floats = {
        {"zero", 0.0f},          {"negative zero", -0.0f},   {"tenth", 0.1f},
        {"max", FLT_MAX},        {"lowest", -FLT_MAX},       {"denormal", FLT_TRUE_MIN},
        {"infinity", INFINITY},  {"fraction", 95.7f},        {"third", 1.0f / 3.0f},
    };
    const std::vector<std::pair<std::string, int>> ints = {{"int min", INT_MIN}, {"int max", INT_MAX}, {"minus one", -1}};

    ScratchDir dir;
    {
        PrefStore store(dir.Path());
        for (const auto& [k, v] : strings) store.SetString(k, v);
        // The "f " and "i " prefixes keep the three tables from sharing a key, which the key count
        // below relies on.
        for (const auto& [k, v] : floats) store.SetFloat("f " + k, v);
        for (const auto& [k, v] : ints) store.SetInt("i " + k, v);
        // Kept out of the table because the bits of a NaN need not match; isnan is the whole
        // check.
        store.SetFloat("nan", NAN);
        ASSERT_TRUE(store.Flush());
    }
    LogCapture log;
    PrefStore reloaded(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    // The extra one is the "nan" key: 10 + 9 + 3 + 1 = 23.
    EXPECT_EQ(reloaded.KeyCount(), strings.size() + floats.size() + ints.size() + 1);
    for (const auto& [k, v] : strings) EXPECT_EQ(reloaded.GetString(k, "?"), v) << k;
    for (const auto& [k, v] : floats) {
        float got = reloaded.GetFloat("f " + k, 123.0f);
        // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&got, &v, sizeof got), 0) << k << " read back as " << got;
    }
    for (const auto& [k, v] : ints) EXPECT_EQ(reloaded.GetInt("i " + k, 7), v) << k;
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan", 0.0f)));
}

TEST(PrefStore, FlushPolicyFollowsTheClock) {
    ScratchDir dir;
    PrefStore store(dir.Path());

    // Clean: no write, however much time passes.
    for (double t = 0; t < 3.0; t += 0.5) EXPECT_FALSE(store.Tick(t));
    EXPECT_EQ(store.WriteCount(), 0u);

    // Dirty every frame for ten seconds at 60 fps: one write per second at most.
    std::vector<double> writes;
    int frame = 0;
    // The time is worked out from the frame number and not summed up, so rounding errors don't
    // pile up. Frames 0 to 599 run, and the loop ends with frame at 600 and t at 13.0.
    for (double t = 3.0; t < 13.0; t = 3.0 + (++frame) / 60.0) {
        store.SetFloat("RemainFireTime", static_cast<float>(frame));
        store.SetFloat("TotalPlayTime", static_cast<float>(t));
        if (store.Tick(t)) writes.push_back(t);
    }
    // The ideal is a write at 3, 4 and so on up to 12, which makes ten; the lower bound leaves
    // room for one fewer.
    ASSERT_GE(writes.size(), 9u);
    ASSERT_LE(writes.size(), 10u);
    EXPECT_DOUBLE_EQ(writes.front(), 3.0);  // the first change after a quiet spell goes out at once
    // The small tolerance is for rounding in the subtraction of two times.
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 1.0 - 1e-9);
    EXPECT_EQ(store.WriteCount(), writes.size());

    // What is left goes out with the next allowed tick, then nothing more.
    const uint64_t before = store.WriteCount();
    for (double t = 13.0; t < 20.0; t += 1.0 / 60.0) store.Tick(t);
    // The frames after the last write in the loop are still unsaved. They go out together in one
    // write, and the remaining ticks find the store clean.
    EXPECT_EQ(store.WriteCount(), before + 1);
    EXPECT_FALSE(store.IsDirty());
    // frame is 600 after the loop, so the last value set was 599.
    EXPECT_EQ(PrefStore(dir.Path()).GetFloat("RemainFireTime"), static_cast<float>(frame - 1));

    // Setting what is already there dirties nothing.
    store.SetFloat("RemainFireTime", static_cast<float>(frame - 1));
    store.DeleteKey("absent");
    EXPECT_FALSE(store.IsDirty());

    // Flush writes at once when dirty, even inside the interval, and not when clean.
    store.SetInt("HappyPoint", 300);
    // The last write was around 13 s, so the interval is long over and this goes out at once, as
    // write before + 2. The tick at 20.5 comes half a second later and is refused; Flush then
    // makes it before + 3.
    EXPECT_TRUE(store.Tick(20.0));
    store.SetInt("HappyPoint", 301);
    EXPECT_FALSE(store.Tick(20.5));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.WriteCount(), before + 3);
    // On a clean store Flush returns true, but the count must not move.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.WriteCount(), before + 3);
    EXPECT_EQ(PrefStore(dir.Path()).GetInt("HappyPoint"), 301);
    EXPECT_GT(store.BytesWritten(), 0u);
}

TEST(PrefStore, QuickIntervalAndMemoryOnly) {
    ScratchDir dir;
    PrefStore quick(dir.Path());
    // Ticks come 1 ms apart, so the first one at least 4.5 ms after a write is the fifth. Writes
    // fall at i = 0, 5, 10 up to 95, which makes 20. The half millisecond keeps the limit away
    // from a tick, where rounding could decide.
    quick.SetFlushInterval(0.0045);
    int writes = 0;
    for (int i = 0; i < 100; ++i) {
        quick.SetInt("n", i);
        writes += quick.Tick(i * 0.001);
    }
    EXPECT_EQ(writes, 20);

    // Without a directory Tick and Flush return false even though there is a change, and the value
    // stays readable.
    PrefStore memoryOnly;
    memoryOnly.SetInt("n", 1);
    EXPECT_FALSE(memoryOnly.Tick(100.0));
    EXPECT_FALSE(memoryOnly.Flush());
    EXPECT_EQ(memoryOnly.GetInt("n"), 1);
    EXPECT_EQ(memoryOnly.WriteCount(), 0u);
}

TEST(PrefStore, SwitchingDirectoryWritesTheOldOneFirst) {
    ScratchDir a, b;
    PrefStore store(a.Path());
    store.SetInt("v", 1);
    // No Flush comes before this: the switch itself has to write the pending v = 1 to the old
    // directory, then drop it and load the new, empty one.
    ASSERT_TRUE(store.SetDirectory(b.Path()));
    EXPECT_FALSE(store.HasKey("v"));
    EXPECT_EQ(PrefStore(a.Path()).GetInt("v"), 1);
}

TEST(PrefStore, WritesKeepTheBackupOneStepBehind) {
    ScratchDir dir;
    PrefStore store(dir.Path());
    store.SetInt("v", 1);
    store.Flush();
    // The first write has no earlier file to keep. The second leaves 2 with a backup of 1, the
    // third 3 with a backup of 2.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat.bak"));
    store.SetInt("v", 2);
    store.Flush();
    store.SetInt("v", 3);
    store.Flush();
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat.tmp"));
    // Removing the main file forces the load from the backup, which shows the value one write
    // back.
    std::filesystem::remove(dir / "prefs.dat");
    LogCapture log;
    EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 2);
    EXPECT_TRUE(log.ContainsPart("missing, loaded the backup"));
}

namespace {

struct Damage {
    const char* name;
    // Takes the bytes of a good file and returns the damaged ones, so one entry serves for the
    // main file and for the backup.
    std::function<std::string(const std::string&)> apply;
    const char* reason;  // appears in the warning
};

const std::vector<Damage>& Damages() {
    // Each entry is meant to trip one check. The flipped byte leaves the length alone, so only the
    // checksum can notice it. In the newer version entry, index 12 is the digit right after
    // "VOSKETPREFS ", which is 11 letters and a space.
    static const std::vector<Damage> damages = {
        {"empty", [](const std::string&) { return std::string(); }, "empty"},
        {"truncated", [](const std::string& s) { return s.substr(0, s.size() - 3); }, "truncated"},
        {"header only", [](const std::string& s) { return s.substr(0, s.find('\n') + 1); }, "truncated"},
        {"flipped body byte", [](const std::string& s) { std::string d = s; d[d.size() - 4] ^= 0x20; return d; }, "bad checksum"},
        {"trailing bytes", [](const std::string& s) { return s + "x"; }, "trailing bytes"},
        {"other magic", [](const std::string& s) { return "NOTPREFS" + s.substr(s.find(' ')); }, "bad header"},
        {"newer version", [](const std::string& s) { std::string d = s; d[12] = '9'; return d; }, "unknown version 9"},
        {"garbage", [](const std::string&) { return std::string(300, '\xff'); }, "bad header"},
    };
    return damages;
}

// Leaves prefs.dat holding {v: 2, s: "two"} and prefs.dat.bak {v: 1, s: "one"}.
void WriteTwoGenerations(const std::filesystem::path& dir) {
    PrefStore store(dir);
    store.SetInt("v", 1);
    store.SetString("s", "one");
    // Makes the first pair a file of its own, which the second flush can then move to the backup.
    store.Flush();
    store.SetInt("v", 2);
    store.SetString("s", "two\nlines");
    store.Flush();
}

}  // namespace

TEST(PrefStore, DamagedFileFallsBackToTheBackup) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        ScratchDir dir;
        WriteTwoGenerations(dir.Path());
        WriteAll(dir / "prefs.dat", d.apply(ReadAll(dir / "prefs.dat")));

        // Started after the setup, so that the single line expected below can only come from this
        // load.
        LogCapture log;
        PrefStore store(dir.Path());
        EXPECT_EQ(store.GetInt("v"), 1);
        // Both keys must come from the backup: a damaged file is dropped whole, not mixed with the
        // older one.
        EXPECT_EQ(store.GetString("s"), "one");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
        // The brackets on both sides pin the full reason, so a longer text that merely contains it
        // doesn't match.
        EXPECT_NE(log.Lines()[0].text.find(std::string("(") + d.reason + "), loaded the backup"), std::string::npos)
            << log.Lines()[0].text;

        // The next write replaces the broken file but keeps the good backup.
        store.SetInt("v", 3);
        store.Flush();
        EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 3);
        // Damages the new file as well, so the load has to use the backup. It must still hold 1;
        // had the broken file been moved there, both would be unreadable and v would read as the
        // default.
        WriteAll(dir / "prefs.dat", d.apply(ReadAll(dir / "prefs.dat")));
        EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 1);
    }
}

TEST(PrefStore, BothDamagedStartsEmpty) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        ScratchDir dir;
        WriteTwoGenerations(dir.Path());
        for (const char* name : {"prefs.dat", "prefs.dat.bak"}) WriteAll(dir / name, d.apply(ReadAll(dir / name)));

        LogCapture log;
        PrefStore store(dir.Path());
        EXPECT_EQ(store.KeyCount(), 0u);
        EXPECT_EQ(store.GetInt("v", -1), -1);
        // Two unreadable files still make one warning, not one each.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find("starting empty"), std::string::npos) << log.Lines()[0].text;

        // And it goes on working.
        store.SetInt("v", 4);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 4);
    }
}

TEST(PrefStore, FreshDirectoryIsEmptyWithoutWarning) {
    ScratchDir dir;
    LogCapture log;
    // Neither a nor b exists yet, so the store has to create the parent as well.
    PrefStore store(dir / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(store.KeyCount(), 0u);
    // Info lines are allowed here; a missing file in a new directory must not raise a warning.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, platform::LogLevel::Info) << line.text;
}

TEST(PrefStore, FailingDiskKeepsChangesAndLogsOnce) {
    ScratchDir dir;
    PrefStore store(dir.Path());
    store.SetInt("v", 1);
    // A directory where the temporary file goes makes every write fail.
    std::filesystem::create_directory(dir / "prefs.dat.tmp");
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    // The ticks are 5 s apart, well over the interval of one second, so the interval is no reason
    // to hold back a new try.
    EXPECT_FALSE(store.Tick(5.0));
    EXPECT_FALSE(store.Tick(10.0));
    // Three failed tries give one line, so a full disk doesn't flood the log.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsPart("cannot write"));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("v"), 1);
    // Failed tries are not counted as writes.
    EXPECT_EQ(store.WriteCount(), 0u);

    std::filesystem::remove(dir / "prefs.dat.tmp");
    // No new change is made before this tick: the store is still dirty from the first one and has
    // to try again by itself.
    EXPECT_TRUE(store.Tick(15.0));
    EXPECT_TRUE(log.ContainsPart("works again"));
    EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 1);
}

// The browser keeps its own copy of every write: it must be handed the very
// file that reached the disk, and only writes that did.
TEST(PrefStore, OnWrittenHandsOverEachWrittenFileWhole) {
    ScratchDir dir;
    PrefStore store(dir.Path());
    std::vector<std::string> handed;
    // The view is copied into a string at once, so the test doesn't depend on the bytes outliving
    // the callback.
    store.OnWritten([&](std::string_view file) { handed.emplace_back(file); });
    EXPECT_TRUE(store.Flush());  // nothing changed: nothing written
    EXPECT_TRUE(handed.empty());

    store.SetString("s", std::string("a\nb\0c", 5));
    EXPECT_TRUE(store.Flush());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], ReadAll(dir / "prefs.dat"));

    std::filesystem::create_directory(dir / "prefs.dat.tmp");
    store.SetInt("v", 2);
    {
        // Takes in the warning that the failed write logs.
        LogCapture quiet;
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(handed.size(), 1u);  // a failed write hands nothing over

    std::filesystem::remove(dir / "prefs.dat.tmp");
    // The retry writes the whole state, with s from before and v from the failed try, and hands it
    // over in one call.
    EXPECT_TRUE(store.Flush());
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], ReadAll(dir / "prefs.dat"));
    EXPECT_NE(handed[1], handed[0]);
}

TEST(PrefStore, DirectoryThatCannotBeMadeLeavesTheStoreInMemory) {
    ScratchDir dir;
    // A plain file can't be the parent of a directory, so creating "sub" below it fails, whatever
    // rights the user has.
    WriteAll(dir / "file", "x");
    LogCapture log;
    PrefStore store;
    EXPECT_FALSE(store.SetDirectory(dir / "file" / "sub"));
    EXPECT_TRUE(log.ContainsPart("cannot create"));
    store.SetInt("v", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("v"), 1);
}

TEST(PrefStore, DefaultDirectoryFollowsXdg) {
    struct EnvCase {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path. Unset, empty and relative values all
    // lead to .local/share under HOME.
    const EnvCase cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/vosket"},
        {nullptr, "/home/p", "/home/p/.local/share/vosket"},
        {"", "/home/p", "/home/p/.local/share/vosket"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/vosket"},
    };
    // Returns a copy, as a later setenv may change the memory getenv points to. nullopt keeps an
    // unset variable apart from an empty one, so that restore can unset it again.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    // The environment belongs to the whole process, so both variables are saved before the loop
    // and put back after it for the tests that follow. The loop uses EXPECT because an ASSERT
    // would return before the restore.
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const EnvCase& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(PrefStore::DefaultDirectory(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
