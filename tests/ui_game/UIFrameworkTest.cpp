// The screen base's control registry and message channel, the popup stack
// and its depth counter, the fade, and the loading failures.
#include <gtest/gtest.h>

#include "helpers/RecordingScreen.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scene/ClassRegistry.h"
#include "ui/UIMgr.h"
#include "ui/UIPopupBase.h"
#include "ui/ButtonTween.h"
#include "ui_game/ScreensWorld.h"

using namespace Framework::UI;
using platform::LogCapture;
using platform::Object;
using ui_game_test::ScreensWorld;

namespace {

// The plain popup of the stack tests. Its UIID is the full name that FindUIPopup searches for,
// while AddUIPopup is called with the short name.
class UITestPopup : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UITestPopup";
    std::string UIID() const override { return kFullTypeName; }
};
class UITestPopupNoCanvas : public UIPopupBase {
public:
    std::string UIID() const override { return "Framework.UI.UITestPopupNoCanvas"; }
};
// Registered, but without a template.
class UITestPopupNoTemplate : public UIPopupBase {};

// Registration is what lets AddUIPopup create a class from its name alone. UIPopupNoSuchClass is
// left out on purpose further down, to test that failure.
VOSKET_REGISTER_CLASS(UITestPopup, "Framework.UI.UITestPopup");
VOSKET_REGISTER_CLASS(UITestPopupNoCanvas, "Framework.UI.UITestPopupNoCanvas");
VOSKET_REGISTER_CLASS(UITestPopupNoTemplate, "Framework.UI.UITestPopupNoTemplate");

using testing_support::RecordingScreen;

// Gives an empty Ref when the XML does not parse.
Ref<Object> Build(const std::string& xml) {
    auto t = platform::Template::Parse(xml, "test");
    return t ? t->Instantiate() : Ref<Object>();
}

}  // namespace

class ScreenBaseTest : public ScreensWorld {
protected:
    // Members are initialised after the base constructor, so root already exists here. The screen
    // is not initialised from a template; most tests hand it a small tree of their own.
    Ref<RecordingScreen> screen = root->AddComponent<RecordingScreen>();
};

TEST_F(ScreenBaseTest, ControlWalkNamePrecedence) {
    struct Case {
        const char* what;
        const char* xml;
        const char* name;
        const char* expectParent;  // name of the registered node's parent ("" for the root)
    };
    // The expected parent tells which of two nodes with one name won. In the second case B is
    // visited before A and both Text nodes are childless, so B's stays. In the fourth the order is
    // the same, but both P nodes have children, so A's, visited later, replaces B's.
    const Case cases[] = {
        {"the root keeps its name over a childless child of that name",
         R"(<Node name="Canvas"><Node name="Canvas"/><Node name="A"><Node name="x"/></Node></Node>)", "Canvas", ""},
        {"of two childless nodes the one visited first stays (last branch first)",
         R"(<Node name="R"><Node name="A"><Node name="Text"/></Node><Node name="B"><Node name="Text"/></Node></Node>)",
         "Text", "B"},
        {"a node with children replaces a childless one",
         R"(<Node name="R"><Node name="X"/><Node name="A"><Node name="X"><Node name="c"/></Node></Node></Node>)", "X",
         "A"},
        {"of two nodes with children the last popped wins",
         R"(<Node name="R"><Node name="A"><Node name="P"><Node name="c"/></Node></Node><Node name="B"><Node name="P"><Node name="c"/></Node></Node></Node>)",
         "P", "A"},
    };
    for (const Case& c : cases) {
        Ref<Object> tree = Build(c.xml);
        ASSERT_TRUE(tree) << c.what;
        EXPECT_TRUE(screen->InitUIControls(tree));
        Ref<Object> found = screen->FindControl(c.name);
        ASSERT_TRUE(found) << c.what;
        // A root has no parent and gives an empty string, which is what the first case expects.
        std::string parent = found->parent() ? found->parent()->name() : "";
        EXPECT_EQ(parent, c.expectParent) << c.what;
        // The search without the registry visits in the same order.
        EXPECT_TRUE(screen->GetUIObject(tree, c.name)) << c.what;
        // The same screen serves every case, so it lets go of this tree before the tree is
        // destroyed and the next one is registered.
        screen->Terminate();
        Object::Destroy(tree);
    }
}

