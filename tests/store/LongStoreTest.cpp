// A shop table far longer than the game's own: the store lists it all, yet
// builds, draws and holds text for only the rows it can show, and binds them
// to the entries in sight as it scrolls.
#include <gtest/gtest.h>

#include <regex>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScrollView.h"
#include "popups/UIPopupStore.h"
#include "ui/UIMgr.h"

using namespace Framework;
using platform::Object;
using platform::Ref;

namespace {
namespace fs = std::filesystem;

// The shipped resources with the shop rows repeated to `rows` rows, each
// with a price of its own when `ownPrices` (entry i costs i + 1).
void WriteLongShop(const fs::path& res, int rows, bool ownPrices = false) {
    fs::copy(VOSKET_TEST_RESOURCES, res, fs::copy_options::recursive);
    const fs::path file = res / "Table" / "ShopTable.xml";
    const std::string xml = prefs_test::ReadAll(file);
    const size_t data = xml.find("<data>") + 6, end = xml.find("</data>");
    std::vector<std::string> shipped;
    for (size_t at = xml.find("<row>", data); at < end; at = xml.find("<row>", at + 1))
        shipped.push_back(xml.substr(at, xml.find("</row>", at) + 6 - at));
    std::string out = xml.substr(0, data);
    for (int i = 0; i < rows; ++i) {
        std::string row = std::regex_replace(shipped[i % shipped.size()], std::regex("<Index>\\d+</Index>"),
                                             "<Index>" + std::to_string(1000 + i) + "</Index>");
        if (ownPrices)
            row = std::regex_replace(row, std::regex("<PriceValue>\\d+</PriceValue>"),
                                     "<PriceValue>" + std::to_string(i + 1) + "</PriceValue>");
        out += row;
    }
    prefs_test::WriteAll(file, out + xml.substr(end));
}

// Draws a frame, then counts the store's labels that have text and those
// that hold line textures.
std::pair<int, int> DrawAndCount(const Ref<UI::UIPopupStore>& store) {
    auto* backend = static_cast<platform::HeadlessBackend*>(platform::Engine::Get().backend());
    platform::Renderer::Main().DrawFrame(backend->Renderer());
    int labels = 0, textured = 0;
    store->object().VisitSubtree([&](Object& o) {
        Ref<platform::Label> label = o.GetComponent<platform::Label>();
        if (!label || label->text().empty() || !o.activeInHierarchy()) return;
        ++labels;
        textured += label->holdsTextures() ? 1 : 0;
    });
    return {labels, textured};
}

// The price every active cell of a built row shows, row by row, in the order
// the rows stand in the grid.
std::vector<std::vector<std::string>> Shown(const Ref<UI::UIPopupStore>& store) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : store->FindControl("Content")->children()) {
        rows.emplace_back();
        for (int k = 1; k <= 3; ++k)
            if (Object* cell = row->FindInSubtree("Item_" + std::to_string(k)); cell && cell->activeSelf())
                rows.back().push_back(cell->FindInSubtree("txt_price")->GetComponent<platform::Label>()->text());
    }
    return rows;
}

// The prices grid row r must show: those of shop entries 3r to 3r + 2.
std::vector<std::string> PricesOfRow(int r) {
    const auto& items = GameMgr::Instance().ShopItems();
    std::vector<std::string> prices;
    for (size_t i = 3 * static_cast<size_t>(r); i < items.size() && i < 3 * static_cast<size_t>(r) + 3; ++i)
        prices.push_back(std::to_string(items[i]._itemPrice));
    return prices;
}
}  // namespace

