// The message box and the game end popup: layouts, answers, prices and the
// rewarded advertisement.
#include "popups/PopupWorld.h"
#include "popups/UIPopupGameEnd.h"
#include "popups/UIPopupMsgBox.h"
#include "table/DataTableMgr.h"
#include "stage/StageRules.h"

using namespace popups_test;

namespace {

// The message box.

TEST_F(PopupGame, MessageBoxShowsTheButtonsOfItsType) {
    // Types are applied in order to one freshly opened box, and the layout checked is the one left
    // after the last call. An untouched box already has the yes/no buttons. MESSAGEBOX_BUY only
    // logs the unknown-type line and leaves the buttons as they were, so CONFIRM followed by BUY
    // still shows the confirm button alone.
    struct Case {
        const char* what;
        std::vector<eMessageBoxType> types;  // set in this order after opening
        bool ok, cancel, confirm, warned;
    } cases[] = {
        {"never set", {}, true, true, false, false},
        {"confirm", {MESSAGEBOX_CONFIRM}, false, false, true, false},
        {"back to yes/no", {MESSAGEBOX_CONFIRM, MESSAGEBOX_YES_NO}, true, true, false, false},
        {"buy keeps the confirm layout", {MESSAGEBOX_CONFIRM, MESSAGEBOX_BUY}, false, false, true, true},
        {"buy keeps the yes/no layout", {MESSAGEBOX_BUY}, true, true, false, true},
    };
    for (const Case& c : cases) {
        // Started anew for each case and before the box opens, so a warning from one case cannot
        // count in the next.
        LogCapture log;
        auto box = Open<UIPopupMsgBox>("UIPopupMsgBox");
        ASSERT_TRUE(box) << c.what;
        for (eMessageBoxType t : c.types) box->SetMessageBoxType(t);
        EXPECT_EQ(Shown(box, "btn_ok"), c.ok) << c.what;
        EXPECT_EQ(Shown(box, "btn_cancel"), c.cancel) << c.what;
        EXPECT_EQ(Shown(box, "btn_confirm"), c.confirm) << c.what;
        EXPECT_EQ(log.Contains("Unknown MessageBox Type!"), c.warned) << c.what;
        UIMgr::Instance().CloseAllPopup();
    }
}

// The first click is the whole answer: the box sends its message at once but stays open until a
// later frame, so taps made in between have to be ignored. Cancel is the one answer without a
// click sound.
TEST_F(PopupGame, MessageBoxAnswersOnceWithItsCodeAndCloses) {
    struct Case {
        const char* button;
        eMessageBoxType type;
        int code;
        bool sound;
    } cases[] = {
        {"btn_ok", MESSAGEBOX_YES_NO, UI_MESSAGE_MSGBOX_OK, true},
        {"btn_cancel", MESSAGEBOX_YES_NO, UI_MESSAGE_MSGBOX_CANCEL, false},
        {"btn_confirm", MESSAGEBOX_CONFIRM, UI_MESSAGE_MSGBOX_CONFIRM, true},
    };
    for (const Case& c : cases) {
        recorder->got.clear();
        app.Frames(40);  // earlier click sounds end
        auto box = Open<UIPopupMsgBox>("UIPopupMsgBox");
        ASSERT_TRUE(box);
        box->SetMessageBoxType(c.type);
        // Counted after the wait and before the click, so the difference taken below holds only
        // the sounds started by this case's taps.
        const int before = Playing(SOUND_EFF_BTN);
        Click(box, c.button);
        // Later taps, on the same button or another, send nothing more.
        for (const char* other : {"btn_ok", "btn_cancel", "btn_confirm"}) Click(box, other);
        ASSERT_EQ(recorder->got.size(), 1u) << c.button;
        EXPECT_EQ(recorder->got[0].code, c.code) << c.button;
        EXPECT_EQ(recorder->got[0].caller, "Framework.UI.UIRecorder") << c.button;
        EXPECT_EQ(recorder->got[0].value, 0) << c.button;
        EXPECT_EQ(Playing(SOUND_EFF_BTN) - before, c.sound ? 1 : 0) << c.button;
        EXPECT_EQ(Popups(), 1) << "closes one frame later, not at once";
        app.Frames(2);
        EXPECT_EQ(Popups(), 0) << c.button;
    }
}

TEST_F(PopupGame, MessageBoxTexts) {
    auto box = Open<UIPopupMsgBox>("UIPopupMsgBox");
    ASSERT_TRUE(box);
    EXPECT_EQ(Text(box, "txt_message"), "");
    // The literal holds a backslash and the letter n as two characters; the box has to turn that
    // pair into a real line break.
    box->SetMessage("First line\\nSecond line");
    box->SetButtonText("Yes", "No");
    box->SetButtonConfirmText("Fine");
    EXPECT_EQ(Text(box, "txt_message"), "First line\nSecond line");
    EXPECT_EQ(Text(box, "txt_ok"), "Yes");
    EXPECT_EQ(Text(box, "txt_cancel"), "No");
    EXPECT_EQ(Text(box, "txt_confirm"), "Fine");
}

// The game end popup.

std::string PriceLine(int price) {
    // The expected line comes from the string table, so it follows the running language. The price
    // fills the placeholder first, and line breaks are applied last, to the finished line.
    return LocalizationMgr::ApplyLineBreaks(StageRules::FillPlaceholders(
        LocalizationMgr::Instance().GetStringByStringTable(STRING_50), {std::to_string(price)}));
}

TEST_F(PopupGame, GameEndShowsThePriceLineUnderTheBurnTimes) {
    auto end = Open<UIPopupGameEnd>("UIPopupGameEnd");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->FireStoneItemPrice(), 50);
    // Without this check, a table string with no place for the price would let the comparisons
    // with PriceLine pass while no price was shown.
    EXPECT_NE(PriceLine(50).find("50"), std::string::npos);
    EXPECT_FALSE(Shown(end, "Loading"));
    EXPECT_EQ(Text(end, "txt_ad"), LocalizationMgr::Instance().GetStringByStringTable(STRING_2));
    EXPECT_EQ(Text(end, "txt_shop"), LocalizationMgr::Instance().GetStringByStringTable(STRING_37));

