// Content that arrives after the start: the pieces registry, and audio clips
// asked for before their file has arrived, which wait instead of failing and
// start when their piece arrives.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helpers/Frames.h"
#include "media/AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/AudioSource.h"
#include "platform/resources/Assets.h"
#include "platform/resources/Pieces.h"
#include "platform/resources/ResourceStore.h"

using platform::AudioDevice;
using platform::AudioSource;
using platform::Object;
using platform::Pieces;
using platform::Ref;

namespace {

// Checks the registry of files still to come, first alone and then together with clips and
// sources. The first fixture empties the shared registry around each test; the second adds a
// scratch resource root, one pending song and a source to play it. A test loads the clip while its
// file is absent, calls Play, then lets the piece arrive and looks at what the source does. Time
// moves by frames of this fixed step, so no test waits on a real clock.
constexpr double kStep = 1.0 / 60.0;

// The registry is one shared object, so it is emptied before and after each test. Listeners are
// removed by id because they capture locals of a test body that has already ended by then.
class PiecesTest : public ::testing::Test {
protected:
    void SetUp() override { Pieces::Main().Reset(); }
    void TearDown() override {
        for (int id : listeners_) Pieces::Main().RemoveArrivalListener(id);
        Pieces::Main().Reset();
    }
    std::vector<int> listeners_;
};

TEST_F(PiecesTest, IndexLinesNameTheFilesStillToCome) {
    platform::LogCapture log;
    const std::string index =
        "# piece<TAB>file\n"
        "music-1\t/resources/Sounds/BGM/A.ogg\r\n"
        "\n"
        "rain\t/resources/Sounds/Rain.ogg\n"
        "rain\t/resources/Sounds/Thunder.ogg\n"
        "fonts-ja\t/fonts/Here.otf\n"
        "no tab here\n"
        "\t/resources/no-piece.ogg\n"
        "empty-file\t\n";
    // The count is of files, not pieces: A.ogg, Rain.ogg and Thunder.ogg make three from two
    // pieces, and the font is left out because the callback says it exists. Comment and blank
    // lines are skipped without a log line but still count in the line numbers, which is why the
    // line without a tab is number 7.
    const size_t pending = Pieces::Main().AddIndex(index, [](const std::string& file) { return file == "/fonts/Here.otf"; });
    EXPECT_EQ(pending, 3u);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/resources/Sounds/BGM/A.ogg", "music-1"},
        {"/resources/Sounds/Rain.ogg", "rain"},
        {"/resources/Sounds/Thunder.ogg", "rain"},
        {"/fonts/Here.otf", ""},  // already there
        {"/resources/no-piece.ogg", ""},
        {"/resources/Sounds/BGM/A", ""},
    };
    for (const auto& [file, piece] : cases) EXPECT_EQ(Pieces::Main().PieceOf(file), piece) << file;
    EXPECT_FALSE(Pieces::Main().IsPending("fonts-ja"));
    EXPECT_EQ(log.Lines().size(), 3u) << "one line for each malformed line";
    EXPECT_TRUE(log.ContainsPart("Pieces index line 7 is not piece<TAB>file : no tab here"));
}