TEST(LongStore, BuildsTheRowsItCanShowWhateverTheLengthAndBindsThemAsItScrolls) {
    const float positions[] = {1.0f, 0.5f, 0.37f, 0.0f, 1.0f};
    std::vector<size_t> builtAt[2];
    const int lengths[] = {60, 4000};
    for (int n = 0; n < 2; ++n) {
        const int entries = lengths[n];
        SCOPED_TRACE(entries);
        prefs_test::ScratchDir res;
        WriteLongShop(res.Path(), entries, true);
        testing_support::AppHarness app(res.Path());
        app.Start();
        ASSERT_EQ(GameMgr::Instance().ShopItems().size(), static_cast<size_t>(entries));
        Ref<UI::UIPopupStore> store = UI::UIMgr::Instance().AddUIPopup("UIPopupStore").As<UI::UIPopupStore>();
        ASSERT_TRUE(store);
        store->InitShop(true, 0);
        ASSERT_EQ(store->GridRows(), (entries + 2) / 3);
        Ref<platform::ScrollView> view = store->FindControl<platform::ScrollView>("shop_item");
        Ref<platform::RecycledList> list = store->GridList();
        ASSERT_TRUE(view && list);
        for (float at : positions) {
            view->SetVerticalNormalizedPosition(at);
            app.Frames(1);
            SCOPED_TRACE(at);
            // Each row built shows the entries of its place in the grid.
            const auto shown = Shown(store);
            builtAt[n].push_back(shown.size());
            for (size_t k = 0; k < shown.size(); ++k)
                EXPECT_EQ(shown[k], PricesOfRow(list->firstIndex() + static_cast<int>(k))) << k;
            // The rows built cover the viewport (but for the list's own
            // padding of 10 at its ends).
            platform::Vec2 vp[4], top[4], bottom[4];
            platform::RectLayout::GetWorldCorners(view->object(), vp);
            ASSERT_FALSE(list->rows().empty());
            platform::RectLayout::GetWorldCorners(*list->rows().front(), top);
            platform::RectLayout::GetWorldCorners(*list->rows().back(), bottom);
            EXPECT_GE(top[1].y + 10, vp[1].y);
            EXPECT_LE(bottom[0].y - 10, vp[0].y);
        }
        // At the end of the list the last entries are in sight, in the last
        // row, just above the viewport's bottom edge: the content is as tall
        // as every row.
        view->SetVerticalNormalizedPosition(0);
        app.Frames(1);
        const Ref<Object> last = list->rows().back();
        EXPECT_EQ(list->firstIndex() + static_cast<int>(list->rows().size()), store->GridRows());
        platform::Vec2 vp[4], row[4];
        platform::RectLayout::GetWorldCorners(view->object(), vp);
        platform::RectLayout::GetWorldCorners(*last, row);
        EXPECT_GE(row[0].y, vp[0].y);
        EXPECT_LT(row[0].y, vp[0].y + 40);
        // Its last cell opens the last entry.
        const int lastCell = (entries - 1) % 3 + 1;
        Object* cell = last->FindInSubtree("Item_" + std::to_string(lastCell));
        ASSERT_TRUE(cell && cell->activeSelf());
        cell->GetComponentInChildren<platform::Button>(true)->Click();
        EXPECT_EQ(store->ClickItemIDX(), entries - 1);
    }
    // As many row objects for 4000 entries as for 60, and no more than a
    // viewport's worth and one row each way.
    EXPECT_EQ(builtAt[0], builtAt[1]);
    for (size_t built : builtAt[1]) EXPECT_LE(built, 6u);
}

TEST(LongStore, OnlyTheRowsInSightHoldText) {
    prefs_test::ScratchDir res;
    WriteLongShop(res.Path(), 3000);
    testing_support::AppHarness app(res.Path());
    app.Start();
    Ref<UI::UIPopupStore> store = UI::UIMgr::Instance().AddUIPopup("UIPopupStore").As<UI::UIPopupStore>();
    ASSERT_TRUE(store);
    store->InitShop(true, 0);
    app.Frames(2);
    EXPECT_EQ(store->GridRows(), 1000);  // every item is listed
    Ref<platform::ScrollView> list = store->FindControl<platform::ScrollView>("shop_item");
    ASSERT_TRUE(list);
    for (float at : {1.0f, 0.5f, 0.0f}) {
        list->SetVerticalNormalizedPosition(at);
        app.Frames(1);
        auto [labels, textured] = DrawAndCount(store);
        EXPECT_GT(labels, 0) << at;
        EXPECT_GT(textured, 0) << at;  // the ones in sight are drawn
        EXPECT_LT(textured, 60) << "scrolled to " << at;
    }
}

TEST(LongStore, ARowTemplateWithoutACellSaysSoOncePerItemHoweverFarTheGridScrolls) {
    prefs_test::ScratchDir res;
    WriteLongShop(res.Path(), 300, true);
    const fs::path row = res.Path() / "Prefabs" / "UI" / "shop_item.xml";
    std::string xml = prefs_test::ReadAll(row);
    xml.replace(xml.find("name=\"Item_3\""), 13, "name=\"Item_9\"");
    prefs_test::WriteAll(row, xml);
    testing_support::AppHarness app(res.Path());
    app.Start();
    Ref<UI::UIPopupStore> store = UI::UIMgr::Instance().AddUIPopup("UIPopupStore").As<UI::UIPopupStore>();
    ASSERT_TRUE(store);
    platform::LogCapture log;
    store->InitShop(true, 0);
    EXPECT_EQ(log.Count("objItem Is Null : Item_3"), 100);  // every third item is left out
    Ref<platform::ScrollView> view = store->FindControl<platform::ScrollView>("shop_item");
    for (float at : {0.5f, 0.0f, 1.0f}) {
        view->SetVerticalNormalizedPosition(at);
        app.Frames(1);
        const auto shown = Shown(store);
        for (size_t k = 0; k < shown.size(); ++k) {
            std::vector<std::string> two = PricesOfRow(store->GridList()->firstIndex() + static_cast<int>(k));
            two.pop_back();
            EXPECT_EQ(shown[k], two) << at;
        }
    }
    EXPECT_EQ(log.Count("objItem Is Null : Item_3"), 100) << "scrolling says nothing again";

    // Where a cell is only counted once it is filled, the items after the
    // first row's two all try the missing cell: one row, and a line for each.
    log.Clear();
    store->InitShop(false, 0);
    EXPECT_EQ(store->GridRows(), 1);
    EXPECT_EQ(log.Count("objItem Is Null : Item_3"), 58);  // 60 fire stones and umbrellas
}
