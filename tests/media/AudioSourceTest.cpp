// Audio sources on the silent back end and on the mixer, clip lengths from
// file headers, the no-device path and the template reader.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "helpers/Frames.h"
#include "media/AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/AudioSource.h"
#include "platform/resources/Assets.h"
#include "platform/resources/ResourceStore.h"
#include "platform/resources/Template.h"

using platform::AudioClip;
using platform::AudioDevice;
using platform::AudioSource;
using platform::Object;
using platform::Ref;

namespace {

// One frame at 60 per second, so n frames move the game clock n/60 s; the frame counts below are
// picked to land just before or just after a clip's end.
constexpr double kStep = 1.0 / 60.0;

// Each test gets its own world, clock, scratch folder, half-second clip and one source on an
// object of its own. The fresh world is a member, so it stands before SetUp creates the object,
// and the source reference, declared last, goes first. Tests that want real mixing open the mixer
// themselves.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is shared by the whole process, so a mode left by an earlier test would
        // otherwise decide how this one plays.
        AudioDevice::Main().Close();
        audio_test::WriteWav(dir_ / "half.wav", 0.5);
        half_ = AudioClip::LoadFile((dir_ / "half.wav").string());
        ASSERT_TRUE(half_);
        source_ = Object::Create("Src")->AddComponent<AudioSource>();
    }
    void TearDown() override { AudioDevice::Main().Close(); }

    prefs_test::ScratchDir dir_;
    testing_support::FreshWorld fresh_;
    std::shared_ptr<AudioClip> half_;
    Ref<AudioSource> source_;
};

