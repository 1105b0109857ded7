// The sound manager: dedicated music and ambient sources, the effect pool
// with take-over and spread-out recycling, fades, pause and teardown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ResourceMgr.h"
#include "helpers/Frames.h"
#include "media/AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/media/AudioDevice.h"
#include "platform/resources/Pieces.h"
#include "platform/resources/ResourceStore.h"
#include "sound/SoundMgr.h"

using namespace Framework;
using platform::AudioSource;
using platform::LogCapture;
using platform::Object;
using DEFINE::ROLLOFF_TYPE;

namespace {

// Runs the sound manager on generated WAV files in a scratch directory, with a fresh world whose
// frames the tests step by hand. Play position, fades and the return of finished effects all move
// with those frames, so the expected values follow from clip length, step size and frame count. In
// SoundPlay the second argument marks a one-shot and the third picks the music source over the
// pool of twenty. Idle pool entries move to the used list when played and come back as frames
// pass.
constexpr double kStep = 1.0 / 60.0;

// Starts a manager under a new "GameApp" object for each test and takes it down again. The device,
// resource store, asset cache and pending pieces are shared by the whole process, so set-up and
// tear-down both put them in order.
class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AudioDevice::Main().Close();
        const auto& paths = SoundMgr::ClickClipPaths();
        // Every click sound but the last, which stays missing.
        for (int i = 0; i < DEFINE::SOUND_EFF_NUM - 1; ++i) audio_test::WriteWav(dir_ / (std::string(paths[i]) + ".wav"), 0.2);
        audio_test::WriteWav(dir_ / "Sounds/BGM/Music.wav", 3.0);
        audio_test::WriteWav(dir_ / "Sounds/BGM/Other.wav", 3.0);
        // At 1/60 s a frame, 0.11 s lies between six frames (0.1 s) and seven (0.117 s), which
        // lets a test name the exact frame where the clip ends.
        audio_test::WriteWav(dir_ / "Sounds/SoundEffects/Short.wav", 0.11);
        audio_test::WriteWav(dir_ / "Sounds/SoundEffects/Nature.wav", 2.0);
        platform::ResourceStore::Main().SetRoot(dir_.Path());
        platform::Assets::Main().Clear();
        app_ = Object::Create("GameApp");
        ASSERT_TRUE(mgr().Initialize(app_->transformRef()));
    }
    void TearDown() override {
        // The test of Terminate has already released the manager, and calling Instance() here
        // without the check would ask for one that is gone.
        if (SoundMgr::Exists()) mgr().Terminate();
        // Runs a frame after Terminate so that the destroyed objects really go before the assets
        // are cleared.
        fresh_.Frame();
        platform::Pieces::Main().Reset();
        platform::Assets::Main().Clear();
        // The store outlives this fixture while the scratch directory does not, so the root goes
        // back to the shipped resources for whatever test runs next.
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
    }

    static SoundMgr& mgr() { return SoundMgr::Instance(); }
    static AudioClipRef Clip(const std::string& path) { return ResourceMgr::Instance().GetAudioClip(path); }
    // Dereferences the list without a check, so it may be called just while the 2D group exists;
    // after DestroySoundItemAll with true the pointer is null.
    static size_t Used() { return mgr().UsedSources(SoundMgr::kGroup2D)->size(); }
    static size_t Idle() { return mgr().IdleSources(SoundMgr::kGroup2D)->size(); }
    static AudioSource& Music() { return *mgr().BGMSource(); }
    static AudioSource& Env() { return *mgr().EnvSource(); }

    // Declared first and so destroyed last: the scratch files stay until the objects and the world
    // are gone.
    prefs_test::ScratchDir dir_;
    testing_support::FreshWorld fresh_;
    Ref<Object> app_;
};