TEST_F(ScreenBaseTest, LookupsAndSwitchesOnRegisteredControls) {
    Ref<Object> tree = Build(R"(<Node name="Root"><Node name="btn"><RectTransform/><Image/><Button/></Node>
        <Node name="panel" active="0"><Node name="inner"/></Node></Node>)");
    screen->InitUIControls(tree);
    EXPECT_TRUE(screen->GetUIObject(tree, "Root") == tree);
    EXPECT_FALSE(screen->GetUIObject(tree, "nothing"));
    EXPECT_TRUE(screen->FindControl<platform::Button>("btn"));
    // A typed lookup comes back empty in two cases: the control exists but lacks the component, as
    // here, or the name is not registered, as in the next line.
    EXPECT_FALSE(screen->FindControl<platform::Canvas>("btn"));
    EXPECT_FALSE(screen->FindControl<platform::Button>("missing"));

    int clicks = 0;
    // Listeners add up and do not replace each other, so one click raises the count to 2. Adding
    // to an unknown control is ignored.
    screen->ButtonAddListner("btn", [&] { ++clicks; });
    screen->ButtonAddListner("btn", [&] { ++clicks; });
    screen->ButtonAddListner("missing", [&] { ++clicks; });
    screen->FindControl<platform::Button>("btn")->Click();
    EXPECT_EQ(clicks, 2);

    screen->ActiveControl("panel", true);
    EXPECT_TRUE(screen->FindControl("panel")->activeSelf());
    // The result says whether the control was found, not its new state: switching the panel off
    // still returns true.
    EXPECT_TRUE(screen->UIObjectOnOff("panel", false));
    EXPECT_FALSE(screen->FindControl("panel")->activeSelf());
    EXPECT_FALSE(screen->UIObjectOnOff("missing", true));

    // Removal only takes the name out of the registry; the node stays in its tree.
    screen->RemoveControl("panel");
    EXPECT_FALSE(screen->FindControl("panel"));
    EXPECT_TRUE(tree->FindInSubtree("panel"));
}

TEST_F(ScreenBaseTest, MessagesReachTheParentOnly) {
    Ref<RecordingScreen> child = root->AddComponent<RecordingScreen>();
    child->SendToMessage(5, "x", 1);  // no parent: dropped
    EXPECT_TRUE(child->got.empty());
    child->SetParentUI(screen);
    // The call UI is set as well, yet the parent receives exactly one message, with all three
    // values unchanged.
    child->SetCallUI(child);
    child->SendToMessage(7, "Framework.UI.UIPopupMsgBox", 3);
    ASSERT_EQ(screen->got.size(), 1u);
    EXPECT_EQ(screen->got[0].code, 7);
    EXPECT_EQ(screen->got[0].caller, "Framework.UI.UIPopupMsgBox");
    EXPECT_EQ(screen->got[0].value, 3);
}

TEST_F(ScreenBaseTest, MissingTemplateFailsInitialize) {
    LogCapture log;
    // An empty path and an empty parent are both refused without a log line. That has to be
    // checked before the third call, which has both arguments and logs the failure twice, once for
    // the resource and once for the screen.
    EXPECT_FALSE(screen->Initialize("", root->transformRef()));
    EXPECT_FALSE(screen->Initialize("Prefabs/UI/Nothing", {}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(screen->Initialize("Prefabs/UI/Nothing", root->transformRef()));
    EXPECT_TRUE(log.Contains("FAILED InstantiateUI -> Prefabs/UI/Nothing"));
    EXPECT_TRUE(log.Contains("LoadUI - (Prefabs/UI/Nothing) load fail!!"));
    EXPECT_FALSE(screen->UIROOT());
}

TEST_F(ScreenBaseTest, BackKeyOnlyLogs) {
    LogCapture log;
    platform::InputState::Main().KeyEvent(platform::Key::Back, true);
    fresh.Frame();
    // No managers are booted here, so the test calls OnUpdate itself, after the frame has taken in
    // the key.
    screen->OnUpdate();
    EXPECT_TRUE(log.Contains("BACK!!"));
}

class PopupStackTest : public ScreensWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootUI());
        // The counter is static and keeps its value between tests, so each test starts it at 10 to
        // get known numbers.
        UIPopupBase::SetNextPopupID(10);
    }
    UIMgr& ui() { return UIMgr::Instance(); }
};

