// The browser's run: the page's canvas, one game per save kept by the page,
// the page scripting the game at any moment, frames from the browser's
// animation callback.
#include "platform/host/Host.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebBackend.h"

namespace platform::Host {

std::unique_ptr<Backend> MakeWindowBackend(const WindowSetup& setup) {
    return std::make_unique<WebBackend>(setup.renderer);
}

bool LocksDataFolder() { return false; }

bool ScriptedFromOutside() { return true; }

void QuitOnSignals() {}

void SpeaksLanguage(const std::string& tag, bool now) { vosket_page_language(tag.c_str(), now ? 1 : 0); }

void Run(Engine& engine, double, long long, const std::function<void()>& atQuit) {
    // Never returns.
    WebBackend::RunForever(engine, atQuit);
}

}  // namespace platform::Host
