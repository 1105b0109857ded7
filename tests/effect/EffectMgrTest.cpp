// The effect manager: placing, reuse through the sleep queues, the
// per-frame finishing rule, stopping, releasing; and the shipped effects.
#include <gtest/gtest.h>

#include <string>

#include "app/ManagerSteps.h"
#include "app/ResourceMgr.h"
#include "effect/EffectMgr.h"
#include "helpers/Frames.h"
#include "platform/core/Log.h"
#include "platform/resources/Assets.h"

using namespace Framework;
using platform::Object;
using platform::Vec3;

namespace {

// One effect that ends by itself and one that loops: Item_Born is expected asleep after three
// seconds, while Fire_1 keeps playing until something stops it, so each test picks the one whose
// ending it needs.
const std::string kItemBorn = "Prefabs/fx/Item_Born";
const std::string kFire = "Prefabs/fx/Fire_1";

class EffectMgrTest : public ::testing::Test {
protected:
    // Play dereferences both queue maps and the holder through the manager, so Initialize has to
    // succeed first. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        appRoot_ = Object::Create("GameApp");
        ASSERT_TRUE(mgr().Initialize(appRoot_->transformRef()));
    }
    static EffectMgr& mgr() { return EffectMgr::Instance(); }
    EffectElementPtr Play(const std::string& name, const Ref<Transform>& parent = {}, Vec3 pos = {}) {
        return mgr().PlayEffect(name, parent, pos, {}, {1, 1, 1}, {}, EFFECT_TYPE_FIX, false);
    }
    // Looks the name up before calling at(), which would throw for a name that has no queue yet. A
    // missing queue and an empty one therefore both read as 0.
    size_t Sleeping(const std::string& name) { return mgr().sleepEffectDic->count(name) ? mgr().sleepEffectDic->at(name).size() : 0; }
    size_t Queued(const std::string& name) { return mgr().autoReleaseEffectDic->count(name) ? mgr().autoReleaseEffectDic->at(name).size() : 0; }
    // Converts seconds to whole frames at sixty a second, so 0.1 gives 6 frames and 3 gives 180.
    void Seconds(double s) { fresh_.Frames(static_cast<int>(s * 60)); }

    // Declared before appRoot_ so that the world is built first and outlives the handle, as
    // members are destroyed in reverse order.
    testing_support::FreshWorld fresh_;
    Ref<Object> appRoot_;
};

}  // namespace

TEST_F(EffectMgrTest, InitializeValidatesUnderTheRootAndMakesEmptyQueues) {
    EXPECT_EQ(mgr().gameObject()->parent(), appRoot_.Get());
    EXPECT_EQ(mgr().gameObject()->name(), "Framework.EffectMgr");
    EXPECT_EQ(mgr().gameObject()->hideFlags, platform::HideNone);
    ASSERT_TRUE(mgr().noParentsEffectPool);
    EXPECT_EQ(mgr().noParentsEffectPool->parent(), mgr().gameObject().Get());
    ASSERT_TRUE(mgr().autoReleaseEffectDic && mgr().sleepEffectDic);
    EXPECT_TRUE(mgr().autoReleaseEffectDic->empty());
    EXPECT_TRUE(mgr().sleepEffectDic->empty());
}

// Reuse depends on timing: the second play comes 12 frames after the first, while that one is
// still running, so it needs its own object. Three seconds later both have finished and moved to
// the sleep queue, and the next play takes the one filed first.
TEST_F(EffectMgrTest, TwoPlaysWithinTheLifetimeMakeTwoObjectsAndAThirdReusesTheFirst) {
    EffectElementPtr first = Play(kItemBorn);
    Seconds(0.2);
    EffectElementPtr second = Play(kItemBorn);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->_particleObj.Get(), second->_particleObj.Get());
    EXPECT_EQ(first->_particleObj->name(), kItemBorn);
    EXPECT_EQ(Queued(kItemBorn), 2u);
    Seconds(3);
    EXPECT_EQ(Queued(kItemBorn), 0u);
    EXPECT_EQ(Sleeping(kItemBorn), 2u);
    EXPECT_FALSE(first->_particleObj->activeSelf());
    // Counted once both effects are asleep, so an equal count after the third play proves that no
    // object was added.
    size_t objects = fresh_.world().ObjectCount();
    EffectElementPtr third = Play(kItemBorn);
    EXPECT_EQ(third, first);
    EXPECT_EQ(fresh_.world().ObjectCount(), objects) << "a sleeping effect is reused, nothing is built";
    EXPECT_TRUE(third->_particleObj->activeSelf());
    EXPECT_TRUE(third->_particleSystem->IsPlaying());
    EXPECT_TRUE(third->_autoRelease);
}

