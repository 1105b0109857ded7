// The store, the purchase popup and the item question, opened by the real UI
// manager over the shipped templates and tables, with a recording screen as
// the store's parent.
#include <gtest/gtest.h>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "popups/UIPopupItemMsg.h"
#include "popups/UIPopupShopMsg.h"
#include "popups/UIPopupStore.h"
#include "ui/UIMgr.h"

using namespace Framework;
using namespace Framework::DEFINE;
using namespace Framework::UI;
using platform::Object;
using platform::Ref;

namespace {

// Stands where the stage would be and keeps the code and number of each message, in order of
// arrival. A test can so check what was sent, how often, and that nothing else came.
class Receiver : public UIBase {
public:
    std::string UIID() const override { return "Framework.UI.Receiver"; }
    // The text of the message is dropped, so an expectation on got can't tell two messages apart
    // that differ in their string alone.
    void ReceiveMessage(int nMessage, const std::string&, int nValue) override { got.push_back({nMessage, nValue}); }
    std::vector<std::pair<int, int>> got;
};

// Each test gets a new fixture: English texts, 300 points and an open store that answers to the
// recording stage. The popups are reached through UIMgr, the player's points and items through
// GameMgr.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        app.Start();
        // The expected names and sentences below are English literals, so the language is fixed
        // before the store is opened.
        GameMgr::Instance().SetLanguage(LANG_ENG);
        GameMgr::Instance().SetHappyPoint(300);
        stage = Object::Create("Receiver")->AddComponent<Receiver>();
        store = UIMgr::Instance().AddUIPopup("UIPopupStore").As<UIPopupStore>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with an
        // empty store.
        ASSERT_TRUE(store);
        store->SetParentUI(stage);
        store->SetCallUI(stage);
    }
    // The cells shown, row by row: the item name of every active cell.
    std::vector<std::vector<std::string>> Grid() const {
        // A row is added before its cells are looked at, so the size counts rows even where no
        // cell is active. Missing or inactive cells add no name: ten goods give rows of 3, 3, 3
        // and 1.
        std::vector<std::vector<std::string>> rows;
        Ref<Object> content = store->FindControl("Content");
        for (const auto& row : content->children()) {
            rows.emplace_back();
            for (int k = 1; k <= 3; ++k) {
                Object* cell = row->FindInSubtree("Item_" + std::to_string(k));
                if (cell && cell->activeSelf())
                    rows.back().push_back(cell->GetComponentInChildren<platform::Label>(true)->text());
            }
        }
        return rows;
    }
    // Opens the purchase popup of the shop entry sold as item `itemIDX`.
    Ref<UIPopupShopMsg> Pick(uint32_t itemIDX) {
        // OnItemClick takes a position in this list, not an item number, so the number is looked
        // up first. Item 21, the Lantern, stands at position 0. An item that isn't in the list
        // gives an empty Ref, which the caller has to check.
        const auto& items = GameMgr::Instance().ShopItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]._itemIDX == itemIDX) {
                // 15 frames at 60 a second are 0.25 s, more than the 0.2 s during which a further
                // click is ignored.
                app.Frames(15);  // past the click cool-down
                store->OnItemClick(static_cast<int>(i));
                return UIMgr::Instance().FindUIPopup(UIPopupShopMsg::kFullTypeName).As<UIPopupShopMsg>();
            }
        return {};
    }
    static std::string Text(const Ref<UIBase>& popup, const char* control) {
        auto label = popup->FindControl<platform::Label>(control);
        return label ? label->text() : "<none>";
    }
    // ASSERT_TRUE leaves this function but not the test that called it. After a missing button the
    // test runs on and its later checks fail as well.
    static void Click(const Ref<UIBase>& popup, const char* control) {
        auto button = popup->FindControl<platform::Button>(control);
        ASSERT_TRUE(button) << control;
        button->Click();
    }

    // Members are destroyed in reverse order, so the references to the store and the stage are
    // released before the harness goes.
    testing_support::AppHarness app;
    Ref<Receiver> stage;
    Ref<UIPopupStore> store;
};

