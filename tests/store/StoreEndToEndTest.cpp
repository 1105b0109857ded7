// The store played through the real binary, headless, by script: buying
// equipment, the umbrella under rain, items over a restart, the purchase
// popup without enough happy points and the store's rewarded advertisement.
#include <gtest/gtest.h>

#include "platform/resources/PrefStore.h"
#include "stage/StageRun.h"

namespace {

using stage_test::kStore;
using stage_test::kShopMsg;
using stage_test::kMsgBox;
using stage_test::kGameEnd;

using stage_test::Json;
using stage_test::RunStage;
using stage_test::Script;
using stage_test::StageRun;

using stage_test::HasPopup;

const Json* ItemInSlot(const Json& dump, int slot) {
    for (const Json& item : dump["items"].items)
        if (item["slot"].n == slot) return &item;
    return nullptr;
}

// From `t` on, one step a second: the store's view of `spot` (0: the fire
// elements and umbrellas), its first cell, Buy, and the notice that follows.
// Returns the time after the last step.
double Buy(Script& s, double t, int spot) {
    s.Add(t, spot > 0 ? "tap btn_slot_pos_" + std::to_string(spot) : "tap btn_element_view");
    s.Add(t + 1, spot > 0 ? "tap Item_1" : "tap Item_2");  // the umbrella follows the fire stone
    s.Add(t + 2, "tap btn_ok");
    s.Add(t + 3, "tap btn_confirm");
    return t + 4;
}

// Taps every firewood slot every half second from `from` to `to`.
void Feed(Script& s, double from, double to) {
    s.Add(from - 0.5, "tap btn_firewood");
    for (double t = from; t < to; t += 0.5)
        for (int k = 0; k < 4; ++k) s.Add(t + k * 0.05, "tap img_wood_" + std::to_string(k + 1));
}

TEST(StoreRun, BoughtEquipmentStandsInItsSpotAndShortensItsFirewoodFromTheNextThrow) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(10, "tap btn_store");
    const double bought = Buy(s, 11, 1);  // the lantern: twigs 15 % sooner
    s.Add(bought, "dump");
    s.Add(bought + 0.5, "tap btn_close");
    s.Add(24.5, "tap btn_firewood").Add(25, "tap img_wood_1").Add(25.5, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 25.6);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    const Json& after = r.dumps[0];
    EXPECT_EQ(after["happyPoint"].n, 200);
    EXPECT_EQ(after["prefs"]["HappyPoint"].s, "200");
    const Json* lantern = ItemInSlot(after, 1);
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ((*lantern)["itemIDX"].n, 21);
    EXPECT_NEAR((*lantern)["remainTime"].n, 1200 - 2, 0.1);  // bought two steps before the dump
    EXPECT_EQ(after["prefs"]["Item"].s.rfind("21-119", 0), 0u) << after["prefs"]["Item"].s;
    EXPECT_TRUE(HasPopup(after, kStore));
    EXPECT_FALSE(HasPopup(after, kShopMsg));
    // 15 - trunc(15 * 0.15); the other kinds keep their own time.
    EXPECT_EQ(after["firewood"][0]["adjustRegenTime"].n, 13);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(after["firewood"][k]["adjustRegenTime"].n, 0) << k;

    const Json& thrown = r.dumps[1];
    EXPECT_TRUE(thrown["popups"].items.empty());
    EXPECT_FALSE(thrown["firewood"][0]["ready"].b);
    EXPECT_NEAR(thrown["firewood"][0]["remain"].n, 13 - 0.5, 0.05);
    EXPECT_EQ(r.log.find("ERROR "), std::string::npos) << r.log;
}

