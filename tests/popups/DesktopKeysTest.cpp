// The desktop's Escape and Enter through the real binary: Escape presses the
// top popup's close or cancel button and is the back key only with no popup
// open; Enter presses a message box's default button. The phone's back key
// keeps opening the quit question over any popup.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "stage/StageRun.h"

namespace {

using stage_test::kStore;
using stage_test::kMsgBox;
using stage_test::kOption;

using stage_test::Popups;
using stage_test::RunStage;
using stage_test::Script;
using stage_test::HasPopup;
using stage_test::StageRun;

using List = std::vector<std::string>;

TEST(DesktopKeys, EscapeClosesTheTopPopupAndIsTheBackKeyOnlyWithoutOne) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(10, "tap btn_store").Add(10.5, "dump");
    s.Add(11, "key escape").Add(11.5, "dump");        // the store's close
    s.Add(12, "key escape").Add(12.5, "dump");        // no popup: the quit question
    s.Add(13, "key escape").Add(13.5, "dump");        // its cancel
    s.Add(14, "tap btn_settings").Add(14.5, "tap btn_Developer");
    s.Add(15, "key escape").Add(15.5, "dump");        // the developer panel's close
    s.Add(16, "key escape").Add(16.5, "dump");        // the options' back
    s.Add(17, "tap btn_store").Add(17.5, "key back").Add(18, "dump");  // the phone's back
    StageRun r = RunStage(dir.Path(), s.Text(), 18.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 7u) << r.err;
    EXPECT_EQ(Popups(r.dumps[0]), List{kStore});
    EXPECT_TRUE(Popups(r.dumps[1]).empty());
    EXPECT_EQ(Popups(r.dumps[2]), List{kMsgBox});
    EXPECT_TRUE(Popups(r.dumps[3]).empty());
    EXPECT_EQ(Popups(r.dumps[4]), List{kOption});
    EXPECT_TRUE(Popups(r.dumps[5]).empty());
    EXPECT_EQ(Popups(r.dumps[6]), (List{kStore, kMsgBox}));
}

// The quit question after a cancel by Escape can be asked again, and Enter
// presses its default button (OK: save and quit).
TEST(DesktopKeys, EnterPressesTheMessageBoxDefault) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(10, "key escape").Add(10.5, "key escape").Add(11, "dump");
    s.Add(11.5, "key escape").Add(12, "dump");
    s.Add(12.5, "key enter").Add(13, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 14);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << "Enter should have quit before the last dump\n" << r.err;
    EXPECT_TRUE(Popups(r.dumps[0]).empty());
    EXPECT_EQ(Popups(r.dumps[1]), List{kMsgBox});
}

}  // namespace

namespace {

// Over a rewarded advertisement Escape is its close button (closed early: no
// reward), not the close of the popup that asked for it.
TEST(DesktopKeys, EscapeClosesTheAdvertisementFirst) {
    prefs_test::ScratchDir dir;
    ASSERT_EQ(RunStage(dir.Path(), "", 10).code, 0);  // the next start begins with the fire out
    Script s;
    s.Add(12.5, "tap btn_ad").Add(14, "dump").Add(14.2, "key escape").Add(15, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 15.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    EXPECT_EQ(r.dumps[0]["ad"]["overlay"].s, "rewarded");
    EXPECT_EQ(r.dumps[1]["ad"]["overlay"].s, "none");
    EXPECT_TRUE(r.dumps[1]["fireOff"].b) << "closed early: no relight";
    EXPECT_EQ(Popups(r.dumps[1]), List{kMsgBox}) << "the closed-early notice";
}

}  // namespace

namespace {

using stage_test::kShopMsg;

std::vector<std::string> Panels(const stage_test::Json& dump) {
    std::vector<std::string> out;
    for (const stage_test::Json& p : dump["panels"].items) out.push_back(p.s);
    return out;
}

// The welcome panel and a picked photo waiting to burn are the stage's own
// panels: Escape closes them as their buttons do (the photo is discarded),
// and only then is it the back key again.
TEST(DesktopKeys, EscapeClosesTheStagesOwnPanelsBeforeAskingToQuit) {
    prefs_test::ScratchDir dir;
    const std::filesystem::path picture = dir / "picked.bmp";
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 160, 255));
        ASSERT_EQ(SDL_SaveBMP(s, picture.c_str()), 0);
        SDL_FreeSurface(s);
    }
    const double t = 16;  // the welcome panel is up
    Script s;
    s.Add(t, "dump").Add(t + 0.2, "key escape").Add(t + 0.5, "dump");
    s.Add(t + 1, "pick " + picture.string()).Add(t + 1, "tap btn_camera").Add(t + 1.5, "dump");
    s.Add(t + 2, "key escape").Add(t + 2.5, "dump");
    s.Add(t + 3, "key escape").Add(t + 3.5, "dump");  // nothing open: the quit question
    StageRun r = RunStage(dir.Path(), s.Text(), t + 3.6);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 5u) << r.err;
    EXPECT_EQ(Panels(r.dumps[0]), List{"Tutorial"});
    EXPECT_TRUE(Panels(r.dumps[1]).empty());
    EXPECT_TRUE(Popups(r.dumps[1]).empty()) << "no quit question over the welcome";
    EXPECT_EQ(Panels(r.dumps[2]), List{"Gallery_Main"});
    EXPECT_TRUE(Panels(r.dumps[3]).empty());
    EXPECT_TRUE(Popups(r.dumps[3]).empty());
    EXPECT_EQ(Popups(r.dumps[4]), List{kMsgBox});
}

// Enter presses the purchase popup's OK: it buys when the points suffice,
// and only closes the one-button box when they do not.
TEST(DesktopKeys, EnterPressesThePurchasePopupsOk) {
    struct Case {
        const char* spot;  // the log bench (slot 8) costs 400, a new player has 300
        bool bought;
    } cases[] = {{"btn_slot_pos_1", true}, {"btn_slot_pos_8", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        prefs_test::ScratchDir dir;
        Script s;
        s.Add(10, "tap btn_store").Add(11, std::string("tap ") + c.spot).Add(12, "tap Item_1").Add(12.5, "dump");
        s.Add(13, "key enter").Add(13.5, "dump");
        StageRun r = RunStage(dir.Path(), s.Text(), 13.6);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 2u) << r.err;
        EXPECT_TRUE(HasPopup(r.dumps[0], kShopMsg));
        EXPECT_FALSE(HasPopup(r.dumps[1], kShopMsg));
        EXPECT_TRUE(HasPopup(r.dumps[1], kStore));
        EXPECT_EQ(r.dumps[1]["items"].items.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(r.dumps[1]["happyPoint"].n < 300, c.bought);
    }
}

}  // namespace
