// What the stage shows in play, on the real stage run in-process: the
// store view's spots, the fire's picture, the way back to relighting.
#include <gtest/gtest.h>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Random.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Input.h"
#include "ui/UIPopupBase.h"
#include "popups/UIPopupGameEnd.h"
#include "scene/SceneMgr.h"
#include "stage/UIStage.h"
#include "table/TableHelper.h"
#include "ui/UIMgr.h"

using namespace Framework;
using namespace Framework::UI;
using platform::Object;
using platform::Ref;

namespace {

class StageView : public ::testing::Test {
protected:
    void SetUp() override {
        app.Start();
        for (int i = 0; i < 60 * 12 && !Stage(); ++i) app.Frames(1);
        ASSERT_TRUE(Stage());
        app.Frames(2);
        UIMgr::Instance().CloseAllPopup();
        app.Frames(2);
    }
    static Ref<UIStage> Stage() {
        return UIMgr::Exists() ? UIMgr::Instance().CurrentUI<UIStage>() : Ref<UIStage>();
    }
    Object* Control(const std::string& name) const {
        Ref<Object> c = Stage()->FindControl(name);
        return c ? c.Get() : nullptr;
    }
    bool Active(const std::string& name) const {
        Object* c = Control(name);
        return c && c->activeInHierarchy();
    }
    // Whether spot n shows its "+" marker and its "Spot" caption.
    bool MarkerShown(int n) const {
        Object* button = Control("btn_slot_pos_" + std::to_string(n));
        auto img = button ? button->GetComponent<platform::Image>() : Ref<platform::Image>();
        Object* caption = button ? button->FindInSubtree("caption") : nullptr;
        return img && img->color.a > 0 && caption && caption->activeInHierarchy();
    }
    bool TagShown(int n) const {
        return Active("btn_slot_del_" + std::to_string(n)) && Active("txt_slot_name_" + std::to_string(n));
    }
    // The middle of the stone ring, where a tap lands on the fire.
    platform::Vec2 FireCentre() const {
        Object* pit = Control("StoneRing");
        EXPECT_NE(pit, nullptr);
        if (!pit) return {};
        platform::Vec2 corners[4];
        platform::RectLayout::GetWorldCorners(*pit, corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // The item that stands in slot n, placed as a purchase places it.
    void Place(int slot) {
        for (int row = 21; row <= 28; ++row) {
            const Table::ItemTable* item = Table::TableHelper::GetItemTable(row);
            if (item && static_cast<int>(item->m_dwSlot) == slot) {
                Stage()->MakeItem(item, 0, true);
                return;
            }
        }
        FAIL() << "no item for slot " << slot;
    }

    testing_support::AppHarness app;
};

// Every particle alive under root: its texture and its place in root's
// units (the systems draw in local space, nodes unscaled).
struct Seen {
    std::string texture;
    platform::Vec2 at;
};
void Collect(Object& node, platform::Vec2 origin, std::vector<Seen>& out) {
    const platform::Vec2 here{origin.x + node.transform().localPosition.x, origin.y + node.transform().localPosition.y};
    if (auto ps = node.GetComponent<platform::ParticleSystem>())
        for (int i = 0; i < ps->particleCount(); ++i)  // the living come first
            out.push_back({ps->settings().texture, {here.x + ps->particle(i).position.x, here.y + ps->particle(i).position.y}});
    for (const auto& child : node.children()) Collect(*child, here, out);
}

}  // namespace

TEST_F(StageView, TheStoreViewMarksOnlyEmptySpotsAndTagsOnlyTheChosenItem) {
    Place(3);
    Place(5);
    Stage()->OpenShop(true, 0);
    app.Frames(2);
    ASSERT_TRUE(Stage()->ShopOpen());
    // Spots with an item stay tappable but show no "+" or "Spot" over it.
    EXPECT_FALSE(MarkerShown(3));
    EXPECT_FALSE(MarkerShown(5));
    EXPECT_TRUE(MarkerShown(1));
    EXPECT_TRUE(Control("btn_slot_pos_3")->GetComponent<platform::Image>()->raycastTarget);

    // Each step: the spot tapped, then the spots whose tag shows.
    struct Step {
        int tap;
        std::vector<int> tagged;
    } steps[] = {
        {3, {3}},
        {5, {5}},  // another item moves the tag
        {5, {5}},  // the same again changes nothing
        {2, {}},   // an empty spot takes the tag away
        {3, {3}},
    };
    for (const Step& s : steps) {
        Stage()->OnSlotPosClick(s.tap);
        app.Frames(1);
        std::vector<int> tagged;
        for (int n = 1; n <= 8; ++n)
            if (TagShown(n)) tagged.push_back(n);
        EXPECT_EQ(tagged, s.tagged) << "after a tap on spot " << s.tap;
    }

    // Removed, the spot is empty: no tag, and its marker is back, also when
    // another spot was chosen since.
    Stage()->RemoveItem(3);
    app.Frames(1);
    EXPECT_FALSE(TagShown(3));
    EXPECT_TRUE(MarkerShown(3));
    Stage()->OnSlotPosClick(5);
    Stage()->OnSlotPosClick(4);
    Stage()->RemoveItem(5);
    app.Frames(1);
    EXPECT_FALSE(TagShown(5));
    EXPECT_TRUE(MarkerShown(5));

    // An item bought while the store is open covers its marker at once.
    Place(6);
    app.Frames(1);
    EXPECT_FALSE(MarkerShown(6));
}

// A purchase into the chosen spot clears the choice: the first tap on what
// was bought shows its tag.
TEST_F(StageView, TheFirstTapOnWhatWasJustBoughtShowsItsTag) {
    Stage()->OpenShop(true, 0);
    app.Frames(2);
    const auto& shop = GameMgr::Instance().ShopItems();
    int bought = -1;
    for (size_t i = 0; i < shop.size() && bought < 0; ++i)
        if (shop[i]._itemTable && shop[i]._itemTable->m_dwType == DEFINE::ITEM_EQUIP && shop[i]._itemTable->m_dwSlot == 6)
            bought = static_cast<int>(i);
    ASSERT_GE(bought, 0) << "an item for spot 6 on sale";
    Stage()->OnSlotPosClick(6);  // empty: chosen, no tag
    app.Frames(1);
    EXPECT_FALSE(TagShown(6));
    Stage()->ReceiveMessage(DEFINE::UI_MESSAGE_MSGBOX_BUY_ITEM_EQUP, "", bought);
    app.Frames(1);
    Stage()->OnSlotPosClick(6);
    app.Frames(1);
    EXPECT_TRUE(TagShown(6));
}

// Each wheel notch multiplies the zoom: five go from 1x to 2x and five back,
// with the skin scaled and placed as for a pinch; over the open store the
// wheel scrolls its grid and leaves the view alone.
TEST_F(StageView, TheWheelZoomsInFiveNotchesAndScrollsTheStoresGrid) {
    platform::InputState& in = platform::InputState::Main();
    auto notch = [&](float n) {
        in.Wheel(n);
        app.Frames(1);
    };
    std::vector<float> zooms;
    for (int i = 0; i < 6; ++i) {
        notch(1);
        zooms.push_back(Stage()->ZoomScale());
    }
    EXPECT_NEAR(zooms[0], 1.1487f, 1e-3f);
    EXPECT_NEAR(zooms[3], 1.7411f, 1e-3f);
    EXPECT_FLOAT_EQ(zooms[4], 2.0f) << "five notches to 2x";
    EXPECT_FLOAT_EQ(zooms[5], 2.0f) << "and no further";
    Object* skin = Control("Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_FLOAT_EQ(skin->transform().localScale.x, 0.53f * 2.0f);
    for (int i = 0; i < 5; ++i) notch(-1);
    EXPECT_FLOAT_EQ(Stage()->ZoomScale(), 1.0f) << "five back";
    EXPECT_FLOAT_EQ(skin->transform().localScale.x, 0.53f);

    Stage()->OpenShop(true, 0);
    app.Frames(2);
    Ref<UIPopupBase> store = UIMgr::Instance().FindUIPopup("Framework.UI.UIPopupStore");
    ASSERT_TRUE(store);
    Ref<platform::ScrollView> grid = store->FindControl<platform::ScrollView>("shop_item");
    ASSERT_TRUE(grid);
    for (const auto& root : platform::World::Current().roots()) platform::ApplyLayouts(*root);
    ASSERT_GT(grid->maxScroll(), 0) << "more rows than the store shows";
    platform::Vec2 corners[4];
    platform::RectLayout::GetWorldCorners(grid->object(), corners);
    in.MouseMove((corners[0] + corners[2]) * 0.5f);
    app.Frames(1);
    const float before = grid->scrollOffset();
    notch(-1);  // toward the player: what is below comes up
    EXPECT_GT(grid->scrollOffset(), before);
    EXPECT_FLOAT_EQ(Stage()->ZoomScale(), 1.0f);
    in.Reset();
}

TEST_F(StageView, AnOutFireShowsNoFlame) {
    GameMgr::Instance().SetRemainFireTime(0);
    for (int i = 0; i < 30 && !Stage()->FireOff(); ++i) app.Frames(1);
    ASSERT_TRUE(Stage()->FireOff());
    app.Frames(180);
    Object* anchor = Control("firedirt_FX");
    ASSERT_NE(anchor, nullptr);
    Object* flames = anchor->parent()->FindInSubtree("Flames");
    EXPECT_FALSE(flames && flames->activeInHierarchy()) << "the skin's flames";
    std::vector<Seen> seen;
    for (const auto& child : anchor->children()) Collect(*child, {0, 0}, seen);
    EXPECT_FALSE(seen.empty()) << "no embers at all";
    for (const Seen& p : seen)
        EXPECT_TRUE(p.texture.find("flame") == std::string::npos && p.texture.find("spark") == std::string::npos)
            << p.texture << " over a fire that is out";
}

TEST_F(StageView, RainSplashesLandAroundTheFireNotOnIt) {
    platform::Random::Main().ForceNext(1);  // the one weather draw: rain (no forced draw is left over)
    Stage()->CheckEnvironment();
    ASSERT_EQ(Stage()->CurrWeather(), DEFINE::WEATHER_RAIN);
    // The drops' anchor: on the ground, 90 units in front of the stone
    // ring's front edge; the fire's column is 580 wide from there up.
    Object* anchor = Control("env_fx_slot_2");
    ASSERT_NE(anchor, nullptr);
    int splashes = 0;
    for (int frame = 0; frame < 120; ++frame) {
        app.Frames(1);
        std::vector<Seen> seen;
        for (const auto& child : anchor->children()) Collect(*child, {0, 0}, seen);
        for (const Seen& p : seen) {
            ++splashes;
            EXPECT_FALSE(p.at.x > -290 && p.at.x < 290 && p.at.y > -90)
                << p.texture << " at " << p.at.x << ", " << p.at.y << " falls on the fire";
        }
    }
    EXPECT_GT(splashes, 1000);
}

TEST_F(StageView, ATapOnTheOutFireOpensTheGameEndAgain) {
    auto gameEndOpen = [] { return bool(UIMgr::Instance().FindUIPopup(UIPopupGameEnd::kFullTypeName)); };
    auto tap = [this](platform::Vec2 at) {
        platform::InputState::Main().TouchDown(0, at);
        app.Frames(1);
        platform::InputState::Main().TouchUp(0, at);
        app.Frames(3);
    };
    auto closeAll = [this] {
        UIMgr::Instance().CloseAllPopup();
        app.Frames(2);
    };
    const platform::Vec2 onFire = FireCentre();
    const platform::Vec2 inTheSky{onFire.x, onFire.y + 500};

    tap(onFire);
    EXPECT_FALSE(gameEndOpen()) << "a burning fire has no game end";
    GameMgr::Instance().SetRemainFireTime(0);
    for (int i = 0; i < 30 && !Stage()->FireOff(); ++i) app.Frames(1);
    ASSERT_TRUE(Stage()->FireOff());
    app.Frames(2);
    ASSERT_TRUE(gameEndOpen());
    closeAll();
    ASSERT_FALSE(gameEndOpen());

    tap(inTheSky);
    EXPECT_FALSE(gameEndOpen()) << "only the fire leads back";
    tap(onFire);
    EXPECT_TRUE(gameEndOpen());
    closeAll();
    Stage()->RelightFire();
    tap(onFire);
    EXPECT_FALSE(gameEndOpen());
}

// A game end that opens by itself (the fire went out) takes no touch in its
// first 0.3 s (nor Escape) and none that began before it appeared; one the player asked
// for (a tap on the out fire) takes the next tap at once.
TEST_F(StageView, AGameEndThatOpensByItselfTakesNoTouchMeantForWhatWasUnderIt) {
    platform::InputState& in = platform::InputState::Main();
    auto gameEnd = [] { return UIMgr::Instance().FindUIPopup(UIPopupGameEnd::kFullTypeName); };
    auto centreOf = [](const Ref<UIPopupBase>& popup, const char* name) {
        Ref<Object> c = popup->FindControl(name);
        platform::Vec2 corners[4];
        if (c) platform::RectLayout::GetWorldCorners(*c, corners);
        return (corners[0] + corners[2]) * 0.5f;
    };
    auto tap = [&](platform::Vec2 at) {
        in.TouchDown(0, at);
        app.Frames(1);
        in.TouchUp(0, at);
        app.Frames(3);
    };
    auto goOut = [&] {
        GameMgr::Instance().SetRemainFireTime(0);
        for (int i = 0; i < 30 && !gameEnd(); ++i) app.Frames(1);
    };
    const int holdFrames = static_cast<int>(UIPopupBase::kUnaskedHoldSeconds * 60);

    goOut();
    ASSERT_TRUE(gameEnd());
    const platform::Vec2 close = centreOf(gameEnd(), "btn_close");
    in.KeyEvent(platform::Key::Escape, true);
    app.Frames(1);
    in.KeyEvent(platform::Key::Escape, false);
    app.Frames(2);
    EXPECT_TRUE(gameEnd()) << "Escape in the first 0.3 s";
    tap(close);  // within its first moment
    app.Frames(2);
    EXPECT_TRUE(gameEnd()) << "a tap in the first 0.3 s";
    app.Frames(holdFrames);
    tap(close);
    app.Frames(2);
    EXPECT_FALSE(gameEnd()) << "after the first 0.3 s the popup is the player's";

    // A finger already down where its close button will be.
    Stage()->RelightFire();
    app.Frames(2);
    in.TouchDown(0, close);
    app.Frames(1);
    goOut();
    ASSERT_TRUE(gameEnd());
    app.Frames(holdFrames + 10);
    in.TouchUp(0, close);
    app.Frames(3);
    EXPECT_TRUE(gameEnd()) << "a touch that began before it appeared";
    UIMgr::Instance().CloseAllPopup();
    app.Frames(2);

    // Asked for: no hold.
    tap(FireCentre());
    ASSERT_TRUE(gameEnd());
    EXPECT_FALSE(gameEnd()->HoldsTouches());
    tap(close);
    app.Frames(2);
    EXPECT_FALSE(gameEnd());
    in.Reset();
}