TEST(StoreRun, RainBurnsFasterAndGrowsFirewoodSlowerFromTheNextRecomputationUnlessTheUmbrellaIsUp) {
    struct Case {
        bool umbrella;
        double burnedIn5s;
        double twig, branch;  // adjusted regrowth after the chair joins the lantern in the rain
    } cases[] = {
        {false, 8.5, 16, 44},  // 13 + trunc(3.9); 34 + trunc(10.2)
        {true, 5.0, 13, 34},
    };
    for (const Case& c : cases) {
        prefs_test::ScratchDir dir;
        Script s;
        s.Add(10, "tap btn_store");
        double t = 11;
        if (c.umbrella) t = Buy(s, t, 0);
        t = Buy(s, t, 1);
        s.Add(t, "tap btn_close");
        Feed(s, t + 1.5, 184);
        s.Add(100, "draw 10");  // the first weather draw brings rain
        s.Add(192, "tap btn_store");
        Buy(s, 193, 5);  // the camp chair: branches 15 % sooner
        s.Dumps(5, 10, 0.1).Dumps(180, 198, 0.1);  // the first finds the entry
        StageRun r = RunStage(dir.Path(), s.Text(), 198.1);
        ASSERT_EQ(r.code, 0) << r.err;
        const Json* first = r.FirstStage();
        ASSERT_NE(first, nullptr);
        const double rainAt = (*first)["t"].n + 180;
        ASSERT_LT(rainAt, 191);
        const Json *sun = r.At(rainAt - 0.2), *rain = r.At(rainAt + 0.2), *later = r.At(rainAt + 5.2);
        const Json* end = r.At(197.9);
        ASSERT_TRUE(sun && rain && later && end);
        EXPECT_EQ((*sun)["weather"].s, "SUN") << c.umbrella;
        EXPECT_EQ((*rain)["weather"].s, "RAIN") << c.umbrella;
        EXPECT_EQ((*rain)["umbrella"].b, c.umbrella);
        EXPECT_NEAR((*rain)["remainFireTime"].n - (*later)["remainFireTime"].n, c.burnedIn5s, 0.05) << c.umbrella;
        // The start of the rain changes no regrowth time by itself.
        EXPECT_EQ((*later)["firewood"][0]["adjustRegenTime"].n, 13) << c.umbrella;
        EXPECT_EQ((*later)["firewood"][1]["adjustRegenTime"].n, 0) << c.umbrella;
        ASSERT_NE(ItemInSlot(*end, 5), nullptr) << c.umbrella;
        EXPECT_EQ((*end)["firewood"][0]["adjustRegenTime"].n, c.twig) << c.umbrella;
        EXPECT_EQ((*end)["firewood"][1]["adjustRegenTime"].n, c.branch) << c.umbrella;
        EXPECT_EQ((*end)["firewood"][2]["adjustRegenTime"].n, c.umbrella ? 0 : 117) << c.umbrella;  // 90 + 27
    }
}

