// The campfire played through the real binary, headless, by script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/resources/PrefStore.h"
#include "stage/StageRun.h"

namespace {

using stage_test::kGameEnd;

using stage_test::Json;
using stage_test::StageRun;
using stage_test::RunStage;
using stage_test::Script;

// The intro ends well before this; scripted play starts here.
constexpr double kPlayFrom = 10.0;

using stage_test::HasPopup;

// Taps every firewood slot every half second: each piece goes on the fire
// as soon as it is ready.
void Feed(Script& s, double from, double to) {
    s.Add(from - 0.5, "tap btn_firewood");
    for (double t = from; t < to; t += 0.5)
        for (int k = 0; k < 4; ++k) s.Add(t + k * 0.05, "tap img_wood_" + std::to_string(k + 1));
}

const Json& EnteredStage(const StageRun& r) {
    const Json* first = r.FirstStage();
    EXPECT_NE(first, nullptr) << r.err;
    static const Json none;
    if (!first) return none;
    EXPECT_LT(first->operator[]("t").n, kPlayFrom - 1) << "the intro took longer than the scripts allow";
    return *first;
}

TEST(StageRun, NewPlayerStartsAtTheStartGradeWithTheStartSaved) {
    prefs_test::ScratchDir dir;
    StageRun r = RunStage(dir.Path(), Script().Dumps(0, 12, 0.05).Text(), 12.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json& first = EnteredStage(r);
    // The stage's first frame: start grade 3 (index 2) at its upper boundary,
    // and the start already stored.
    EXPECT_EQ(first["fireStep"].n, 2);
    EXPECT_FALSE(first["fireOff"].b);
    EXPECT_LE(first["remainFireTime"].n, 180.0);
    EXPECT_GT(first["remainFireTime"].n, 179.9);
    EXPECT_LT(first["playTime"].n, 0.06);
    EXPECT_EQ(first["prefs"]["PlayDone"].s, "1");
    EXPECT_EQ(first["prefs"]["FireStep"].s, "2");
    EXPECT_EQ(first["happyPoint"].n, 300);
    EXPECT_FALSE(first["happyClock"].b);
    EXPECT_EQ(first["weather"].s, "SUN");
    // Every slot starts counting down its full regeneration time.
    ASSERT_EQ(first["firewood"].size(), 4u);
    for (const Json& wood : first["firewood"].items) {
        EXPECT_FALSE(wood["ready"].b);
        EXPECT_NEAR(wood["remain"].n, wood["regenTime"].n, 0.06);
    }
    EXPECT_EQ(r.log.find("ERROR "), std::string::npos) << r.log;
}

TEST(StageRun, FeedingReachesTheTopGradesAndEarnsAPointEveryTenSeconds) {
    prefs_test::ScratchDir dir;
    Script s;
    Feed(s, kPlayFrom, 260);
    s.Dumps(kPlayFrom, 260, 0.1);
    StageRun r = RunStage(dir.Path(), s.Text(), 260.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(r.dumps.empty());

    int topStep = 0;
    double clockOn = -1;
    std::vector<double> ticks;
    double lastPoints = r.dumps.front()["happyPoint"].n;
    for (const Json& d : r.dumps) {
        const int step = static_cast<int>(d["fireStep"].n);
        topStep = std::max(topStep, step);
        EXPECT_LE(step, 5);
        // The clock runs exactly at the two top grades.
        EXPECT_EQ(d["happyClock"].b, step >= 4) << "t " << d["t"].n;
        if (d["happyClock"].b && clockOn < 0) clockOn = d["t"].n;
        if (d["happyPoint"].n != lastPoints) {
            EXPECT_EQ(d["happyPoint"].n, lastPoints + 1) << "t " << d["t"].n;
            ticks.push_back(d["t"].n);
            lastPoints = d["happyPoint"].n;
        }
    }
    EXPECT_EQ(topStep, 5);
    ASSERT_GE(clockOn, 0);
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_NEAR(ticks[0] - clockOn, 10.0, 0.15);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 10.0, 0.15) << i;
    EXPECT_EQ(r.dumps.back()["prefs"]["HappyPoint"].s, std::to_string(static_cast<int>(lastPoints)));
}

TEST(StageRun, AnUnfedFireDiesAtZeroAndTheNextStartBeginsOut) {
    prefs_test::ScratchDir dir;
    {
        StageRun r = RunStage(dir.Path(), Script().Dumps(100, 200, 0.25).Text(), 200.1);
        ASSERT_EQ(r.code, 0) << r.err;
        bool sawLow = false, sawOut = false;
        double outPlayTime = -1, outTotal = -1;
        for (const Json& d : r.dumps) {
            const double remain = d["remainFireTime"].n;
            const int step = static_cast<int>(d["fireStep"].n);
            if (d["fireOff"].b) {
                EXPECT_EQ(remain, 0.0);
                EXPECT_EQ(step, 0);
                EXPECT_TRUE(HasPopup(d, kGameEnd));
                EXPECT_EQ(d["popups"].size(), 1u);
                if (!sawOut) {
                    outPlayTime = d["playTime"].n;
                    outTotal = d["totalGameTime"].n;
                }
                // Out: play time stands, total time runs on.
                EXPECT_EQ(d["playTime"].n, outPlayTime);
                EXPECT_GE(d["totalGameTime"].n, outTotal);
                sawOut = true;
            } else {
                EXPECT_FALSE(sawOut) << "the fire came back by itself";
                EXPECT_TRUE(d["popups"].items.empty());
                // Grade index 2 holds from 60 s left up; index 1 below.
                if (step == 2) {
                    EXPECT_GE(remain, 60.0);
                }
                if (step == 1) {
                    EXPECT_LT(remain, 60.0);
                    sawLow = true;
                }
            }
        }
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawOut);
        EXPECT_GT(r.dumps.back()["totalGameTime"].n, outTotal);
    }
    // The next start: out from the first frame, the game end popup 2 s after
    // entry, and the fire stone relights at grade index 3 for 50 points.
    Script s;
    s.Dumps(0, 16, 0.05);
    s.Add(14, "tap btn_shop");
    StageRun r = RunStage(dir.Path(), s.Text(), 16.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json& first = EnteredStage(r);
    const double entry = first["t"].n;
    EXPECT_TRUE(first["fireOff"].b);
    EXPECT_EQ(first["fireStep"].n, 0);
    EXPECT_EQ(first["remainFireTime"].n, 0);
    for (const Json& d : r.dumps) {
        const double since = d["t"].n - entry;
        if (since < 0 || d["t"].n >= 14) continue;
        if (since < 1.95) {
            EXPECT_FALSE(HasPopup(d, kGameEnd)) << since;
        }
        if (since > 2.05) {
            EXPECT_TRUE(HasPopup(d, kGameEnd)) << since;
        }
    }
    const Json* lit = r.At(14.5);
    ASSERT_NE(lit, nullptr);
    EXPECT_FALSE((*lit)["fireOff"].b);
    EXPECT_EQ((*lit)["fireStep"].n, 3);
    EXPECT_NEAR((*lit)["remainFireTime"].n, 360.0, 0.6);
    EXPECT_EQ((*lit)["happyPoint"].n, 250);
    EXPECT_FALSE((*lit)["happyClock"].b);
    EXPECT_FALSE(HasPopup(*lit, kGameEnd));
    EXPECT_TRUE(HasPopup(*lit, "Framework.UI.UIPopupMsgBox"));  // the fire element notice
    EXPECT_EQ((*lit)["prefs"]["FireStep"].s, "3");
}

TEST(StageRun, ATapOnACountingSlotThrowsNothingAndOnAFullSlotThrowsItsPiece) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Dumps(kPlayFrom, 26, 0.05);
    s.Add(11, "tap img_wood_1");  // still counting
    s.Add(25, "tap img_wood_1");  // full by now (15 s after entry)
    StageRun r = RunStage(dir.Path(), s.Text(), 26.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json* before = r.At(10.9);
    const Json* after = r.At(11.2);
    ASSERT_TRUE(before && after);
    EXPECT_NEAR((*after)["remainFireTime"].n, (*before)["remainFireTime"].n - 0.3, 0.02);
    EXPECT_NEAR((*after)["firewood"][0]["remain"].n, (*before)["firewood"][0]["remain"].n - 0.3, 0.02);
    EXPECT_FALSE((*after)["firewood"][0]["ready"].b);

    const Json* full = r.At(24.9);
    const Json* thrown = r.At(25.2);
    ASSERT_TRUE(full && thrown);
    EXPECT_TRUE((*full)["firewood"][0]["ready"].b);
    EXPECT_FALSE((*thrown)["firewood"][0]["ready"].b);
    // Thrown in the frame of the tap, 12 frames before the dump.
    EXPECT_NEAR((*thrown)["firewood"][0]["remain"].n, 15.0 - 0.2, 0.02);
    EXPECT_NEAR((*thrown)["remainFireTime"].n, (*full)["remainFireTime"].n + 15.0 - 0.3, 0.05);
    EXPECT_EQ((*thrown)["fireStep"].n, 2);  // 180 s or less stays at index 2
}

TEST(StageRun, PinchZoomStaysBetweenOneAndTwo) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(11, "pinch 200 900 30").Add(12, "dump");
    s.Add(13, "pinch 400 300 1").Add(14, "dump");
    s.Add(15, "pinch 900 100 30").Add(16, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), 16.1);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["zoom"].n, 2.0);
    // Held 100 px closer than at the start for one frame: 0.05 down.
    EXPECT_NEAR(r.dumps[1]["zoom"].n, 1.95, 1e-4);
    EXPECT_EQ(r.dumps[2]["zoom"].n, 1.0);
}

