// Every clip the game names ships, decodes, and has the length its headers
// promise.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/media/AudioClip.h"
#include "platform/media/AudioDevice.h"
#include "platform/resources/Assets.h"
#include "platform/resources/ResourceStore.h"
#include "prefs/PrefTestSupport.h"
#include "sound/SoundMgr.h"

namespace {

// Gathers clip paths from the click-sound list, five stage sounds named in code and the text of
// the XML tables, then loads each from the shipped resources and decodes it on the mixer. The set
// merges a path named in several places, so it is tested once. The second test uses the same
// process-wide device to pin down the decode-ahead queue. Both rely on the fixture closing the
// device and emptying the asset cache before and after.
std::set<std::string> NamedClips() {
    std::set<std::string> paths;
    for (const char* p : Framework::SoundMgr::ClickClipPaths()) paths.insert(p);
    // The stage's entry sounds and its three ambient loops.
    for (const char* name : {"Intro", "UI_Entrance", "Nature_Normal", "Bonfire_Small", "Bonfire_Big"})
        paths.insert(std::string("Sounds/SoundEffects/") + name);
    // And whatever the tables point at.
    const std::regex named("Sounds/[A-Za-z0-9_/]+");
    // The iterator does not go into subdirectories, and it throws if the Table directory is
    // missing, so a wrong resource path fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VOSKET_TEST_RESOURCES) / "Table")) {
        if (entry.path().extension() != ".xml") continue;
        std::string text = prefs_test::ReadAll(entry.path());
        // The pattern has no dot, so a match ends before an extension: "Sounds/BGM/Music.wav"
        // would yield "Sounds/BGM/Music". The matches point into text, which must therefore
        // outlive the iterator.
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) paths.insert(it->str());
    }
    return paths;
}

// The shipped resources and a real mixer.
class ShippedSounds : public testing::Test {
protected:
    void SetUp() override {
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
        platform::Assets::Main().Clear();
        device.Close();
        ASSERT_TRUE(device.OpenMixer());
    }
    void TearDown() override {
        device.Close();
        platform::Assets::Main().Clear();
    }
    platform::AudioDevice& device = platform::AudioDevice::Main();
};

TEST_F(ShippedSounds, EveryNamedClipLoadsAndDecodes) {
    std::set<std::string> paths = NamedClips();
    // A floor on the count, since the loop below would pass without checking anything if the set
    // came out empty.
    EXPECT_GE(paths.size(), 17u);
    for (const std::string& path : paths) {
        auto clip = platform::Assets::Main().LoadClip(path);
        ASSERT_TRUE(clip) << path << " is missing";
        // Read before ChunkFor so that the length known before decoding can be compared with the
        // one after. The tolerance grows with the clip: 2 s may differ by 0.03 s.
        float fromHeaders = clip->length();
        EXPECT_GT(fromHeaders, 0.0f) << path;
        ASSERT_TRUE(device.ChunkFor(clip)) << path << " does not decode";
        EXPECT_NEAR(clip->length(), fromHeaders, 0.01f + fromHeaders * 0.01f) << path;
    }
}

TEST_F(ShippedSounds, DecodedAheadOneAFrameInTheOrderAsked) {
    auto intro = platform::Assets::Main().LoadClip("Sounds/SoundEffects/Intro");
    auto loop = platform::Assets::Main().LoadClip("Sounds/SoundEffects/Nature_Normal");
    ASSERT_TRUE(intro && loop);
    device.DecodeAhead(intro);
    device.DecodeAhead(intro);  // asked twice, decoded once
    device.DecodeAhead(loop);
    EXPECT_TRUE(device.DecodeNextAhead());
    EXPECT_TRUE(intro->chunk());
    EXPECT_FALSE(loop->chunk());
    EXPECT_TRUE(device.DecodeNextAhead());
    EXPECT_TRUE(loop->chunk());
    EXPECT_FALSE(device.DecodeNextAhead());

    // A clip let go before its turn is skipped; a silent device decodes nothing.
    {
        // Loaded past the asset cache, so the closing brace drops the test's sole reference while
        // the request is still queued.
        auto gone = platform::AudioClip::LoadFile(std::string(VOSKET_TEST_RESOURCES) + "/Sounds/SoundEffects/UI_btn.ogg");
        ASSERT_TRUE(gone);
        device.DecodeAhead(gone);
    }
    EXPECT_FALSE(device.DecodeNextAhead());
    device.Close();
    device.OpenSilent();
    auto rain = platform::Assets::Main().LoadClip("Sounds/SoundEffects/Rain_Loop");
    device.DecodeAhead(rain);
    EXPECT_FALSE(device.DecodeNextAhead());
    EXPECT_FALSE(rain->chunk());
}

}  // namespace
