// A shop table far longer than the game's own: the store lists it all, yet
// draws (and holds text for) only the rows in sight, as it scrolls.
#include <gtest/gtest.h>

#include <regex>

#include "helpers/AppHarness.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "popups/UIPopupStore.h"
#include "ui/UIMgr.h"

using namespace Framework;
using platform::Object;
using platform::Ref;

namespace {
namespace fs = std::filesystem;

// The shipped resources with the shop rows repeated to `rows` rows.
void WriteLongShop(const fs::path& res, int rows) {
    fs::copy(VOSKET_TEST_RESOURCES, res, fs::copy_options::recursive);
    const fs::path file = res / "Table" / "ShopTable.xml";
    const std::string xml = prefs_test::ReadAll(file);
    const size_t data = xml.find("<data>") + 6, end = xml.find("</data>");
    std::vector<std::string> shipped;
    for (size_t at = xml.find("<row>", data); at < end; at = xml.find("<row>", at + 1))
        shipped.push_back(xml.substr(at, xml.find("</row>", at) + 6 - at));
    std::string out = xml.substr(0, data);
    for (int i = 0; i < rows; ++i)
        out += std::regex_replace(shipped[i % shipped.size()], std::regex("<Index>\\d+</Index>"),
                                  "<Index>" + std::to_string(1000 + i) + "</Index>");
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
}  // namespace

TEST(LongStore, OnlyTheRowsInSightHoldText) {
    prefs_test::ScratchDir res;
    WriteLongShop(res.Path(), 3000);
    testing_support::AppHarness app(res.Path());
    app.Start();
    Ref<UI::UIPopupStore> store = UI::UIMgr::Instance().AddUIPopup("UIPopupStore").As<UI::UIPopupStore>();
    ASSERT_TRUE(store);
    store->InitShop(true, 0);
    app.Frames(2);
    Ref<platform::ScrollView> list = store->FindControl<platform::ScrollView>("shop_item");
    ASSERT_TRUE(list);
    for (float at : {1.0f, 0.5f, 0.0f}) {
        list->SetVerticalNormalizedPosition(at);
        app.Frames(1);
        auto [labels, textured] = DrawAndCount(store);
        EXPECT_GT(labels, 3000) << at;  // every item is listed
        EXPECT_GT(textured, 0) << at;   // and the ones in sight are drawn
        EXPECT_LT(textured, 60) << "scrolled to " << at;
    }
}