    // An empty message gives the price line alone, with nothing above it. Any other text is
    // followed by two line breaks, which leave one empty line before the price.
    end->SetMessage("");
    EXPECT_EQ(Text(end, "txt_message"), PriceLine(50));
    end->SetMessage("Burn time: 5s\\nLast time: 2m 1s");
    EXPECT_EQ(Text(end, "txt_message"), "Burn time: 5s\nLast time: 2m 1s\n\n" + PriceLine(50));
    // A price line written on two lines (Chinese) shows two lines, in both forms.
    GameMgr::Instance().SetLanguage(LANG_CHN_SIMPLE);
    for (const char* message : {"", "x"}) {
        end->SetMessage(message);
        // No backslash-n pair may be left unconverted, and the real break has to come straight
        // after the full-width closing bracket.
        EXPECT_EQ(Text(end, "txt_message").find("\\n"), std::string::npos) << Text(end, "txt_message");
        EXPECT_NE(Text(end, "txt_message").find("）\n"), std::string::npos) << Text(end, "txt_message");
    }
    // The language sits in the shared GameMgr instance, so it is set back to English before the
    // test ends.
    GameMgr::Instance().SetLanguage(LANG_ENG);
}

// The price of 50 is taken whatever the balance: 300 leaves 250, 50 leaves 0 and 20 leaves -30,
// and the negative balance is saved as it is. If the second tap counted too, 300 would end at 200
// and the recorder would hold two messages.
TEST_F(PopupGame, GameEndFireStoneIsSoldOnCredit) {
    for (int points : {300, 50, 20}) {
        recorder->got.clear();
        GameMgr::Instance().SetHappyPoint(points);
        auto end = Open<UIPopupGameEnd>("UIPopupGameEnd");
        ASSERT_TRUE(end);
        Click(end, "btn_shop");
        Click(end, "btn_shop");
        Click(end, "btn_ad");  // already answered: no advertisement
        EXPECT_EQ(GameMgr::Instance().HappyPoint(), points - 50) << points;
        // The default of -999 matches none of the expected balances, so a missing key cannot pass,
        // even where -30 is expected.
        EXPECT_EQ(Prefs().GetInt("HappyPoint", -999), points - 50) << points;
        ASSERT_EQ(recorder->got.size(), 1u) << points;
        EXPECT_EQ(recorder->got[0].code, UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT);
        // A purchase is sent with an empty caller, while the advertisement results carry the
        // popup's full type name.
        EXPECT_EQ(recorder->got[0].caller, "");
        EXPECT_FALSE(Shown(end, "Loading"));
        app.Frames(2);
        EXPECT_EQ(Popups(), 0) << points;
    }
}

