// Store files that are not what the game wrote: things that are not files,
// files far too large, links planted where the store writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "platform/core/Log.h"
#include "platform/resources/PrefStore.h"
#include "prefs/PrefTestSupport.h"

using platform::LogCapture;
using platform::PrefStore;
using prefs_test::ReadAll;
using prefs_test::ScratchDir;
using prefs_test::WriteAll;
namespace fs = std::filesystem;

namespace {

// prefs.dat.bak holds v = 1, prefs.dat v = 2.
void WriteTwoGenerations(const fs::path& dir) {
    PrefStore store(dir);
    store.SetInt("v", 1);
    store.Flush();
    // The second flush moves the file with v = 1 to the backup name before the new one takes its
    // place, so both flushes are needed. With only the last one there would be no prefs.dat.bak.
    store.SetInt("v", 2);
    store.Flush();
}

// A good store file holding v = 99 and a string of the given size.
std::string GoodFile(size_t filler) {
    ScratchDir scratch;
    {
        // A real store writes the file, so its header and checksum are right and a refusal can't
        // be blamed on its form.
        PrefStore store(scratch.Path());
        store.SetInt("v", 99);
        if (filler) store.SetString("filler", std::string(filler, 'x'));
        store.Flush();
    }
    return ReadAll(scratch / "prefs.dat");
}

struct Hostile {
    const char* name;
    // The path must be free: create_symlink throws and mkfifo fails on a name that exists, so the
    // test removes prefs.dat first.
    std::function<void(const fs::path&)> plant;  // replaces the file at the path
    const char* reason;                          // appears in the warning
};

const std::vector<Hostile>& Hostiles() {
    // In the size case the filler alone is kMaxFileBytes long, so the header and the keys push the
    // file over the cap while everything else in it is valid.
    static const std::vector<Hostile> hostiles = {
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"a well-formed file over the size cap",
         [](const fs::path& p) { WriteAll(p, GoodFile(PrefStore::kMaxFileBytes)); }, "too large"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    };
    return hostiles;
}

}  // namespace

TEST(PrefStoreHostile, WhatIsNotASaneFileIsRefusedAndTheBackupLoads) {
    for (const Hostile& h : Hostiles()) {
        SCOPED_TRACE(h.name);
        ScratchDir dir;
        WriteTwoGenerations(dir.Path());
        fs::remove(dir / "prefs.dat");
        h.plant(dir / "prefs.dat");
        // Asked before the flush, which puts a regular file in place of the other plants.
        const bool folder = fs::is_directory(dir / "prefs.dat");
        std::optional<PrefStore> store;
        {
            // The feeder is given a file with v = 99, so a value taken from the planted path would
            // show as 99 and not as the backup's 1.
            prefs_test::FifoFeeder feeder(dir / "prefs.dat", GoodFile(0));
            LogCapture log;
            store.emplace(dir.Path());
            EXPECT_EQ(store->GetInt("v"), 1);
            // An ASSERT, because the checks below index the first line.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
            EXPECT_NE(log.Lines()[0].text.find(std::string("(") + h.reason), std::string::npos)
                << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find("loaded the backup"), std::string::npos) << log.Lines()[0].text;
        }

        // The next write replaces it and keeps the backup. A folder is
        // nobody's to remove: that write fails with one line.
        store->SetInt("v", 3);
        LogCapture log;
        // A rename can't put a file over a directory, so the folder case returns false and the
        // other three return true.
        EXPECT_EQ(store->Flush(), !folder);
        EXPECT_EQ(log.ContainsPart("cannot write"), folder);
        store.reset();
        if (!folder) {
            EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 3);
        }
        fs::remove_all(dir / "prefs.dat");
        // With prefs.dat gone only the backup can answer. Still 1 means that the refused file was
        // not moved over it by the flush.
        EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 1);
    }
}

TEST(PrefStoreHostile, TheBackupIsRefusedTheSameWay) {
    ScratchDir dir;
    WriteAll(dir / "prefs.dat", "garbage");
    ::mkfifo((dir / "prefs.dat.bak").c_str(), 0600);
    // The garbage in prefs.dat sends the store on to the backup. The feeder offers a well-formed
    // file there, so reading it would give a key count of 1.
    prefs_test::FifoFeeder feeder(dir / "prefs.dat.bak", GoodFile(0));
    LogCapture log;
    PrefStore store(dir.Path());
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_TRUE(log.ContainsPart("its backup (not a regular file) are unreadable, starting empty"));
}

TEST(PrefStoreHostile, ALinkPlantedAtTheTemporaryIsNeverFollowed) {
    struct LinkCase {
        const char* name;
        bool targetExists;
    };
    // Writing through the first link would change the target's bytes; writing through the second
    // would create the target.
    for (const LinkCase c : {LinkCase{"to a file", true}, LinkCase{"to nothing yet", false}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ScratchDir elsewhere;
        const fs::path victim = elsewhere / "precious.txt";
        if (c.targetExists) WriteAll(victim, "precious");
        PrefStore store(dir.Path());
        store.SetInt("v", 1);
        fs::create_symlink(victim, dir / "prefs.dat.tmp");

        EXPECT_TRUE(store.Flush());
        if (c.targetExists) {
            EXPECT_EQ(ReadAll(victim), "precious");
        }
        else EXPECT_FALSE(fs::exists(victim));
        // A rename moves a link as it is, so a link kept at the temporary name would turn up here
        // as prefs.dat.
        EXPECT_FALSE(fs::is_symlink(dir / "prefs.dat"));
        // symlink_status looks at the link itself. Plain exists follows it and would report a
        // dangling link as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "prefs.dat.tmp")));
        EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 1);
    }
}

TEST(PrefStoreHostile, AStaleTemporaryIsReplaced) {
    ScratchDir dir;
    // If the old bytes were overwritten but not cut off, their tail would follow the new contents
    // and the reload would refuse the file.
    WriteAll(dir / "prefs.dat.tmp", "left over from a crash, longer than the new file will be");
    PrefStore store(dir.Path());
    store.SetInt("v", 5);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 5);
}

TEST(PrefStoreHostile, ADistrustedFileDoesNotBecomeTheBackup) {
    // What v the backup holds, read on its own.
    auto backupValue = [](const ScratchDir& dir) {
        // The copy gets the main file's name in a directory of its own, so it is loaded directly
        // and not as a fallback. A missing key gives -1.
        ScratchDir copy;
        fs::copy_file(dir / "prefs.dat.bak", copy / "prefs.dat");
        return PrefStore(copy.Path()).GetInt("v", -1);
    };
    ScratchDir dir;
    WriteTwoGenerations(dir.Path());
    PrefStore store(dir.Path());
    ASSERT_EQ(store.GetInt("v"), 2);
    // Without this call the flush would move the 2 into the backup. With it prefs.dat goes from 2
    // to 3 and the backup stays at 1.
    store.DistrustLoadedFile();
    store.SetInt("v", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(backupValue(dir), 1);  // the last good copy, not the distrusted 2
    EXPECT_EQ(PrefStore(dir.Path()).GetInt("v"), 3);

    // What the store wrote itself is kept as the backup again.
    store.SetInt("v", 4);
    ASSERT_TRUE(store.Flush());
    // The distrust covers just the loaded file: this second flush moves the store's own 3 to the
    // backup as usual.
    EXPECT_EQ(backupValue(dir), 3);
}