TEST_F(PiecesTest, WishesReachTheHostOnceAndArrivalRunsListenersOnce) {
    Pieces& pieces = Pieces::Main();
    pieces.AddPending("music-1", "/r/a.ogg");
    pieces.AddPending("rain", "/r/b.ogg");
    pieces.AddPending("rain", "/r/c.ogg");
    pieces.AddPending("fonts-ko", "/f/k.otf");
    std::vector<std::string> told;
    pieces.SetHostHook([&](const std::string& piece, bool now) { told.push_back(piece + (now ? " now" : " ahead")); });
    std::vector<std::string> arrived;
    listeners_.push_back(pieces.AddArrivalListener([&](const std::string& piece, const std::set<std::string>& files) {
        arrived.push_back(piece + ":" + std::to_string(files.size()));
    }));

    // A wish is passed on when it is new or more urgent than the last. The second Want of rain
    // adds nothing, while fonts-ko is told twice because it goes from ahead to now.
    pieces.Want("rain");
    pieces.Want("rain");
    pieces.Want("unknown");
    pieces.Prefetch("fonts-ko");
    pieces.Prefetch("fonts-ko");
    pieces.Want("fonts-ko");  // now after ahead: the game waits for it
    pieces.Prefetch("rain");  // already wanted
    pieces.Want("music-1");
    EXPECT_EQ(told, (std::vector<std::string>{"rain now", "fonts-ko ahead", "fonts-ko now", "music-1 now"}));
    EXPECT_EQ(pieces.Waiting(), (std::vector<std::string>{"rain", "fonts-ko", "music-1"}));

    // Arrival takes the piece out of the registry, so a repeat finds nothing and runs no listener.
    // The one call reports rain:2 because two files were registered under that piece.
    pieces.Arrive("rain");
    pieces.Arrive("rain");
    pieces.Arrive("never-pending");
    EXPECT_EQ(arrived, (std::vector<std::string>{"rain:2"}));
    EXPECT_EQ(pieces.Waiting(), (std::vector<std::string>{"fonts-ko", "music-1"}));
    EXPECT_EQ(pieces.PieceOf("/r/b.ogg"), "");
    EXPECT_TRUE(pieces.AnyPending());
    pieces.Want("rain");  // arrived: nothing to tell
    EXPECT_EQ(told.size(), 4u);
}

// A store whose piece "music" brings Sounds/Song.wav after the start.
class PendingClipTest : public PiecesTest {
protected:
    // The base reset comes first, or it would wipe the pending song added below. The root is set
    // before song_ is built from it, so the registered path is spelled as the store spells its
    // root.
    void SetUp() override {
        PiecesTest::SetUp();
        AudioDevice::Main().Close();
        platform::ResourceStore::Main().SetRoot(dir_.Path());
        platform::Assets::Main().Clear();
        song_ = (platform::ResourceStore::Main().Root() / "Sounds/Song.wav").string();
        Pieces::Main().AddPending("music", song_);
        // Prefetch wishes are dropped here, so wanted_ shows just what a play has asked for.
        Pieces::Main().SetHostHook([this](const std::string& piece, bool now) {
            if (now) wanted_.push_back(piece);
        });
        source_ = Object::Create("Music")->AddComponent<AudioSource>();
    }
    // Clips and the root are put back before the next test, which would otherwise meet a cached
    // song from a deleted folder.
    void TearDown() override {
        AudioDevice::Main().Close();
        platform::Assets::Main().Clear();
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
        PiecesTest::TearDown();
    }
    // The file must be on disk before the piece is announced, because a waiting source starts
    // during that call and needs the sound.
    void Arrive(double seconds = 0.5) {
        audio_test::WriteWav(song_, seconds);
        Pieces::Main().Arrive("music");
    }

    prefs_test::ScratchDir dir_;
    testing_support::FreshWorld fresh_;
    std::string song_;
    std::vector<std::string> wanted_;
    Ref<AudioSource> source_;
};

TEST_F(PendingClipTest, AClipNotArrivedWaitsAndStartsWhenItArrives) {
    platform::LogCapture log;
    auto clip = platform::Assets::Main().LoadClip("Sounds/Song");
    ASSERT_TRUE(clip) << "a clip on its way is no miss";
    EXPECT_TRUE(clip->pending());
    EXPECT_EQ(clip, platform::Assets::Main().LoadClip("Sounds/Song")) << "shared as any clip";
    EXPECT_FALSE(platform::Assets::Main().LoadClip("Sounds/Other")) << "a file no piece brings is still a miss";
    EXPECT_TRUE(wanted_.empty()) << "loading is not needing";

    source_->SetClip(clip);
    source_->SetLoop(true);
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(wanted_, std::vector<std::string>{"music"});
    fresh_.Frames(60, kStep);
    EXPECT_FALSE(source_->isPlaying()) << "never plays what is not there";

    source_->SetLoop(false);  // set after Play: the waiting play keeps its own
    Arrive();
    EXPECT_FALSE(clip->pending());
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_TRUE(source_->isPlaying()) << "starts when it arrives";
    EXPECT_FLOAT_EQ(source_->time(), 0.0f) << "from its start";
    // 90 frames are 1.5 seconds, three times the clip's length, so a play without its loop would
    // have ended by now.
    fresh_.Frames(90, kStep);
    EXPECT_TRUE(source_->isPlaying()) << "with the loop it was asked to play with";
    EXPECT_FALSE(log.ContainsPart("FAILED"));
}