TEST_F(AudioSourceTest, SilentPlayFollowsClipLengthOnGameClock) {
    EXPECT_FLOAT_EQ(half_->length(), 0.5f);
    source_->SetClip(half_);
    source_->Play();
    // Nothing here called OpenMixer; Play on a closed device settles on the silent mode by itself.
    EXPECT_EQ(AudioDevice::Main().mode(), AudioDevice::Mode::Silent);
    EXPECT_TRUE(source_->isPlaying());
    fresh_.Frames(29, kStep);  // 0.483 s
    EXPECT_TRUE(source_->isPlaying());
    fresh_.Frames(2, kStep);  // 0.517 s
    EXPECT_FALSE(source_->isPlaying());

    // Play starts again from the beginning.
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);

    // The game clock is scaled: at half speed the clip lasts twice as long.
    platform::Time::SetTimeScale(0.5f);
    // At half scale 45 frames are 0.375 s of game time, still inside the 0.5 s clip; the 20 after
    // them bring it to about 0.542 s, past the end.
    fresh_.Frames(45, kStep);
    EXPECT_TRUE(source_->isPlaying());
    fresh_.Frames(20, kStep);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    source_->SetClip(half_);
    source_->SetLoop(true);
    source_->Play();
    // 180 frames are 3 s, a whole multiple of the clip's length, so the position must be back near
    // the start.
    fresh_.Frames(180, kStep);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.0f, 0.02f);  // three whole turns
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesPosition) {
    source_->SetClip(half_);
    source_->Play();
    fresh_.Frames(12, kStep);  // 0.2 s in
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(source_->isPaused());
    // Two seconds, four times the clip's length: a pause that only hid the sound while its
    // position ran on would have ended it.
    fresh_.Frames(120, kStep);
    EXPECT_NEAR(source_->time(), 0.2f, 1e-4f);
    source_->UnPause();
    EXPECT_TRUE(source_->isPlaying());
    // 12 frames before the pause and 17 after it make 29, or 0.483 s; two more make 31, or 0.517
    // s. Only unpaused frames count.
    fresh_.Frames(17, kStep);  // 0.483 s into the clip
    EXPECT_TRUE(source_->isPlaying());
    fresh_.Frames(2, kStep);
    EXPECT_FALSE(source_->isPlaying());
    // UnPause without a pause changes nothing.
    source_->UnPause();
    // The clip has run out by now, so this also shows that UnPause does not restart a finished
    // sound.
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutClipOrWhileInactive) {
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());

    source_->SetClip(half_);
    source_->gameObject()->SetActive(false);
    // Play on an inactive object is refused, even with a clip set.
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());

    // Hiding a playing source silences it; the frame's end stops it for good.
    source_->gameObject()->SetActive(true);
    source_->Play();
    source_->gameObject()->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    // Called by hand because FreshWorld::Frame has no such step. After it the sound does not
    // resume when the object is shown again, which is what the last check here looks for.
    AudioDevice::Main().StopInactiveSources();
    source_->gameObject()->SetActive(true);
    EXPECT_FALSE(source_->isPlaying());

    // A new clip stops the sound; the same clip again does not.
    source_->Play();
    // The same clip object is passed, so this must leave the playback alone; the clip loaded from
    // other.wav is a different one and ends it.
    source_->SetClip(half_);
    EXPECT_TRUE(source_->isPlaying());
    audio_test::WriteWav(dir_ / "other.wav", 1.0);
    source_->SetClip(AudioClip::LoadFile((dir_ / "other.wav").string()));
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryActivation) {
    Ref<Object> obj = source_->gameObject();
    source_->SetClip(half_);
    source_->SetLoop(true);
    source_->SetPlayOnAwake(true);
    EXPECT_FALSE(source_->isPlaying());  // nothing before its first frame
    fresh_.Frame(kStep);
    EXPECT_TRUE(source_->isPlaying());
    fresh_.Frames(20, kStep);
    EXPECT_TRUE(source_->isPlaying());
    // About 20 frames after the start the position is near 0.333 s, still short of the first loop
    // turn at 0.5 s. Starting again on every frame would keep it near zero.
    EXPECT_GT(source_->time(), 0.3f);  // one play, not one per frame

    // Hidden, it is silent and the frame's end stops it; shown again, it starts over.
    obj->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    AudioDevice::Main().StopInactiveSources();
    // Frames run while the object is hidden must not set off the flag.
    fresh_.Frames(3, kStep);
    obj->SetActive(true);
    fresh_.Frame(kStep);
    EXPECT_TRUE(source_->isPlaying());
    // Frame advances the clock before it runs starts and updates, so a sound begun inside the
    // frame is still at position zero when the frame ends.
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);

    // Put back and taken out of a pool between two frames, and a disabled source enabled again.
    struct Case { const char* name; std::function<void(bool)> show; };
    // Both ways of switching off must behave alike: hiding the whole object, and disabling only
    // the source on an object that stays active. The lambdas capture by reference, which holds
    // because they are used only within this test.
    const Case cases[] = {{"object", [&](bool on) { obj->SetActive(on); }},
                          {"component", [&](bool on) { source_->SetEnabled(on); }}};
    for (const Case& c : cases) {
        fresh_.Frames(10, kStep);
        c.show(false);
        AudioDevice::Main().StopInactiveSources();
        c.show(true);
        // Switching on does not play at once; the sound waits for the next frame, as it did at the
        // first activation.
        EXPECT_FALSE(source_->isPlaying()) << c.name;
        fresh_.Frame(kStep);
        EXPECT_TRUE(source_->isPlaying()) << c.name;
        EXPECT_FLOAT_EQ(source_->time(), 0.0f) << c.name;
    }

    // A one-shot that has finished stays quiet while its object stays active.
    source_->SetLoop(false);
    source_->Play();
    // 40 frames are 0.667 s, past the end of the clip. The play-on-awake flag is still set, so
    // this shows that it acts on activation and not whenever the source is idle.
    fresh_.Frames(40, kStep);
    EXPECT_FALSE(source_->isPlaying());

    // Without the flag nothing starts by itself.
    Ref<AudioSource> plain = Object::Create("Plain")->AddComponent<AudioSource>();
    plain->SetClip(half_);
    fresh_.Frames(2, kStep);
    EXPECT_FALSE(plain->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClamped) {
    // NaN has a case of its own because every ordered comparison with it is false, so a clamp made
    // of plain comparisons could let it through.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {-1, 0}, {3, 1}, {NAN, 0}}) {
        source_->SetVolume(in);
        EXPECT_FLOAT_EQ(source_->volume(), out) << in;
    }
}

