/*
 * Keeps the simulated service status and the vibration flag for the whole process, in atomics, so
 * a dependency check on a worker thread can read the status without a lock.
 */
#include "platform/services/AppServices.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_status{0};
std::atomic<bool> g_vibration{false};
}  // namespace

std::shared_ptr<AppServicesApp> AppServices::DefaultInstance() {
    static auto app = std::make_shared<AppServicesApp>();
    return app;
}

void AppServices::SetSimulatedStatus(int status) { g_status = status; }

int AppServices::SimulatedStatus() { return g_status.load(); }

namespace Vibration {
void Init() { g_vibration = true; }
bool IsInitialized() { return g_vibration; }
}  // namespace Vibration

}  // namespace platform
