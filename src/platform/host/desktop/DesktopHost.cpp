// The desktop's run: an SDL window that remembers its place, the data
// folder locked for one copy of the game, frames driven by the engine.
#include "platform/host/Host.h"

namespace platform::Host {

std::unique_ptr<Backend> MakeWindowBackend(const WindowSetup& setup) {
    auto backend = std::make_unique<SdlBackend>(setup.renderer);
    backend->SetIcon(setup.icon);
    if (setup.placement) backend->RememberPlacement(setup.placement(), setup.keepSize);
    return backend;
}

bool LocksDataFolder() { return true; }

bool ScriptedFromOutside() { return false; }

void Run(Engine& engine, double maxSeconds, long long maxFrames, const std::function<void()>& atQuit) {
    engine.Run(maxSeconds, maxFrames);
    if (atQuit) atQuit();
}

}  // namespace platform::Host
