/*
 * Runs the settings popup: it shows the stored options, flips them on a tap and stores a language
 * for the next start. RegisterControls finds the controls and ties them to the handlers, and
 * OnEnter calls InitData to fill them from GameMgr, which holds the real state. Each handler first
 * asks TakeClick, whose cool-down Update counts down. The popup has two panels, step_1 with the
 * settings and step_2 for the developer, and shows one at a time.
 */
#include "popups/UIPopupOption.h"

#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "scene/ClassRegistry.h"
#include "sound/SoundMgr.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

#ifndef VOSKET_VERSION
// Used when the build does not define a version; the developer panel then ends in "dev".
#define VOSKET_VERSION "dev"
#endif

namespace Framework::UI {

using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupOption, UIPopupOption::kFullTypeName);

namespace {
// UI label row of the word before the version number on the developer panel.
constexpr uint32_t kVersionLabel = 75;
}  // namespace

// The position in this list is the eLanguage value, which DropdownLanguageValueChange casts back,
// so the order must not change. Entry 3 reads the row three after STRING_LANGUAGE_NAME_FIRST.
std::vector<std::string> UIPopupOption::LanguageLabels() {
    std::vector<std::string> labels;
    for (int lang = 0; lang < LANG_NUM; ++lang)
        labels.push_back(
            LocalizationMgr::Instance().GetStringByStringTable(static_cast<uint32_t>(STRING_LANGUAGE_NAME_FIRST + lang)));
    return labels;
}

bool UIPopupOption::OnEnter() {
    UIPopupBase::OnEnter();
    InitData();
    return true;
}

bool UIPopupOption::RegisterControls() {
    _objStep1 = FindControl("step_1");
    _objStep2 = FindControl("step_2");
    if (!_objStep2) return true;
    _objStep2->SetActive(false);
    // The control names count from 1 and the options from 0: on_1 and off_1 belong to option 0.
    for (int n = 1; n <= OPTION_NUM; ++n) {
        _objOn[n - 1] = FindControl("on_" + std::to_string(n));
        _objOff[n - 1] = FindControl("off_" + std::to_string(n));
    }
    _dropDownLanguage = FindControl<platform::Dropdown>("dropdown_language");
    if (_dropDownLanguage)
        _dropDownLanguage->onValueChanged.AddListener([this](int value) { DropdownLanguageValueChange(value); });
    ButtonAddListner("btn_Music", [this] { OnSoundBGMClick(); });
    ButtonAddListner("btn_Sound", [this] { OnSoundEffClick(); });
    ButtonAddListner("btn_Developer", [this] { OnDeveloperClick(); });
    ButtonAddListner("btn_YouTube", [this] { OnYouTubeClick(); });
    ButtonAddListner("btn_Instagram", [this] { OnInstagramClick(); });
    // btn_Back closes the whole popup, while btn_close only leaves the developer panel.
    ButtonAddListner("btn_Back", [this] { OnCloseClick(); });
    ButtonAddListner("btn_close", [this] { OnStep2CloseClick(); });
    if (auto version = FindControl<platform::Label>("txt_version"))
        version->SetText(LocalizationMgr::Instance().GetString(kVersionLabel) + " " + VOSKET_VERSION);
    return true;
}

void UIPopupOption::UnRegisterControls() {
    if (_dropDownLanguage) _dropDownLanguage->onValueChanged.RemoveAllListeners();
    _dropDownLanguage = {};
    _objStep1 = _objStep2 = {};
    _objOn = {};
    _objOff = {};
}

// At 60 frames a second the 0.2 s cool-down is over after about twelve frames.
void UIPopupOption::Update() {
    if (_clickTime > 0) _clickTime -= platform::Time::smoothDeltaTime();
}

// All handlers share this one timer, so a tap on the music button also holds back the sound button
// and the dropdown for 0.2 s.
bool UIPopupOption::TakeClick() {
    if (_clickTime > 0) return false;
    _clickTime = kClickCoolDown;
    return true;
}

// Shows exactly one of the two marks. The index is not checked here, so i must lie in 0 to
// OPTION_NUM - 1.
void UIPopupOption::ShowOption(int i, bool on) {
    if (_objOn[i]) _objOn[i]->SetActive(on);
    if (_objOff[i]) _objOff[i]->SetActive(!on);
}