TEST(StageRun, RainBurnsFasterUntilTheUmbrellaIsBought) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Dumps(5, 10, 0.1);
    Feed(s, kPlayFrom, 185);       // then no more throws: the fuel only burns
    s.Add(100, "draw 10");         // the first weather draw brings rain
    s.Add(195, "tap btn_umbrella");
    s.Dumps(180, 200, 0.1);
    StageRun r = RunStage(dir.Path(), s.Text(), 200.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const double rainAt = EnteredStage(r)["t"].n + 180;
    ASSERT_LT(rainAt, 190);
    const Json *sun = r.At(rainAt - 0.2), *rain = r.At(rainAt + 0.2), *later = r.At(rainAt + 5.2);
    const Json *beforeBuy = r.At(194.9), *bought = r.At(195.3), *end = r.At(199.3);
    ASSERT_TRUE(sun && rain && later && beforeBuy && bought && end);
    EXPECT_EQ((*sun)["weather"].s, "SUN");
    EXPECT_EQ((*rain)["weather"].s, "RAIN");
    EXPECT_FALSE((*beforeBuy)["umbrella"].b);
    // Unprotected rain: 5 s of frames burn 8.5 s of fuel.
    EXPECT_NEAR((*rain)["remainFireTime"].n - (*later)["remainFireTime"].n, 8.5, 0.05);
    EXPECT_TRUE((*bought)["umbrella"].b);
    EXPECT_EQ((*bought)["weather"].s, "RAIN");
    const double spent = (*beforeBuy)["happyPoint"].n - (*bought)["happyPoint"].n;
    EXPECT_TRUE(spent == 30 || spent == 29) << spent;  // a happy point may land meanwhile
    EXPECT_TRUE(HasPopup(*bought, "Framework.UI.UIPopupMsgBox"));  // the purchase notice
    // Under the umbrella the fire burns at the normal rate again.
    EXPECT_NEAR((*bought)["remainFireTime"].n - (*end)["remainFireTime"].n, 4.0, 0.05);
    for (const Json& wood : (*end)["firewood"].items) EXPECT_EQ(wood["adjustRegenTime"].n, 0);
}