TEST_F(Store, ViewsFillRowsOfThreeAndAskingForTheShownViewChangesNothing) {
    const auto& shop = GameMgr::Instance().ShopItems();
    // The row counts and positions below follow from ten goods, so another number stops the test
    // here.
    ASSERT_EQ(shop.size(), 10u);
    store->InitShop(true, 0);
    std::vector<std::vector<std::string>> all = Grid();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (std::vector<std::string>{"Lantern", "Camp Chair", "Kettle"}));
    EXPECT_EQ(all[2], (std::vector<std::string>{"Tent", "Log Bench", "Fire Stone"}));
    EXPECT_EQ(all[3], (std::vector<std::string>{"Umbrella"}));
    // The row object itself is kept, not its text. Finding the same object after the next call
    // shows that the grid was left alone and not rebuilt with equal names. The spot number 3 has
    // no effect while all goods are shown.
    Ref<Object> firstRow = store->FindControl("Content")->transform().GetChild(0)->object().self();
    store->InitShop(true, 3);
    EXPECT_EQ(store->FindControl("Content")->transform().GetChild(0)->object().self(), firstRow);

    store->InitShop(false, 8);
    EXPECT_EQ(Grid(), (std::vector<std::vector<std::string>>{{"Log Bench"}}));
    EXPECT_FALSE(store->AllView());
    EXPECT_EQ(store->ShowSlot(), 8);
    // Spot 0 is a view of its own, with the goods that belong to no equipment spot. "No spot
    // chosen" is -1, as the all-items view reports further down.
    store->InitShop(false, 0);
    EXPECT_EQ(Grid(), (std::vector<std::vector<std::string>>{{"Fire Stone", "Umbrella"}}));
    EXPECT_EQ(store->ShowSlot(), 0);

    // The all-items button tells the stage to drop its spot and shows all again.
    app.Frames(15);
    store->OnBtnClickAllView();
    EXPECT_EQ(Grid().size(), 4u);
    EXPECT_EQ(store->ShowSlot(), -1);
    // The list has been filling since SetUp, so a single entry also proves that the InitShop calls
    // above sent the stage nothing.
    EXPECT_EQ(stage->got, (std::vector<std::pair<int, int>>{{UI_MESSAGE_MSGBOX_SLOT_RESET, 0}}));

    // The "Equipment" tab shows the equipment of every spot, also after one
    // spot's view, and lights its tab.
    store->InitShop(false, 1);
    app.Frames(15);
    store->OnBtnClickEquipView();
    // The rows are joined into one list so that the check doesn't depend on where they break. Ten
    // goods without Fire Stone and Umbrella leave eight, still in shop order, which puts Log Bench
    // last.
    std::vector<std::string> equipment;
    for (const auto& row : Grid()) equipment.insert(equipment.end(), row.begin(), row.end());
    EXPECT_EQ(equipment.size(), 8u);
    EXPECT_EQ(equipment.front(), "Lantern");
    EXPECT_EQ(equipment.back(), "Log Bench");
    EXPECT_TRUE(store->FindControl("img_tab_equip_on")->activeSelf());
}

TEST_F(Store, NamesShowWhetherThePlayerCanPayExactlyThePrice) {
    // Exactly the price, so a comparison that asked for more points than the price would show the
    // kettle in red.
    GameMgr::Instance().SetHappyPoint(150);  // the kettle's price
    store->InitShop(true, 0);
    Ref<Object> row = store->FindControl("Content")->transform().GetChild(0)->object().self();
    // Looks the label up anew on each call and so reads the colour of the moment. Cells count from
    // 1. The green channel is enough to tell the two colours apart: 0.88 for yellow, 0.28 for red.
    auto colour = [&](int cell) {
        return row->FindInSubtree("Item_" + std::to_string(cell))->GetComponentInChildren<platform::Label>(true)->color;
    };
    EXPECT_EQ(colour(3).g, 0.88f);  // the kettle, 150: yellow
    // The third row begins with the Tent. It is red at 150 points and yellow at 300, so its price
    // lies between 151 and 300.
    Ref<Object> dear = store->FindControl("Content")->transform().GetChild(2)->object().self();
    EXPECT_EQ(dear->FindInSubtree("Item_1")->GetComponentInChildren<platform::Label>(true)->color.g, 0.28f);  // tent: red

    // Points spent or earned while the store stays open recolour the grid.
    GameMgr::Instance().SetHappyPoint(149);
    // The new colour is expected after one frame, without another InitShop. Both rows are held
    // from before the change, so it is the existing cells that must be recoloured.
    app.Frames(1);
    EXPECT_EQ(colour(3).g, 0.28f);
    GameMgr::Instance().SetHappyPoint(300);
    app.Frames(1);
    EXPECT_EQ(dear->FindInSubtree("Item_1")->GetComponentInChildren<platform::Label>(true)->color.g, 0.88f);
}

