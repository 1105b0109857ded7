// The music switch on the real stage run in-process: with Music off, the
// music source and the ambient loop stay silent from the stage's first
// frame, through the entrance music and the stage music, across a change of
// the ambient loop, and after a restart.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/media/AudioSource.h"
#include "scene/SceneMgr.h"
#include "sound/SoundMgr.h"
#include "stage/UIStage.h"
#include "ui/UIMgr.h"

namespace {

using namespace Framework;

bool OnStage() {
    return Scene::SceneMgr::Exists() && Scene::SceneMgr::Instance().CurrentSceneID() == Scene::STAGE &&
           UI::UIMgr::Instance().CurrentUI<UI::UIStage>();
}

// Every frame from now for `seconds`: both dedicated sources silent.
void ExpectSilentFor(testing_support::AppHarness& app, double seconds, const char* when) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        app.Frames(1);
        const SoundMgr& sound = SoundMgr::Instance();
        ASSERT_TRUE(sound.BGMSource() && sound.EnvSource());
        if (sound.BGMSource()->isPlaying()) {
            ASSERT_EQ(sound.BGMSource()->volume(), 0) << when << ", frame " << frame;
        }
        if (sound.EnvSource()->isPlaying()) {
            ASSERT_EQ(sound.EnvSource()->volume(), 0) << when << ", frame " << frame;
        }
    }
}

TEST(MusicSwitch, MusicOffHoldsForTheEntryTheAmbientLoopAndARestart) {
    testing_support::AppHarness app;
    app.Start();
    GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_BGM, false);
    GameMgr::Instance().SaveOption();
    for (int i = 0; i < 60 * 12 && !OnStage(); ++i) app.Frames(1);
    ASSERT_TRUE(OnStage());
    // The intro clip, then the entrance music at 7.2 s and the stage music.
    ExpectSilentFor(app, 9, "the entry");
    EXPECT_TRUE(SoundMgr::Instance().BGMSource()->isPlaying());
    // A relight changes the ambient loop from the small fire to the big one.
    UI::UIMgr::Instance().CurrentUI<UI::UIStage>()->RelightFire();
    ExpectSilentFor(app, 1, "a new ambient loop");
    EXPECT_TRUE(SoundMgr::Instance().EnvSource()->isPlaying());

    GameApp::LoadLevel(0);
    app.Frames(1);
    for (int i = 0; i < 60 * 12 && !OnStage(); ++i) app.Frames(1);
    ASSERT_TRUE(OnStage());
    ASSERT_FALSE(GameMgr::Instance().GetOption(DEFINE::OPTION_SOUND_BGM));
    ExpectSilentFor(app, 9, "the entry after a restart");
}

}  // namespace
