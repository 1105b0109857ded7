// Every screen and popup of the game in all ten languages at 1080x1920: each
// label that shows text keeps it inside its box and inside the screen, and no
// best-fit label shrinks below 20 px. The texts that earlier builds wrote in
// code follow the player's language; Korean keeps its fixed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ad/ADMgr.h"
#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Renderer.h"
#include "platform/resources/PrefStore.h"
#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "popups/UIPopupMsgBox.h"
#include "popups/UIPopupOption.h"
#include "popups/UIPopupStore.h"
#include "scene/SceneMgr.h"
#include "stage/StageRules.h"
#include "stage/UIStage.h"
#include "table/DataTableMgr.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace {

using namespace Framework;
using namespace Framework::DEFINE;
using platform::Label;
using platform::Object;
using platform::Ref;

constexpr int kScreenW = 1080, kScreenH = 1920;
constexpr int kMinReadablePx = 20;
constexpr float kSlackPx = 2;  // rounding of the pixel snap

const char* const kLanguageNames[LANG_NUM] = {"English", "Korean",  "Japanese",   "Simplified Chinese",
                                              "Traditional Chinese", "Spanish", "Russian", "Portuguese",
                                              "Thai",    "Vietnamese"};

// A one-letter Russian word (в, к, с, у, и) that ends a line the layout
// wrapped, parted from the word it belongs to; a unit after a figure (4 с)
// may end one. Empty when there is none.
std::string HangingWord(const std::string& text, const platform::TextLayout& lay) {
    for (size_t n = 0; n + 1 < lay.lines.size(); ++n) {
        std::string line;
        for (const platform::TextRun& run : lay.lines[n].runs) line += run.text;
        if (text.find(line + "\n") != std::string::npos) continue;  // a written break
        std::u32string cps = platform::DecodeUtf8(line);
        while (!cps.empty() && cps.back() == U' ') cps.pop_back();
        const size_t k = cps.size();
        if (k >= 2 && cps[k - 2] == U' ' && platform::ScriptOf(cps[k - 1]) == platform::Script::Cyrillic &&
            !(k >= 3 && cps[k - 3] >= U'0' && cps[k - 3] <= U'9'))
            return platform::EncodeUtf8(cps.substr(k - 1));
    }
    return {};
}

// One line per label that does not show whole, or too small to read.
void CheckLabels(const std::string& where, std::vector<std::string>& problems) {
    for (const auto& root : platform::World::Current().roots()) platform::ApplyLayouts(*root);
    for (const auto& root : platform::World::Current().roots())
        root->VisitSubtree([&](Object& o) {
            if (!o.activeInHierarchy()) return;
            Ref<Label> label = o.GetComponent<Label>();
            if (!label || !label->enabled() || label->text().empty() || label->color.a <= 0.01f) return;
            platform::RectLayout::Placement p = platform::RectLayout::Place(o);
            if (!p.valid) return;
            const float ps = p.toScreen.UnitScale();
            const platform::Rect r = p.localRect;
            const platform::TextLayout& lay = label->Layout(ps, {r.w, r.h});
            if (lay.lines.empty()) return;
            std::ostringstream what;
            what << where << ": " << o.name() << " \"" << label->text() << "\"";
            if (label->style.bestFit && lay.pixelSize < kMinReadablePx)
                problems.push_back(what.str() + " shrinks to " + std::to_string(lay.pixelSize) + " px");
            if (label->text().find("\\n") != std::string::npos)
                problems.push_back(what.str() + " shows a written line break");
            if (const std::string word = HangingWord(label->text(), lay); !word.empty())
                problems.push_back(what.str() + " ends a wrapped line on \"" + word + "\"");
            const float w = lay.width() / ps, h = lay.height() / ps;
            if (w > r.w + kSlackPx / ps)
                problems.push_back(what.str() + " is " + std::to_string(int(w)) + " wide in a box of " +
                                   std::to_string(int(r.w)));
            // Letters may reach a little into the box's margins; whole lines may not.
            if (lay.lines.size() > 1 && h > r.h + lay.lineHeight / ps * 0.5f)
                problems.push_back(what.str() + " is " + std::to_string(int(h)) + " tall in a box of " +
                                   std::to_string(int(r.h)));
            // Lists that scroll clip their rows on purpose.
            for (Object* up = &o; up; up = up->parent())
                if (up->GetComponent<platform::Mask>()) return;
            // Where the text itself lands on screen.
            const int col = static_cast<int>(label->style.alignment) % 3;
            const float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
            const float y0 = r.y + (r.h - h) / 2;
            for (platform::Vec2 corner : {platform::Vec2{x0, y0}, platform::Vec2{x0 + w, y0 + h}}) {
                platform::Vec2 s = p.toScreen.Apply(corner);
                if (s.x < -kSlackPx || s.x > kScreenW + kSlackPx || s.y < -kSlackPx || s.y > kScreenH + kSlackPx) {
                    problems.push_back(what.str() + " runs off the screen");
                    break;
                }
            }
        });
}