// Parts that are zero are left out and fractions are cut off: 3725.9 s is 3600 + 120 + 5.9, hence
// 1 h 2 min 5 s. Less than one second gives an empty string without the leading line break, so no
// blank line gets into the message.
TEST_F(Store, UseTimeLinesShowHoursMinutesOrSeconds) {
    struct Case {
        float seconds;
        const char* line;
    } cases[] = {
        {3725.9f, "\nStays for 1 h 2 min 5 s"},
        {3600, "\nStays for 1 h"},
        {5400, "\nStays for 1 h 30 min"},
        {1200, "\nStays for 20 min"},
        {59, "\nStays for 59 s"},
        {0.5f, ""},
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UIPopupStore::UseTimeLine(c.seconds), c.line) << c.seconds;
}

// Two cases on either side of the Lantern's price of 100: with 100 points the popup sells, with 99
// it only informs. Each case checks the texts, the kind of box, and what is left after the button
// is tapped.
TEST_F(Store, ThePurchasePopupOffersTheItemOrSaysThePointsDoNotSuffice) {
    struct Case {
        int happyPoint;
        const char *message, *name, *ok;
        bool buys;
    } cases[] = {
        {100,
         "Price: 100 Happy\u00a0Points\nA soft glow to gather twigs by.\nTwigs grow back 15% sooner.\nStays for 20 min\n"
         "Goes in spot 1 by the fire",
         "Lantern", "Buy", true},
        // The name in the sentence does not break; the currency's name neither.
        {99,
         "Price: 100 Happy\u00a0Points\nYour Happy\u00a0Points: 99\n\nNot enough Happy\u00a0Points to buy the Lantern.",
         "Lantern", "OK", false},
    };
    for (const Case& c : cases) {
        GameMgr::Instance().SetHappyPoint(c.happyPoint);
        // The first case buys the item, and the last check of the second case needs the player to
        // be without it.
        GameMgr::Instance().RemoveItem(21);
        stage->got.clear();
        Ref<UIPopupShopMsg> popup = Pick(21);
        ASSERT_TRUE(popup) << c.happyPoint;
        EXPECT_EQ(popup->ParentUI(), Ref<UIBase>(store));
        EXPECT_EQ(Text(popup, "txt_message"), c.message);
        EXPECT_EQ(Text(popup, "txt_itemname"), c.name);
        EXPECT_EQ(Text(popup, "txt_ok"), c.ok);
        EXPECT_EQ(popup->MessageBoxType(), c.buys ? MESSAGEBOX_BUY : MESSAGEBOX_CONFIRM);
        EXPECT_EQ(store->ClickItemIDX(), 0);

        Click(popup, "btn_ok");
        // Both taps come before a frame has run. A second purchase would show as a second message
        // in the stage's list.
        Click(popup, "btn_ok");  // a second tap is not a second purchase
        app.Frames(2);
        EXPECT_FALSE(UIMgr::Instance().FindUIPopup(UIPopupShopMsg::kFullTypeName));
        // A purchase clears the chosen position to -1, while a refusal leaves it at 0, the
        // Lantern's place in the list.
        EXPECT_EQ(store->ClickItemIDX(), c.buys ? -1 : 0);
        EXPECT_EQ(GameMgr::Instance().HappyPoint(), c.buys ? 0 : 99);
        EXPECT_EQ(GameMgr::Instance().Items().Contains(21), c.buys);
        if (c.buys) EXPECT_EQ(stage->got, (std::vector<std::pair<int, int>>{{UI_MESSAGE_MSGBOX_BUY_ITEM_EQUP, 0}}));
        else EXPECT_TRUE(stage->got.empty());
        // The next case starts with a newly opened store, which has to be given its parent again
        // because SetUp did that for the earlier one.
        UIMgr::Instance().CloseAllPopup();
        store = UIMgr::Instance().AddUIPopup("UIPopupStore").As<UIPopupStore>();
        store->SetParentUI(stage);
    }
}

