// Application start-up, teardown and restart.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/MainFrame.h"
#include "app/ResourceMgr.h"
#include "game/GameMgr.h"
#include "helpers/AppHarness.h"
#include "platform/core/Log.h"
#include "platform/services/AppServices.h"
#include "table/DataTableMgr.h"

using namespace Framework;
using platform::LogCapture;
using testing_support::AppHarness;

// The capture begins before Start, so the list below has to hold the complete start-up log.
TEST(GameApp, StartsUpInOrderAndFindsItselfByName) {
    AppHarness app;
    LogCapture log;
    app.Start();
    Ref<GameApp> game = TheAPP::GetGameApp();
    ASSERT_TRUE(game);
    // 14 is the count of a start-up that ran to its end; the test with a missing table stops at 7.
    EXPECT_EQ(game->StartupStepsDone(), 14);
    EXPECT_EQ(game->object().name(), "MainFrameValid");
    EXPECT_TRUE(MainFrame::Instance().IsValidFramework());
    // Holders hang under the application root; tables come before state.
    EXPECT_EQ(ResourceMgr::Instance().object().parent(), &game->object());
    EXPECT_EQ(GameMgr::Instance().object().parent(), &game->object());
    // Every line of the start-up and of the intro's entry, in order.
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    const std::vector<std::string> expected = {
        "Table Load : StageTable", "Table Load : FireTable", "Table Load : ItemTable",
        "Table Load : AnimationTable", "Table Load : FirewoodTable", "Table Load : FxTable",
        "Table Load : HappypointTable", "Table Load : SoundTable", "Table Load : ShopTable",
        "Table Load : StringTable", "Table Load : EnvironmentTable", "Table Load : UiLocalizedTable",
        "name : MainFrameValid", "CreateUI gameObject = Framework.UI.UIMgr", "CreateUI gameObject = Framework.UI.UIMgr",
        "SceneMgr = ", "UIMgr -> OnLoadUI(SceneID id) OnLoadUI >>> Prefabs/UI/UICI", "LoadUI : Prefabs/UI/UICI",
        "UIMgr -> OnLoadUI(SceneID id) OnLoadUI Done!!", "Log Scene -> OnLoad() : done ",
        "SceneMgr _CurrentScene OnEnter = CI", "UIBase -> OnEnter In", "SceneMgr TransitionScene OK = CI"};
    // The whole lists are compared, so an extra, missing or swapped line fails the test. A new log
    // line during start-up has to be added above at its place.
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(platform::Vibration::IsInitialized());
    const platform::ScreenSettings& s = platform::Engine::Get().screen();
    EXPECT_EQ(s.sleepTimeout, -2);
    EXPECT_EQ(s.vSyncCount, 0);
    EXPECT_EQ(s.targetFrameRate, 60);
    // The handle is read only after this join, so the result of the check is settled by then.
    game->JoinAppServicesCheck();
    EXPECT_TRUE(game->AppServicesHandle());
}

TEST(GameApp, AppServicesFailureOnlyLogs) {
    // The status is set before Start so that the check made during start-up meets it.
    platform::AppServices::SetSimulatedStatus(3);
    AppHarness app;
    LogCapture log;
    app.Start();
    Ref<GameApp> game = TheAPP::GetGameApp();
    game->JoinAppServicesCheck();
    EXPECT_FALSE(game->AppServicesHandle());
    EXPECT_TRUE(log.ContainsPart("app services dependencies: 3"));
    // The failed check holds nothing up: the start-up still counts all its steps.
    EXPECT_EQ(game->StartupStepsDone(), 14);
    // The simulated status is static and would carry over into later tests. The checks above are
    // EXPECTs, which do not leave the test on failure, so this line is still reached.
    platform::AppServices::SetSimulatedStatus(0);
}

