/*
 * Gives the popup tests a started game and short helpers to open a popup, tap its controls and
 * read back what it shows. Open hands the popup to a recorder as both parent and caller, so a test
 * taps with Click and then finds in the recorder the messages the popup sent. Popups that close do
 * so in a later frame, so a test has to run frames through the harness before it counts them
 * again.
 */
#pragma once
// The popups opened by the real UI manager over the shipped templates,
// tables and house ads, with a recording screen as their parent.
#include <gtest/gtest.h>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "helpers/RecordingScreen.h"
#include "platform/core/Log.h"
#include "platform/resources/PrefStore.h"
#include "platform/services/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sound/SoundMgr.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace popups_test {

using namespace Framework;
using namespace Framework::DEFINE;
using namespace Framework::UI;
using platform::LogCapture;
using platform::Object;
using platform::Ref;

using testing_support::RecordingScreen;

class PopupGame : public ::testing::Test {
protected:
    // The application has to be running before the language is set and the recorder created.
    // English is fixed so that every test starts from the same texts.
    void SetUp() override {
        app.Start();
        GameMgr::Instance().SetLanguage(DEFINE::LANG_ENG);
        recorder = Object::Create("Recorder")->AddComponent<RecordingScreen>("Framework.UI.UIRecorder");
    }
    template <class T>
    Ref<T> Open(const char* name) {
        // Null if the popup did not open or is not a T, so callers check the result first.
        Ref<T> popup = UIMgr::Instance().AddUIPopup(name).As<T>();
        if (popup) {
            popup->SetParentUI(recorder);
            popup->SetCallUI(recorder);
        }
        return popup;
    }
    static void Click(const Ref<UIBase>& popup, const std::string& control) {
        Ref<platform::Button> button = popup->FindControl<platform::Button>(control);
        // In a helper this ends Click only; the test is marked as failed but goes on.
        ASSERT_TRUE(button) << control;
        button->Click();
    }
    static bool Shown(const Ref<UIBase>& popup, const std::string& control) {
        Ref<Object> obj = popup->FindControl(control);
        // A missing control counts as not shown. Only the control's own flag is read, not those of
        // its parents.
        return obj && obj->activeSelf();
    }
    static std::string Text(const Ref<UIBase>& popup, const std::string& control) {
        Ref<platform::Label> label = popup->FindControl<platform::Label>(control);
        // The marker text makes a failed comparison name the control that was not found.
        return label ? label->text() : "<no label " + control + ">";
    }
    // Effect sources playing the click sound of this number right now.
    static int Playing(int soundType) {
        const SoundMgr& sound = SoundMgr::Instance();
        const auto* used = sound.UsedSources(SoundMgr::kGroup2D);
        int n = 0;
        // There may be no list for the group, which counts as zero.
        if (used)
            for (const SoundOBJListItem& item : *used)
                if (item.AudioSrc && item.AudioSrc->clip() == sound.ClickClip(soundType) && item.AudioSrc->isPlaying())
                    ++n;
        return n;
    }
    static int Popups() { return UIMgr::Instance().GetPopupCount(); }
    static platform::PrefStore& Prefs() { return platform::PrefStore::Main(); }

    // Declared before the recorder, so it is destroyed after it.
    testing_support::AppHarness app;
    Ref<RecordingScreen> recorder;
};

}  // namespace popups_test
