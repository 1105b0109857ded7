// The popups played through the real binary, headless, by tapping their
// controls.
#include <gtest/gtest.h>

#include "stage/StageRun.h"

namespace {

using stage_test::kGameEnd;
using stage_test::kMsgBox;
using stage_test::kOption;

using stage_test::Json;
using stage_test::RunStage;
using stage_test::Script;
using stage_test::StageRun;

using stage_test::Popups;

TEST(PopupRun, OptionsTogglesByTapAndClose) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(10, "tap btn_settings");
    s.Add(11, "tap btn_Music");
    s.Add(11.1, "tap btn_Music");  // inside the cool-down
    s.Add(11.5, "dump");
    s.Add(12, "tap btn_Sound");
    s.Add(12.5, "dump");
    s.Add(13, "tap btn_Back");
    s.Add(13.5, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 13.6);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.err;
    EXPECT_EQ(Popups(r.dumps[0]), std::vector<std::string>{kOption});
    EXPECT_EQ(r.dumps[0]["prefs"]["Option"].s, "0-1");
    EXPECT_EQ(r.dumps[1]["prefs"]["Option"].s, "0-0");
    EXPECT_TRUE(Popups(r.dumps[2]).empty());
    EXPECT_EQ(r.dumps[2]["prefs"]["Option"].s, "0-0");
    EXPECT_EQ(r.log.find("ERROR "), std::string::npos) << r.log;
}

// After a first start the next one begins with the fire out and the game end
// popup up 2 s after entering the stage. An advertisement that cannot load
// gives the popup back, and the fire stone still relights.
TEST(PopupRun, GameEndWithoutAnAdStillSellsTheStone) {
    prefs_test::ScratchDir dir;
    ASSERT_EQ(RunStage(dir.Path(), "", 10).code, 0);
    Script s;
    s.Add(13, "ad fail").Add(14, "tap btn_ad").Add(14.3, "dump").Add(16, "dump");
    s.Add(17, "tap btn_shop").Add(18, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 18.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.err;
    const Json& asked = r.dumps[0];
    EXPECT_TRUE(asked["ad"]["waiting"].b);
    EXPECT_EQ(Popups(asked), std::vector<std::string>{kGameEnd});
    const Json& failed = r.dumps[1];
    EXPECT_FALSE(failed["ad"]["waiting"].b);
    EXPECT_TRUE(failed["fireOff"].b);
    EXPECT_EQ(Popups(failed), std::vector<std::string>{kGameEnd});
    const Json& lit = r.dumps[2];
    EXPECT_FALSE(lit["fireOff"].b);
    EXPECT_EQ(lit["happyPoint"].n, 250);
    EXPECT_EQ(lit["prefs"]["HappyPoint"].s, "250");
    EXPECT_EQ(Popups(lit), std::vector<std::string>{kMsgBox});
    EXPECT_NE(r.log.find("RequestRewardAd ended without a result"), std::string::npos);
}

}  // namespace