TEST(StageRun, ARewardedAdRelightsTheFireAndAnAdClosedEarlyLeavesItOut) {
    struct Case {
        const char* outcome;
        bool lit;
    } cases[] = {{"reward", true}, {"close", false}};
    for (const Case& c : cases) {
        prefs_test::ScratchDir dir;
        ASSERT_EQ(RunStage(dir.Path(), "", kPlayFrom).code, 0);  // the first start
        Script s;
        s.Add(13, std::string("ad ") + c.outcome).Add(14, "tap btn_ad").Dumps(20, 20, 1);
        StageRun r = RunStage(dir.Path(), s.Text(), 20.1);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u);
        const Json& d = r.dumps[0];
        EXPECT_EQ(d["fireOff"].b, !c.lit) << c.outcome;
        EXPECT_EQ(d["fireStep"].n, c.lit ? 3 : 0) << c.outcome;
        EXPECT_EQ(d["happyPoint"].n, 300) << c.outcome;
        // Either way a notice tells the player what happened.
        EXPECT_TRUE(HasPopup(d, "Framework.UI.UIPopupMsgBox")) << c.outcome;
    }
}

TEST(StageRun, SavedItemsComeBackShortenTheirSlotsAndExpire) {
    if (!std::filesystem::exists(std::filesystem::path(VOSKET_TEST_RESOURCES) / "Prefabs/Item/Lantern.xml"))
        GTEST_SKIP() << "the lantern's template is not there yet";
    prefs_test::ScratchDir dir;
    {
        // A lantern (slot 1, twig 15 % faster) with 25 s left, and a row the
        // tables no longer have.
        platform::PrefStore saved;
        saved.SetDirectory(dir.Path());
        saved.SetString("Item", "21-25,999-40");
        saved.Flush();
    }
    StageRun r = RunStage(dir.Path(), Script().Dumps(5, 40, 0.5).Text(), 40.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json& first = EnteredStage(r);
    ASSERT_EQ(first["items"].size(), 1u) << first["prefs"]["Item"].s;
    EXPECT_EQ(first["items"][0]["slot"].n, 1);
    EXPECT_EQ(first["items"][0]["itemIDX"].n, 21);
    EXPECT_NEAR(first["items"][0]["remainTime"].n, 25.0, 0.6);
    // 15 - trunc(15 * 15 / 100): the twig regrows in 13 s; the others keep theirs.
    EXPECT_EQ(first["firewood"][0]["adjustRegenTime"].n, 13);
    EXPECT_NEAR(first["firewood"][0]["remain"].n, 13.0, 0.6);
    EXPECT_EQ(first["firewood"][1]["adjustRegenTime"].n, 0);
    EXPECT_EQ(first["prefs"]["Item"].s.rfind("21-2", 0), 0u) << first["prefs"]["Item"].s;
    size_t missing = 0;
    for (size_t at = r.log.find("ERROR Item Table is null!!! INDEX : 999\n"); at != std::string::npos;
         at = r.log.find("ERROR Item Table is null!!! INDEX : 999\n", at + 1))
        ++missing;
    EXPECT_EQ(missing, 1u);

    const double entry = first["t"].n;
    const Json* gone = r.At(entry + 26);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ((*gone)["items"].size(), 0u);
    // The unknown row stays saved; the lantern has left the list.
    EXPECT_EQ((*gone)["prefs"]["Item"].s, "999-40");
}

TEST(StageRun, HoldingBackAsksOnceAndOkSavesAndQuits) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Dumps(5, 10, 0.1).Add(11, "hold back 1").Add(11.9, "dump").Add(13, "tap btn_ok").Dumps(14, 20, 1);
    StageRun r = RunStage(dir.Path(), s.Text(), 20.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const double entry = EnteredStage(r)["t"].n;
    EXPECT_LT(r.dumps.back()["t"].n, 13) << "the run went on after OK";
    const Json* asked = r.At(11.9);
    ASSERT_NE(asked, nullptr);
    size_t boxes = 0;
    for (const Json& p : (*asked)["popups"].items) boxes += p.s == "Framework.UI.UIPopupMsgBox";
    EXPECT_EQ(boxes, 1u);
    // Everything was written before the end, up to the fuel left at the quit.
    EXPECT_NE(r.log.find("INFO Framework.MainFrame Destroy!"), std::string::npos);
    platform::PrefStore saved;
    saved.SetDirectory(dir.Path());
    EXPECT_EQ(saved.GetInt("PlayDone"), 1);
    EXPECT_NEAR(saved.GetFloat("RemainFireTime"), 180.0 - (13.0 - entry), 0.2);
}

TEST(StageRun, TapNamesControlsByPathAndFailsOnUnknownNames) {
    prefs_test::ScratchDir dir;
    {
        // The store opens; while it is open a full slot does not take a tap.
        Script s;
        s.Add(11, "tap button/btn_store").Add(11.5, "dump").Add(25, "tap obj_firewood/img_wood_1").Add(25.5, "dump");
        StageRun r = RunStage(dir.Path(), s.Text(), 25.6);
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 2u);
        EXPECT_TRUE(HasPopup(r.dumps[0], "Framework.UI.UIPopupStore"));
        EXPECT_TRUE(r.dumps[1]["firewood"][0]["ready"].b);
    }
    for (const char* name : {"no_such_control", "btn_store/img_wood_1"}) {
        StageRun r = RunStage(dir.Path(), Script().Add(11, std::string("tap ") + name).Text(), 12);
        EXPECT_EQ(r.code, 2) << name;
        EXPECT_NE(r.err.find(std::string("script line 1: tap: no control ") + name), std::string::npos) << r.err;
    }
}

}  // namespace