// The numbers run 10, 11, then 12 after the second popup is closed, because the first is still
// open. Only when the stack is empty does the count start at 10 again.
TEST_F(PopupStackTest, DepthsCountUpAndReturnWhenTheStackEmpties) {
    EXPECT_EQ(ui().GetPopupCount(), 0);
    Ref<UIPopupBase> a = ui().AddUIPopup("UITestPopup");
    Ref<UIPopupBase> b = ui().AddUIPopup("UITestPopup");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->PopupID(), 10);
    EXPECT_EQ(b->PopupID(), 11);
    // The popup's number is also the sorting order of its canvas, which puts later popups in
    // front.
    EXPECT_EQ(b->FindControl<platform::Canvas>("Canvas")->sortingOrder, 11);
    // With two popups of one class open, the search gives the upper one.
    EXPECT_TRUE(ui().FindUIPopup("Framework.UI.UITestPopup") == b);

    // Closing one while another stays open does not give its number back.
    ui().ClosePopup();
    EXPECT_EQ(ui().AddUIPopup("UITestPopup")->PopupID(), 12);
    ui().CloseAllPopup();
    EXPECT_EQ(ui().GetPopupCount(), 0);
    EXPECT_EQ(ui().AddUIPopup("UITestPopup")->PopupID(), 10);

    // A popup without a canvas gets no depth and moves nothing.
    Ref<UIPopupBase> plain = ui().AddUIPopup("UITestPopupNoCanvas");
    ASSERT_TRUE(plain);
    // Its number stays 0, and the next one is still 11, just after the 10 given to the popup below
    // it.
    EXPECT_EQ(plain->PopupID(), 0);
    EXPECT_EQ(UIPopupBase::NextPopupID(), 11);
}

TEST_F(PopupStackTest, CounterWrapsAfterOneHundred) {
    Ref<UIPopupBase> last;
    // 91 popups starting at 10 take the numbers 10 to 100. The next one gets 10 again, although
    // the first popup still holds that number.
    for (int i = 0; i < 91; ++i) last = ui().AddUIPopup("UITestPopup");
    EXPECT_EQ(last->PopupID(), 100);
    EXPECT_EQ(ui().AddUIPopup("UITestPopup")->PopupID(), 10);
    ui().CloseAllPopup();
}

TEST_F(PopupStackTest, TerminatingOffTheStackWithNoneOpenResetsTheCounter) {
    // Built by hand and not through AddUIPopup, so the popup takes a number from the counter but
    // never joins the stack. Its Terminate finds no popup open and sets the counter back to 10.
    Ref<UITestPopup> loose = ui().object().AddComponent<UITestPopup>();
    ASSERT_TRUE(loose->Initialize("Prefabs/UI/Popup/UITestPopup", root->transformRef()));
    loose->OnEnter();
    EXPECT_EQ(UIPopupBase::NextPopupID(), 11);
    loose->Terminate();
    EXPECT_EQ(UIPopupBase::NextPopupID(), 10);
}

TEST_F(PopupStackTest, CloseSequenceClosesTheTopOneFrameLater) {
    Ref<UIPopupBase> a = ui().AddUIPopup("UITestPopup");
    Ref<UIPopupBase> b = ui().AddUIPopup("UITestPopup");
    // Popup b runs the sequence that closes it. The count is still 2 right after the start, since
    // the closing waits for the next frame.
    b->StartSequence(ui().ClosePopupSequence());
    EXPECT_EQ(ui().GetPopupCount(), 2);
    Frames(1);
    EXPECT_EQ(ui().GetPopupCount(), 1);
    EXPECT_FALSE(b);  // terminated and destroyed
    // The popup below must be untouched and still have its root.
    EXPECT_TRUE(a && a->UIROOT());
}

