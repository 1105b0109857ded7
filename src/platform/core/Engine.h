#pragma once
// The frame loop, scene loading and the application's life, over one back
// end (an SDL window, or headless with a fixed step).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;

namespace platform {

class Engine;

// Moments of the game that the platform around it acts on (a page keeps
// the screen awake once the stage is shown).
enum class AppMoment { StageShown };

struct ScreenSettings {
    int width = 540;
    int height = 960;
    int sleepTimeout = -2;      // -2: follow the system setting; -1: never sleep
    bool portrait = true;
    int vSyncCount = 0;
    int targetFrameRate = 60;
    bool fullscreen = false;
};

// What a back end provides to the frame loop.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Init(ScreenSettings& screen) = 0;
    // Wait as the frame rate asks and give the frame's real duration.
    virtual double BeginFrame(const ScreenSettings& screen) = 0;
    // Turn pending platform events into input and engine notifications.
    virtual void PollEvents(Engine& engine) = 0;
    // Whether this frame is drawn (headless draws only when asked).
    virtual bool WantsRender() const = 0;
    virtual SDL_Renderer* Renderer() = 0;
    virtual void Present() {}
    virtual void ApplySettings(const ScreenSettings& screen) { (void)screen; }
    virtual void Shutdown() {}
    virtual bool IsHeadless() const = 0;
    virtual int MaxTextureSize() const { return 8192; }
    // Whether nobody can see the game (minimised, hidden, fully covered):
    // then no frame runs, and the loop waits in WaitWhileAway until the
    // game is seen again or asked to quit.
    virtual bool Away() const { return false; }
    virtual void WaitWhileAway(Engine& engine) { (void)engine; }
    // Tells the player the game cannot go on (a message box on a desktop),
    // returning once they have seen it; headless there is nobody to tell.
    virtual void ShowFailure(const std::string& message) { (void)message; }
    // The game has come to a moment; most platforms have nobody to tell.
    virtual void Announce(AppMoment moment) { (void)moment; }
};

class Engine {
public:
    static Engine& Get();

    void SetBackend(std::unique_ptr<Backend> backend);
    Backend* backend() { return backend_.get(); }
    bool Init();

    // Scenes are built by functions registered under their index.
    void RegisterScene(int index, std::function<void()> build);
    // Loads at the end of the current frame (at once before the first frame).
    void LoadScene(int index);

    void RequestQuit() { quitRequested_ = true; }
    // Asked to quit by the game, the window, or a signal (SignalQuit).
    bool QuitRequested() const;
    // A quit signal arrived (safe inside a signal handler): the run ends as
    // closing the window does, the frame loop stops and the teardown saves.
    // Which signals, and how they arrive, is the host's (Host::QuitOnSignals).
    static void SignalQuit(int signal);
    // The game cannot go on: the player is told why, then the run ends. The
    // message stays for whoever ran the engine (an exit code, a line).
    void Fail(const std::string& message);
    const std::string& Failure() const { return failure_; }

    // One frame: events and input, starts, updates, sequences, drawing,
    // end-of-frame sequences, destruction, scene load, end-of-frame hooks.
    void RunFrame();
    // Frames until quit, or until the game clock passes maxSeconds or
    // maxFrames frames ran (0: no limit). Then the application shuts down.
    void Run(double maxSeconds = 0, long long maxFrames = 0);
    // Quit notifications, every object destroyed, the back end closed.
    void Shutdown();

    ScreenSettings& screen() { return screen_; }
    void ApplyScreenSettings();

    // Pause (minimised, background) and focus, as the platform reports them.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    bool paused() const { return paused_; }

    // Hooks for the engine's own services (rendering, preference flushing,
    // scripted input).
    using Hook = std::function<void()>;
    using PauseHook = std::function<void(bool)>;
    void AddFrameStartHook(Hook h) { frameStartHooks_.push_back(std::move(h)); }
    void AddRenderHook(Hook h) { renderHooks_.push_back(std::move(h)); }
    void AddFrameEndHook(Hook h) { frameEndHooks_.push_back(std::move(h)); }
    void AddPauseHook(PauseHook h) { pauseHooks_.push_back(std::move(h)); }
    void AddShutdownHook(Hook h) { shutdownHooks_.push_back(std::move(h)); }
    // Draw the current frame now into the back end's renderer.
    void RenderNow();
    void ClearHooks();

private:
    void PerformSceneLoad();
    std::unique_ptr<Backend> backend_;
    ScreenSettings screen_;
    std::map<int, std::function<void()>> scenes_;
    int pendingScene_ = -1;
    int activeScene_ = -1;
    bool quitRequested_ = false;
    std::string failure_;
    bool paused_ = false;
    bool shutDown_ = false;
    std::vector<Hook> frameStartHooks_, renderHooks_, frameEndHooks_, shutdownHooks_;
    std::vector<PauseHook> pauseHooks_;
};

namespace Screen {
int width();
int height();
}  // namespace Screen

namespace Application {
void Quit();
// Engine::Fail on the running engine.
void Fail(const std::string& message);
bool isHeadless();
// Tells the back end of a moment of the game.
void Announce(AppMoment moment);
}  // namespace Application

}  // namespace platform
