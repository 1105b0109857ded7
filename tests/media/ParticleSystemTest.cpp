// Particle systems: determinism, the pool bound, stopping and one-shot
// ends, bursts, the template reader and drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "helpers/Frames.h"
#include "platform/core/Log.h"
#include "platform/media/ParticleSystem.h"
#include "platform/resources/Assets.h"
#include "platform/resources/Template.h"

using platform::Color;
using platform::Object;
using platform::ParticleSettings;
using platform::ParticleSystem;
using platform::Ref;

namespace {

// One simulation step of a sixtieth of a second. RunFor and the tests that step by hand share it,
// so the step counts worked out from seconds depend on it.
constexpr float kStep = 1.0f / 60.0f;

// Settings most tests start from and then adjust. At 40 particles a second living at most 0.9 s,
// about 36 are alive at once, far below the pool of 200, so the bound plays no part unless a test
// lowers it. With playOnAwake off, nothing is emitted until the test calls Play.
ParticleSettings Fountain() {
    ParticleSettings s;
    s.rate = 40;
    s.life = {0.4f, 0.9f};
    s.speed = {50, 150};
    s.spread = 30;
    s.shape = platform::ParticleShape::Circle;
    s.radius = 20;
    s.gravity = {0, -100};
    s.drag = 0.5f;
    s.wobble = 10;
    s.maxParticles = 200;
    s.playOnAwake = false;
    return s;
}

// Puts the system on an object of its own and applies the settings after the component is added,
// so playOnAwake must still be honoured when it arrives this late.
Ref<ParticleSystem> MakeSystem(const ParticleSettings& s, const std::string& name = "PS") {
    Ref<ParticleSystem> ps = Object::Create(name)->AddComponent<ParticleSystem>();
    ps->SetSettings(s);
    return ps;
}

void RunFor(Ref<ParticleSystem> ps, float seconds) {
    // The small slack absorbs rounding in the summed float t. Without it a sum landing just under
    // the target would run one step too many; with it, 0.25 s is 15 steps and a single kStep is
    // exactly one.
    for (float t = 0; t < seconds - 1e-4f; t += kStep) ps->Simulate(kStep);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no objects carry over from one test to the
    // next. Its Frame call runs whole frames where Simulate alone is not enough.
    testing_support::FreshWorld fresh_;
};

}  // namespace

TEST_F(ParticleSystemTest, SameSeedSameParticlesOtherSeedOthers) {
    ParticleSettings s = Fountain();
    s.seed = 7;
    auto a = MakeSystem(s), b = MakeSystem(s);
    // Changed only after a and b have taken their settings, so those two keep seed 7 and c alone
    // gets 8.
    s.seed = 8;
    auto c = MakeSystem(s);
    for (auto& ps : {a, b, c}) {
        ps->Play();
        RunFor(ps, 1.5f);
    }
    // Keeps the comparison from passing on an empty pool; the equal counts checked next make it
    // valid to index b with a's range.
    ASSERT_GT(a->particleCount(), 10);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    bool allSame = true, anyDiffers = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        allSame = allSame && a->particle(i).position == b->particle(i).position && a->particle(i).life == b->particle(i).life;
        // The count check comes before c is indexed, so a shorter c counts as different instead of
        // being read past its live particles.
        anyDiffers = anyDiffers || i >= c->particleCount() || !(a->particle(i).position == c->particle(i).position);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDiffers);
}

TEST_F(ParticleSystemTest, PoolBoundsTheParticlesAndIsNeverReallocated) {
    ParticleSettings s = Fountain();
    // About 83 particles are due in each step, on top of a burst of 500, so the pool of 50 is full
    // from the start.
    s.rate = 5000;
    s.maxParticles = 50;
    s.bursts.push_back({0, 500, 1, 0});
    auto ps = MakeSystem(s);
    // Taken while no particle is alive: the slot exists as soon as the settings are applied, and
    // its address must be the same after two seconds of births and deaths.
    const ParticleSystem::Particle* first = &ps->particle(0);
    ps->Play();
    int most = 0;
    for (int i = 0; i < 120; ++i) {
        ps->Simulate(kStep);
        most = std::max(most, ps->particleCount());
    }
    EXPECT_EQ(most, 50);
    EXPECT_EQ(ps->poolSize(), 50);
    EXPECT_EQ(&ps->particle(0), first);
}

