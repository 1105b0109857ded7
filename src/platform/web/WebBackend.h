#pragma once
// The browser back end. The SDL window is the page's canvas; the page sizes
// it as a 9:16 box in the viewport (the rest of the page is the black bars)
// and this back end gives it as many pixels as the device has, up to
// 1080x1920. Where WebGL draws on the CPU, the game's own software target
// draws the canvas instead (as the desktop's window does on a software
// rasteriser), a quarter of those pixels, each frame put into the canvas's
// 2D context. Frames come from the browser's animation callback. Touches,
// the mouse and keys arrive as SDL events, as on the desktop; the page adds
// the browser's back button (a history entry) as the back key, and its
// visibility as pause and resume.
//
// The data folder lives in memory; the page keeps the progress (site/store.js):
// it lays the saved file in the folder before the game starts and is handed
// every file the preference store writes.
#include <functional>
#include <string>

#include "platform/sdl/SdlBackend.h"

namespace platform {

class WebBackend : public SdlBackend {
public:
    static constexpr int kMaxWidth = 1080;
    static constexpr int kMaxHeight = 1920;
    // Where WebGL draws on the CPU (SwiftShader, llvmpipe), the canvas has
    // at most a quarter of those pixels, drawn by the software target.
    static constexpr int kCpuMaxWidth = 540;
    static constexpr int kCpuMaxHeight = 960;

    explicit WebBackend(RendererChoice choice = RendererChoice::Auto);
    ~WebBackend() override;

    bool Init(ScreenSettings& screen) override;
    double BeginFrame(const ScreenSettings& screen) override;
    void PollEvents(Engine& engine) override;
    void ApplySettings(const ScreenSettings& screen) override;
    SDL_Renderer* Renderer() override;
    void Present() override;
    void Shutdown() override;
    // A hidden page gets no frames at all; the page's visibility pauses the
    // game instead (SetHidden), so the loop never waits here.
    bool Away() const override { return false; }
    void WaitWhileAway(Engine&) override {}
    // The page says why the game cannot go on, with a retry.
    void ShowFailure(const std::string& message) override;
    // The stage: the page keeps the screen awake.
    void Announce(AppMoment moment) override;

    // Runs frames from the browser's animation callback. When the game asks
    // to quit, the engine shuts down, atQuit runs and the page is told.
    // Never returns.
    static void RunForever(Engine& engine, std::function<void()> atQuit);

    // The backing size of a canvas shown at cssWidth x cssHeight on a
    // screen of this pixel ratio: every device pixel, scaled down (keeping
    // the shape) to fit kMaxWidth x kMaxHeight (kCpuMax… for fewerPixels).
    static void BackingSize(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height,
                            bool fewerPixels = false);

    // The page's events.
    static void PressBack();
    static void SetHidden(bool hidden);
    // The files the page brings after the start (WebPieces.cpp).
    static void LoadPieces();

protected:
    Uint32 WindowFlags() const override { return 0; }
    // A surface of the canvas's size, drawn by the software target through
    // SDL's software renderer (the window's own surface is in a byte order
    // the target does not draw).
    bool InitSoftRenderer() override;

private:
    // The screen's size, and the page told what the game draws into.
    void ChooseTarget(ScreenSettings& screen);
    void FitCanvas();
    // The canvas surface and its renderer at w x h, replacing the ones
    // before (their textures go with them).
    bool MakeCanvasSurface(int w, int h);
    void FreeCanvasSurface();

    double lastMs_ = 0;
    bool restartClock_ = true;
    int backPresses_ = 0;
    bool backHeld_ = false;
    std::string glRenderer_;
    bool fewerPixels_ = false;
    bool told_ = false;  // the page knows the target
    SDL_Surface* canvasSurface_ = nullptr;  // the software target's pixels
};

}  // namespace platform
