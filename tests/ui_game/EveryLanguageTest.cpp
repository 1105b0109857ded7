// Every screen and popup of the game in all ten languages at 1080x1920: each
// label that shows text keeps it inside its box and inside the screen, and no
// best-fit label shrinks below 20 px. The texts that earlier builds wrote in
// code follow the player's language; Korean keeps its fixed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "platform/ui/Image.h"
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

const char* const kLanguageCodes[LANG_NUM] = {"en", "ko", "ja", "zh-Hans", "zh-Hant", "es", "ru", "pt", "th", "vi"};

using platform::DecodeUtf8;
using platform::EncodeUtf8;
using platform::Script;
using platform::ScriptOf;

// Text as a reader sees it: no-break spaces as spaces, the break marks gone.
std::u32string Seen(std::string_view text) {
    std::u32string out;
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == 0x200B || cp == 0x2060) continue;
        out += cp == 0xA0 ? U' ' : cp;
    }
    return out;
}

std::u32string Trimmed(std::u32string s) {
    while (!s.empty() && s.back() == U' ') s.pop_back();
    while (!s.empty() && s.front() == U' ') s.erase(0, 1);
    return s;
}

bool IsCjk(char32_t cp) { return ScriptOf(cp) == Script::Han || ScriptOf(cp) == Script::Kana; }
bool IsLetter(char32_t cp) {
    const Script sc = ScriptOf(cp);
    return sc == Script::Latin || sc == Script::Cyrillic || sc == Script::Hangul;
}
bool IsFigure(std::u32string_view word) {
    while (!word.empty() && (word.front() == U'(' || word.front() == U'（')) word.remove_prefix(1);
    bool digit = false;
    for (char32_t cp : word) {
        if (cp >= U'0' && cp <= U'9') digit = true;
        else if (cp != U'%' && cp != U',' && cp != U'.') return false;
    }
    return digit;
}
std::u32string FirstWord(const std::u32string& line) { return line.substr(0, line.find(U' ')); }
std::u32string LastWord(const std::u32string& line) {
    const size_t space = line.rfind(U' ');
    return space == std::u32string::npos ? line : line.substr(space + 1);
}
std::u32string Lower(std::u32string w) {
    for (char32_t& cp : w) {
        if (cp >= U'A' && cp <= U'Z') cp += 32;
        else if (cp >= 0x0410 && cp <= 0x042F) cp += 32;
    }
    return w;
}

// Short words a line must not end on: they go down with the word they belong to.
const std::vector<std::u32string>& ShortWords(int language) {
    static const std::vector<std::u32string> none, russian = {U"в", U"к", U"с", U"у", U"о", U"и", U"а", U"на", U"по",
                                                             U"за", U"от", U"до", U"из", U"для", U"без", U"при", U"под"},
                                                  spanish = {U"a", U"y", U"o", U"de", U"el", U"la", U"en", U"un", U"una",
                                                             U"con", U"por", U"los", U"las", U"del", U"al"},
                                                  portuguese = {U"a", U"o", U"e", U"de", U"do", U"da", U"em", U"no", U"na",
                                                                U"um", U"uma", U"com", U"por", U"os", U"as", U"ao"};
    return language == LANG_SPA ? spanish : language == LANS_RUS ? russian : language == LANG_POR ? portuguese : none;
}

