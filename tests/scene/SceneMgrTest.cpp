// Scene transitions, scene messages and scene events.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMgr.h"
#include "ui/UIMgr.h"
#include "ui_game/ScreensWorld.h"

using namespace Framework::Scene;
using Framework::UI::UIMgr;
using platform::LogCapture;
using platform::Ref;
using ui_game_test::ScreensWorld;

class SceneMgrTest : public ScreensWorld {};

TEST_F(SceneMgrTest, FirstRequestTransitionsAtOnceLaterOnesWaitAFrame) {
    ASSERT_TRUE(Boot());
    ASSERT_EQ(SceneMgr::Instance().SceneList().size(), 2u);
    EXPECT_EQ(SceneMgr::Instance().SceneList()[0]->Name(), "Framework.Scene.CIScene");
    EXPECT_EQ(SceneMgr::Instance().CurrentSceneID(), NONE);

    // With no current scene the request is carried out inside the call, so nothing is left waiting
    // in NextScene.
    EXPECT_TRUE(SceneMgr::Instance().SetScene(CI, false));
    EXPECT_EQ(SceneMgr::Instance().CurrentSceneID(), CI);
    EXPECT_FALSE(SceneMgr::Instance().NextScene());
    EXPECT_EQ(UIMgr::Instance().CurrentUI()->UIID(), "Framework.UI.UICI");

    // Now a scene is current, so the unforced request is only noted: the ID stays CI until
    // Frames(1) has run.
    EXPECT_TRUE(SceneMgr::Instance().SetScene(STAGE, false));
    EXPECT_EQ(SceneMgr::Instance().CurrentSceneID(), CI);
    EXPECT_TRUE(SceneMgr::Instance().NextScene());
    Frames(1);
    EXPECT_EQ(SceneMgr::Instance().CurrentSceneID(), STAGE);
    EXPECT_EQ(SceneMgr::Instance().PrevScene()->GetSceneID(), CI);
    EXPECT_EQ(UIMgr::Instance().CurrentUI()->UIID(), "Framework.UI.UIStage");
}

TEST_F(SceneMgrTest, ForcedRequestForTheCurrentSceneOnlyLogs) {
    ASSERT_TRUE(Boot());
    SceneMgr::Instance().SetScene(CI, false);
    // Held to compare identity afterwards: the same object must still be current, not a new one
    // for the same ID.
    Ref<Scene> current = SceneMgr::Instance().CurrentScene();
    LogCapture log;
    EXPECT_TRUE(SceneMgr::Instance().SetScene(CI, true));
    // The missing space before "already" belongs to the expected log text.
    EXPECT_TRUE(log.Contains("SceneMgr - SetScene() Scene : Framework.Scene.CIScenealready set"));
    EXPECT_FALSE(log.ContainsPart("OnLeave"));
    EXPECT_TRUE(SceneMgr::Instance().CurrentScene() == current);
}

TEST_F(SceneMgrTest, FailedLoadLeavesNoSceneKeepsTheIdAndRestoreReturns) {
    ASSERT_TRUE(Boot());
    SceneMgr::Instance().SetScene(STAGE, false);
    ASSERT_EQ(SceneMgr::Instance().CurrentSceneID(), STAGE);

    // The intro's screen goes away, so loading the intro fails.
    platform::Object::DestroyComponent(UIMgr::Instance().FindUI(CI));
    Frames(1);
    LogCapture log;
    // True although the load fails, so the result does not tell a caller whether the scene came
    // up; CurrentScene does.
    EXPECT_TRUE(SceneMgr::Instance().SetScene(CI, true));
    EXPECT_TRUE(log.Contains("UIMgr OnLoadUI CI not found"));
    EXPECT_TRUE(log.Contains("CI Scene UI Load fail!!"));
    EXPECT_TRUE(log.Contains("TransitionScene ERRRR Framework.Scene.StageScene"));
    EXPECT_TRUE(log.Contains("SceneMgr TransitionScene OK = STAGE"));
    EXPECT_FALSE(SceneMgr::Instance().CurrentScene());
    // The ID still says STAGE while the scene itself is gone, and STAGE is what RestoreScene
    // brings back below.
    EXPECT_EQ(SceneMgr::Instance().CurrentSceneID(), STAGE);
    EXPECT_FALSE(UIMgr::Instance().CurrentUI());

    EXPECT_TRUE(SceneMgr::Instance().RestoreScene());
    ASSERT_TRUE(SceneMgr::Instance().CurrentScene());
    EXPECT_EQ(SceneMgr::Instance().CurrentScene()->GetSceneID(), STAGE);
    EXPECT_TRUE(UIMgr::Instance().CurrentUI());
}

