#include "app/GameApp.h"

#include <cmath>
#include <functional>

#include "app/CommonData.h"
#include "app/MainFrame.h"
#include "app/ManagerSteps.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/resources/Assets.h"

namespace Framework {

namespace Log = platform::Log;

GameApp::~GameApp() { JoinAppServicesCheck(); }

void GameApp::OnCreate() { StartUp(); }

void GameApp::StartUp() {
    // 1. The app-services dependency check completes on a worker thread; its
    //    continuation only stores the default app object or logs.
    std::shared_ptr<AppServicesSlot> slot = _appServices;
    _appServicesThread = platform::AppServices::CheckAndFixDependenciesAsync([slot](int status) {
        if (status == 0) {
            std::lock_guard<std::mutex> lock(slot->mutex);
            slot->app = platform::AppServices::DefaultInstance();
        } else {
            Log::Error("Could not resolve all app services dependencies: " + std::to_string(status));
        }
    });
    _stepsDone = 1;

    // 2. Frame settings.
    platform::ScreenSettings& screen = platform::Engine::Get().screen();
    screen.sleepTimeout = -2;
    screen.portrait = true;
    screen.vSyncCount = 0;
    screen.targetFrameRate = 60;
    platform::Engine::Get().ApplyScreenSettings();
    _stepsDone = 2;

    // 3. The root every manager holder hangs under.
    rRoot = transformRef();
    if (!rRoot) {
        Log::Error("MainFrame Object is null!");
        platform::Application::Quit();
        return;
    }
    _stepsDone = 3;

    // 4. The framework and its two lowest managers.
    if (!MainFrame::Instance().Initialize(rRoot)) {
        Log::Error("GameApp Awake() - MainFrame Init fail!");
        platform::Application::Fail("Vosket cannot start: its frame could not be set up.");
        return;
    }
    _stepsDone = 4;

    // A screen, popup or effect whose template is damaged would leave a dark
    // or broken screen: the run ends, as for a damaged table.
    platform::Assets::Main().SetDamageHandler(
        [](const std::string& file) { platform::Application::Fail(DamagedTemplateMessage(file)); });

    // 5. Shared data; cannot fail.
    CommonData::Instance();
    _stepsDone = 5;

    if (!RunManagerSteps()) return;
}

bool GameApp::RunManagerSteps() {
    // 6 to 13: a failing step logs its line and stops start-up; the
    // application keeps running with the managers made so far.
    for (const ManagerStep& step : StartupManagerSteps()) {
        if (!step.run(rRoot)) {
            if (step.failLine) Log::Info(step.failLine);
            // A game that cannot start says so and ends, rather than leave
            // the player an empty window.
            platform::Application::Fail(StartupFailureMessage(step));
            return false;
        }
        _stepsDone = step.number;
    }
    // 14. The vibration service.
    platform::Vibration::Init();
    _stepsDone = 14;
    return true;
}

void GameApp::Start() { RequestIntroScene(); }

void GameApp::OnDestroy() {
    GameAppDestory();
    if (_LoadSceneIndex != -1) platform::Engine::Get().LoadScene(_LoadSceneIndex);
}

void GameApp::GameAppDestory() {
    // 1. Common data.
    if (CommonData::HasInstance()) CommonData::Instance().ReleaseComponent();
    // 2 to 9: the managers, in the order of TeardownManagerSteps.
    for (const auto& step : TeardownManagerSteps()) step();
    // 10. The framework: ResourceMgr, RenderMgr, MainFrame itself.
    if (MainFrame::HasInstance()) MainFrame::Instance().Terminate();
    JoinAppServicesCheck();
}

void GameApp::LoadLevel(int index) {
    platform::Object* app = platform::World::Current().Find("MainFrameValid");
    if (!app) {
        platform::Engine::Get().LoadScene(index);
        return;
    }
    if (Ref<GameApp> game = app->GetComponent<GameApp>()) game->SetLoadLevel(index);
    platform::Object::Destroy(app->self());
}

platform::Sequence GameApp::FPS() {
    for (;;) {
        long long frames = platform::Time::frameCount();
        double start = platform::Time::realtimeSinceStartup();
        co_await platform::WaitSeconds(frequency);
        double elapsed = platform::Time::realtimeSinceStartup() - start;
        if (elapsed > 0)
            _framesPerSec = static_cast<int>(std::nearbyint((platform::Time::frameCount() - frames) / elapsed));
    }
}

std::shared_ptr<platform::AppServicesApp> GameApp::AppServicesHandle() const {
    std::lock_guard<std::mutex> lock(_appServices->mutex);
    return _appServices->app;
}

void GameApp::JoinAppServicesCheck() {
    if (_appServicesThread.joinable()) _appServicesThread.join();
}

Ref<GameApp> TheAPP::GetGameApp() {
    platform::Object* app = platform::World::Current().Find("MainFrameValid");
    return app ? app->GetComponent<GameApp>() : Ref<GameApp>();
}

}  // namespace Framework
