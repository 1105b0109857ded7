// The three singleton bases.
#include <gtest/gtest.h>

#include "app/MonoSingleton.h"
#include "app/Singleton.h"
#include "helpers/Frames.h"

using namespace Framework;
using platform::LogCapture;
using testing_support::FreshWorld;

namespace {
// Instance() makes a Plain on first use. kFullTypeName is the name in the "Destroy!" line counted
// below, and value tells a fresh object from a released one.
struct Plain : Singleton<Plain> {
    static constexpr const char* kFullTypeName = "Framework.Test.Plain";
    int value = 0;
};

struct Holder : MonoSingleton<Holder> {
    static constexpr const char* kFullTypeName = "Framework.Test.Holder";
    void OnCreate() override { created = true; }
    bool created = false;
};

struct Persist : MonoPersistSingleton<Persist> {
    static constexpr const char* kFullTypeName = "Framework.Test.Persist";
};
}  // namespace

TEST(Singleton, PlainCreateReleaseTwiceAndRecreate) {
    LogCapture log;
    Plain& a = Plain::Instance();
    a.value = 7;
    EXPECT_EQ(&Plain::Instance(), &a);
    Plain::Instance().ReleaseComponent();
    // HasInstance is asked rather than Instance, which would create the very object whose absence
    // is being checked.
    EXPECT_FALSE(Plain::HasInstance());
    Plain::Instance().ReleaseComponent();  // a fresh one, released again
    EXPECT_EQ(log.Count("Framework.Test.Plain Destroy!"), 2);
    // A value of 0 instead of 7 shows that a new object was built. This call makes a third
    // instance, so it is released too and nothing is left for later tests.
    EXPECT_EQ(Plain::Instance().value, 0);
    Plain::Instance().ReleaseComponent();
}

TEST(Singleton, ComponentHolderNamedHiddenCreatedOnceAndReleasedOnce) {
    FreshWorld w;
    LogCapture log;
    Holder& h = Holder::Instance();
    EXPECT_TRUE(h.created);  // its own creation work ran inside Instance
    EXPECT_EQ(&Holder::Instance(), &h);
    EXPECT_EQ(h.object().name(), "Framework.Test.Holder");
    EXPECT_EQ(h.object().hideFlags, platform::HideAndDontSave);
    EXPECT_EQ(w.world().roots().size(), 1u);

    Ref<platform::Object> app = platform::Object::Create("app");
    // Validating moves the holder's own object from the world's root to below app, which is why
    // its parent is checked next.
    ASSERT_TRUE(h.ValidateComponent(app->transformRef()));
    EXPECT_EQ(h.object().parent(), app.Get());
    EXPECT_TRUE(h.Root());
    h.ReleaseComponent();
    h.ReleaseComponent();  // the same holder again, before its object is gone
    EXPECT_EQ(log.Count("Framework.Test.Holder Destroy!"), 1);
    // The reference h can still be read here because the release defers destroying the object to
    // the next frame. After w.Frame() h must not be used.
    EXPECT_FALSE(h.Root());
    EXPECT_FALSE(h.RootTransform());
    EXPECT_FALSE(Holder::Exists());
    w.Frame();
    Holder::Instance().ReleaseComponent();
    EXPECT_EQ(log.Count("Framework.Test.Holder Destroy!"), 2);
    w.Frame();
    EXPECT_EQ(app->transform().childCount(), 0);
}

TEST(Singleton, ComponentPlacedBeforehandIsAdopted) {
    FreshWorld w;
    Ref<platform::Object> placed = platform::Object::Create("placed");
    Ref<Holder> comp = placed->AddComponent<Holder>();
    // The search finds the component already in the world, so no object is made for it and the
    // root count stays at one.
    EXPECT_EQ(&Holder::Instance(), comp.Get());
    EXPECT_EQ(w.world().roots().size(), 1u);
    Holder::Instance().ReleaseComponent();
    w.Frame();
}

TEST(Singleton, ValidateAfterReleaseMakesAFreshHolderFirst) {
    FreshWorld w;
    Ref<platform::Object> app = platform::Object::Create("app");
    Holder::Instance().ReleaseComponent();
    w.Frame();
    // The earlier holder went with the frame, so Instance() builds another before it is validated,
    // and app gains exactly one child.
    EXPECT_TRUE(Holder::Instance().ValidateComponent(app->transformRef()));
    EXPECT_EQ(app->transform().childCount(), 1);
    Holder::Instance().ReleaseComponent();
    w.Frame();
}

TEST(Singleton, PersistentHolderSurvivesAndASecondOneIsDestroyed) {
    FreshWorld w;
    Persist& p = Persist::Instance();
    EXPECT_TRUE(p.object().dontDestroyOnLoad);
    Ref<platform::Object> second = platform::Object::Create("second");
    second->AddComponent<Persist>();
    w.Frame();
    EXPECT_FALSE(Persist::Exists());  // the registered one was destroyed
    EXPECT_TRUE(second);
    EXPECT_EQ(&Persist::Instance(), second->GetComponent<Persist>().Get());  // found again by search
    // The object second outlives this call, so the Instance() below still returns its component.
    w.world().DestroyAll(true);
    EXPECT_TRUE(second);

    // Released twice through the same reference: one destroy, one line.
    LogCapture log;
    Persist& kept = Persist::Instance();
    kept.ReleaseComponent();
    kept.ReleaseComponent();
    EXPECT_EQ(log.Count("Framework.Test.Persist Destroy!"), 1);
    w.Frame();
    // A Ref reads as false once its object is destroyed, which happens in the frame and not in the
    // release.
    EXPECT_FALSE(second);
}