TEST_F(AudioSourceTest, NoDeviceLogsOneLineAndRunsSilent) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::LogCapture log;
    EXPECT_FALSE(AudioDevice::Main().OpenMixer());
    EXPECT_EQ(AudioDevice::Main().EnsureOpen(), AudioDevice::Mode::Silent);
    source_->SetClip(half_);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    // 31 frames are 0.517 s: without a device the clip still ends on the game clock.
    fresh_.Frames(31, kStep);
    EXPECT_FALSE(source_->isPlaying());
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    // The failed open, the EnsureOpen after it and the Play share one line; a missing device must
    // not log again on each use.
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 matches only at the start of the text. What follows the prefix is left
    // unchecked.
    EXPECT_EQ(log.Lines()[0].text.rfind("Audio device unavailable, running silent : ", 0), 0u) << log.Lines()[0].text;
}

TEST_F(AudioSourceTest, MixerDecodesOnceAndGivesEverySourceItsChannel) {
    ASSERT_TRUE(AudioDevice::Main().OpenMixer()) << "the dummy driver opens";
    audio_test::WriteWav(dir_ / "long.wav", 2.0);
    auto clip = AudioClip::LoadFile((dir_ / "long.wav").string());
    source_->SetClip(clip);
    source_->Play();
    // The decoded chunk must be there once the source has played through the mixer.
    ASSERT_NE(clip->chunk(), nullptr);
    EXPECT_NEAR(clip->length(), 2.0f, 1e-3f);
    EXPECT_TRUE(source_->isPlaying());
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    source_->UnPause();
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());

    // More sources than the first allocation: each gets a channel of its own,
    // and they share the one decoded chunk.
    std::vector<Ref<AudioSource>> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(Object::Create("S")->AddComponent<AudioSource>());
        many.back()->SetClip(clip);
        many.back()->SetLoop(true);
        many.back()->Play();
    }
    Mix_Chunk* shared = clip->chunk();
    for (auto& s : many) EXPECT_TRUE(s->isPlaying());
    // The 40 sources in the list and source_ itself make 41.
    EXPECT_GE(AudioDevice::Main().allocatedChannels(), 41);
    EXPECT_EQ(clip->chunk(), shared);

    // A file that is not sound is refused once, with a line, and plays nothing.
    prefs_test::WriteAll(dir_ / "bad.wav", "RIFF0000WAVEjunkjunkjunk");
    auto bad = AudioClip::LoadFile((dir_ / "bad.wav").string());
    // Capturing starts after the load, so the single line counted below comes from the two Play
    // calls: the second must remember that the file was refused.
    platform::LogCapture log;
    source_->SetClip(bad);
    source_->Play();
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Nobody looks: every sounding channel pauses; back again, only those the
// suspension paused go on.
TEST_F(AudioSourceTest, SuspendedSoundStopsAndComesBackAsItWas) {
    ASSERT_TRUE(AudioDevice::Main().OpenMixer()) << "the dummy driver opens";
    audio_test::WriteWav(dir_ / "long.wav", 2.0);
    auto clip = AudioClip::LoadFile((dir_ / "long.wav").string());
    Ref<AudioSource> held = Object::Create("Held")->AddComponent<AudioSource>();
    for (const Ref<AudioSource>& s : {source_, held}) {
        s->SetClip(clip);
        // Looping keeps both sounds from running out, so the paused counts below change only
        // through the calls made here.
        s->SetLoop(true);
        s->Play();
    }
    held->Pause();
    // Mix_Paused(-1) counts the paused channels: 1 for held alone, 2 under suspension, 1 again
    // after it, and 0 once held is released too.
    ASSERT_EQ(Mix_Paused(-1), 1);
    AudioDevice::Main().SetSuspended(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(source_->isPlaying()) << "the game still sees it playing";
    AudioDevice::Main().SetSuspended(false);
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_TRUE(source_->isPlaying());
    held->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
}

// A file's raw bytes and the length that must be read from them; 0 seconds stands for a file whose
// length cannot be told.
struct LengthCase {
    const char* name;
    std::string bytes;
    float seconds;
};

TEST(AudioClipLength, ReadFromHeaders) {
    using namespace audio_test;
    std::string vorbis = OggPage(0, 7, VorbisIdPacket(44100));
    std::string padding(300000, 'x');  // pushes the last page beyond the first look-back
    // An ogg length is the last position of the vorbis stream over its rate: 88200 / 44100 = 2 s.
    // In the case with a foreign last page, stream 9's 999999 is passed over and stream 7's 22050
    // gives 0.5 s. A wav that claims more data than it holds is measured by the bytes really
    // there.
    const std::vector<LengthCase> cases = {
        {"wav", WavBytes(0.75), 0.75f},
        {"wav stereo 22 kHz", WavBytes(0.5, 22050, 2), 0.5f},
        {"wav with a padded odd chunk", WavBytes(0.25, 8000, 1, true), 0.25f},
        {"wav with a data size past the end", WavBytes(0.5, 8000, 1, false, 0x7fffffff), 0.5f},
        {"wav cut short", WavBytes(0.5).substr(0, 30), 0.0f},
        {"ogg", vorbis + OggPage(44100, 7, "a") + OggPage(88200, 7, "b"), 2.0f},
        {"ogg with another stream's page last", vorbis + OggPage(22050, 7, "a") + OggPage(999999, 9, "c"), 0.5f},
        {"ogg with its last page far from the end", vorbis + OggPage(44100, 7, "a") + padding, 1.0f},
        {"ogg without a vorbis header", OggPage(0, 7, "opus") + OggPage(100, 7, "a"), 0.0f},
        {"not sound", "hello, this is text and no sound at all", 0.0f},
        {"empty", "", 0.0f},
    };
    prefs_test::ScratchDir dir;
    for (const LengthCase& c : cases) {
        auto path = dir / "clip.bin";
        // Every case overwrites the same path, so ReadLength has to read the file anew on each
        // call.
        prefs_test::WriteAll(path, c.bytes);
        EXPECT_NEAR(AudioClip::ReadLength(path.string()), c.seconds, 1e-4f) << c.name;
    }
    EXPECT_EQ(AudioClip::ReadLength((dir / "missing.wav").string()), 0.0f);
}

TEST(AudioTemplate, ReadsSourceSettingsAndClip) {
    prefs_test::ScratchDir dir;
    audio_test::WriteWav(dir / "Sounds/Tick.wav", 0.1);
    platform::ResourceStore::Main().SetRoot(dir.Path());
    // Cached assets would otherwise outlive the change of root. The cache is cleared again at the
    // end, before the shared root is restored, so that this folder's clip does not reach later
    // tests.
    platform::Assets::Main().Clear();
    testing_support::FreshWorld fresh;
    auto t = platform::Template::Parse(
        "<Node name='Src'><AudioSource clip='Sounds/Tick' volume='0.5' loop='1' playOnAwake='1' doppler='0' minDistance='2' "
        "maxDistance='60'/><AudioLowPassFilter enabled='0'/><Node name='Deaf'><AudioSource clip='Sounds/None'/>"
        "</Node></Node>",
        "test");
    ASSERT_TRUE(t);
    // Started before Instantiate, so that the line about the missing clip is caught.
    platform::LogCapture log;
    Ref<Object> obj = t->Instantiate();
    Ref<AudioSource> src = obj->GetComponent<AudioSource>();
    ASSERT_TRUE(src);
    ASSERT_TRUE(src->clip());
    EXPECT_FLOAT_EQ(src->clip()->length(), 0.1f);
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);
    EXPECT_TRUE(src->loop());
    EXPECT_TRUE(src->playOnAwake());
    EXPECT_FLOAT_EQ(src->dopplerLevel(), 0.0f);
    EXPECT_FLOAT_EQ(src->maxDistance(), 60.0f);
    EXPECT_FALSE(obj->GetComponent<platform::AudioLowPassFilter>()->enabled());
    // A missing clip leaves a source without one, and says so.
    Ref<AudioSource> deaf = obj->transform().Find("Deaf")->object().GetComponent<AudioSource>();
    ASSERT_TRUE(deaf);
    EXPECT_FALSE(deaf->clip());
    // The Deaf node gives no playOnAwake attribute, so this checks the default.
    EXPECT_FALSE(deaf->playOnAwake());
    EXPECT_TRUE(log.ContainsPart("audio clip not found : Sounds/None"));
    platform::Assets::Main().Clear();
    platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
}

}  // namespace