TEST_F(Store, ClicksWithinTheCoolDownAreIgnored) {
    store->InitShop(true, 0);
    app.Frames(15);
    store->OnItemClick(1);
    EXPECT_GT(store->ClickTime(), 0.0f);
    // The popup is closed first, so that the next click can be refused for the cool-down alone and
    // not for a box lying over the store.
    UIMgr::Instance().ClosePopup();  // the purchase popup
    store->OnItemClick(2);
    EXPECT_EQ(store->ClickItemIDX(), 1);
    // 13 frames are about 0.217 s. 12 would be 0.2 s to the dot and leave the result to rounding.
    app.Frames(13);  // 0.2 s at 60 frames a second
    store->OnItemClick(2);
    EXPECT_EQ(store->ClickItemIDX(), 2);
    app.Frames(15);
    // Ten goods take positions 0 to 9, so 10 is the first one outside. The earlier choice must
    // survive it.
    store->OnItemClick(10);  // past the list: logged and ignored
    EXPECT_EQ(store->ClickItemIDX(), 2);
}

// The result codes are handed straight to the store, so no advertisement has to run. From 300
// points a finished one leads to 330, a stopped one to 305, and another code changes nothing.
TEST_F(Store, AdvertisementResultsGiveThirtyOrFiveAndAResultBox) {
    struct Case {
        int code, points;
    } cases[] = {{UI_MESSAGE_AD_REWARDAD, 330}, {UI_MESSAGE_AD_REWARDAD_STOP, 305}, {UI_MESSAGE_MSGBOX_CANCEL, 300}};
    for (const Case& c : cases) {
        GameMgr::Instance().SetHappyPoint(300);
        store->ReceiveMessage(c.code, "", 0);
        EXPECT_EQ(GameMgr::Instance().HappyPoint(), c.points) << c.code;
        app.Frames(8);
        // The store itself counts as one popup, so 2 means that a result box lies on top. The loop
        // below closes down to the store for the next case.
        EXPECT_EQ(UIMgr::Instance().GetPopupCount(), c.points == 300 ? 1 : 2) << c.code;
        while (UIMgr::Instance().GetPopupCount() > 1) UIMgr::Instance().ClosePopup();
    }
}

// The stage hears of a yes with the slot number as the message's value, here 6. Cancel sends no
// message at all.
TEST_F(Store, TheItemQuestionAnswersRemoveWithItsSlotOrNothing) {
    struct Case {
        const char* button;
        std::vector<std::pair<int, int>> got;
    } cases[] = {{"btn_ok", {{UI_MESSAGE_MSGBOX_REMOVE_ITEM, 6}}}, {"btn_cancel", {}}};
    for (const Case& c : cases) {
        stage->got.clear();
        auto box = UIMgr::Instance().AddUIPopup("UIPopupItemMsg").As<UIPopupItemMsg>();
        ASSERT_TRUE(box);
        box->SetParentUI(stage);
        box->SetCallUI(stage);
        // The literal holds a backslash and an n, the way the tables write a line break.
        // SetMessage must turn the pair into a real one.
        box->SetMessage("Time left: 9s\\nTake it away?");
        box->SetItemSlotIDX(6);
        EXPECT_EQ(Text(box, "txt_message"), "Time left: 9s\nTake it away?");
        Click(box, c.button);
        // The second tap arrives while the box is still held here, and must not send a second
        // answer.
        Click(box, c.button);
        EXPECT_EQ(stage->got, c.got) << c.button;
        app.Frames(2);
        EXPECT_FALSE(UIMgr::Instance().FindUIPopup(UIPopupItemMsg::kFullTypeName)) << c.button;
    }
}

}  // namespace