// StopEffect files the effect in the sleep queue at once but leaves its entry in the auto-release
// queue. The later frames must drop that entry without filing the effect a second time, otherwise
// two plays could be handed the same object.
TEST_F(EffectMgrTest, AnEffectStoppedByItsCallerIsFiledOnce) {
    Ref<Object> anchor = Object::Create("firedirt_FX");
    EffectElementPtr fire = Play(kFire, anchor->transformRef());
    Seconds(1);
    EXPECT_EQ(Queued(kFire), 1u) << "a looping fire stays queued while it burns";
    mgr().StopEffect(fire, false);
    EXPECT_EQ(Sleeping(kFire), 1u);
    EXPECT_FALSE(fire->_particleObj->activeSelf());
    // Stopping also moves the effect from its anchor back to the holder.
    EXPECT_EQ(fire->_particleObj->parent(), mgr().noParentsEffectPool.Get());
    Seconds(0.5);
    EXPECT_EQ(Queued(kFire), 0u);
    EXPECT_EQ(Sleeping(kFire), 1u);
    EXPECT_EQ(fire->_particleObj->parent(), mgr().noParentsEffectPool.Get());
    // Stopping an effect that already sleeps must not add a second entry, and a null effect must
    // be accepted without harm.
    mgr().StopEffect(fire, true);
    EXPECT_EQ(Sleeping(kFire), 1u);
    mgr().StopEffect(nullptr, false);
}

// Both cases pass z = 5 and expect -30, with x, y, rotation and scale kept as given. Only the
// parent differs: an empty one falls back to the manager's holder.
TEST_F(EffectMgrTest, PlacementUsesTheParentOrTheHolderAndZMinus30) {
    Ref<Object> slot = Object::Create("Slot_1");
    struct Case {
        const char* what;
        Ref<Transform> parent;
        Object* expectedParent;
    } cases[] = {
        {"no parent", {}, mgr().noParentsEffectPool.Get()},
        {"a parent", slot->transformRef(), slot.Get()},
    };
    for (const auto& c : cases) {
        EffectElementPtr e = mgr().PlayEffect(kItemBorn, c.parent, {10, 20, 5}, {0, 0, 45}, {2, 2, 1}, {}, EFFECT_TYPE_FIX, true);
        ASSERT_TRUE(e) << c.what;
        const platform::Transform& t = e->_particleObj->transform();
        EXPECT_EQ(e->_particleObj->parent(), c.expectedParent) << c.what;
        EXPECT_EQ(t.localPosition, (Vec3{10, 20, -30})) << c.what;
        EXPECT_EQ(t.localEulerAngles, (Vec3{0, 0, 45})) << c.what;
        EXPECT_EQ(t.localScale, (Vec3{2, 2, 1})) << c.what;
    }
}

// The direction is taken after z has been forced to -30. From (1, 1, -30) to (4, 5, -30) the
// difference is (3, 4, 0) with length 5, which gives (0.6, 0.8, 0). Had the passed z of 99 been
// used, the result would lean strongly along z.
TEST_F(EffectMgrTest, TargetMoveRecordsTheDirectionFromThePlacedPoint) {
    EffectElementPtr e = mgr().PlayEffect(kItemBorn, {}, {1, 1, 99}, {}, {1, 1, 1}, {4, 5, -30}, EFFECT_TYPE_TARGET_MOVE, false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->_effectType, EFFECT_TYPE_TARGET_MOVE);
    EXPECT_NEAR(e->_targetDir.x, 0.6f, 1e-5);
    EXPECT_NEAR(e->_targetDir.y, 0.8f, 1e-5);
    EXPECT_NEAR(e->_targetDir.z, 0, 1e-5);
    EXPECT_EQ(e->_targetPos, (Vec3{4, 5, -30}));
    // A fixed effect carries no direction, so the field must read zero.
    EffectElementPtr fix = Play(kItemBorn);
    EXPECT_EQ(fix->_targetDir, (Vec3{}));
}