// The stage the browser's figures measure: "loaded" fills the eight slots
// (saved as bought ones are), feeds the fire to its top grade with hours of
// fuel and brings rain; before the stage it is a failing line.
TEST(StageRun, LoadedGivesTheMeasuredStageAndFailsBeforeTheStage) {
    prefs_test::ScratchDir dir;
    Script s;
    s.Add(kPlayFrom, "loaded");
    s.Add(kPlayFrom + 1, "dump");
    StageRun r = RunStage(dir.Path(), s.Text(), kPlayFrom + 1.1);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json* d = r.At(kPlayFrom + 1);
    ASSERT_NE(d, nullptr) << r.err;
    EXPECT_EQ((*d)["fireStep"].n, 5);
    EXPECT_GT((*d)["remainFireTime"].n, 3600.0);
    EXPECT_EQ((*d)["weather"].s, "RAIN");
    ASSERT_EQ((*d)["items"].size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ((*d)["items"].items[i]["slot"].n, static_cast<double>(i + 1));
    EXPECT_EQ(std::count((*d)["prefs"]["Item"].s.begin(), (*d)["prefs"]["Item"].s.end(), ','), 7);

    prefs_test::ScratchDir other;
    StageRun early = RunStage(other.Path(), Script().Add(1, "loaded").Text(), 2);
    EXPECT_EQ(early.code, 2);
    EXPECT_NE(early.err.find("loaded: the stage is not running"), std::string::npos) << early.err;
}
