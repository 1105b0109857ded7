// A rewarded advertisement's result closes the popup that asked for it, also
// when another popup opened above it while the advertisement ran: the game
// end popup when the fire went out, or the quit question on the back key.
#include <gtest/gtest.h>

#include "stage/StageRun.h"

namespace {

using stage_test::kStore;
using stage_test::kShopMsg;
using stage_test::kGameEnd;
using stage_test::kMsgBox;

using stage_test::HasPopup;
using stage_test::Json;
using stage_test::Popups;
using stage_test::RunStage;
using stage_test::Script;
using stage_test::StageRun;

TEST(AdAskerRun, TheFireGoingOutDuringTheStoresAdvertisementLeavesTheGameEndPopupOpen) {
    // A new player's fire lasts 180 s from the entry; the log bench (400)
    // is beyond the 300 happy points, so its purchase popup offers the ad,
    // which runs 0.5 s of loading and 5 s of countdown across the fire's end.
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(180, "tap btn_store").Add(181, "tap btn_slot_pos_8").Add(182, "tap Item_1").Add(183, "tap btn_ad");
    s.Add(188.3, "dump").Add(190, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 190.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    const Json& during = r.dumps[0];
    ASSERT_TRUE(during["fireOff"].b);
    ASSERT_EQ(Popups(during), (std::vector<std::string>{kStore, kShopMsg, kGameEnd}));
    const Json& after = r.dumps[1];
    EXPECT_EQ(after["happyPoint"].n, 330);
    // The purchase popup is gone; the game end popup still offers its relight.
    EXPECT_EQ(Popups(after), (std::vector<std::string>{kStore, kGameEnd, kMsgBox}));
}

TEST(AdAskerRun, BackDuringTheGameEndAdvertisementKeepsTheQuitQuestionAndItCanBeAskedAgain) {
    prefs_test::ScratchDir dir;
    ASSERT_EQ(RunStage(dir.Path(), "", 10).code, 0);  // the first start; the next begins out
    Script s;
    s.Add(11, "tap btn_ad").Add(11.2, "key back");  // before the advertisement has loaded
    s.Add(17.5, "dump");
    s.Add(18, "tap btn_confirm").Add(18.5, "dump");  // the advertisement's notice
    s.Add(19, "tap btn_cancel").Add(19.5, "dump");   // no, the player stays
    s.Add(20, "key back").Add(20.5, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 20.6);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u) << r.err;
    const Json& rewarded = r.dumps[0];
    EXPECT_FALSE(rewarded["fireOff"].b);  // the advertisement relit the fire
    EXPECT_EQ(Popups(rewarded), (std::vector<std::string>{kMsgBox, kMsgBox}));  // the question, the notice
    EXPECT_EQ(Popups(r.dumps[1]), (std::vector<std::string>{kMsgBox}));
    EXPECT_TRUE(r.dumps[2]["popups"].items.empty());
    EXPECT_EQ(Popups(r.dumps[3]), (std::vector<std::string>{kMsgBox})) << "the back key asks again";
    EXPECT_FALSE(HasPopup(r.dumps[3], kGameEnd));
}

}  // namespace