// Pins the object tree: the application object holds the manager, which holds MainSoundObj with
// two separate sources for music and ambience, and the pooled objects hang inactive below that.
// The stand-by listener starts disabled.
TEST_F(SoundMgrTest, StartUpBuildsSourcesAndLoadsClickClips) {
    Object& holder = mgr().object();
    EXPECT_EQ(holder.name(), "Framework.SoundMgr");
    EXPECT_EQ(holder.hideFlags, platform::HideNone);
    EXPECT_EQ(holder.parent(), app_.Get());
    ASSERT_TRUE(mgr().StandByListener());
    EXPECT_EQ(&mgr().StandByListener()->object(), &holder);
    EXPECT_FALSE(mgr().StandByListener()->enabled());

    Ref<Object> main = mgr().MainSoundObject();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->name(), "MainSoundObj");
    EXPECT_EQ(main->parent(), &holder);
    EXPECT_EQ(&Music().object(), main.Get());
    EXPECT_EQ(&Env().object(), main.Get());
    EXPECT_NE(&Music(), &Env());

    ASSERT_EQ(mgr().SoundGroups().size(), 1u);
    EXPECT_EQ(mgr().SoundGroups()[0].GroupName, "Sound2D");
    EXPECT_EQ(mgr().SoundGroups()[0].SrcMax, 20);
    EXPECT_EQ(mgr().SoundGroups()[0].RollOff, ROLLOFF_TYPE::NONE);
    EXPECT_EQ(Used(), 0u);
    ASSERT_EQ(Idle(), 20u);
    for (const SoundOBJListItem& item : *mgr().IdleSources("Sound2D")) {
        EXPECT_EQ(item.SoundOBJ->name(), "Sound2D");
        EXPECT_FALSE(item.SoundOBJ->activeSelf());
        EXPECT_EQ(item.SoundOBJ->parent(), main.Get());
        EXPECT_TRUE(item.AudioSrc);
    }

    for (int i = 0; i < DEFINE::SOUND_EFF_NUM - 1; ++i) {
        ASSERT_TRUE(mgr().ClickClip(i)) << i;
        EXPECT_EQ(mgr().ClickClip(i)->name(), SoundMgr::ClickClipPaths()[i]);
    }
    // Its file was left out in SetUp: a missing click sound leaves an empty slot and does not make
    // Initialize fail.
    EXPECT_FALSE(mgr().ClickClip(DEFINE::SOUND_EFF_WRONG));
}

// Playing the clip that is already set rewinds it and keeps the loop flag from the first call,
// even though the second call asks for a one-shot.
TEST_F(SoundMgrTest, MusicRestartsAtFullVolumeKeepingItsLoopFlag) {
    AudioClipRef music = Clip("Sounds/BGM/Music");
    ASSERT_TRUE(mgr().SoundPlay(music, false, true));
    EXPECT_TRUE(Music().loop());
    EXPECT_TRUE(Music().isPlaying());
    fresh_.Frames(30, kStep);
    // Sets the ambient source as well as the music source. The replay below then resets the music
    // volume to 1 and leaves the ambience at 0.25.
    mgr().SetBGMVolumn(0.25f);
    EXPECT_FLOAT_EQ(Env().volume(), 0.25f);

    ASSERT_TRUE(mgr().SoundPlay(music, true, true));
    EXPECT_TRUE(Music().loop());
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    // Thirty frames had moved the position to about 0.5 s, so zero shows a true restart.
    EXPECT_FLOAT_EQ(Music().time(), 0.0f);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Env().volume(), 0.25f);
    EXPECT_EQ(Used(), 0u);  // music never takes a pooled source
}

// A different clip, unlike a replay of the same one, takes its loop flag from the call. Starting
// music also undoes an earlier mute, so a caller that wants silence must set the volume again
// after SoundPlay.
TEST_F(SoundMgrTest, MusicAfterMutingPlaysAtFullVolume) {
    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    mgr().SetBGMVolumn(0);
    EXPECT_FLOAT_EQ(Music().volume(), 0.0f);
    EXPECT_FLOAT_EQ(Env().volume(), 0.0f);
    mgr().SoundPlay(Clip("Sounds/BGM/Other"), true, true);
    EXPECT_EQ(Music().clip()->name(), "Sounds/BGM/Other");
    EXPECT_FALSE(Music().loop());
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    EXPECT_TRUE(Music().isPlaying());
}