TEST_F(EffectMgrTest, AMissingTemplateGivesNothingAndLogsItsLine) {
    platform::LogCapture log;
    EXPECT_FALSE(Play("Prefabs/fx/Nope"));
    EXPECT_TRUE(log.Contains("FAILED GetFXObj : Prefabs/fx/Nope"));
    EXPECT_EQ(Queued("Prefabs/fx/Nope"), 0u);
}

// The per-frame pass looks at the head of each name's queue and goes no further while that head
// still plays. An effect that finished behind it stays active and queued until the head is gone.
TEST_F(EffectMgrTest, ALoopingHeadHoldsBackItsNameUntilStopped) {
    EffectElementPtr head = Play(kFire);
    EffectElementPtr behind = Play(kFire);
    // Stop ends the emission and Clear removes the particles still alive, so this effect counts as
    // finished from here on.
    behind->_particleSystem->Stop();
    behind->_particleSystem->Clear();
    Seconds(1);
    EXPECT_EQ(Queued(kFire), 2u);
    EXPECT_TRUE(behind->_particleObj->activeSelf()) << "waits behind the burning head";
    // The head is filed by this call. Within the next 6 frames its entry leaves the queue, and the
    // finished effect behind it is filed too, which makes two sleepers.
    mgr().StopEffect(head, false);
    Seconds(0.1);
    EXPECT_EQ(Queued(kFire), 0u);
    EXPECT_EQ(Sleeping(kFire), 2u);
    EXPECT_FALSE(behind->_particleObj->activeSelf());
}

TEST_F(EffectMgrTest, AnEffectPlayedAgainWhileItWaitsIsQueuedOnce) {
    // The stage stops and replays the fire of a grade over and over while a
    // fire of the same name burns at the head: the queue must not grow.
    EffectElementPtr head = Play(kFire);
    // Each round wakes the effect stopped in the round before, whose old entry still waits behind
    // the head. Play must keep that entry instead of adding another: after 50 rounds the queue
    // holds the head and one more, not 51 entries.
    for (int i = 0; i < 50; ++i) {
        EffectElementPtr e = Play(kFire);
        mgr().StopEffect(e, false);
        Seconds(0.1);
    }
    EXPECT_EQ(Queued(kFire), 2u);
    mgr().StopEffect(head, false);
    Seconds(0.2);
    EXPECT_EQ(Queued(kFire), 0u);
}

// Calls the queue operations directly, without frames in between. GetAutoReleaseEffect moves an
// entry to the sleep queue whether or not it still plays, and GetSleepEffect removes what it
// returns, so a second call finds nothing.
TEST_F(EffectMgrTest, QueueOperationsMoveEffectsBetweenTheMaps) {
    EffectElementPtr e = Play(kFire);
    mgr().GetAutoReleaseEffect(kFire);
    EXPECT_EQ(Queued(kFire), 0u);
    EXPECT_EQ(Sleeping(kFire), 1u);
    EXPECT_TRUE(e->_particleSystem->IsPlaying()) << "moved without stopping";
    EXPECT_EQ(mgr().GetSleepEffect(kFire), e);
    EXPECT_FALSE(mgr().GetSleepEffect(kFire));
    // A name that was never played has no queue, and asking for it must simply do nothing.
    mgr().GetAutoReleaseEffect("Prefabs/fx/Unknown");
}

