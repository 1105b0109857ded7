#pragma once
// Stand-ins for the services a phone provides. The app services are always
// available; vibration initialises and does nothing.
//
// The dependency check is each platform's own (services/desktop/,
// services/web/): it reports the status once, to the continuation. The
// desktop (and a headless run) reports from a worker thread, as the phone's
// SDK does; the browser build has no threads and reports on the main thread
// before the call returns, giving back a thread that runs nothing.
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// What the app-services SDK hands back when its dependencies are in place.
struct AppServicesApp {
    std::string name = "[DEFAULT]";
};

class AppServices {
public:
    // 0 = available; other values name what is missing.
    using Continuation = std::function<void(int status)>;
    // Runs the dependency check on a worker thread; the continuation runs
    // there too. The returned thread is joined by its owner.
    static std::thread CheckAndFixDependenciesAsync(Continuation continuation);
    static std::shared_ptr<AppServicesApp> DefaultInstance();
    // For tests: the status the next check reports.
    static void SetSimulatedStatus(int status);
    static int SimulatedStatus();
};

namespace Vibration {
void Init();
bool IsInitialized();
}  // namespace Vibration

}  // namespace platform
