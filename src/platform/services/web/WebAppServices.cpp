// The dependency check in the browser, which has no threads: it completes
// on the main thread.
#include "platform/services/AppServices.h"

namespace platform {

std::thread AppServices::CheckAndFixDependenciesAsync(Continuation continuation) {
    if (continuation) continuation(SimulatedStatus());
    return std::thread();
}

}  // namespace platform