// All plays happen without a frame between them, so nothing can be recycled and the full pool has
// to give up its oldest source.
TEST_F(SoundMgrTest, TwentyFirstEffectInOneFrameTakesOverTheOldest) {
    AudioClipRef music = Clip("Sounds/BGM/Music");
    AudioClipRef other = Clip("Sounds/BGM/Other");
    ASSERT_TRUE(mgr().SoundPlay(music, true, false));
    // Keeps the source itself, not the list entry, because the take-over moves that entry from the
    // front of the list to the back.
    Ref<AudioSource> first = mgr().UsedSources("Sound2D")->front().AudioSrc;
    for (int i = 0; i < 19; ++i) mgr().SoundPlay(music, true, false);
    EXPECT_EQ(Used(), 20u);
    EXPECT_EQ(Idle(), 0u);

    ASSERT_TRUE(mgr().SoundPlay(other, false, false));
    EXPECT_EQ(Used(), 20u);
    const SoundOBJListItem& newest = mgr().UsedSources("Sound2D")->back();
    EXPECT_EQ(newest.AudioSrc, first);
    EXPECT_FALSE(newest.OneShot);
    EXPECT_EQ(first->clip(), other);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(newest.SoundOBJ->activeSelf());
    EXPECT_FALSE(first->loop());  // pooled sources never loop
}

// One finished source returns per frame, so two effects that end together need two frames. A
// one-shot drops its clip on return, which lets the clip's memory go; another effect keeps its
// clip on the idle source.
TEST_F(SoundMgrTest, FinishedEffectsReturnOnePerFrameAndOneShotsReleaseTheirClips) {
    // A weak reference watches the clip without keeping it alive; the inner scope drops the test's
    // own strong one.
    std::weak_ptr<platform::AudioClip> shortClip;
    {
        AudioClipRef clip = Clip("Sounds/SoundEffects/Short");
        shortClip = clip;
        mgr().SoundPlay(clip, true, false);
        mgr().SoundPlay(clip, true, false);
    }
    AudioClipRef longClip = Clip("Sounds/SoundEffects/Nature");
    mgr().SoundPlay(longClip, false, false);
    ASSERT_TRUE(mgr().IsPlayingSoundGroup("Sound2D"));

    fresh_.Frames(6, kStep);  // 0.1 s: the short ones still sound
    EXPECT_EQ(Used(), 3u);

    // The seventh frame brings the clock to 0.117 s, past the 0.11 s clip.
    fresh_.Frame(kStep);  // both have ended; one comes back
    EXPECT_EQ(Used(), 2u);
    const SoundOBJListItem& back = mgr().IdleSources("Sound2D")->back();
    EXPECT_FALSE(back.SoundOBJ->activeSelf());
    EXPECT_FALSE(back.AudioSrc->clip());
    EXPECT_FALSE(shortClip.expired());  // the other source still holds it

    fresh_.Frame(kStep);
    EXPECT_EQ(Used(), 1u);
    EXPECT_TRUE(shortClip.expired());  // released once nothing refers to it

    // An effect that was not one-shot keeps its clip when it comes back.
    fresh_.Frames(120, kStep);
    EXPECT_EQ(Used(), 0u);
    EXPECT_EQ(mgr().IdleSources("Sound2D")->back().AudioSrc->clip(), longClip);
    EXPECT_FALSE(mgr().IsPlayingSoundGroup("Sound2D"));
}

// In the browser an effect's file can come in a piece after the start: a
// pooled source asked to play it waits, held from recycling, and sounds when
// it arrives; only then does it come back.
TEST_F(SoundMgrTest, AnEffectStillOnItsWayIsHeldUntilItHasPlayed) {
    platform::Pieces& pieces = platform::Pieces::Main();
    pieces.Reset();
    const auto burn = platform::ResourceStore::Main().Root() / "Sounds/SoundEffects/Burn.wav";
    // Registered before the clip is asked for, while the file does not exist yet; this makes the
    // load give a pending clip and not a missing one.
    pieces.AddPending("burn", burn.string());
    AudioClipRef clip = Clip("Sounds/SoundEffects/Burn");
    ASSERT_TRUE(clip && clip->pending());
    ASSERT_TRUE(mgr().SoundPlay(clip, true, false));
    // Held as a reference of its own, since the source must still be reachable after its entry has
    // left the used list.
    const Ref<AudioSource> src = mgr().UsedSources("Sound2D")->back().AudioSrc;
    EXPECT_TRUE(src->isWaiting());
    EXPECT_FALSE(src->isPlaying());

    fresh_.Frames(120, kStep);  // two seconds of the piece on its way
    EXPECT_EQ(Used(), 1u) << "a waiting effect is not finished";
    EXPECT_EQ(src->clip(), clip);

    // The file has to be in place before Arrive, which starts the waiting source at once, without
    // a frame in between.
    audio_test::WriteWav(burn, 0.2);
    pieces.Arrive("burn");
    EXPECT_TRUE(src->isPlaying()) << "sounds when its piece arrives";
    EXPECT_TRUE(mgr().IsPlayingSoundGroup("Sound2D"));
    fresh_.Frames(6, kStep);
    EXPECT_EQ(Used(), 1u);
    // Eighteen frames since the arrival make 0.3 s, more than the clip's 0.2 s; the two seconds of
    // waiting do not count as playing time.
    fresh_.Frames(12, kStep);  // played to its end: back to the pool
    EXPECT_EQ(Used(), 0u);
    EXPECT_FALSE(src->isWaiting());
}

