#pragma once
// The choices the machine the game runs on makes for a run: how its window
// comes about, whether a copy of the game keeps its data folder to itself,
// whether the run is scripted from outside, and who drives the frames. One
// implementation per build, chosen by CMake: host/desktop/ (the desktop,
// also for headless runs) and host/web/ (the browser).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlBackend.h"

namespace platform::Host {

struct WindowSetup {
    RendererChoice renderer = RendererChoice::Auto;
    std::string icon;                        // a resource path
    std::function<std::string()> placement;  // where the window's place is kept (asked only where kept)
    bool keepSize = true;                    // the kept size wins over the default one
};

// The window's back end: the desktop's SDL window, or the page's canvas.
std::unique_ptr<Backend> MakeWindowBackend(const WindowSetup& setup);

// Whether a run locks its data folder so that a second copy of the game on
// it goes (the desktop); the browser keeps one game per save itself.
bool LocksDataFolder();

// Whether the run is scripted from outside at any moment (the browser's
// page): a script is always attached, and a line that fails is reported
// while the game plays on.
bool ScriptedFromOutside();

// From now on SIGTERM, SIGINT and SIGHUP end the run as closing the window
// does (Engine::SignalQuit); a second signal of the same kind ends the
// process at once. The browser has no signals.
void QuitOnSignals();

// The language the game speaks, as a tag ("en", "zh-Hant"...): from now on
// (now) or from the next start (picked in Options). The browser's page says
// its own texts in it; the desktop has none.
void SpeaksLanguage(const std::string& tag, bool now);

// Runs frames until quit, or until the game clock passes maxSeconds or
// maxFrames frames ran (0: no limit), then atQuit. The desktop returns
// then; the browser hands the frames to its animation callback and never
// returns.
void Run(Engine& engine, double maxSeconds, long long maxFrames, const std::function<void()>& atQuit);

}  // namespace platform::Host
