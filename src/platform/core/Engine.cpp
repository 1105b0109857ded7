/*
 * Drives the game one frame at a time over an optional back end, and keeps the scene builders, the
 * quit state and the hooks. Run repeats RunFrame until a quit or a limit, then calls Shutdown;
 * Init belongs before it, since it clears what an earlier run left behind. A scene or quit request
 * only sets a field that the loop reads at fixed points, so the frame in progress still finishes.
 * RunFrame calls the world, the clock and the input in a set order that game code relies on.
 */
#include "platform/core/Engine.h"

#include <csignal>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Written from a signal handler, hence volatile sig_atomic_t. Init does not clear it, so a signal
// that came before Init still ends the run.
volatile std::sig_atomic_t quitSignal = 0;

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}
}  // namespace

void Engine::SignalQuit(int signal) { quitSignal = signal; }

bool Engine::QuitRequested() const { return quitRequested_ || quitSignal != 0; }

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

bool Engine::Init() {
    shutDown_ = false;
    quitRequested_ = false;
    failure_.clear();
    if (!backend_) return false;
    return backend_->Init(screen_);
}

void Engine::RegisterScene(int index, std::function<void()> build) { scenes_[index] = std::move(build); }

void Engine::LoadScene(int index) { pendingScene_ = index; }

void Engine::PerformSceneLoad() {
    // Taken and cleared before the builder runs, so a LoadScene called by the builder stays
    // pending for a later load instead of being wiped.
    int index = pendingScene_;
    pendingScene_ = -1;
    auto it = scenes_.find(index);
    // Checked before anything is destroyed: an unknown index leaves the current scene running.
    if (it == scenes_.end()) {
        Log::Error("Engine LoadScene : no scene " + std::to_string(index));
        return;
    }
    World::Current().DestroyAll(true);
    activeScene_ = index;
    it->second();
}

void Engine::ApplyScreenSettings() {
    if (backend_) backend_->ApplySettings(screen_);
}

void Engine::NotifyPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    World::Current().BroadcastPause(paused);
    for (auto& h : pauseHooks_) h(paused);
}

// This leaves paused_ alone, and regaining focus sends the pause hooks nothing. A hook may hear
// true twice in a row, once from here and once from NotifyPause.
void Engine::NotifyFocus(bool focused) {
    World::Current().BroadcastFocus(focused);
    // Losing focus is the desktop's "going to the background".
    if (!focused)
        for (auto& h : pauseHooks_) h(true);
}

void Engine::RenderNow() {
    for (auto& h : renderHooks_) h();
}

void Engine::RunFrame() {
    World& world = World::Current();
    // A scene asked for before the first frame loads at once.
    if (pendingScene_ >= 0 && Clock::Main().frameCount == 0) PerformSceneLoad();
    // Nobody looks: as on a phone in the background, nothing runs and the
    // game clock stands still until the window is seen again.
    if (backend_ && backend_->Away() && !QuitRequested()) backend_->WaitWhileAway(*this);

    double dt = backend_ ? backend_->BeginFrame(screen_) : 1.0 / 60.0;
    Clock::Main().Advance(dt);
    if (backend_) backend_->PollEvents(*this);
    for (auto& h : frameStartHooks_) h();
    // Comes after PollEvents and the start hooks, so events they queue already count in this
    // frame's updates.
    InputState::Main().BeginFrame();

    world.RunStarts();
    world.RunUpdates();
    world.sequences().ResumeDue();
    if (backend_ && backend_->WantsRender()) {
        RenderNow();
        backend_->Present();
    }
    world.sequences().ResumeEndOfFrame();
    world.RunDestroys();
    // Loads last, once updates, sequences and destruction are done, so no object is destroyed
    // while its own update is still running.
    if (pendingScene_ >= 0) PerformSceneLoad();
    for (auto& h : frameEndHooks_) h();
}

void Engine::Run(double maxSeconds, long long maxFrames) {
    long long frames = 0;
    while (!QuitRequested()) {
        if (maxFrames > 0 && frames >= maxFrames) break;
        // Added-up frame times can land a hair under the limit. With maxSeconds 1, a clock at
        // 0.9999999995 ends the run here rather than costing one more frame.
        if (maxSeconds > 0 && Clock::Main().time >= maxSeconds - 1e-9) break;
        RunFrame();
        ++frames;
    }
    if (const int signal = quitSignal) Log::Info(std::string("Quit on ") + SignalName(signal));
    Shutdown();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the teardown, so a Shutdown called again from a quit notification or a hook
    // returns at once.
    shutDown_ = true;
    World& world = World::Current();
    world.BroadcastQuit();
    world.DestroyAll(false);
    world.sequences().StopAll();
    for (auto& h : shutdownHooks_) h();
    if (backend_) backend_->Shutdown();
}

void Engine::Fail(const std::string& message) {
    if (!failure_.empty()) return;  // the first reason is the one that counts
    // Never left empty, because an empty failure_ means that nothing failed, both to the check
    // above and to whoever reads Failure().
    failure_ = message.empty() ? std::string("the game could not go on") : message;
    if (backend_) backend_->ShowFailure(failure_);
    RequestQuit();
}

void Engine::ClearHooks() {
    frameStartHooks_.clear();
    renderHooks_.clear();
    frameEndHooks_.clear();
    pauseHooks_.clear();
    shutdownHooks_.clear();
}

namespace Screen {
int width() { return Engine::Get().screen().width; }
int height() { return Engine::Get().screen().height; }
}  // namespace Screen

namespace Application {
void Quit() { Engine::Get().RequestQuit(); }
void Fail(const std::string& message) { Engine::Get().Fail(message); }
bool isHeadless() {
    Backend* b = Engine::Get().backend();
    return !b || b->IsHeadless();
}
void Announce(AppMoment moment) {
    if (Backend* b = Engine::Get().backend()) b->Announce(moment);
}
}  // namespace Application

}  // namespace platform