TEST(GameApp, TeardownRunsInItsOrderAndSavesOnce) {
    AppHarness app;
    app.Start();
    GameMgr::Instance().SetHappyPoint(1234);
    // Capturing only from here keeps the start-up lines out of the list compared below.
    LogCapture log;
    platform::Engine::Get().Shutdown();
    // Every line of the teardown, in its order.
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    const std::vector<std::string> expected = {
        "Framework.CommonData Destroy!",      "Framework.SoundMgr Destroy!",
        "Framework.Scene.SceneMgr Destroy!",  "Framework.GameMgr Destroy!",
        "Framework.UI.UIMgr Destroy!",        "Framework.ADMgr Destroy!",
        "Framework.UI.LocalizationMgr Destroy!", "Framework.Table.DataTableMgr Destroy!",
        "Framework.ResourceMgr Destroy!",     "Framework.RenderMgr Destroy!",
        "Framework.MainFrame Destroy!"};
    // Each manager appears once, so a second teardown of any of them would fail here as well as a
    // changed order.
    EXPECT_EQ(lines, expected);
    // The value was only set on GameMgr, so finding it in the store shows that the teardown wrote
    // it. A lost save would give the default 0.
    EXPECT_EQ(platform::PrefStore::Main().GetInt("HappyPoint", 0), 1234);
    EXPECT_FALSE(MainFrame::HasInstance());
}

TEST(GameApp, LoadLevelRestartsInTheSameProcess) {
    AppHarness app;
    app.Start();
    Ref<GameApp> first = TheAPP::GetGameApp();
    GameMgr::Instance().SetPlayDone(true);
    GameMgr::Instance().SetHappyPoint(77);
    // The first start is over by now, so the counts below cover the restart alone.
    LogCapture log;
    GameApp::LoadLevel(0);
    EXPECT_TRUE(first);  // gone at the end of the frame
    // One frame is enough for both halves of the restart: the old application goes and the new one
    // runs its whole start-up.
    app.Frames(1);
    // A Ref does not keep its object alive; it turns false once the object is destroyed, which is
    // how the test sees the old application go.
    EXPECT_FALSE(first);
    Ref<GameApp> second = TheAPP::GetGameApp();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->StartupStepsDone(), 14);
    EXPECT_EQ(log.Count("Framework.GameMgr Destroy!"), 1);
    // The new start-up read back what the teardown saved.
    EXPECT_EQ(GameMgr::Instance().HappyPoint(), 77);
    // One load of the table means that the start-up ran once, not twice, after the teardown.
    EXPECT_EQ(log.Count("Table Load : StageTable"), 1);
}

TEST(GameApp, LoadLevelWithoutAnApplicationLoadsTheSceneDirectly) {
    AppHarness app;
    LogCapture log;
    // Start is never called here, so there is no application to tear down first, and the one found
    // after the frame comes from this call.
    GameApp::LoadLevel(0);
    app.Frames(1);
    EXPECT_TRUE(TheAPP::GetGameApp());
    EXPECT_EQ(log.Count("Framework.GameMgr Destroy!"), 0);
}

TEST(GameApp, AMissingTableStopsStartUpAndEndsTheRunNamingTheFile) {
    namespace fs = std::filesystem;
    // Declared before the harness, so it is destroyed after it and the folder outlasts the
    // application that reads from it.
    prefs_test::ScratchDir res;
    // The table is removed from a copy, which leaves the resources shared with the other tests
    // whole.
    fs::copy(fs::path(VOSKET_TEST_RESOURCES) / "Table", res.Path() / "Table", fs::copy_options::recursive);
    fs::remove(res.Path() / "Table" / "ShopTable.xml");
    AppHarness app(res.Path());
    LogCapture log;
    app.Start();
    Ref<GameApp> game = TheAPP::GetGameApp();
    ASSERT_TRUE(game);
    // The count stays at the steps finished before the failure, here 7 of 14. GameMgr comes after
    // the tables, so it must not exist yet.
    EXPECT_EQ(game->StartupStepsDone(), 7);
    EXPECT_FALSE(GameMgr::Exists());
    // Not an empty window that never ends: the run stops with the reason.
    EXPECT_TRUE(platform::Engine::Get().QuitRequested());
    // Only the file's name is looked for, so the rest of the message may be reworded.
    EXPECT_NE(platform::Engine::Get().Failure().find("Table/ShopTable.xml"), std::string::npos)
        << platform::Engine::Get().Failure();
}
