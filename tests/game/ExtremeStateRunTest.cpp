// Saved states at the ends of their ranges, played through the real binary:
// happy points at the int limits, days of total play, an item with the
// longest time a save can hold.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "game/GameMgr.h"
#include "platform/resources/PrefStore.h"
#include "stage/StageRun.h"

namespace {

using stage_test::Json;
using stage_test::RunStage;
using stage_test::Script;
using stage_test::StageRun;

constexpr int kLimit = Framework::GameMgr::kHappyPointLimit;

// A returning player's store (the fire is out at every later start).
void Seed(const std::filesystem::path& dir, const std::function<void(platform::PrefStore&)>& fill) {
    // Uses a store of its own on the directory and flushes it, so the file is on disk before the
    // binary starts. PlayDone must be 1, or the load would replace the stored happy points with a
    // new player's 300.
    platform::PrefStore saved;
    saved.SetDirectory(dir);
    saved.SetInt("PlayDone", 1);
    fill(saved);
    saved.Flush();
}

}  // namespace

// Charges below the limit are GameMgr's (its tests); here what loads and
// what a reward adds.
TEST(ExtremeStateRun, HappyPointsStayWithinTheLimitThroughLoadAndRewards) {
    // The field expected is the value after the script has run. What the load alone should give is
    // worked out from stored further down.
    struct Case {
        const char* name;
        int stored;
        std::vector<std::pair<double, std::string>> script;  // after the game end popup opened
        int expected;
    };
    const std::vector<std::pair<double, std::string>> storeAd = {
        {11, "tap btn_close"}, {12, "tap btn_store"}, {13, "tap btn_slot_pos_8"}, {14, "tap Item_1"},
        {14.5, "ad reward"},   {15, "tap btn_ad"}};
    // In the second case kLimit - 10 + 30 would be kLimit + 20, so it must end at kLimit. The last
    // case has no script and shows the load alone.
    const Case cases[] = {
        {"the largest int plus the store's ad reward", INT_MAX, storeAd, kLimit},
        {"ten below the limit plus the reward of 30", kLimit - 10, storeAd, kLimit},
        {"the smallest int", INT_MIN, {}, -kLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::ScratchDir dir;
        Seed(dir.Path(), [&](platform::PrefStore& p) { p.SetInt("HappyPoint", c.stored); });
        Script s;
        for (const auto& [t, line] : c.script) s.Add(t, line);
        // The dump at 10.5 comes before the first tap at 11 and shows the loaded value. The one at
        // 17 comes after the last tap at 15 and shows the reward.
        s.Add(10.5, "dump").Add(17, "dump");
        StageRun r = RunStage(dir.Path(), s.Text(), 17.1);
        ASSERT_EQ(r.code, 0) << r.err;
        // Both dumps are indexed below, so the test stops here if one is absent.
        ASSERT_EQ(r.dumps.size(), 2u) << r.err;
        const bool outOfRange = c.stored > kLimit || c.stored < -kLimit;
        EXPECT_EQ(r.dumps[0]["happyPoint"].n, outOfRange ? (c.stored > 0 ? kLimit : -kLimit) : c.stored);
        // Presence is compared with outOfRange, so a value inside the limit must also load without
        // the warning.
        EXPECT_EQ(r.log.find("WARNING GameMgr stored happy points are out of range : " + std::to_string(c.stored)) !=
                      std::string::npos,
                  outOfRange);
        EXPECT_EQ(r.dumps[1]["happyPoint"].n, c.expected);
        EXPECT_EQ(r.dumps[1]["prefs"]["HappyPoint"].s, std::to_string(c.expected));
    }
}

TEST(ExtremeStateRun, TotalPlayKeepsCountingAfterDaysOfPlay) {
    prefs_test::ScratchDir dir;
    Seed(dir.Path(), [](platform::PrefStore& p) { p.SetFloat("TotalPlayTime", 600000.0f); });
    StageRun r = RunStage(dir.Path(), Script().Add(9, "dump").Add(14, "dump").Text(), 14.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    const double grown = r.dumps[1]["totalGameTime"].n - r.dumps[0]["totalGameTime"].n;
    // Near 600000 a float moves in steps of 0.0625, so adding a frame of 1/60 second (0.0167) to a
    // float total would round away and the total would stand still. Five seconds between the dumps
    // must show as five.
    EXPECT_NEAR(grown, 5.0, 0.05);
    // The stored copy is a float, so it may be off by up to about one such step.
    EXPECT_NEAR(std::stod(r.dumps[1]["prefs"]["TotalPlayTime"].s), r.dumps[1]["totalGameTime"].n, 0.07);
}

TEST(ExtremeStateRun, AnItemWithTheLongestSavedTimeIsKeptAcrossStarts) {
    if (!std::filesystem::exists(std::filesystem::path(VOSKET_TEST_RESOURCES) / "Prefabs/Item/Lantern.xml"))
        GTEST_SKIP() << "the lantern's template is not there yet";
    prefs_test::ScratchDir dir;
    Seed(dir.Path(), [](platform::PrefStore& p) { p.SetString("Item", "21-2147483647"); });
    // Both starts share one directory, so the second loads what the first left there. A time that
    // wrapped or was dropped on saving would show by then.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        StageRun r = RunStage(dir.Path(), Script().Add(10, "dump").Text(), 10.1);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u) << r.err;
        ASSERT_EQ(r.dumps[0]["items"].size(), 1u) << r.dumps[0]["prefs"]["Item"].s;
        EXPECT_EQ(r.dumps[0]["prefs"]["Item"].s, "21-2147483647");
    }
}