TEST_F(SoundMgrTest, ClickSoundsPlayOnlyForKnownLoadedNumbers) {
    // One past the last number, a negative one, and a valid number whose clip did not load: none
    // may take a source from the pool.
    for (int n : {static_cast<int>(DEFINE::SOUND_EFF_NUM), -1, static_cast<int>(DEFINE::SOUND_EFF_WRONG)}) {
        mgr().PlayClickSound(n);
        EXPECT_EQ(Used(), 0u) << n;
    }
    mgr().PlayClickSound(DEFINE::SOUND_EFF_BTN);
    ASSERT_EQ(Used(), 1u);
    const SoundOBJListItem& item = mgr().UsedSources("Sound2D")->front();
    EXPECT_TRUE(item.OneShot);
    EXPECT_EQ(item.AudioSrc->clip()->name(), "Sounds/SoundEffects/UI_btn");
    EXPECT_TRUE(item.AudioSrc->isPlaying());
    EXPECT_EQ(mgr().GetPlayingSoundSource("Sounds/SoundEffects/UI_btn"), item.AudioSrc);
}

// With a length of 1 s the volume drops by a tenth of its starting value every 0.1 s. The last
// step stops the music, drops its clip and puts the volume back to 1 for the next piece.
TEST_F(SoundMgrTest, FadeOutLowersByTenthsEveryTenthSecondThenStops) {
    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    mgr().FadeOutBGM4Stop(1.0f);
    EXPECT_NEAR(Music().volume(), 0.9f, 1e-5f);  // the first step at once

    struct Change {
        double at;
        float volume;
    };
    std::vector<Change> changes;
    // Times count from just after the first step, which FadeOutBGM4Stop took within the call, so
    // the first recorded change is due at 0.1 s.
    const double start = platform::Time::time();
    float last = Music().volume();
    for (int i = 0; i < 150; ++i) {
        fresh_.Frame(0.01);
        // Stores the new volume in last while recording it, so a level that holds for ten frames
        // gives one entry.
        if (Music().volume() != last) changes.push_back({platform::Time::time() - start, last = Music().volume()});
    }
    // 0.8 down to 0.1, then the stop with the volume back at 1: the tenth
    // step's time has passed the fade's length.
    // Each wait is 0.1 s of game clock, ended at the first frame after it.
    ASSERT_EQ(changes.size(), 9u);
    // Eight steps from 0.8 to 0.1 and the final stop make nine. The upper bound of 0.11 s below
    // leaves room for one extra 0.01 s frame when rounding puts a wait just short of 0.1 s.
    double previous = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (i + 1 < changes.size()) {
            EXPECT_NEAR(changes[i].volume, 0.8f - 0.1f * i, 1e-4f) << i;
        }
        EXPECT_GE(changes[i].at - previous, 0.1 - 1e-6) << i;
        EXPECT_LE(changes[i].at - previous, 0.11 + 1e-6) << i;
        previous = changes[i].at;
    }
    EXPECT_FLOAT_EQ(changes.back().volume, 1.0f);
    EXPECT_FALSE(Music().clip());
    EXPECT_FALSE(Music().isPlaying());
}

// A new fade starts from the volume reached so far, not from 1: at 0.7 its step is 0.07, giving
// 0.63 at once and 0.56 after the next wait.
TEST_F(SoundMgrTest, FadeOutAgainReplacesTheRunningFade) {
    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    mgr().FadeOutBGM4Stop(1.0f);
    fresh_.Frames(25, 0.01);  // two more steps: 0.7
    EXPECT_NEAR(Music().volume(), 0.7f, 1e-4f);
    mgr().FadeOutBGM4Stop(1.0f);
    EXPECT_NEAR(Music().volume(), 0.63f, 1e-4f);
    fresh_.Frames(15, 0.01);
    // Had the first fade gone on as well, its steps of 0.1 would have pulled the volume lower than
    // this.
    EXPECT_NEAR(Music().volume(), 0.56f, 1e-4f);  // one fade only
}