// Where the layout broke a text as a native typesetter would not: a name
// or a figure parted from its unit, a short word left hanging, a word cut
// (katakana, okurigana, a particle starting a line, a spaced word), an
// orphan ending a paragraph or alone on a middle line. names are the
// item and currency names of the language, which never break.
std::vector<std::string> BreakFaults(const std::string& text, const platform::TextLayout& lay, int language,
                                     const std::vector<std::u32string>& names) {
    std::vector<std::string> faults;
    if (lay.lines.size() < 2) return faults;
    const std::u32string seen = Seen(text);
    std::vector<std::u32string> lines;
    std::vector<int> widths;
    for (const platform::TextLine& l : lay.lines) {
        std::string t;
        for (const platform::TextRun& r : l.runs) t += r.text;
        lines.push_back(Trimmed(Seen(t)));
        widths.push_back(l.width);
    }
    // Which breaks the layout made (not the text's own line breaks).
    std::vector<bool> wrapped(lines.size(), false);
    {
        size_t at = 0;
        for (size_t n = 0; n < lines.size(); ++n) {
            at = seen.find(lines[n], at);
            if (at == std::u32string::npos) break;
            at += lines[n].size();
            size_t k = at;
            while (k < seen.size() && seen[k] == U' ') ++k;
            wrapped[n] = n + 1 < lines.size() && (k >= seen.size() || seen[k] != U'\n');
        }
    }
    auto say = [&](const std::string& why, size_t n) {
        faults.push_back(why + " (\"" + EncodeUtf8(lines[n]) + "\" | \"" +
                         (n + 1 < lines.size() ? EncodeUtf8(lines[n + 1]) : std::string()) + "\")");
    };
    for (const std::u32string& name : names) {
        size_t inText = 0, inLines = 0;
        for (size_t at = seen.find(name); at != std::u32string::npos; at = seen.find(name, at + 1)) ++inText;
        for (const std::u32string& l : lines)
            for (size_t at = l.find(name); at != std::u32string::npos; at = l.find(name, at + 1)) ++inLines;
        if (inLines < inText) faults.push_back("splits the name \"" + EncodeUtf8(name) + "\"");
    }
    const bool cjk = language == LANG_JPN || language == LANG_CHN_SIMPLE || language == LANG_CHN_TRADITIONAL;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const bool paraEnd = !wrapped[n];
        if (!paraEnd) {
            const std::u32string& next = lines[n + 1];
            const char32_t last = lines[n].back(), first = next.empty() ? U' ' : next.front();
            // Thai sets a figure after what it counts (เร็วขึ้น 10%), the others before.
            if (!cjk && language != LANG_THA && IsFigure(LastWord(lines[n]))) say("parts a figure from its unit", n);
            if (language == LANG_THA && IsFigure(FirstWord(next)) && FirstWord(next).back() == U'%')
                say("parts a percentage from its noun", n);
            for (const std::u32string& w : ShortWords(language))
                if (Lower(LastWord(lines[n])) == w) say("leaves \"" + EncodeUtf8(w) + "\" hanging", n);
            if (IsLetter(last) && IsLetter(first) && seen.find(lines[n] + next) != std::u32string::npos)
                say("breaks inside a word", n);
            if (language == LANG_JPN) {
                auto katakana = [](char32_t cp) { return cp >= 0x30A1 && cp <= 0x30FF; };
                const bool kanaWord = katakana(last) && katakana(first);
                const bool okurigana = ScriptOf(last) == Script::Han && first >= 0x3041 && first <= 0x309F;
                const bool particle = std::u32string_view(U"がをにはのでともへや").find(first) != std::u32string::npos &&
                                      IsCjk(last);
                if (kanaWord || okurigana || particle) say("breaks inside a Japanese word", n);
            }
        }
        // Orphans: a paragraph's last line, or a middle line, of one word
        // (in Chinese, Japanese and Thai: a sliver of the line before).
        const bool middle = n > 0 && wrapped[n - 1] && !paraEnd;
        const bool lastOfWrapped = n > 0 && wrapped[n - 1] && paraEnd;
        if (!lastOfWrapped && !middle) continue;
        const bool oneWord = lines[n].find(U' ') == std::u32string::npos;
        const bool spaced = !cjk && language != LANG_THA;
        if (spaced ? oneWord : widths[n] * 10 < widths[n - 1] * 3)
            say(middle ? "holds one word on a middle line" : "ends on an orphan", lastOfWrapped ? n - 1 : n);
    }
    return faults;
}

// The names a sentence sets in (items and the currency), as they read.
std::vector<std::u32string> NamesOf(int language);

// A label keeps its design size: best fit takes off at most 15 %, and a box
// one line tall holds its text on one line.
void CheckDesignSize(const std::string& what, const Label& label, const platform::TextLayout& lay, float ps,
                     const platform::Rect& r, std::vector<std::string>& problems) {
    const int design = std::max(1, static_cast<int>(std::lround(label.style.fontSize * ps)));
    if (label.style.bestFit && lay.pixelSize < design * 0.85f)
        problems.push_back(what + " shrinks to " + std::to_string(lay.pixelSize) + " px of " + std::to_string(design));
    const float designLine = lay.pixelSize > 0 ? lay.lineHeight * float(design) / lay.pixelSize / ps : 0;
    if (label.text().find('\n') == std::string::npos && r.h < 2 * designLine && lay.lines.size() > 1)
        problems.push_back(what + " wraps in a box one line tall");
}

