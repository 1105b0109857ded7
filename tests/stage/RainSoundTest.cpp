// The rain's own sounds on the real stage run in-process (the rain loop and
// the thunder after each lightning flash): they loop while it rains, stop
// when the sun comes back, start again when the pooled rain is reused, and
// the effect-sound switch mutes them.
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

// The rain loop, then the thunder.
std::vector<Ref<AudioSource>> RainSources() {
    std::vector<Ref<AudioSource>> out;
    for (const char* effect : {"Prefabs/fx/Rain", "Prefabs/fx/Lightning"}) {
        for (const auto& root : platform::World::Current().roots())
            root->VisitSubtree([&](Object& o) {
                if (o.name() != effect) return;
                for (const auto& s : o.GetComponentsInChildren<AudioSource>(true)) out.push_back(s);
            });
    }
    return out;
}

TEST(RainSound, LoopsWhileItRainsStopsWithTheSunAndFollowsTheEffectSwitch) {
    testing_support::AppHarness app;
    app.Start();
    for (int i = 0; i < 60 * 12 && Scene::SceneMgr::Instance().CurrentSceneID() != Scene::STAGE; ++i) app.Frames(1);
    Ref<UI::UIStage> stage = UI::UIMgr::Instance().CurrentUI<UI::UIStage>();
    ASSERT_TRUE(stage);

    struct Case { bool effects; float volume; int seconds; } cases[] = {{true, 1, 31}, {false, 0, 1}};
    std::vector<AudioSource*> first;
    for (const Case& c : cases) {
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, c.effects);
        platform::Random::Main().ForceNext(kRainDraw);
        stage->CheckEnvironment();
        app.Frames(2);
        ASSERT_EQ(stage->CurrWeather(), DEFINE::WEATHER_RAIN);
        const auto sources = RainSources();
        ASSERT_EQ(sources.size(), 2u) << "effects " << c.effects;
        std::vector<AudioSource*> now;
        for (const auto& s : sources) now.push_back(s.Get());
        if (first.empty()) first = now;
        EXPECT_EQ(now, first) << "the pooled rain is reused";
        for (const auto& s : sources) {
            EXPECT_TRUE(s->loop());
            EXPECT_FLOAT_EQ(s->volume(), c.volume) << "effects " << c.effects;
        }
        app.Frames(60 * c.seconds);  // the first run goes past the clips' lengths
        for (const auto& s : sources) EXPECT_TRUE(s->isPlaying()) << "effects " << c.effects;
        // Flipping the switch while it rains takes effect at once.
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, !c.effects);
        app.Frames(1);
        for (const auto& s : sources) EXPECT_FLOAT_EQ(s->volume(), 1 - c.volume) << "effects flipped from " << c.effects;
        GameMgr::Instance().SetOption(DEFINE::OPTION_SOUND_EFF, c.effects);
        app.Frames(1);
        for (const auto& s : sources) EXPECT_FLOAT_EQ(s->volume(), c.volume) << "effects " << c.effects;

        platform::Random::Main().ForceNext(kSunDraw);
        stage->CheckEnvironment();
        app.Frames(1);
        ASSERT_EQ(stage->CurrWeather(), DEFINE::WEATHER_SUN);
        for (int frame = 0; frame < 2; ++frame, app.Frames(1))
            for (const auto& s : sources) EXPECT_FALSE(s->isPlaying()) << "effects " << c.effects;
    }
}

}  // namespace