// The name given to AddSound is the key that the fade looks up later. A name in use keeps its
// first clip and a null clip is not stored, so three calls leave one entry.
TEST_F(SoundMgrTest, FadeToCachedClipPlaysItAfterTheFade) {
    AudioClipRef other = Clip("Sounds/BGM/Other");
    mgr().AddSound(other, "Other");
    mgr().AddSound(Clip("Sounds/BGM/Music"), "Other");  // a present name stays
    mgr().AddSound(nullptr, "Nothing");
    EXPECT_EQ(mgr().CachedSoundCount(), 1u);

    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    // A name that is not cached must leave the music alone: after 0.6 s, longer than the fade,
    // volume and clip are unchanged.
    mgr().FadeInOutBGMAndPlay(0.5f, "Unknown");
    fresh_.Frames(60, 0.01);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    EXPECT_EQ(Music().clip()->name(), "Sounds/BGM/Music");

    mgr().FadeInOutBGMAndPlay(0.5f, "Other");
    // At 0.2 s of a 0.5 s fade the old clip still plays, more softly; the change of clip waits for
    // the end of the fade.
    fresh_.Frames(20, 0.01);
    EXPECT_LT(Music().volume(), 1.0f);
    EXPECT_EQ(Music().clip()->name(), "Sounds/BGM/Music");
    fresh_.Frames(60, 0.01);
    EXPECT_EQ(Music().clip(), other);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    EXPECT_TRUE(Music().isPlaying());

    mgr().RemoveSound("Other");
    EXPECT_EQ(mgr().CachedSoundCount(), 0u);
}

// The ambient source follows the rules of the music source: full volume on start, the loop flag
// kept for the same clip and taken from the call for a new one.
TEST_F(SoundMgrTest, AmbientSoundRestartsOrSwitches) {
    AudioClipRef nature = Clip("Sounds/SoundEffects/Nature");
    // Mutes both sources first, so the volume of 1 below must come from EnvSoundPlay.
    mgr().SetBGMVolumn(0);
    ASSERT_TRUE(mgr().EnvSoundPlay(nature, false));
    EXPECT_FLOAT_EQ(Env().volume(), 1.0f);
    EXPECT_TRUE(Env().loop());
    fresh_.Frames(30, kStep);
    ASSERT_TRUE(mgr().EnvSoundPlay(nature, true));
    EXPECT_FLOAT_EQ(Env().time(), 0.0f);
    EXPECT_TRUE(Env().loop());  // the same clip keeps its loop flag

    mgr().EnvSoundPlay(Clip("Sounds/SoundEffects/Short"), true);
    EXPECT_EQ(Env().clip()->name(), "Sounds/SoundEffects/Short");
    EXPECT_FALSE(Env().loop());
    EXPECT_TRUE(Env().isPlaying());
    EXPECT_FALSE(Music().isPlaying());
    // Stopping the ambience keeps its clip, whereas the music fade lets its clip go.
    mgr().StopEnvSound();
    EXPECT_FALSE(Env().isPlaying());
    EXPECT_TRUE(Env().clip());
}

// OnGamePause reaches music, ambience and pooled effects alike, while PauseBGM touches the music
// source alone.
TEST_F(SoundMgrTest, GamePauseHoldsEverySoundAndPauseBGMOnlyTheMusic) {
    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    mgr().EnvSoundPlay(Clip("Sounds/SoundEffects/Nature"), false);
    mgr().SoundPlay(Clip("Sounds/BGM/Other"), true, false);
    AudioSource& effect = *mgr().UsedSources("Sound2D")->front().AudioSrc;
    fresh_.Frames(12, kStep);

    mgr().OnGamePause(true);
    for (AudioSource* s : {&Music(), &Env(), &effect}) EXPECT_TRUE(s->isPaused());
    fresh_.Frames(60, kStep);
    // Twelve frames put the effect at 0.2 s, and a further second of paused frames must not move
    // it.
    EXPECT_NEAR(effect.time(), 0.2f, 1e-4f);
    // A paused effect must not be mistaken for a finished one, or the pool would take it back and
    // it could not resume.
    EXPECT_EQ(Used(), 1u);
    mgr().OnGamePause(false);
    for (AudioSource* s : {&Music(), &Env(), &effect}) EXPECT_TRUE(s->isPlaying());

    mgr().PauseBGM(true);
    EXPECT_TRUE(Music().isPaused());
    EXPECT_TRUE(Env().isPlaying());
    EXPECT_TRUE(effect.isPlaying());
    mgr().PauseBGM(false);
    EXPECT_TRUE(Music().isPlaying());
}