// One line per label that does not show whole, or too small to read.
void CheckLabels(const std::string& where, int language, std::vector<std::string>& problems) {
    const std::vector<std::u32string> names = NamesOf(language);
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
            for (const std::string& fault : BreakFaults(label->text(), lay, language, names))
                problems.push_back(what.str() + " " + fault);
            CheckDesignSize(what.str(), *label, lay, ps, r, problems);
            const float w = lay.width() / ps, h = lay.height() / ps;
            // A label drawn on its own pill keeps clear of the pill's round ends.
            if (o.GetComponent<platform::Image>() && w > r.w - r.h * 0.4f)
                problems.push_back(what.str() + " fills its pill to the edges");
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
void CheckAdLabels(const std::string& where, int language, std::vector<std::string>& problems) {
    const std::vector<std::u32string> names = NamesOf(language);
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
        // The tag sits on a gold chip: its word keeps clear of the chip's edges.
        if (shown.rect.h < 60 && lay.width() > (shown.rect.w - shown.rect.h * 0.4f) * ps)
            problems.push_back(what + " fills its chip to the edges");
        if (lay.lines.size() > 1 && lay.height() > (shown.rect.h + lay.lineHeight / ps * 0.5f) * ps)
            problems.push_back(what + " is taller than its box");
        for (const std::string& fault : BreakFaults(label.text(), lay, language, names)) problems.push_back(what + " " + fault);
        CheckDesignSize(what, label, lay, ps, shown.rect, problems);
    }
}

std::string StringRow(uint32_t row, int language) {
    const auto* table = Table::DataTableMgr::Instance().FindEx<Table::BaseStringTable>();
    const Table::StringTable* r = table ? table->Find(row) : nullptr;
    return r ? UI::LocalizationMgr::ApplyLineBreaks(r->Text(static_cast<uint32_t>(language))) : "<missing>";
}

std::vector<std::u32string> NamesOf(int language) {
    std::vector<std::u32string> names;
    const auto* table = Table::DataTableMgr::Instance().FindEx<Table::BaseStringTable>();
    auto add = [&](std::u32string name) {
        if (name.find(U' ') == std::u32string::npos && !IsCjk(name.empty() ? U' ' : name.front())) return;
        names.push_back(name);
        // Mid-sentence the name may start in lower case (puntos de felicidad).
        if (!name.empty() && name.front() < 0x80) {
            name[0] = Lower(name.substr(0, 1))[0];
            names.push_back(name);
        }
    };
    if (table)
        for (const auto& entry : *table)
            if (entry.index == STRING_1 || (entry.index > 1000 && entry.index < 2000))
                add(Seen(entry.row->Text(static_cast<uint32_t>(language))));
    return names;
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
    // VOSKET_LANGUAGE_SHOTS=DIR also saves each checked screen as a PNG, to look at.
    const char* shots = std::getenv("VOSKET_LANGUAGE_SHOTS");
    int shot = 0;
    auto shoot = [&](const std::string& where) {
        if (!shots) return;
        auto* backend = static_cast<platform::HeadlessBackend*>(platform::Engine::Get().backend());
        platform::Renderer::Main().DrawFrame(backend->Renderer());
        char number[8];
        std::snprintf(number, sizeof number, "%02d", shot++);
        std::string name = where;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
        platform::Renderer::SaveTarget(backend->Renderer(), std::string(shots) + "/" + kLanguageCodes[language] + "-" +
                                                                number + "-" + name + ".png");
    };
    auto check = [&](const std::string& where) {
        CheckLabels(where, language, problems);
        shoot(where);
    };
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
    EXPECT_EQ(LabelText(stage, "txt_save_notice"),
              UI::LocalizationMgr::ApplyLineBreaks(uiTexts->Find(104)->Text(static_cast<uint32_t>(language))));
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
    app.Frames(15);  // past the click cool-down
    options->OnSoundBGMClick();
    app.Frames(2);
    check("options, music off");
    if (Ref<platform::Dropdown> list = options->FindControl<platform::Dropdown>("dropdown_language")) {
        EXPECT_EQ(list->options, UI::UIPopupOption::LanguageLabels());
        list->Show();
        app.Frames(2);
        // Each name in its own language's letter forms.
        const std::vector<Ref<Object>> items = list->Items();
        ASSERT_EQ(items.size(), static_cast<size_t>(LANG_NUM));
        for (int i = 0; i < LANG_NUM; ++i) {
            Ref<Label> name = items[i]->GetComponentInChildren<Label>(true);
            ASSERT_TRUE(name);
            EXPECT_EQ(name->style.language, GameMgr::LanguageTag(static_cast<eLanguage>(i))) << name->text();
        }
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
    CheckAdLabels("banner", language, problems);
    shoot("banner");
    ADMgr::Instance().RequestRewardAd(stage);
    app.Frames(60);
    ASSERT_EQ(house->overlay(), platform::HouseAds::Overlay::Rewarded);
    CheckAdLabels("rewarded ad", language, problems);
    shoot("rewarded ad");
    app.Frames(60 * 5);
    if (house->overlay() == platform::HouseAds::Overlay::Rewarded) CheckAdLabels("rewarded ad watched", language, problems);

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