TEST_F(PendingClipTest, WhatTheGameGaveUpOnStaysQuietWhenItArrives) {
    struct Case {
        const char* name;
        void (*meanwhile)(AudioSource&, const std::shared_ptr<platform::AudioClip>& other);
        bool playsAfterArrival;
    };
    // No piece brings this path, so a source given this clip stays silent.
    auto other = platform::AudioClip::Pending("/nowhere/else.ogg");
    const std::vector<Case> cases = {
        {"stopped", [](AudioSource& s, const auto&) { s.Stop(); }, false},
        {"given another clip", [](AudioSource& s, const auto& o) { s.SetClip(o); }, false},
        {"made inactive", [](AudioSource& s, const auto&) { s.object().SetActive(false); }, false},
        {"paused: starts when unpaused", [](AudioSource& s, const auto&) { s.Pause(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the song arrived, on disk and cached. All three are undone so
        // that the clip loads as pending again.
        Pieces::Main().Reset();
        Pieces::Main().AddPending("music", song_);
        std::error_code ec;
        std::filesystem::remove(song_, ec);
        platform::Assets::Main().Clear();
        auto clip = platform::Assets::Main().LoadClip("Sounds/Song");
        ASSERT_TRUE(clip && clip->pending());
        Ref<AudioSource> src = Object::Create("Src")->AddComponent<AudioSource>();
        src->SetClip(clip);
        src->SetLoop(true);
        src->Play();
        c.meanwhile(*src, other);
        fresh_.Frames(1, kStep);
        Arrive();
        fresh_.Frames(1, kStep);
        // The paused source is silent here as well; UnPause below is what tells it apart from
        // those that gave up their play.
        EXPECT_FALSE(src->isPlaying());
        src->UnPause();
        EXPECT_EQ(src->isPlaying(), c.playsAfterArrival);
        // Removed so that no source of this case is around when the next one brings the same
        // piece.
        Object::Destroy(src->gameObject());
        fresh_.Frames(1, kStep);
    }
}

TEST_F(PendingClipTest, ArrivingWhileNobodySeesTheGameStartsWhenSeenAgain) {
    auto clip = platform::Assets::Main().LoadClip("Sounds/Song");
    source_->SetClip(clip);
    source_->SetLoop(true);
    source_->Play();
    AudioDevice::Main().SetSuspended(true);
    Arrive();
    EXPECT_FALSE(source_->isPlaying());
    AudioDevice::Main().SetSuspended(false);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(PendingClipTest, OnTheMixerTheArrivedClipDecodesAndSounds) {
    ASSERT_TRUE(AudioDevice::Main().OpenMixer()) << "the dummy driver opens";
    auto clip = platform::Assets::Main().LoadClip("Sounds/Song");
    // Queued before the file exists: the queue must neither hand out work for it nor mark the clip
    // as failed, since the same clip has to decode after arrival.
    AudioDevice::Main().DecodeAhead(clip);
    EXPECT_FALSE(AudioDevice::Main().DecodeNextAhead()) << "nothing to decode before it arrives";
    EXPECT_EQ(AudioDevice::Main().ChunkFor(clip), nullptr);
    EXPECT_FALSE(clip->decodeFailed()) << "waiting is not failing";
    source_->SetClip(clip);
    source_->SetLoop(true);
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    Arrive(1.0);
    EXPECT_TRUE(source_->isPlaying());
    // Nothing calls DecodeNextAhead after the arrival, so the chunk comes from starting the
    // waiting play.
    EXPECT_NE(clip->chunk(), nullptr);
}

}  // namespace