// The same for the house ads' banner and overlays, as the last frame drew them.
void CheckAdLabels(const std::string& where, std::vector<std::string>& problems) {
    auto* backend = static_cast<platform::HeadlessBackend*>(platform::Engine::Get().backend());
    platform::Renderer::Main().DrawFrame(backend->Renderer());
    std::shared_ptr<platform::HouseAds> house = platform::Ads::House();
    ASSERT_TRUE(house);
    EXPECT_FALSE(house->shownLabels().empty()) << where;
    for (const platform::HouseAds::ShownLabel& shown : house->shownLabels()) {
        Label& label = *shown.label;
        const float ps = shown.pixelScale;
        const platform::TextLayout& lay = label.Layout(ps, {shown.rect.w, shown.rect.h});
        const std::string what = where + ": \"" + label.text() + "\"";
        if (label.style.bestFit && lay.pixelSize < kMinReadablePx)
            problems.push_back(what + " shrinks to " + std::to_string(lay.pixelSize) + " px");
        if (lay.width() > shown.rect.w * ps + kSlackPx) problems.push_back(what + " is wider than its box");
        if (lay.lines.size() > 1 && lay.height() > (shown.rect.h + lay.lineHeight / ps * 0.5f) * ps)
            problems.push_back(what + " is taller than its box");
    }
}

std::string StringRow(uint32_t row, int language) {
    const auto* table = Table::DataTableMgr::Instance().FindEx<Table::BaseStringTable>();
    const Table::StringTable* r = table ? table->Find(row) : nullptr;
    return r ? UI::LocalizationMgr::ApplyLineBreaks(r->Text(static_cast<uint32_t>(language))) : "<missing>";
}

std::string LabelText(const Ref<UI::UIBase>& ui, const char* control) {
    Ref<Label> label = ui ? ui->FindControl<Label>(control) : Ref<Label>();
    return label ? label->text() : std::string("<no ") + control + ">";
}

class EveryLanguage : public ::testing::TestWithParam<int> {};

