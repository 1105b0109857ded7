// The dependency check on the desktop: reported from a worker thread, as
// the phone's SDK does.
#include "platform/services/AppServices.h"

namespace platform {

std::thread AppServices::CheckAndFixDependenciesAsync(Continuation continuation) {
    const int status = SimulatedStatus();
    return std::thread([continuation = std::move(continuation), status]() {
        if (continuation) continuation(status);
    });
}

}  // namespace platform
