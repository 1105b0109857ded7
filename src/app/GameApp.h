#pragma once
// The application component: builds every manager in a fixed order when it
// is created, asks for the intro scene before the first frame, and tears the
// managers down in a fixed order when its object is destroyed (quit or
// restart).
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Object.h"
#include "platform/services/AppServices.h"

namespace Framework {

using platform::Ref;
using platform::Transform;

class GameApp : public platform::Component {
public:
    ~GameApp() override;

    void OnCreate() override;   // start-up
    void Start() override;      // before the first frame
    void OnPause(bool pause) override { bPaused = pause; }
    void OnDestroy() override;  // teardown, then the optional reload

    void GameAppDestory();
    static void LoadLevel(int index);
    void SetLoadLevel(int iValue) { _LoadSceneIndex = iValue; }
    platform::Sequence FPS();
    bool etcPreLod() { return true; }
    void AppQuit() {}

    int FramesPerSec() const { return _framesPerSec; }
    void SetFramesPerSec(int v) { _framesPerSec = v; }
    bool Paused() const { return bPaused; }
    void SetPaused(bool v) { bPaused = v; }
    float MSEC() const { return _msec; }
    void SetMSEC(float v) { _msec = v; }
    int RefCheckQuit() const { return _refCheckQuit; }
    void SetRefCheckQuit(int v) { _refCheckQuit = v; }
    Ref<Transform> RootTransform() const { return rRoot; }
    // The app-services object, once its dependency check succeeded.
    std::shared_ptr<platform::AppServicesApp> AppServicesHandle() const;
    // Waits for the dependency check's worker thread.
    void JoinAppServicesCheck();

    // How far start-up got: the number of the last step that succeeded.
    int StartupStepsDone() const { return _stepsDone; }

    float frequency = 0.5f;

private:
    void StartUp();
    bool RunManagerSteps();

    int _framesPerSec = 0;
    int _LoadSceneIndex = -1;
    bool bPaused = false;
    float _msec = 0;
    int _refCheckQuit = 0;
    Ref<Transform> rRoot;
    int _stepsDone = 0;

    struct AppServicesSlot {
        std::mutex mutex;
        std::shared_ptr<platform::AppServicesApp> app;
    };
    std::shared_ptr<AppServicesSlot> _appServices = std::make_shared<AppServicesSlot>();
    std::thread _appServicesThread;
};

// Finds the running application.
class TheAPP {
public:
    static Ref<GameApp> GetGameApp();
};

}  // namespace Framework