// IsPlaying and IsStopped are not opposites: between Stop and the last death both are false.
TEST_F(ParticleSystemTest, StopLetsParticlesDieThenReportsStopped) {
    auto ps = MakeSystem(Fountain());
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    RunFor(ps, 0.5f);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsStopped()) << "particles are still alive";
    EXPECT_TRUE(ps->IsAlive());
    int before = ps->particleCount();
    RunFor(ps, 0.2f);
    EXPECT_LE(ps->particleCount(), before) << "no new particles after Stop";
    // Together with the 0.2 s above this makes 1 s since Stop, longer than the longest life of 0.9
    // s, so even a particle born just before Stop is gone.
    RunFor(ps, 0.8f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, OneShotPlaysUntilItsLastParticleDies) {
    ParticleSettings s = Fountain();
    s.loop = false;
    s.duration = 0.5f;
    s.rate = 0;
    // A single number sets both ends of the range, so all particles of the burst die together at
    // about 1 s.
    s.life = 1;
    // The fields are time, count, cycles and interval: 12 particles at time 0, once.
    s.bursts.push_back({0, 12, 1, 0});
    auto ps = MakeSystem(s);
    ps->Play();
    RunFor(ps, 0.25f);
    EXPECT_EQ(ps->particleCount(), 12);
    RunFor(ps, 0.6f);  // past the duration, particles alive
    EXPECT_TRUE(ps->IsPlaying());
    // Now at 1.15 s, past the life of 1 s. The check before was at 0.85 s, after the 0.5 s
    // duration but with the burst still alive.
    RunFor(ps, 0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
    // Played again it starts a new cycle.
    ps->Play();
    RunFor(ps, kStep);
    EXPECT_EQ(ps->particleCount(), 12);
}

// Each row compares the particles emitted with a count worked out by hand. A burst of 4 at 0.05 s
// in a 0.5 s loop fires at 0.05, 0.55 and 1.05 s, which makes 12 by 1.2 s; a one-shot rate of 20
// over 0.5 s gives 10 however long it runs.
TEST_F(ParticleSystemTest, EmissionCountsFollowRateBurstsAndLoops) {
    struct Case {
        const char* what;
        float rate;
        std::vector<platform::ParticleBurst> bursts;
        float duration;
        bool loop;
        float seconds;
        int expected;
    } cases[] = {
        {"rate over a second", 30, {}, 5, true, 1.0f, 30},
        {"burst cycles", 0, {{0, 5, 3, 0.1f}}, 5, true, 0.35f, 15},
        {"bursts again every loop", 0, {{0.05f, 4, 1, 0}}, 0.5f, true, 1.2f, 12},
        {"one-shot stops the rate", 20, {}, 0.5f, false, 2.0f, 10},
        {"bursts past the duration never fire", 0, {{0.8f, 9, 1, 0}}, 0.5f, false, 1.0f, 0},
    };
    for (const auto& c : cases) {
        ParticleSettings s;
        s.rate = c.rate;
        s.bursts = c.bursts;
        s.duration = c.duration;
        s.loop = c.loop;
        // Nothing dies within the longest run of 2 s, so the live count equals the total emitted.
        s.life = 100;
        s.maxParticles = 1000;
        s.playOnAwake = false;
        auto ps = MakeSystem(s);
        ps->Play();
        RunFor(ps, c.seconds);
        // One particle of leeway, since a birth due right at the end may fall on either side of
        // the last step.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << c.what;
    }
}

TEST_F(ParticleSystemTest, ChildrenFollowTheRootAndKeepItPlaying) {
    ParticleSettings root = Fountain();
    root.loop = false;
    root.duration = 0.2f;
    root.rate = 0;
    root.life = 0.2f;
    root.bursts.push_back({0, 3, 1, 0});
    // The copy includes the burst, so the child also emits 3 particles at time 0 and differs only
    // in how long they live.
    ParticleSettings child = root;
    child.life = 1.5f;
    auto ps = MakeSystem(root, "Root");
    Ref<ParticleSystem> kid = Object::Create("Kid", ps->transformRef())->AddComponent<ParticleSystem>();
    kid->SetSettings(child);
    ps->Play();
    // Passing false asks about this system alone; without an argument the children count too.
    EXPECT_TRUE(kid->IsPlaying(false));
    // After 1 s the root's own particles are gone, as 0.2 s of duration and 0.2 s of life have
    // passed, while the child's live to 1.5 s and keep the whole effect playing.
    for (int i = 0; i < 60; ++i) fresh_.Frame(kStep);  // Update drives both
    EXPECT_FALSE(ps->IsPlaying(false));
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsStopped());
    ps->Stop();
    // Stop only ends emission; Clear is what removes the child's living particles, and IsStopped
    // needs them gone.
    ps->Clear();
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(kid->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsBeforeTheFirstFrameAndWorldSpaceTrails) {
    ParticleSettings s = Fountain();
    s.playOnAwake = true;
    s.space = platform::ParticleSpace::World;
    // With speed, gravity, wobble and radius all zero, a particle never leaves the exact point of
    // its birth, so its position tells where the node was then.
    s.speed = 0;
    s.gravity = {0, 0};
    s.wobble = 0;
    s.radius = 0;
    s.life = 10;
    auto ps = MakeSystem(s);
    EXPECT_FALSE(ps->IsPlaying());
    // At 40 a second, 0.1 s yields about four particles before the node moves.
    fresh_.Frame(0.1);
    EXPECT_TRUE(ps->IsPlaying());
    ps->transform().localPosition = {500, 0, 0};
    fresh_.Frame(0.1);
    ASSERT_GE(ps->particleCount(), 2);
    // Born before the move: stays where it was born, in world units.
    EXPECT_NEAR(ps->particle(0).position.x, 0, 1e-3);
    // Nothing has died, so the particles are still in order of birth and the last one was born
    // after the move.
    EXPECT_NEAR(ps->particle(ps->particleCount() - 1).position.x, 500, 1e-3);
}

// Between keys the value is linear: 0.75 lies halfway from 1 to 0.5 and gives 0.75. Before the
// first key and after the last the end values hold, and a curve without keys gives 1.
TEST_F(ParticleSystemTest, CurvesAndGradientsInterpolateBetweenKeys) {
    platform::ParticleCurve curve{{{0, 0}, {0.5f, 1}, {1, 0.5f}}};
    struct Case {
        float t, v;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.75f}, {1, 0.5f}, {2, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.v) << c.t;
    EXPECT_FLOAT_EQ(platform::ParticleCurve{}.Evaluate(0.3f), 1);
    platform::ParticleGradient g{{{0, Color{1, 0, 0, 0}}, {1, Color{0, 0, 1, 1}}}};
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

TEST_F(ParticleSystemTest, TemplateReaderFillsTheSettingsAndLogsUnknownValues) {
    // The text is irregular on purpose: the size keys are out of order, "sphere" is not a known
    // shape, and speed has one number where life has two.
    auto t = platform::Template::Parse(R"(<Node name="FX">
        <ParticleSystem texture="Textures/FX/spark" blend="additive" loop="0" duration="2" rate="12"
            max="64" life="0.5 1.5" speed="100" angle="80" spread="15" shape="sphere" gravity="0 -50"
            size="10 20" spin="-30 30" align="1" space="world" color="#ff0000" seed="42" playOnAwake="0">
          <SizeOverLife><Key t="1" v="0"/><Key t="0" v="1"/></SizeOverLife>
          <ColorOverLife><Key t="0" c="1 1 1 0"/><Key t="1" c="#00000000"/></ColorOverLife>
          <Burst time="0.1" count="7" cycles="2" interval="0.5"/>
        </ParticleSystem></Node>)",
                                       "test");
    ASSERT_TRUE(t);
    // Must exist before Instantiate, because the component's attributes are read, and the unknown
    // shape logged, at that point.
    platform::LogCapture log;
    Ref<Object> obj = t->Instantiate();
    Ref<ParticleSystem> ps = obj->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    const ParticleSettings& s = ps->settings();
    EXPECT_EQ(s.texture, "Textures/FX/spark");
    EXPECT_TRUE(s.additive);
    EXPECT_FALSE(s.loop);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_EQ(ps->poolSize(), 64);
    EXPECT_FLOAT_EQ(s.life.min, 0.5f);
    EXPECT_FLOAT_EQ(s.life.max, 1.5f);
    EXPECT_FLOAT_EQ(s.speed.min, 100);
    EXPECT_FLOAT_EQ(s.speed.max, 100);
    EXPECT_FLOAT_EQ(s.angularVelocity.min, -30);
    EXPECT_EQ(s.space, platform::ParticleSpace::World);
    // The unknown "sphere" leaves the shape at Point, and the rest of the attributes are still
    // read.
    EXPECT_EQ(s.shape, platform::ParticleShape::Point);
    EXPECT_EQ(s.seed, 42u);
    ASSERT_EQ(s.sizeOverLife.keys.size(), 2u);
    EXPECT_FLOAT_EQ(s.sizeOverLife.keys[0].second, 1);  // sorted by time
    ASSERT_EQ(s.bursts.size(), 1u);
    EXPECT_EQ(s.bursts[0].count, 7);
    EXPECT_EQ(s.bursts[0].cycles, 2);
    EXPECT_FALSE(ps->raycastTarget);
    EXPECT_TRUE(log.ContainsPart("shape \"sphere\""));
}

TEST_F(ParticleSystemTest, DrawsTintedSpritesWhereTheParticlesAre) {
    ParticleSettings s;
    s.texture = "Textures/FX/soft_dot";
    s.rate = 0;
    s.speed = 0;
    s.size = 40;
    s.life = 10;
    // Equal start colours leave no room for a random mix, so the particle is pure red.
    s.startColorA = s.startColorB = Color{1, 0, 0, 1};
    s.playOnAwake = false;
    auto ps = MakeSystem(s);
    ps->Play();
    // With a rate of 0 this is the only particle, and with a speed of 0 it does not travel.
    ps->Emit(1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    platform::DrawContext ctx;
    ctx.target = r;
    // Maps a local point (x, y) to pixel (150 + x, 50 - y), so a sprite of size 40 at the origin
    // spans about x 130 to 170 and y 30 to 70.
    ctx.toScreen = platform::Affine2D{1, 0, 0, -1, 150, 50};  // node origin at pixel (150, 50), y up
    ps->Draw(ctx);
    SDL_RenderPresent(r);
    auto pixel = [&](int x, int y) {
        Uint8 rr, gg, bb;
        // Indexing by width works because a row of 200 four-byte pixels has no padding. SDL_GetRGB
        // unpacks by the surface's format, so byte order does not matter.
        SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[y * surface->w + x], surface->format, &rr, &gg, &bb);
        return std::vector<int>{rr, gg, bb};
    };
    std::vector<int> centre = pixel(150, 50);
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 30);
    // The same coordinates swapped: this pixel would be lit if x and y were mixed up.
    EXPECT_EQ(pixel(50, 150)[0], 0);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