TEST_F(PopupGame, GameEndWithoutTheFireStoneRowStillOpensAndChargesNothing) {
    // The table has to go before the popup opens, because the price is looked up during opening:
    // the log line is checked before any button is pressed.
    Table::DataTableMgr::Instance().FindEx<Table::BaseShopTable>()->Unload();
    GameMgr::Instance().SetHappyPoint(70);
    LogCapture log;
    auto end = Open<UIPopupGameEnd>("UIPopupGameEnd");
    ASSERT_TRUE(end);
    EXPECT_TRUE(log.Contains("Shop Table Is Null : 10"));
    EXPECT_EQ(end->FireStoneItemPrice(), 0);
    EXPECT_EQ(Text(end, "txt_shop"), LocalizationMgr::Instance().GetString(56)) << "the template's caption stays";
    end->SetMessage("");
    EXPECT_EQ(Text(end, "txt_message"), PriceLine(0));
    // A price of 0 does not block the sale: the message still goes out, and 70 points stay 70.
    Click(end, "btn_shop");
    EXPECT_EQ(GameMgr::Instance().HappyPoint(), 70);
    ASSERT_EQ(recorder->got.size(), 1u);
    EXPECT_EQ(recorder->got[0].code, UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT);
}

TEST_F(PopupGame, GameEndCloseSendsNothing) {
    GameMgr::Instance().SetHappyPoint(120);
    auto end = Open<UIPopupGameEnd>("UIPopupGameEnd");
    ASSERT_TRUE(end);
    Click(end, "btn_close");
    // Closing settles the popup although it sends nothing. This tap lands before the popup is
    // gone, and if it counted, 120 points would drop to 70.
    Click(end, "btn_shop");
    app.Frames(2);
    EXPECT_EQ(Popups(), 0);
    EXPECT_TRUE(recorder->got.empty());
    EXPECT_EQ(GameMgr::Instance().HappyPoint(), 120);
}

TEST_F(PopupGame, GameEndAdvertisementOutcomes) {
    using platform::RewardedOutcome;
    // Watching and closing early both end the popup with a message. A failed load is no answer, so
    // the popup stays open and can still be used.
    struct Case {
        const char* what;
        RewardedOutcome outcome;
        int code;  // 0: nothing reaches the parent
    } cases[] = {
        {"watched", RewardedOutcome::Watched, UI_MESSAGE_AD_REWARDAD},
        {"closed early", RewardedOutcome::ClosedEarly, UI_MESSAGE_AD_REWARDAD_STOP},
        {"failed to load", RewardedOutcome::FailToLoad, 0},
    };
    auto house = platform::Ads::House();
    ASSERT_TRUE(house);
    // Not instant, so the loading indicator can be seen right after the click, yet short enough to
    // finish well within the 120 frames allowed below.
    house->SetLoadSeconds(0.05);
    for (const Case& c : cases) {
        recorder->got.clear();
        GameMgr::Instance().SetHappyPoint(100);
        auto end = Open<UIPopupGameEnd>("UIPopupGameEnd");
        ASSERT_TRUE(end);
        // Has to be set before the tap on btn_ad, which starts the request.
        house->SetNextRewardedOutcome(c.outcome);
        Click(end, "btn_ad");
        EXPECT_TRUE(Shown(end, "Loading")) << c.what;
        Click(end, "btn_shop");  // waiting: taps change nothing
        // A close that counted would end the popup without a message, so the single result code
        // expected below also shows that this tap was ignored.
        Click(end, "btn_close");
        EXPECT_EQ(GameMgr::Instance().HappyPoint(), 100) << c.what;
        // Stops when the indicator goes, when the popup itself is gone, or after 120 frames, so a
        // lost result fails the checks below instead of hanging the test. The handle is tested
        // before Shown because an answered popup closes during these frames.
        for (int i = 0; i < 120 && end && Shown(end, "Loading"); ++i) app.Frames(1);
        app.Frames(2);
        if (c.code) {
            ASSERT_EQ(recorder->got.size(), 1u) << c.what;
            EXPECT_EQ(recorder->got[0].code, c.code) << c.what;
            EXPECT_EQ(recorder->got[0].caller, UIPopupGameEnd::kFullTypeName) << c.what;
            EXPECT_EQ(Popups(), 0) << c.what;
            continue;
        }
        // No advertisement: the indicator goes and the popup answers again.
        EXPECT_TRUE(recorder->got.empty()) << c.what;
        ASSERT_TRUE(end) << c.what;
        EXPECT_FALSE(Shown(end, "Loading")) << c.what;
        // The failed request has not used up the popup's one answer: the sale takes 100 points to
        // 50, and its message is the only one recorded.
        Click(end, "btn_shop");
        EXPECT_EQ(GameMgr::Instance().HappyPoint(), 50) << c.what;
        ASSERT_EQ(recorder->got.size(), 1u) << c.what;
        EXPECT_EQ(recorder->got[0].code, UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT) << c.what;
        app.Frames(2);
        EXPECT_EQ(Popups(), 0) << c.what;
    }
}

}  // namespace