TEST_P(EveryLanguage, EveryScreenAndPopupFitsAndSpeaksTheLanguage) {
    const int language = GetParam();
    testing_support::AppHarness app;
    platform::PrefStore::Main().SetInt("Language", language);
    app.Start();
    std::vector<std::string> problems;
    auto check = [&](const std::string& where) { CheckLabels(where, problems); };
    auto& ui = UI::UIMgr::Instance();
    auto closeAll = [&] {
        ui.CloseAllPopup();
        app.Frames(2);
    };
    ASSERT_EQ(GameMgr::Instance().Language(), language);

    check("intro");
    for (int i = 0; i < 60 * 12 && Scene::SceneMgr::Instance().CurrentSceneID() != Scene::STAGE; ++i) app.Frames(1);
    Ref<UI::UIStage> stage = ui.CurrentUI<UI::UIStage>();
    ASSERT_TRUE(stage);
    app.Frames(60 * 9);  // the entrance and the one-time tutorial
    Ref<Object> tutorial = stage->FindControl("Tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->activeInHierarchy());
    check("tutorial");
    tutorial->SetActive(false);

    // The main screen with the firewood panel open, a piece thrown, rain and
    // the umbrella's shelter.
    app.Frames(60 * 16);
    stage->OnBtnClickFirewood();
    app.Frames(60);
    check("firewood panel");
    stage->PutFirewood(0);
    app.Frames(10);
    check("firewood thrown");
    platform::Random::Main().ForceNext(10);
    stage->CheckEnvironment();
    app.Frames(30);
    check("rain");
    stage->AddBuffItem(BUFF_UMBRELLA);
    app.Frames(30);
    check("sheltered");

    // Progress that stops reaching the disk (anything in the way of the
    // store's temporary file fails every write) is said once, in the
    // language, and the notice goes with the next good write.
    const std::filesystem::path blocker = app.dataDir() / "prefs.dat.tmp";
    std::filesystem::create_directory(blocker);
    EXPECT_FALSE(platform::PrefStore::Main().Flush());
    app.Frames(2);
    Ref<Object> notice = stage->FindControl("SaveNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->activeInHierarchy());
    const auto* uiTexts = Table::DataTableMgr::Instance().FindEx<Table::BaseUiLocalizedTable>();
    ASSERT_TRUE(uiTexts && uiTexts->Find(104));
    EXPECT_EQ(LabelText(stage, "txt_save_notice"), uiTexts->Find(104)->Text(static_cast<uint32_t>(language)));
    check("progress not kept");
    std::filesystem::remove(blocker);
    EXPECT_TRUE(platform::PrefStore::Main().Flush());
    app.Frames(1);
    EXPECT_FALSE(notice->activeInHierarchy());

    // The store in its three views, and every item's purchase popup, with
    // enough happy points and without.
    GameMgr& game = GameMgr::Instance();
    stage->OpenShop(true, 0);
    app.Frames(5);
    Ref<UI::UIPopupStore> store = ui.FindUIPopup(UI::UIPopupStore::kFullTypeName).As<UI::UIPopupStore>();
    ASSERT_TRUE(store);
    EXPECT_EQ(LabelText(store, "txt_title"), UI::LocalizationMgr::Instance().GetString(30));
    check("store");
    store->InitShop(false, 2);
    app.Frames(5);
    check("store, one spot");
    store->InitShop(false, 0);
    app.Frames(5);
    check("store, fire and rain");
    store->InitShop(true, 0);
    app.Frames(5);
    for (int points : {100000, 0}) {
        game.SetHappyPoint(points);
        for (size_t i = 0; i < game.ShopItems().size(); ++i) {
            app.Frames(15);  // past the click cool-down
            store->OnItemClick(static_cast<int>(i));
            app.Frames(2);
            EXPECT_TRUE(ui.FindUIPopup("Framework.UI.UIPopupShopMsg")) << i;
            check("purchase of item " + std::to_string(i) + (points ? "" : ", not enough points"));
            ui.ClosePopup();
            app.Frames(2);
        }
    }
    closeAll();
    stage->SetShopComponent(false);

    // A placed item's question, the result boxes and the quit question.
    game.SetHappyPoint(300);
    stage->MakeItem(game.ShopItems()[0]._itemTable, 3725, true);
    app.Frames(2);
    stage->OnClickItemSlot(game.ShopItems()[0]._itemTable->m_dwSlot);
    app.Frames(2);
    {
        // The time left reads in hours, minutes and seconds, like the other time rows.
        Ref<UI::UIBase> question = ui.FindUIPopup("Framework.UI.UIPopupItemMsg");
        ASSERT_TRUE(question);
        ASSERT_EQ(stage->PlacedItems().size(), 1u);
        const auto t = UI::StageRules::SplitTime(stage->PlacedItems().begin()->second._remainTime);
        ASSERT_EQ(t.form, 2);
        EXPECT_EQ(LabelText(question, "txt_message"),
                  UI::StageRules::FillPlaceholders(StringRow(STRING_ITEM_LEFT_HMS, language),
                                                   {std::to_string(t.hours), std::to_string(t.minutes),
                                                    std::to_string(t.seconds)}));
    }
    check("item question");
    closeAll();
    for (int code : {UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT, UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA, UI_MESSAGE_AD_REWARDAD,
                     UI_MESSAGE_AD_REWARDAD_STOP}) {
        stage->ReceiveMessage(code, "", 0);
        app.Frames(12);
        EXPECT_TRUE(ui.FindUIPopup(UI::UIPopupMsgBox::kFullTypeName)) << code;
        check("result box " + std::to_string(code));
        closeAll();
    }
    stage->OpenQuitQuestion();
    app.Frames(2);
    Ref<UI::UIBase> box = ui.FindUIPopup(UI::UIPopupMsgBox::kFullTypeName);
    ASSERT_TRUE(box);
    EXPECT_EQ(LabelText(box, "txt_message"), StringRow(STRING_QUIT_MESSAGE, language));
    EXPECT_EQ(LabelText(box, "txt_ok"), StringRow(STRING_QUIT_OK, language));
    EXPECT_EQ(LabelText(box, "txt_cancel"), StringRow(STRING_QUIT_CANCEL, language));
    if (language == LANG_KOR) {
        EXPECT_EQ(LabelText(box, "txt_message"), "게임을 종료하시겠습니까?");
        EXPECT_EQ(LabelText(box, "txt_ok"), "종 료");
        EXPECT_EQ(LabelText(box, "txt_cancel"), "취 소");
    }
    check("quit question");
    stage->ReceiveMessage(UI_MESSAGE_MSGBOX_CANCEL, "", 0);
    closeAll();
    stage->SNSShareResultCallback(platform::ShareResult::Shared, "test");
    app.Frames(2);
    box = ui.FindUIPopup(UI::UIPopupMsgBox::kFullTypeName);
    ASSERT_TRUE(box);
    EXPECT_EQ(LabelText(box, "txt_message"), StringRow(STRING_PHOTO_SHARED, language));
    if (language == LANG_KOR) {
        EXPECT_EQ(LabelText(box, "txt_message"), "사진 공유되었습니다.");
    }
    check("photo shared");
    closeAll();

    // The photo preview panel, then the options with the developer panel
    // and the open language list.
    if (Ref<Object> gallery = stage->FindControl("Gallery_Main")) gallery->SetActive(true);
    app.Frames(2);
    check("photo preview");
    if (Ref<Object> gallery = stage->FindControl("Gallery_Main")) gallery->SetActive(false);
    stage->OnBtnClickSetting();
    app.Frames(2);
    Ref<UI::UIPopupOption> options = ui.FindUIPopup(UI::UIPopupOption::kFullTypeName).As<UI::UIPopupOption>();
    ASSERT_TRUE(options);
    check("options");
    if (Ref<platform::Dropdown> list = options->FindControl<platform::Dropdown>("dropdown_language")) {
        EXPECT_EQ(list->options, UI::UIPopupOption::LanguageLabels());
        list->Show();
        app.Frames(2);
        check("language list");
        list->Hide();
    }
    app.Frames(15);
    options->OnDeveloperClick();
    app.Frames(2);
    check("credits");
    closeAll();

    // The fire goes out: the game end popup.
    game.SetRemainFireTime(0.5f);
    app.Frames(120);
    EXPECT_TRUE(ui.FindUIPopup("Framework.UI.UIPopupGameEnd"));
    check("game end");

    // The demonstration ads speak the language too: the banner, and a
    // rewarded advertisement counting down and watched.
    std::shared_ptr<platform::HouseAds> house = platform::Ads::House();
    ASSERT_TRUE(house);
    EXPECT_EQ(house->texts().countdown, StringRow(STRING_HOUSE_AD_FIRST + 5, language));
    EXPECT_EQ(house->texts().tag, StringRow(STRING_HOUSE_AD_FIRST + 2, language));
    closeAll();
    CheckAdLabels("banner", problems);
    ADMgr::Instance().RequestRewardAd(stage);
    app.Frames(60);
    ASSERT_EQ(house->overlay(), platform::HouseAds::Overlay::Rewarded);
    CheckAdLabels("rewarded ad", problems);
    app.Frames(60 * 5);
    if (house->overlay() == platform::HouseAds::Overlay::Rewarded) CheckAdLabels("rewarded ad watched", problems);

    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << kLanguageNames[language] << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::Range(0, static_cast<int>(LANG_NUM)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = kLanguageNames[info.param];
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

}  // namespace
