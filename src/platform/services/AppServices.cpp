#include "platform/services/AppServices.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_status{0};
std::atomic<bool> g_vibration{false};
}  // namespace

std::thread AppServices::CheckAndFixDependenciesAsync(Continuation continuation) {
    int status = g_status.load();
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the check completes on the main thread.
    if (continuation) continuation(status);
    return std::thread();
#else
    return std::thread([continuation = std::move(continuation), status]() {
        if (continuation) continuation(status);
    });
#endif
}

std::shared_ptr<AppServicesApp> AppServices::DefaultInstance() {
    static auto app = std::make_shared<AppServicesApp>();
    return app;
}

void AppServices::SetSimulatedStatus(int status) { g_status = status; }

namespace Vibration {
void Init() { g_vibration = true; }
bool IsInitialized() { return g_vibration; }
}  // namespace Vibration

}  // namespace platform