TEST_F(SceneMgrTest, SceneMessagesAnswerByScene) {
    ASSERT_TRUE(Boot());
    // No current scene: every message is taken.
    for (uint32_t id : {0u, 1u, 2u, 7u}) EXPECT_TRUE(SceneMgr::Instance().SendSceneEvent(id)) << id;

    struct Case {
        SceneID scene;
        uint32_t msg;
        bool answer;
    };
    // Rows are grouped by scene. The first row of a group switches, and the forced request in the
    // later rows finds the scene already set, so the messages of a group reach the same scene.
    const Case cases[] = {{CI, 0, false}, {CI, 1, true}, {CI, 2, true}, {CI, 3, false},
                          {STAGE, 1, false}, {STAGE, 2, true}, {STAGE, 0, false}};
    for (const Case& c : cases) {
        SceneMgr::Instance().SetScene(c.scene, true);
        EXPECT_EQ(SceneMgr::Instance().SendSceneEvent(c.msg), c.answer) << SceneIDName(c.scene) << " " << c.msg;
        // The delayed form is accepted in each row, even where the direct one answers false, as
        // for message 0 in CI.
        EXPECT_TRUE(SceneMgr::Instance().SendDelaySceneEvent(1.0f, c.msg));
    }
}

// Leaves out Boot on purpose, so the manager has no scenes. One capture spans the whole test, so
// the log checks search everything logged so far.
TEST_F(SceneMgrTest, MissingClassesAndScenesFailWithTheirLines) {
    LogCapture log;
    // Not initialised: the list is empty.
    EXPECT_FALSE(SceneMgr::Instance().SetScene(CI, false));
    EXPECT_TRUE(log.Contains("SceneMgr - FindScene() - SceneList is empty!"));
    EXPECT_TRUE(log.Contains("SceneMgr - Couldn't found next Scene"));
    EXPECT_FALSE(SceneMgr::Instance().CreateScene("Framework.Scene.NoSuchScene"));
    EXPECT_TRUE(log.Contains("Framework.Scene.NoSuchScene type is null"));
    EXPECT_FALSE(SceneMgr::Instance().TransitionScene({}));
    EXPECT_TRUE(log.Contains("SceneMgr - TransitionScene() - refScene is null"));
    EXPECT_TRUE(log.Contains("Log >> TransitionScene -> refScene == null"));
}

TEST_F(SceneMgrTest, TerminateLeavesAndUnloadsTheCurrentScene) {
    ASSERT_TRUE(Boot());
    SceneMgr::Instance().SetScene(CI, false);
    ASSERT_TRUE(UIMgr::Instance().CurrentUI());
    // Keeps the screen object reachable after Terminate, so that its root can be checked for
    // having been unloaded.
    Ref<Framework::UI::UIBase> screen = UIMgr::Instance().CurrentUI();
    SceneMgr::Instance().Terminate();
    EXPECT_FALSE(UIMgr::Instance().CurrentUI());
    EXPECT_FALSE(screen->UIROOT());
    EXPECT_FALSE(SceneMgr::Exists());
}

TEST(SceneEvent, EqualityAndOrderFollowTimeMessageAndParameters) {
    auto text = [](const char* s) { return std::make_shared<const std::string>(s); };
    // p and samePrint are separate objects with the same text, which shows that parameters are
    // compared by what they print and not by address.
    SceneParam p = text("fire"), samePrint = text("fire"), other = text("rain");
    struct Case {
        SceneEvent a, b;
        bool equal, less;
    };
    // Times 0.02 apart count as equal and 0.05 apart do not. Only for close times does the message
    // decide, and only for equal messages the parameters: in the fourth row 1.00 and 1.01 are
    // close, so 3 before 5 makes the first event smaller.
    const Case cases[] = {
        {{1.00f, 5, p}, {1.02f, 5, samePrint}, true, false},   // close times, parameters print the same
        {{1.00f, 5, p}, {1.05f, 5, p}, false, true},           // apart: the earlier is smaller
        {{1.05f, 5, p}, {1.00f, 5, p}, false, false},
        {{1.00f, 3, p}, {1.01f, 5, p}, false, true},           // close times: the smaller message
        {{1.00f, 5, p}, {1.01f, 5, {}}, false, true},          // same message: a set first parameter first
        {{1.00f, 5, {}}, {1.01f, 5, p}, false, false},
        {{1.00f, 5, p, other}, {1.01f, 5, p}, false, true},    // then a set, different second parameter
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.a == c.b, c.equal) << i;
        EXPECT_EQ(c.a != c.b, !c.equal) << i;
        EXPECT_EQ(c.a < c.b, c.less) << i;
        // The mirrored comparison must agree with the row, so a change to one operator has to be
        // matched in the other.
        EXPECT_EQ(c.b > c.a, c.less) << i;
    }
    SceneEvent e(2.5f, 7, p);
    EXPECT_TRUE(e.unique.empty());
    e.GetHashCode();
    // The text is built by GetHashCode and is empty until then. It joins time, message and first
    // parameter without separators: 2.5, 7 and fire.
    EXPECT_EQ(e.unique, "2.57fire");
}
