// The desktop's run: an SDL window that remembers its place, the data
// folder locked for one copy of the game, frames driven by the engine.
#include "platform/host/Host.h"

#include <csignal>

namespace platform::Host {

namespace {
extern "C" void OnQuitSignal(int signal) { Engine::SignalQuit(signal); }
}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowSetup& setup) {
    auto backend = std::make_unique<SdlBackend>(setup.renderer);
    backend->SetIcon(setup.icon);
    if (setup.placement) backend->RememberPlacement(setup.placement(), setup.keepSize);
    return backend;
}

bool LocksDataFolder() { return true; }

bool ScriptedFromOutside() { return false; }

void QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a signal must not fail a read or write halfway.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void SpeaksLanguage(const std::string&, bool) {}

void Run(Engine& engine, double maxSeconds, long long maxFrames, const std::function<void()>& atQuit) {
    engine.Run(maxSeconds, maxFrames);
    if (atQuit) atQuit();
}

}  // namespace platform::Host