// Covers one effect in each state, asleep and playing, since ReleaseAll has to reach both maps.
// The holder survives, so the manager can play again without another Initialize.
TEST_F(EffectMgrTest, ReleaseAllDestroysEveryEffectObject) {
    EffectElementPtr sleeping = Play(kFire);
    mgr().StopEffect(sleeping, false);
    EffectElementPtr playing = Play(kItemBorn);
    mgr().ReleaseAll();
    EXPECT_TRUE(mgr().autoReleaseEffectDic->empty());
    EXPECT_TRUE(mgr().sleepEffectDic->empty());
    // The maps are empty right after the call, but the object handles are checked only after a
    // frame, when pending destruction has been carried out.
    fresh_.Frame();
    EXPECT_FALSE(sleeping->_particleObj);
    EXPECT_FALSE(playing->_particleObj);
    EXPECT_TRUE(mgr().noParentsEffectPool);
    EffectElementPtr fresh = Play(kFire);
    EXPECT_NE(fresh, sleeping);
}

// Drives the manager through the application's own step lists instead of the fixture, so this test
// makes its own world and root.
TEST(EffectMgrSteps, StartUpValidatesAndInitsAndTeardownReleasesEverything) {
    testing_support::FreshWorld fresh;
    Ref<Object> root = Object::Create("GameApp");
    const ManagerStep* step = nullptr;
    // Picks the start-up step by its number field and not by its position in the list.
    for (const auto& s : StartupManagerSteps())
        if (s.number == 7) step = &s;
    ASSERT_TRUE(step);
    ASSERT_TRUE(step->run(root->transformRef()));
    EffectMgr& mgr = EffectMgr::Instance();
    EXPECT_EQ(mgr.gameObject()->parent(), root.Get());
    EXPECT_EQ(mgr.gameObject()->hideFlags, platform::HideNone);
    ASSERT_TRUE(mgr.sleepEffectDic && mgr.autoReleaseEffectDic);
    EffectElementPtr fire = mgr.PlayEffect(kFire, {}, {}, {}, {1, 1, 1}, {}, EFFECT_TYPE_FIX, true);
    ASSERT_TRUE(fire);
    TeardownManagerSteps().at(4)();  // the sixth teardown step
    fresh.Frame();
    EXPECT_FALSE(fire->_particleObj);
    EXPECT_TRUE(mgr.autoReleaseEffectDic->empty());
}

// Loads each shipped effect through ResourceMgr, without the effect manager, and checks its
// textures, its log output and whether it loops.
TEST(ShippedEffects, EveryEffectLoadsWithItsTexturesAndEndsAsItShould) {
    struct Case {
        const char* path;
        bool loops;
    } cases[] = {
        {"Prefabs/fx/Fire_1", true}, {"Prefabs/fx/Fire_2", true},    {"Prefabs/fx/Fire_3", true},
        {"Prefabs/fx/Fire_4", true}, {"Prefabs/fx/Fire_5", true},    {"Prefabs/fx/Fire_6", true},
        {"Prefabs/fx/Rain", true},   {"Prefabs/fx/RainDrop", true},  {"Prefabs/fx/Cloud", true},
        {"Prefabs/fx/Lightning", true}, {"Prefabs/fx/Item_Born", false}, {"Prefabs/fx/Firewood", false},
    };
    for (const auto& c : cases) {
        // A new world and log capture for each effect keep objects and log lines of one path from
        // being blamed on the next.
        testing_support::FreshWorld fresh;
        platform::LogCapture log;
        Ref<Object> fx = ResourceMgr::Instance().GetFXObj(c.path);
        ASSERT_TRUE(fx) << c.path;
        Ref<platform::ParticleSystem> root = fx->GetComponent<platform::ParticleSystem>();
        ASSERT_TRUE(root) << c.path;
        for (auto& ps : fx->GetComponentsInChildren<platform::ParticleSystem>(true)) {
            const auto& s = ps->settings();
            // A system with a positive fill width is exempt from the texture check.
            if (s.fillSize.x > 0) continue;
            EXPECT_TRUE(platform::Assets::Main().LoadTexture(s.texture)) << c.path << " " << s.texture;
        }
        root->Play();
        // Runs 720 frames, twelve seconds, by which time a one-shot effect must have ended while a
        // looping one still plays.
        fresh.Frames(60 * 12);
        EXPECT_EQ(root->IsPlaying(), c.loops) << c.path;
        // gtest evaluates the streamed message only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << c.path << ": " << log.Lines().front().text;
    }
}