TEST_F(PopupStackTest, LeavingTheSceneClosesEveryPopupTopFirst) {
    Framework::Scene::SceneMgr::Instance().Initialize(root->transformRef());
    // Entering the stage gives the manager a current screen, so the unload has both a screen and
    // popups to clear.
    Framework::Scene::SceneMgr::Instance().SetScene(Framework::Scene::STAGE, false);
    for (int i = 0; i < 3; ++i) ui().AddUIPopup("UITestPopup");
    // The roots are collected beforehand, because the stack is empty after the unload and could no
    // longer lead to them.
    std::vector<Ref<Object>> roots;
    for (const auto& p : ui().PopupStack()) roots.push_back(p->UIROOT());
    Ref<UIBase> stage = ui().CurrentUI();
    ui().UnLoadUI();
    EXPECT_EQ(ui().GetPopupCount(), 0);
    EXPECT_EQ(UIPopupBase::NextPopupID(), 10);
    EXPECT_FALSE(ui().CurrentUI());
    EXPECT_FALSE(stage->UIROOT());
    // The stack, the counter and the screen are checked at once, but the popup roots only after a
    // frame, when destroyed objects are gone.
    Frames(1);
    for (const auto& r : roots) EXPECT_FALSE(r);
}

TEST_F(PopupStackTest, MissingClassOrTemplateOpensNothing) {
    LogCapture log;
    EXPECT_FALSE(ui().AddUIPopup(""));
    EXPECT_FALSE(ui().AddUIPopup("UIPopupNoSuchClass"));
    EXPECT_TRUE(log.Contains("UIPopupNoSuchClass type is null"));
    EXPECT_FALSE(ui().AddUIPopup("UITestPopupNoTemplate"));
    EXPECT_TRUE(log.Contains("UIPopupBase Init fail!!"));
    // By template path: a clone whose root carries no such component.
    EXPECT_FALSE(ui().AddUIPopup<UITestPopup>("Prefabs/UI/Popup/UITestPopup"));
    EXPECT_FALSE(ui().AddUIPopup<UITestPopup>("Prefabs/UI/Popup/Nothing"));
    // None of the failed attempts may leave an entry on the stack.
    EXPECT_EQ(ui().GetPopupCount(), 0);
}

TEST_F(PopupStackTest, FadeOutWaitsThenDarkensAndStaysBlack) {
    ASSERT_TRUE(ui().FadeObject() && ui().FadeImage());
    EXPECT_FALSE(ui().FadeObject()->activeSelf());
    // The timings checked below show the last two arguments at work: the object turns active after
    // the 0.5 s wait, and the image is fully black 1.0 s later, at 1.5 s.
    ui().FadeInOut(false, 1.0f, 0.5f);
    const double start = platform::Time::time();
    double activeAt = -1, blackAt = -1;
    // 150 frames are 2.5 s, a limit that ends the loop if black never comes; the -1 then fails the
    // check.
    for (int i = 0; i < 150 && blackAt < 0; ++i) {
        Frames(1);
        if (activeAt < 0 && ui().FadeObject()->activeSelf()) activeAt = platform::Time::time() - start;
        if (ui().FadeImage()->color.a >= 1) blackAt = platform::Time::time() - start;
    }
    EXPECT_NEAR(activeAt, 0.5, 1.5 / 60);
    EXPECT_NEAR(blackAt, 1.5, 2.5 / 60);
    // A few more frames show that the object is not switched off once the fade is done.
    Frames(5);
    EXPECT_TRUE(ui().FadeObject()->activeSelf());
}

TEST_F(ScreenBaseTest, ButtonTweenSqueezesWhileHeldAndRunsItsLists) {
    // The squeeze lasts 0.05 s, which is 3 frames at 60 a second, so the 10 frames run below let
    // it finish before the scale is read.
    Ref<Object> tree = Build(R"(<Node name="btn"><RectTransform size="300 120"/><Image/><Button/>
        <ButtonTween pressScale="0.9" duration="0.05"/></Node>)");
    Ref<ButtonTween> tween = tree->GetComponent<ButtonTween>();
    Ref<platform::Button> button = tree->GetComponent<platform::Button>();
    ASSERT_TRUE(tween && button);
    int downs = 0, ups = 0;
    tween->EventOnPointerDown.AddListener([&] { ++downs; });
    tween->EventOnPointerUp.AddListener([&] { ++ups; });

    platform::PointerEvent e;
    // The events go to the button, not to the tween, so this also checks that the tween follows
    // the button on its node.
    button->OnPointerDown(e);
    Frames(10);
    // The list runs once for each press, not once for each frame the button is held.
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(tree->transform().localScale.x, 0.9f, 1e-4);
    button->OnPointerUp(e);
    Frames(10);
    EXPECT_EQ(ups, 1);
    EXPECT_NEAR(tree->transform().localScale.x, 1.0f, 1e-4);
}
