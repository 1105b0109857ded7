// The rain's own sound on the real stage run in-process: it loops while it
// rains, stops when the sun comes back, starts again when the pooled rain is
// reused, and the effect-sound switch mutes it.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Random.h"
#include "platform/media/AudioSource.h"
#include "scene/SceneMgr.h"
#include "stage/UIStage.h"
#include "ui/UIMgr.h"

namespace {

using namespace Framework;
using platform::AudioSource;
using platform::Object;
using platform::Ref;

constexpr int kRainDraw = 10, kSunDraw = 90;

std::vector<Ref<AudioSource>> RainSources() {
    std::vector<Ref<AudioSource>> out;
    for (const auto& root : platform::World::Current().roots())
        root->VisitSubtree([&](Object& o) {
            if (o.name() != "Prefabs/fx/Rain") return;
            for (const auto& s : o.GetComponentsInChildren<AudioSource>(true)) out.push_back(s);
        });
    return out;
}

TEST(RainSound, LoopsWhileItRainsStopsWithTheSunAndFollowsTheEffectSwitch) {
    testing_support::AppHarness app;
    app.Start();
    for (int i = 0; i < 60 * 12 && Scene::SceneMgr::Instance().CurrentSceneID() != Scene::STAGE; ++i) app.Frames(1);
    Ref<UI::UIStage> stage = UI::UIMgr::Instance().CurrentUI<UI::UIStage>();
    ASSERT_TRUE(stage);

    struct Case { bool effects; float volume; int seconds; } cases[] = {{true, 1, 31}, {false, 0, 1}};
    AudioSource* first = nullptr;
    for (const Case& c : cases) {
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, c.effects);
        platform::Random::Main().ForceNext(kRainDraw);
        stage->CheckEnvironment();
        app.Frames(2);
        ASSERT_EQ(stage->CurrWeather(), DEFINE::WEATHER_RAIN);
        const auto sources = RainSources();
        ASSERT_EQ(sources.size(), 1u) << "effects " << c.effects;
        const Ref<AudioSource>& rain = sources[0];
        if (!first) first = rain.Get();
        EXPECT_EQ(rain.Get(), first) << "the pooled rain is reused";
        EXPECT_TRUE(rain->loop());
        EXPECT_FLOAT_EQ(rain->volume(), c.volume) << "effects " << c.effects;
        app.Frames(60 * c.seconds);  // the first run goes past the clip's length
        EXPECT_TRUE(rain->isPlaying()) << "effects " << c.effects;
        // Flipping the switch while it rains takes effect at once.
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, !c.effects);
        app.Frames(1);
        EXPECT_FLOAT_EQ(rain->volume(), 1 - c.volume) << "effects flipped from " << c.effects;
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, c.effects);
        app.Frames(1);
        EXPECT_FLOAT_EQ(rain->volume(), c.volume) << "effects " << c.effects;

        platform::Random::Main().ForceNext(kSunDraw);
        stage->CheckEnvironment();
        app.Frames(1);
        ASSERT_EQ(stage->CurrWeather(), DEFINE::WEATHER_SUN);
        EXPECT_FALSE(rain->isPlaying()) << "effects " << c.effects;
        app.Frames(1);
        EXPECT_FALSE(rain->isPlaying()) << "effects " << c.effects;
    }
}

}  // namespace