// No frame runs here, so stopped sources stay in the used list and the indexes keep naming the
// same effects.
TEST_F(SoundMgrTest, StopsByKindAndByName) {
    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    mgr().SoundPlay(Clip("Sounds/BGM/Other"), true, false);
    mgr().SoundPlay(Clip("Sounds/BGM/Other"), true, false);
    mgr().SoundPlay(Clip("Sounds/SoundEffects/Nature"), true, false);
    const auto& used = *mgr().UsedSources("Sound2D");

    // A stop by name ends the first match and leaves the second effect with the same clip
    // sounding.
    mgr().SoundStop2D("Sounds/BGM/Other");
    EXPECT_FALSE(used[0].AudioSrc->isPlaying());
    EXPECT_TRUE(used[1].AudioSrc->isPlaying());
    // With a bool, false stops the pooled effects and true stops the music.
    mgr().SoundStop2D(false);
    for (const auto& item : used) EXPECT_FALSE(item.AudioSrc->isPlaying());
    EXPECT_TRUE(Music().isPlaying());
    mgr().SoundStop2D(true);
    EXPECT_FALSE(Music().isPlaying());
}

// Clears a scene in the middle of play: effects return to the pool at once, not one per frame, and
// let go of their clips even though they were not one-shots. Music, ambience and the cache of
// named sounds lose their clips too.
TEST_F(SoundMgrTest, UnloadSoundAllReturnsAndClearsEverything) {
    mgr().SoundPlay(Clip("Sounds/BGM/Music"), false, true);
    mgr().EnvSoundPlay(Clip("Sounds/SoundEffects/Nature"), false);
    for (int i = 0; i < 3; ++i) mgr().SoundPlay(Clip("Sounds/BGM/Other"), false, false);
    mgr().AddSound(Clip("Sounds/BGM/Other"), "Other");
    // The first step lowers the volume to 0.9 before the clearing. It must still be 0.9 half a
    // second later, which also shows that clearing does not reset the volume.
    mgr().FadeOutBGM4Stop(1.0f);

    mgr().ClearGameSceneSound();
    EXPECT_EQ(Used(), 0u);
    EXPECT_EQ(Idle(), 20u);
    for (const auto& item : *mgr().IdleSources("Sound2D")) {
        EXPECT_FALSE(item.AudioSrc->clip());
        EXPECT_EQ(item.SoundOBJ->parent(), mgr().MainSoundObject().Get());
    }
    EXPECT_FALSE(Music().clip());
    EXPECT_FALSE(Env().clip());
    EXPECT_EQ(mgr().CachedSoundCount(), 0u);
    fresh_.Frames(30, kStep);
    EXPECT_FLOAT_EQ(Music().volume(), 0.9f);  // the fade was stopped
}

// Checks that lookups without their group or name fail softly with a log line, and that the
// manager keeps working once its one group has been taken away.
TEST_F(SoundMgrTest, MissingGroupsAndNamesLogTheirLines) {
    LogCapture log;
    EXPECT_FALSE(mgr().IsPlayingSoundGroup("Sound3D"));
    EXPECT_TRUE(log.Contains("Log ? SoundMgr -> IsPlayingSoundGroup() >>> ltContainer == null : groupName = Sound3D"));
    EXPECT_FALSE(mgr().GetPlayingSoundSource(""));
    EXPECT_TRUE(log.Contains("Log ? SoundMgr -> GetPlayingSoundSource() >>> string.IsNullOrEmpty(strTarget) : soundname = "));
    EXPECT_FALSE(mgr().GetPlayingSoundSource("Sounds/BGM/Other"));
    EXPECT_EQ(log.Lines().size(), 2u);  // an unknown clip name is not a failure

    // With false the sources go but the group stays, with two empty lists; with true the group
    // goes too and UsedSources gives null.
    mgr().DestroySoundItemAll("Sound2D", false);
    EXPECT_EQ(Used(), 0u);
    EXPECT_EQ(Idle(), 0u);
    mgr().DestroySoundItemAll("Sound2D", true);
    EXPECT_FALSE(mgr().UsedSources("Sound2D"));
    EXPECT_FALSE(mgr().GetPlayingSoundSource("Sounds/BGM/Other"));
    EXPECT_TRUE(log.Contains("Log ? SoundMgr -> GetPlayingSoundSource() >>> ltContainer == null : strTarget = Sound2D"));
    // From here on the group is gone: a play reports failure, and a click sound and a frame's
    // update must get by without a pool.
    EXPECT_FALSE(mgr().SoundPlay(Clip("Sounds/BGM/Other"), true, false));
    mgr().PlayClickSound(DEFINE::SOUND_EFF_BTN);
    fresh_.Frame(kStep);
    EXPECT_EQ(mgr().GetRollOffTypeGroup("Sound2D"), ROLLOFF_TYPE::NONE);
}

