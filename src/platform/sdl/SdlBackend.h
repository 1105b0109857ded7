#pragma once
// The desktop back end: an SDL window, real frame time, mouse and keyboard
// mapped onto touches and the back key.
#include <SDL.h>

#include <string>

#include "platform/core/Engine.h"

namespace platform {

// How the window is drawn: auto takes the GPU unless the only renderer is a
// software one (SDL's own, or a software rasteriser behind OpenGL), where
// our software target draws into the window's surface instead.
enum class RendererChoice { Auto, Gpu, Soft };

// Whether a renderer is software after all: SDL's "software" renderer, or
// an OpenGL one whose GL_RENDERER string names a CPU rasteriser (Mesa's
// llvmpipe, softpipe, swrast; SwiftShader, which browsers fall back on).
bool IsSoftwareRasteriser(const std::string& sdlRendererName, const std::string& glRenderer);

// The outer corner of a window's frame from the corner of its inside and
// the frame's top and left widths (0 without a window manager).
SDL_Point FrameCorner(SDL_Point inner, int borderTop, int borderLeft);

class SdlBackend : public Backend {
public:
    explicit SdlBackend(RendererChoice choice = RendererChoice::Auto) : choice_(choice) {}
    ~SdlBackend() override;
    bool Init(ScreenSettings& screen) override;
    double BeginFrame(const ScreenSettings& screen) override;
    void PollEvents(Engine& engine) override;
    bool WantsRender() const override { return !Away(); }
    SDL_Renderer* Renderer() override;
    void Present() override;
    void ApplySettings(const ScreenSettings& screen) override;
    void Shutdown() override;
    void ShowFailure(const std::string& message) override;
    bool IsHeadless() const override { return false; }
    int MaxTextureSize() const override { return maxTexture_; }
    bool Away() const override { return minimised_ || hidden_ || covered_; }
    void WaitWhileAway(Engine& engine) override;
    // Whether frames go through our software target into the window surface.
    bool DrawsThroughSoftTarget() const { return soft_; }
    SDL_Window* Window() const { return window_; }

    // Before Init: the window's icon (a resource path, SVG or raster art).
    void SetIcon(std::string resourcePath) { iconPath_ = std::move(resourcePath); }
    // Before Init: where the window's size and place are kept between runs
    // (empty: not kept); keepSize false when the size was asked for.
    void RememberPlacement(std::string file, bool keepSize) {
        placementFile_ = std::move(file);
        placementKeepsSize_ = keepSize;
    }

protected:
    // The window's creation flags (the browser's canvas is sized by the page).
    virtual Uint32 WindowFlags() const { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }
    // The software target's renderer (the browser has one of its own).
    virtual bool InitSoftRenderer();
    void WatchCovering();
    // After a change of minimised, hidden or covered: the pause path.
    void UpdateAway(Engine& engine, bool wasAway);
    void ShowFailureInWindow(const std::string& message);
    void ApplyIcon();
    bool HasWindowManager() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    void RestorePlacement(ScreenSettings& screen);
    void NotePlacement();
    void SavePlacement() const;
    Vec2 ToScreen(int x, int y) const;
    void UpdateSize(Engine& engine);
    void BeginPinch(Vec2 center, float distance);
    void MovePinch(float distance);
    void EndPinch();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererChoice choice_;
    // Auto, where the back end knows before any renderer is made that
    // OpenGL draws on the CPU: the software target from the start (the GPU
    // renderer is still the fallback).
    bool softFirst_ = false;
    bool soft_ = false;
    struct SurfaceKey {
        SDL_Surface* surface = nullptr;
        void* pixels = nullptr;
        int w = 0, h = 0;
        bool operator==(const SurfaceKey&) const = default;
    };
    SurfaceKey softSurface_;  // the window surface the target draws into
    Uint64 lastCounter_ = 0;
    bool minimised_ = false, hidden_ = false, covered_ = false;
    int maxTexture_ = 4096;
    // Mouse as touch 0; Ctrl+drag as a two-finger pinch (the wheel is the
    // wheel: the stage zooms by it, a scroll view scrolls).
    bool mouseTouch_ = false;
    bool ctrlPinch_ = false;
    Vec2 pinchCenter_;
    Vec2 pinchAnchor_;
    float pinchDistance_ = 0;

    std::string iconPath_;
    std::string placementFile_;
    bool placementKeepsSize_ = true;
    // The last size and place of the window while neither fullscreen nor
    // maximised, in the desktop's window coordinates: x, y is the outer
    // corner of the frame.
    SDL_Rect normal_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
    // Maximised when last seen in a window (not fullscreen), and whether
    // the remembered window was.
    bool maximised_ = false;
    bool restoreMaximised_ = false;
    bool placementKnown_ = false;
    // Fullscreen without a window manager: a borderless window over the display.
    bool covering_ = false;
};

}  // namespace platform