TEST(StoreRun, ARestartRestoresItemsWithTheirSavedSecondsAndAnItemThatRunsOutLeavesTheSavedMap) {
    prefs_test::ScratchDir dir;
    ASSERT_EQ(RunStage(dir.Path(), "", 8).code, 0);  // the first start
    {
        platform::PrefStore prefs(dir.Path());
        prefs.SetString("Item", "21-40,25-3");
        ASSERT_TRUE(prefs.Flush());
    }
    StageRun r = RunStage(dir.Path(), Script().Dumps(0, 14, 0.1).Text(), 14.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json* first = r.FirstStage();
    ASSERT_NE(first, nullptr);
    const double entry = (*first)["t"].n;
    const Json* lantern = ItemInSlot(*first, 1);
    const Json* chair = ItemInSlot(*first, 5);
    ASSERT_TRUE(lantern && chair);
    EXPECT_EQ((*lantern)["itemIDX"].n, 21);
    EXPECT_NEAR((*lantern)["remainTime"].n, 40, 0.05);
    EXPECT_NEAR((*chair)["remainTime"].n, 3, 0.05);

    const Json* gone = r.At(entry + 3.2);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(ItemInSlot(*gone, 5), nullptr);
    ASSERT_NE(ItemInSlot(*gone, 1), nullptr);
    EXPECT_EQ((*gone)["prefs"]["Item"].s, "21-36");
    EXPECT_EQ(r.dumps.back()["prefs"]["Item"].s.find("25-"), std::string::npos);
}

TEST(StoreRun, WithoutEnoughHappyPointsThePurchasePopupOnlyConfirms) {
    // The log bench costs 400 and a new player has 300.
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(10, "tap btn_store").Add(11, "tap btn_slot_pos_8").Add(12, "tap Item_1").Add(12.5, "dump");
    s.Add(13, "tap btn_ok").Add(13.5, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 13.6);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    EXPECT_TRUE(HasPopup(r.dumps[0], kShopMsg));
    const Json& after = r.dumps[1];
    EXPECT_FALSE(HasPopup(after, kShopMsg));
    EXPECT_TRUE(HasPopup(after, kStore));
    EXPECT_FALSE(HasPopup(after, kMsgBox));
    EXPECT_EQ(after["happyPoint"].n, 300);
    EXPECT_TRUE(after["items"].items.empty());
}

TEST(StoreRun, TheStoresAdvertisementGivesThirtyWhenWatchedAndFiveWhenClosedEarly) {
    struct Case {
        const char* outcome;
        int points;
    } cases[] = {{"reward", 330}, {"close", 305}, {"fail", 300}};
    for (const Case& c : cases) {
        prefs_test::ScratchDir dir;
        Script s;
        s.Add(10, "tap btn_store").Add(11, "tap btn_slot_pos_8").Add(12, "tap Item_1");
        s.Add(12.5, std::string("ad ") + c.outcome).Add(13, "tap btn_ad").Add(15, "dump");
        StageRun r = RunStage(dir.Path(), s.Text(), 15.1);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u) << r.err;
        const Json& d = r.dumps[0];
        EXPECT_EQ(d["happyPoint"].n, c.points) << c.outcome;
        EXPECT_EQ(d["prefs"]["HappyPoint"].s, std::to_string(c.points)) << c.outcome;
        const bool answered = c.points != 300;
        // An answered advertisement closes the purchase popup and leaves a
        // notice over the store; a failed one leaves the popup to try again.
        EXPECT_EQ(HasPopup(d, kShopMsg), !answered) << c.outcome;
        EXPECT_EQ(HasPopup(d, kMsgBox), answered) << c.outcome;
        EXPECT_TRUE(HasPopup(d, kStore)) << c.outcome;
    }
}

}  // namespace

namespace {

TEST(StoreRun, BuyIsRefusedWhenThePointsWereSpentAfterThePopupOpened) {
    // The flowered tent (slot 2) costs all of a new player's 300 points; the
    // fire goes out over its open purchase popup and a fire stone (50, on
    // credit) is bought from the game end popup above it.
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(180, "tap btn_store").Add(181, "tap btn_slot_pos_2").Add(182, "tap Item_1").Add(188, "dump");
    s.Add(189, "tap btn_shop").Add(190, "tap btn_confirm").Add(191, "tap btn_ok").Add(192, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 192.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    EXPECT_TRUE(HasPopup(r.dumps[0], kGameEnd));
    const Json& after = r.dumps[1];
    EXPECT_FALSE(after["fireOff"].b);
    EXPECT_EQ(after["happyPoint"].n, 250);
    EXPECT_EQ(after["prefs"]["HappyPoint"].s, "250");
    EXPECT_TRUE(after["items"].items.empty());
    // The answer of the not-enough case: the purchase popup again, which now
    // offers the advertisement, and no purchase notice.
    EXPECT_EQ(stage_test::Popups(after), (std::vector<std::string>{kStore, kShopMsg}));
}

}  // namespace

namespace {

TEST(StoreRun, AnItemQuitInItsLastSecondIsGoneAtTheNextStart) {
    prefs_test::ScratchDir dir;
    {
        platform::PrefStore prefs(dir.Path());
        prefs.SetString("Item", "21-40,25-4");  // the lantern, and the camp chair with 4 s
        ASSERT_TRUE(prefs.Flush());
    }
    // The stage enters at about 7 s: the chair has under a second left when
    // the player quits, and is saved with 0 whole seconds.
    StageRun quit = RunStage(dir.Path(), Script().Dumps(5, 10.5, 0.1).Add(10.6, "quit").Text(), 20);
    ASSERT_EQ(quit.code, 0) << quit.err;
    const Json& last = quit.dumps.back();
    const Json* chair = ItemInSlot(last, 5);
    ASSERT_NE(chair, nullptr);
    ASSERT_GT((*chair)["remainTime"].n, 0);
    ASSERT_LT((*chair)["remainTime"].n, 1);
    {
        platform::PrefStore saved(dir.Path());
        ASSERT_NE(saved.GetString("Item").find("25-0"), std::string::npos) << saved.GetString("Item");
    }
    StageRun next = RunStage(dir.Path(), Script().Dumps(5, 10, 0.1).Text(), 10.1);
    ASSERT_EQ(next.code, 0) << next.err;
    const Json* first = next.FirstStage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ItemInSlot(*first, 5), nullptr) << "a run-out item came back";
    ASSERT_NE(ItemInSlot(*first, 1), nullptr);
    EXPECT_EQ((*first)["prefs"]["Item"].s.find("25-"), std::string::npos) << (*first)["prefs"]["Item"].s;
}

}  // namespace