// The first three kinds get their source without template files; the custom ones need the shipped
// templates. Where a template is missing an object still comes back, but without a source, so
// callers must check for one.
TEST_F(SoundMgrTest, SoundObjectsByRollOff) {
    struct Case {
        ROLLOFF_TYPE rollOff;
        bool shipped;  // resources with the sound object templates
        bool hasSource;
    };
    const std::vector<Case> cases = {
        {ROLLOFF_TYPE::NONE, false, true},     {ROLLOFF_TYPE::LINEAR, false, true},
        {ROLLOFF_TYPE::LOGARITHMIC, false, true}, {ROLLOFF_TYPE::CUSTOM_1, true, true},
        {ROLLOFF_TYPE::CUSTOM_2, true, true},  {ROLLOFF_TYPE::CUSTOM_3, true, true},
        {ROLLOFF_TYPE::CUSTOM_1, false, false}, {ROLLOFF_TYPE::MAX, false, false},
    };
    for (const Case& c : cases) {
        // Clearing the assets with each change of root keeps a template loaded for an earlier case
        // from hiding that this case has none.
        platform::ResourceStore::Main().SetRoot(c.shipped ? std::filesystem::path(VOSKET_TEST_RESOURCES) : dir_.Path());
        platform::Assets::Main().Clear();
        LogCapture log;
        Ref<Object> obj = mgr().MakeSoundObject(c.rollOff);
        int n = static_cast<int>(c.rollOff);
        ASSERT_TRUE(obj) << n;
        EXPECT_EQ(static_cast<bool>(obj->GetComponent<AudioSource>()), c.hasSource) << n;
        bool custom = c.rollOff >= ROLLOFF_TYPE::CUSTOM_1 && c.rollOff <= ROLLOFF_TYPE::CUSTOM_3;
        // The failure line is expected just for a custom kind without templates: MAX also yields a
        // bare object, but logs nothing.
        EXPECT_EQ(log.Contains("FAILED ResourcesMgr GetSoundObj : SoundObj_Type_" + std::to_string(n)), custom && !c.shipped) << n;
    }
}

TEST_F(SoundMgrTest, SmallSettings) {
    mgr().SetAudioListenerStandBy(true);
    EXPECT_TRUE(mgr().StandByListener()->enabled());
    // A copy of the pool's entry: the filter is noted in the copy alone, though the component
    // itself is added to the shared pooled object.
    SoundOBJListItem item = mgr().IdleSources("Sound2D")->front();
    item.LowPassFilter = item.SoundOBJ->AddComponent<platform::AudioLowPassFilter>();
    EXPECT_TRUE(mgr().AudioSetting(item, 1, 1));
    EXPECT_FLOAT_EQ(item.AudioSrc->dopplerLevel(), 0.0f);
    // The 2D settings switch off a low-pass filter that the item carries; it was enabled by
    // nothing but being added above.
    EXPECT_TRUE(mgr().AudioSetting2D(item));
    EXPECT_FALSE(item.LowPassFilter->enabled());
}

TEST_F(SoundMgrTest, TerminateReleasesTheManager) {
    // This reference does not keep the object alive: it turns false once the object is destroyed,
    // which is checked after a frame has run.
    Ref<Object> main = mgr().MainSoundObject();
    LogCapture log;
    mgr().Terminate();
    EXPECT_TRUE(log.Contains("Framework.SoundMgr Destroy!"));
    EXPECT_FALSE(SoundMgr::Exists());
    fresh_.Frame();
    EXPECT_FALSE(main);
}

}  // namespace