void UIPopupOption::InitData() {
    GameMgr& game = GameMgr::Instance();
    for (int i = 0; i < OPTION_NUM; ++i) ShowOption(i, game.GetOption(i));
    if (!_dropDownLanguage) return;
    // The old entries go first, so calling InitData again does not list the languages twice.
    _dropDownLanguage->ClearOptions();
    // Each language's name in its own tongue, and in its own letter forms
    // (日本語 in Japanese ones, 简体中文 in Simplified Chinese ones).
    _dropDownLanguage->optionLanguages.clear();
    // Filled in the same order as the labels, so that tag and name at one index belong to the same
    // language.
    for (int lang = 0; lang < LANG_NUM; ++lang)
        _dropDownLanguage->optionLanguages.push_back(GameMgr::LanguageTag(static_cast<eLanguage>(lang)));
    _dropDownLanguage->AddOptions(LanguageLabels());
    // Showing the running language is not a choice: nothing is saved for it.
    _dropDownLanguage->SetValueWithoutNotify(static_cast<int>(game.Language()));
    _dropDownLanguage->RefreshShownValue();
}

void UIPopupOption::OnSoundBGMClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_TOGGLE);
    GameMgr& game = GameMgr::Instance();
    // The old state is kept because three later steps need it: the stored option, the mark and the
    // volume. Music that was on gets volume 0, music that was off gets volume 1, at once and
    // without a restart.
    const bool wasOn = game.GetOption(OPTION_SOUND_BGM);
    game.SetOption(OPTION_SOUND_BGM, !wasOn);
    ShowOption(OPTION_SOUND_BGM, !wasOn);
    SoundMgr::Instance().SetBGMVolumn(wasOn ? 0.0f : 1.0f);
    game.SaveOption();
}

void UIPopupOption::OnSoundEffClick() {
    if (!TakeClick()) return;
    // Played before the flip: heard when effects go off, not when they come on.
    PlayClickSound(SOUND_EFF_TOGGLE);
    GameMgr& game = GameMgr::Instance();
    const bool wasOn = game.GetOption(OPTION_SOUND_EFF);
    game.SetOption(OPTION_SOUND_EFF, !wasOn);
    ShowOption(OPTION_SOUND_EFF, !wasOn);
    game.SaveOption();
}

void UIPopupOption::DropdownLanguageValueChange(int nValue) {
    if (!TakeClick()) return;
    // The value indexes eLanguage, so it is checked before any cast; a bad one changes and saves
    // nothing.
    if (nValue < 0 || nValue >= LANG_NUM) {
        platform::Log::Warning("Language choice out of range : " + std::to_string(nValue));
        return;
    }
    GameMgr& game = GameMgr::Instance();
    const eLanguage running = game.Language();
    // SaveLang takes no argument, so the choice is made the current language just for the save and
    // the running one is put back right after. With language 0 running and 3 chosen, the game
    // holds 3 only during SaveLang. Leaving out the last step would switch the running game.
    game.SetLanguage(static_cast<eLanguage>(nValue));
    game.SaveLang();
    game.SetLanguage(running);
    // The choice applies at the next start, which must have its faces (and
    // whose page speaks it from its loading screen on).
    platform::FontLibrary::Main().PrepareLanguage(FontLanguage(static_cast<eLanguage>(nValue)));
    platform::Host::SpeaksLanguage(GameMgr::LanguageTag(static_cast<eLanguage>(nValue)), false);
}

void UIPopupOption::OnDeveloperClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_DEVELOPER);
    if (_objStep1) _objStep1->SetActive(false);
    if (_objStep2) _objStep2->SetActive(true);
}

// The reverse of OnDeveloperClick: the settings panel returns and the popup stays open.
void UIPopupOption::OnStep2CloseClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
    if (_objStep1) _objStep1->SetActive(true);
    if (_objStep2) _objStep2->SetActive(false);
}

// The social links have no page to open yet; they only answer the tap.
void UIPopupOption::OnYouTubeClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
}

void UIPopupOption::OnInstagramClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
}

// Nothing needs saving here, as the handlers store their changes themselves.
void UIPopupOption::OnCloseClick() {
    if (!TakeClick()) return;
    PlayClickSound(SOUND_EFF_BTN);
    CloseThisPopup();
}

}  // namespace Framework::UI