namespace {

TEST(StoreRun, PlacedItemsKeepTheOrderTheyWerePlacedIn) {
    // The camp chair (slot 5) was placed before the lantern (slot 1); both
    // run out in the same frame, and the first placed goes first.
    prefs_test::ScratchDir dir;
    {
        platform::PrefStore prefs(dir.Path());
        prefs.SetString("Item", "25-3,21-3");
        ASSERT_TRUE(prefs.Flush());
    }
    StageRun r = RunStage(dir.Path(), Script().Dumps(5, 12, 1.0 / 120).Text(), 12.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json* first = r.FirstStage();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ((*first)["items"].size(), 2u);
    EXPECT_EQ((*first)["items"][0]["slot"].n, 5);
    EXPECT_EQ((*first)["items"][1]["slot"].n, 1);
    const Json* one = nullptr;
    for (const Json& d : r.dumps)
        if (d["scene"].s == "STAGE" && d["items"].size() == 1) {
            one = &d;
            break;
        }
    ASSERT_NE(one, nullptr) << "both left in one frame";
    EXPECT_EQ((*one)["items"][0]["slot"].n, 1);
    EXPECT_EQ((*one)["prefs"]["Item"].s.rfind("21-", 0), 0u) << (*one)["prefs"]["Item"].s;
}

}  // namespace

namespace {

TEST(StoreRun, TheBannerStaysHiddenWhileTheStoreIsOpenAlsoForItsAdvertisement) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(9.5, "dump").Add(10, "tap btn_store").Add(11, "tap btn_slot_pos_8").Add(12, "tap Item_1");
    s.Add(12.5, "dump").Add(13, "tap btn_ad").Add(13.2, "dump").Add(20, "dump");
    s.Add(20.5, "tap btn_confirm").Add(21, "tap btn_close").Add(22, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 22.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 5u) << r.err;
    EXPECT_TRUE(r.dumps[0]["ad"]["banner"].b) << "the banner is up before the store opens";
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(HasPopup(r.dumps[i], kStore)) << i;
        EXPECT_FALSE(r.dumps[i]["ad"]["banner"].b) << "dump " << i << " at " << r.dumps[i]["t"].n;
    }
    EXPECT_EQ(r.dumps[3]["happyPoint"].n, 330);
    EXPECT_TRUE(r.dumps[4]["popups"].items.empty());
    EXPECT_TRUE(r.dumps[4]["ad"]["banner"].b) << "the banner comes back with the stage";
}

}  // namespace

namespace {

TEST(StoreRun, TapNameWithAMatchNumberTapsThatRowOfTheGrid) {
    // The all-items grid, three to a row: the second row holds the guitar
    // (item 24, slot 4), the backpack (26, slot 6) and the sleeping bag (27).
    struct Case {
        const char* cell;
        int slot, item;
    } cases[] = {{"Item_1#1", 4, 24}, {"Item_2#1", 6, 26}, {"Item_3#1", 7, 27}};
    for (const Case& c : cases) {
        prefs_test::ScratchDir dir;
        Script s;
        s.Add(10, "tap btn_store").Add(11, std::string("tap ") + c.cell).Add(12, "tap btn_ok").Add(13, "dump");
        StageRun r = RunStage(dir.Path(), s.Text(), 13.1);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u) << r.err;
        const Json* placed = ItemInSlot(r.dumps[0], c.slot);
        ASSERT_NE(placed, nullptr) << c.cell;
        EXPECT_EQ((*placed)["itemIDX"].n, c.item) << c.cell;
        EXPECT_EQ(r.dumps[0]["items"].size(), 1u) << c.cell;
    }
}

}  // namespace
