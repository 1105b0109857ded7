// The options popup: the saved settings, the toggles and their cool-down, the
// language for the next start, the developer panel.
#include "platform/ui/Dropdown.h"
#include "popups/PopupWorld.h"
#include "popups/UIPopupOption.h"

using namespace popups_test;

namespace {

TEST_F(PopupGame, OptionsShowTheSavedSettings) {
    struct Case {
        bool music, effects;
        eLanguage language;
    } cases[] = {
        {true, true, LANG_ENG},
        {false, true, LANG_CHN_TRADITIONAL},
        {true, false, LANG_VIT},
        {false, false, LANG_KOR},
    };
    GameMgr& game = GameMgr::Instance();
    for (const Case& c : cases) {
        // Labels a failure with the two switches as digits and then the language number; music on
        // with effects off starts with "10/".
        const std::string what = std::to_string(c.music) + std::to_string(c.effects) + "/" + std::to_string(c.language);
        game.SetOption(OPTION_SOUND_BGM, c.music);
        game.SetOption(OPTION_SOUND_EFF, c.effects);
        game.SetLanguage(c.language);
        // Removed after SetLanguage and before the popup opens, so a key found afterwards can only
        // have been written by showing the popup.
        Prefs().DeleteKey("Language");
        auto options = Open<UIPopupOption>("UIPopupOption");
        ASSERT_TRUE(options);
        EXPECT_EQ(Shown(options, "on_1"), c.music) << what;
        EXPECT_EQ(Shown(options, "off_1"), !c.music) << what;
        EXPECT_EQ(Shown(options, "on_2"), c.effects) << what;
        EXPECT_EQ(Shown(options, "off_2"), !c.effects) << what;
        EXPECT_TRUE(Shown(options, "step_1")) << what;
        EXPECT_FALSE(Shown(options, "step_2")) << what;
        auto dropdown = options->FindControl<platform::Dropdown>("dropdown_language");
        ASSERT_TRUE(dropdown);
        EXPECT_EQ(dropdown->options, UIPopupOption::LanguageLabels());
        // The dropdown's index is used directly as the eLanguage value, so the labels have to stay
        // in the order of the enum.
        EXPECT_EQ(dropdown->value(), static_cast<int>(c.language)) << what;
        ASSERT_TRUE(dropdown->captionText);
        EXPECT_EQ(dropdown->captionText->text(), UIPopupOption::LanguageLabels()[c.language]) << what;
        // Showing the running language is not choosing one.
        EXPECT_FALSE(Prefs().HasKey("Language")) << what;
        // A cool-down running here would mean that filling in the dropdown had been taken for a
        // tap or a choice.
        EXPECT_EQ(options->ClickTime(), 0.0f) << what;
        UIMgr::Instance().CloseAllPopup();
    }
    // Each language in its own tongue, whatever the running language.
    EXPECT_EQ(UIPopupOption::LanguageLabels()[LANG_CHN_SIMPLE], std::string("简体中文"));
    EXPECT_EQ(UIPopupOption::LanguageLabels()[LANS_RUS], std::string("Русский"));
}

TEST_F(PopupGame, OptionsTogglesSaveAtOnceAndIgnoreDoubleTaps) {
    GameMgr& game = GameMgr::Instance();
    game.SetOption(OPTION_SOUND_BGM, true);
    game.SetOption(OPTION_SOUND_EFF, true);
    auto options = Open<UIPopupOption>("UIPopupOption");
    ASSERT_TRUE(options);
    const auto& bgm = SoundMgr::Instance().BGMSource();
    ASSERT_TRUE(bgm);

    // Each step starts from the state the one before it left, so their order matters. The saved
    // text is music first, then effects, with 1 for on: from "1-1" it goes to "0-1", "1-1", "1-0",
    // "1-1" and "0-1". The music volume follows the first digit only.
    struct Step {
        const char* button;
        // Two counted taps would bring the saved text back to where it began. Three would end the
        // same as one, and there the sound count tells them apart: on, off, on would be heard
        // twice instead of once.
        int taps;                 // in one frame: only the first counts
        const char* savedOption;  // "Option" afterwards
        bool musicMark, effectMark;
        float volume;             // music volume afterwards
        int toggleSounds;         // toggle clicks heard
    } steps[] = {
        {"btn_Music", 2, "0-1", false, true, 0.0f, 1},
        {"btn_Music", 1, "1-1", true, true, 1.0f, 1},
        {"btn_Sound", 3, "1-0", true, false, 1.0f, 1},  // heard: played before the flip
        {"btn_Sound", 1, "1-1", true, true, 1.0f, 0},   // not heard: effects were off
        {"btn_Music", 1, "0-1", false, true, 0.0f, 1},
    };
    for (const Step& s : steps) {
        app.Frames(40);  // past the cool-down, earlier sounds done
        // Makes sure the wait was long enough; otherwise the step's first tap would be swallowed
        // and the checks would fail for the wrong reason.
        ASSERT_LE(options->ClickTime(), 0.0f);
        const int before = Playing(SOUND_EFF_TOGGLE);
        for (int i = 0; i < s.taps; ++i) Click(options, s.button);
        EXPECT_EQ(Prefs().GetString("Option"), s.savedOption) << s.button;
        EXPECT_EQ(Shown(options, "on_1"), s.musicMark) << s.button;
        EXPECT_EQ(Shown(options, "off_1"), !s.musicMark) << s.button;
        EXPECT_EQ(Shown(options, "on_2"), s.effectMark) << s.button;
        EXPECT_EQ(Shown(options, "off_2"), !s.effectMark) << s.button;
        EXPECT_EQ(bgm->volume(), s.volume) << s.button;
        EXPECT_EQ(Playing(SOUND_EFF_TOGGLE) - before, s.toggleSounds) << s.button;
    }
    // A second tap 0.1 s later is still inside the cool-down; one after it is not.
    app.Frames(40);
    // The steps ended at "0-1", so this tap gives "1-1". The tap 6 frames later changes nothing,
    // and the one 16 frames after the first gives "0-1" again, which puts the end of the cool-down
    // somewhere between the two.
    Click(options, "btn_Music");
    app.Frames(6);
    Click(options, "btn_Music");
    EXPECT_EQ(Prefs().GetString("Option"), "1-1");
    app.Frames(10);
    Click(options, "btn_Music");
    EXPECT_EQ(Prefs().GetString("Option"), "0-1");
}

TEST_F(PopupGame, OptionsLanguageIsSavedForTheNextStartOnly) {
    GameMgr& game = GameMgr::Instance();
    auto options = Open<UIPopupOption>("UIPopupOption");
    ASSERT_TRUE(options);
    const std::string title = Text(options, "txt_title");
    auto dropdown = options->FindControl<platform::Dropdown>("dropdown_language");
    ASSERT_TRUE(dropdown);

    dropdown->SetValue(LANG_KOR);
    // A choice goes to the saved settings at once, while the running language and its strings stay
    // as they were until LoadData reads the key.
    EXPECT_EQ(Prefs().GetInt("Language", -1), LANG_KOR);
    EXPECT_EQ(game.Language(), LANG_ENG);
    EXPECT_EQ(LocalizationMgr::Instance().GetString(60), title);
    dropdown->SetValue(LANG_THA);  // inside the cool-down: not taken
    EXPECT_EQ(Prefs().GetInt("Language", -1), LANG_KOR);

    // Lets the cool-down from the Korean choice run out, so that 42 is turned down for being no
    // language and not for coming too early. It has to be logged and must leave the saved choice
    // alone.
    app.Frames(20);
    {
        LogCapture log;
        options->DropdownLanguageValueChange(42);
        EXPECT_TRUE(log.ContainsPart("42"));
        EXPECT_EQ(Prefs().GetInt("Language", -1), LANG_KOR);
    }
    app.Frames(20);
    Click(options, "btn_Back");
    app.Frames(2);
    EXPECT_EQ(Popups(), 0);
    // The next start reads it.
    game.LoadData();
    EXPECT_EQ(game.Language(), LANG_KOR);
    auto again = Open<UIPopupOption>("UIPopupOption");
    ASSERT_TRUE(again);
    EXPECT_EQ(Text(again, "txt_title"), LocalizationMgr::Instance().GetString(60));
    // Shows that the title really changed; the comparison above would also hold if the strings had
    // stayed in English.
    EXPECT_NE(Text(again, "txt_title"), title);
}

// The popup has two pages, step_1 for the options and step_2 for the developer panel, and one is
// shown at a time. btn_close only goes back to the first page, while btn_Back closes the whole
// popup, without a message to its parent.
TEST_F(PopupGame, OptionsDeveloperPanelAndClose) {
    auto options = Open<UIPopupOption>("UIPopupOption");
    ASSERT_TRUE(options);
    EXPECT_NE(Text(options, "txt_version").find(VOSKET_VERSION), std::string::npos);
    EXPECT_EQ(Text(options, "txt_studio"), "GLOWMARROW");

    Click(options, "btn_Developer");
    EXPECT_FALSE(Shown(options, "step_1"));
    EXPECT_TRUE(Shown(options, "step_2"));
    // Tapped in the same frame as btn_Developer, so the cool-down is shared between buttons and
    // not kept for each one. The waits of 20 frames further down let it run out before the next
    // tap.
    Click(options, "btn_close");  // inside the cool-down
    EXPECT_TRUE(Shown(options, "step_2"));
    app.Frames(20);
    Click(options, "btn_YouTube");
    app.Frames(20);
    Click(options, "btn_Instagram");
    EXPECT_TRUE(Shown(options, "step_2")) << "the social buttons only sound";
    app.Frames(20);
    Click(options, "btn_close");
    EXPECT_TRUE(Shown(options, "step_1"));
    EXPECT_FALSE(Shown(options, "step_2"));
    app.Frames(20);
    Click(options, "btn_Back");
    // The popup is still counted right after the tap and goes only once frames have run, as the
    // message box does.
    EXPECT_EQ(Popups(), 1);
    app.Frames(2);
    EXPECT_EQ(Popups(), 0);
    EXPECT_TRUE(recorder->got.empty());
}

}  // namespace
