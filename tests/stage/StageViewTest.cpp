// What the stage shows in play, on the real stage run in-process: the
// store view's spots, the fire's picture, the way back to relighting.
#include <gtest/gtest.h>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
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
