// Scene objects, handles and deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/Frames.h"

using namespace platform;
using testing_support::FreshWorld;

namespace {
// Shared by the probes of a test, so that it shows their order against each other. It outlives the
// tests, so a test that uses probes clears it first.
std::vector<std::string> g_events;

class Probe : public Component {
public:
    explicit Probe(std::string n) : name(std::move(n)) {}
    void OnCreate() override { g_events.push_back(name + " created"); }
    void Start() override { g_events.push_back(name + " start"); }
    // Counted and not logged, so the expected event lists do not depend on how many frames were
    // stepped.
    void Update() override { ++updates; }
    void OnDestroy() override { g_events.push_back(name + " destroyed"); }
    std::string name;
    int updates = 0;
};
}  // namespace

TEST(Object, HandleTestsFalseOnlyAfterTheEndOfTheFrame) {
    FreshWorld w;
    g_events.clear();
    Ref<Object> parent = Object::Create("parent");
    Ref<Object> child = Object::Create("child", parent->transformRef());
    Ref<Probe> probe = child->AddComponent<Probe>("p");
    Ref<Transform> tr = child->transformRef();
    // Marks the parent alone, and its handles stay true until the frame ends. The child, its probe
    // and its transform are not named here, but go with it.
    Object::Destroy(parent);
    EXPECT_TRUE(parent);
    EXPECT_TRUE(probe);
    w.Frame();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(tr);
    // It still started in that frame: destruction comes at its end.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p created", "p start", "p destroyed"}));
    // The child was removed from the world as well, and not left behind as a root.
    EXPECT_EQ(w.world().ObjectCount(), 0u);
}

TEST(Object, CallbacksRunInTheirOrderAndOnlyWhileActive) {
    FreshWorld w;
    g_events.clear();
    Ref<Object> o = Object::Create("o");
    Ref<Probe> p = o->AddComponent<Probe>("a");
    EXPECT_EQ(g_events, (std::vector<std::string>{"a created"}));  // inside AddComponent
    // Comes before the first frame, so it holds back both Start and Update. The pending Start is
    // not lost: it runs in the first active frame, ahead of that frame's Update.
    o->SetActive(false);
    w.Frame();
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(g_events.size(), 1u);  // no start while inactive
    o->SetActive(true);
    w.Frame();
    EXPECT_EQ(g_events.back(), "a start");
    EXPECT_EQ(p->updates, 1);
}

TEST(Object, ParentingFindAndSiblingOrder) {
    FreshWorld w;
    Ref<Object> root = Object::Create("root");
    Ref<Object> a = Object::Create("a", root->transformRef());
    Ref<Object> b = Object::Create("b", root->transformRef());
    Ref<Object> c = Object::Create("c", a->transformRef());
    // The path starts below the transform it is called on, so "root" is not part of it, and
    // slashes go down one level each.
    EXPECT_EQ(root->transform().Find("a/c").Get(), &c->transform());
    EXPECT_FALSE(root->transform().Find("a/x"));
    EXPECT_EQ(w.world().Find("c"), c.Get());
    c->SetActive(false);
    EXPECT_EQ(w.world().Find("c"), nullptr);  // only active objects are found by name
    // b was made after a and stood second; index 0 moves it to the front.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0).Get(), &b->transform());
    // a takes c along, which makes the chain root, b, a, c and leaves root with one child. Hanging
    // root under c a few lines down would therefore close a loop.
    a->transform().SetParent(b->transformRef());
    EXPECT_EQ(root->transform().childCount(), 1);
    EXPECT_EQ(a->parent(), b.Get());
    root->transform().SetParent(c->transformRef());  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
}

TEST(Object, DestroyCallbacksThatDestroyMoreAreFollowed) {
    FreshWorld w;
    g_events.clear();
    Ref<Object> other = Object::Create("other");
    other->AddComponent<Probe>("other");
    // Asks for another destruction from inside its own OnDestroy, while the pass at the end of the
    // frame is already running.
    struct Chain : Component {
        Ref<Object> next;
        void OnDestroy() override { Object::Destroy(next); }
    };
    Ref<Object> first = Object::Create("first");
    first->AddComponent<Chain>()->next = other;
    Object::Destroy(first);
    // One frame has to be enough for both: the pass must also take up what is added while it runs,
    // or other would live on into the next frame.
    w.Frame();
    EXPECT_FALSE(other);
    EXPECT_EQ(g_events.back(), "other destroyed");
}
