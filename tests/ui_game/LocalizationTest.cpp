// Texts by row number in the current language, the line-break rule, labels
// localised when their template is cloned, and the sound options gate.
#include <gtest/gtest.h>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Log.h"
#include "platform/resources/Template.h"
#include "platform/ui/Label.h"
#include "table/DataTableMgr.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

using namespace Framework;
using Framework::UI::LocalizationMgr;
using platform::LogCapture;
using platform::Ref;
using testing_support::AppHarness;

// In these literals a doubled backslash is one character, so the first input holds a backslash and
// an n, not a line break. Real line breaks pass through, and a backslash with no n after it stays.
// A backslash does not escape another: two of them and an n give one backslash and a line break.
TEST(LocalizationText, BackslashNBecomesALineBreak) {
    const std::pair<std::string, std::string> cases[] = {
        {"Line one\\nLine two", "Line one\nLine two"},
        {"real\nbreak", "real\nbreak"},
        {"\\n", "\n"},
        {"a\\nb\\nc", "a\nb\nc"},
        {"ends with \\", "ends with \\"},
        {"\\\\n", "\\\n"},
        {"no breaks", "no breaks"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LocalizationMgr::ApplyLineBreaks(in), out) << in;
}

// Starts the whole app, because the lookups and the UILocalize elements need the loaded tables and
// the current language.
class LocalizationGame : public ::testing::Test {
protected:
    void SetUp() override { app.Start(); }
    // Reads the stored text straight from the table, so expected values do not come from the
    // manager under test. The text is raw: a backslash-n is not converted here. The row must
    // exist, since the result of Find is used unchecked.
    static std::string LabelRow(uint32_t idx, int lang) {
        return Table::DataTableMgr::Instance().FindEx<Table::BaseUiLocalizedTable>()->Find(idx)->Text(lang);
    }
    // Gives an empty Ref when the XML does not parse.
    Ref<platform::Object> Clone(const std::string& xml) {
        auto t = platform::Template::Parse(xml, "test");
        return t ? t->Instantiate() : Ref<platform::Object>();
    }
    // A missing node gives a marker text, so the comparison fails with a readable message. A node
    // that is found must carry a Label.
    static std::string TextOf(const Ref<platform::Object>& root, const char* name) {
        platform::Object* node = root->FindInSubtree(name);
        return node ? node->GetComponent<platform::Label>()->text() : "<missing>";
    }
    AppHarness app;
};

TEST_F(LocalizationGame, LookupsFollowTheCurrentLanguage) {
    LocalizationMgr& loc = LocalizationMgr::Instance();
    EXPECT_GT(loc.UiLocalizedCount(), 0u);
    GameMgr::Instance().SetLanguage(DEFINE::LANG_ENG);
    EXPECT_EQ(loc.GetString(53), "Notice");
    GameMgr::Instance().SetLanguage(DEFINE::LANG_KOR);
    EXPECT_EQ(loc.GetString(53), LabelRow(53, DEFINE::LANG_KOR));
    // Also rules out the English text, so a lookup that ignored the language change could not
    // pass.
    EXPECT_NE(loc.GetString(53), "Notice");

    LogCapture log;
    // The two lookups differ on an unknown row: both return an empty text, but only
    // GetStringByStringTable logs it. The empty log must be checked before the second call writes
    // to it.
    EXPECT_EQ(loc.GetString(999999), "");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(loc.GetStringByStringTable(999999), "");
    EXPECT_TRUE(log.Contains("String Table Not Exist!!! INDEX : 999999"));
    EXPECT_FALSE(loc.GetStringByStringTable(119).empty());
}

TEST_F(LocalizationGame, LabelsTakeTheirTextWhenCloned) {
    // A row whose stored text has a backslash-n.
    uint32_t broken = 0;
    // There is no early exit, so the last matching row is kept; 0 means that none was found.
    for (const auto& e : *Table::DataTableMgr::Instance().FindEx<Table::BaseUiLocalizedTable>())
        if (e.row->Text(DEFINE::LANG_ENG).find("\\n") != std::string::npos) broken = e.row->getidx();
    // Without this check node d would get idx 0, which leaves a label alone, as node c shows, and
    // its checks would fail for the wrong reason.
    ASSERT_NE(broken, 0u);

    // Nodes a and b hold the same two elements in opposite order, c has the idx that means no
    // localisation, and d takes the row found above.
    const std::string xml = R"(<Node name="r">
        <Node name="a"><RectTransform/><Label text="own"/><UILocalize idx="53"/></Node>
        <Node name="b"><RectTransform/><UILocalize idx="50"/><Label text="own"/></Node>
        <Node name="c"><RectTransform/><Label text="keep"/><UILocalize idx="0"/></Node>
        <Node name="d"><RectTransform/><Label text="own"/><UILocalize idx=")" +
                            std::to_string(broken) + R"("/></Node></Node>)";
    GameMgr::Instance().SetLanguage(DEFINE::LANG_ENG);
    Ref<platform::Object> english = Clone(xml);
    EXPECT_EQ(TextOf(english, "a"), "Notice");
    EXPECT_EQ(TextOf(english, "b"), LabelRow(50, DEFINE::LANG_ENG));  // element order does not matter
    EXPECT_EQ(TextOf(english, "c"), "keep");
    // Both checks are needed: the two stored characters must be gone, and a real line break must
    // stand in their place.
    EXPECT_EQ(TextOf(english, "d").find("\\n"), std::string::npos);
    EXPECT_NE(TextOf(english, "d").find('\n'), std::string::npos);

    // A label keeps its text until its template is cloned again.
    GameMgr::Instance().SetLanguage(DEFINE::LANG_JPN);
    EXPECT_EQ(TextOf(english, "a"), "Notice");
    // Only the new clone shows the Japanese row; the older one was checked just before, after the
    // language had changed.
    EXPECT_EQ(TextOf(Clone(xml), "a"), LabelRow(53, DEFINE::LANG_JPN));
}

TEST_F(LocalizationGame, SoundPlayLoadsNothingWhenItsOptionIsOff) {
    Ref<UI::UIBase> screen = UI::UIMgr::Instance().CurrentUI();
    ASSERT_TRUE(screen);
    struct Case {
        int option;
        bool on, bgm;
        bool loads;
    };
    // Each option is tried off and on with the kind of sound it governs.
    const Case cases[] = {{DEFINE::OPTION_SOUND_BGM, false, true, false},
                          {DEFINE::OPTION_SOUND_BGM, true, true, true},
                          {DEFINE::OPTION_SOUND_EFF, false, false, false},
                          {DEFINE::OPTION_SOUND_EFF, true, false, true}};
    for (const Case& c : cases) {
        // Both options first get the opposite value, then the one under test gets its own. In the
        // first case effects end up on and music off, so a gate that read the wrong option would
        // load the clip and fail.
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_BGM, !c.on);
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, !c.on);
        GameMgr::Instance().SetOption(c.option, c.on);
        // A new capture for each case keeps the line of an earlier case from counting.
        LogCapture log;
        // The clip does not exist, so the failure line in the log proves that a load was tried,
        // and its absence that the gate stopped it first.
        screen->SoundPlay("Sounds/NoSuchClip", true, c.bgm);
        EXPECT_EQ(log.Contains("FAILED GetAudioClip : Sounds/NoSuchClip"), c.loads) << c.option << c.on;
    }
}
