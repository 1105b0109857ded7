#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"
#include "platform/resources/PrefStore.h"
#include "platform/web/PageBridge.h"

namespace platform {

namespace {
WebBackend* g_current = nullptr;
Engine* g_engine = nullptr;
std::function<void()> g_atQuit;
bool g_hidden = false;
bool g_toldRunning = false;  // the page knows the game runs

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    WebBackend::SetHidden(e->hidden != 0);
    return EM_FALSE;
}

void Frame() {
    Engine& engine = *g_engine;
    if (engine.QuitRequested()) {
        emscripten_cancel_main_loop();
        engine.Shutdown();
        if (g_atQuit) g_atQuit();
        vosket_page_ended();
        return;
    }
    const double start = emscripten_get_now();
    engine.RunFrame();
    // The frame's time on the main thread, for the page's figures.
    vosket_page_frame_ms(emscripten_get_now() - start);
    // The first frame made the start scene and its managers, the player's
    // progress read: from now on the page shows the game, and what a script
    // asks of it is the game as loaded.
    if (!g_toldRunning) {
        g_toldRunning = true;
        vosket_page_running();
    }
}
}  // namespace

WebBackend::WebBackend(RendererChoice choice) : SdlBackend(choice) { g_current = this; }

WebBackend::~WebBackend() {
    Shutdown();
    if (g_current == this) g_current = nullptr;
}

void WebBackend::BackingSize(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height,
                             bool fewerPixels) {
    const int maxW = fewerPixels ? kCpuMaxWidth : kMaxWidth, maxH = fewerPixels ? kCpuMaxHeight : kMaxHeight;
    double w = std::max(1.0, cssWidth * std::max(pixelRatio, 0.25));
    double h = std::max(1.0, cssHeight * std::max(pixelRatio, 0.25));
    const double fit = std::min({1.0, maxW / w, maxH / h});
    width = std::clamp(static_cast<int>(std::lround(w * fit)), 1, maxW);
    height = std::clamp(static_cast<int>(std::lround(h * fit)), 1, maxH);
}

void WebBackend::ChooseTarget(ScreenSettings& screen) {
    FitCanvas();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0) {
        screen.width = w;
        screen.height = h;
    }
    if (fewerPixels_)
        Log::Info("WebGL draws on the CPU (" + glRenderer_ + ") : the software target draws the canvas, " +
                  std::to_string(w) + "x" + std::to_string(h) + " pixels");
}

bool WebBackend::Init(ScreenSettings& screen) {
    // Asked before any renderer is made: once the canvas has a WebGL
    // context it can have no other.
    char name[256] = {};
    vosket_page_gl_renderer(name, static_cast<int>(sizeof name));
    glRenderer_ = name;
    fewerPixels_ = choice_ == RendererChoice::Auto && IsSoftwareRasteriser("", glRenderer_);
    softFirst_ = fewerPixels_;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (cssW >= 1 && cssH >= 1)
        BackingSize(cssW, cssH, emscripten_get_device_pixel_ratio(), screen.width, screen.height, fewerPixels_);
    if (!SdlBackend::Init(screen)) return false;
    ChooseTarget(screen);
    LoadPieces();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // The page keeps the progress: it is handed every save file the store
    // writes (the data folder itself lives in memory).
    PrefStore::Main().OnWritten([](std::string_view file) {
        vosket_page_save(reinterpret_cast<const unsigned char*>(file.data()), static_cast<int>(file.size()));
    });
    return true;
}

void WebBackend::FitCanvas() {
    if (!window_) return;
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1)
        return;
    int w = 0, h = 0;
    BackingSize(cssW, cssH, emscripten_get_device_pixel_ratio(), w, h, fewerPixels_);
    int curW = 0, curH = 0;
    SDL_GetWindowSize(window_, &curW, &curH);
    const bool surfaceFits = !canvasSurface_ || (canvasSurface_->w == w && canvasSurface_->h == h);
    if (w == curW && h == curH && surfaceFits && told_) return;
    if (w != curW || h != curH) SDL_SetWindowSize(window_, w, h);
    // A surface that cannot be made at the new size keeps the old one (the
    // canvas shows it stretched).
    if (!surfaceFits && !MakeCanvasSurface(w, h))
        Log::Warning(std::string("The canvas surface could not be made again : ") + SDL_GetError());
    told_ = true;
    vosket_page_target(glRenderer_.c_str(), fewerPixels_ ? 1 : 0, canvasSurface_ ? 1 : 0, w, h);
}

bool WebBackend::InitSoftRenderer() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!MakeCanvasSurface(w, h)) return false;
    Log::Info("The canvas draws through the software target");
    return true;
}

bool WebBackend::MakeCanvasSurface(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer || !SoftTarget::Attach(renderer, surface)) {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The new renderer is made before the old one goes, so it cannot take
    // the old one's address and pass for it in the textures' caches.
    FreeCanvasSurface();
    renderer_ = renderer;
    canvasSurface_ = surface;
    soft_ = true;
    return true;
}

void WebBackend::FreeCanvasSurface() {
    if (!canvasSurface_) return;
    if (renderer_) {
        SoftTarget::Detach(renderer_);
        Texture::ReleaseRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    SDL_FreeSurface(canvasSurface_);
    canvasSurface_ = nullptr;
}

SDL_Renderer* WebBackend::Renderer() {
    // The canvas surface is no window surface: nothing to follow.
    return canvasSurface_ ? renderer_ : SdlBackend::Renderer();
}

void WebBackend::Present() {
    if (!canvasSurface_) {
        SdlBackend::Present();
        return;
    }
    // SDL's own draws queued for the surface reach its pixels here.
    SDL_RenderFlush(renderer_);
    vosket_page_show_pixels(static_cast<const unsigned char*>(canvasSurface_->pixels), canvasSurface_->w,
                            canvasSurface_->h, canvasSurface_->pitch);
}

void WebBackend::Shutdown() {
    FreeCanvasSurface();
    SdlBackend::Shutdown();
}

double WebBackend::BeginFrame(const ScreenSettings&) {
    // The browser paces frames to the display; the frame's duration is the
    // time since the last callback. After a pause no time has passed.
    const double now = emscripten_get_now();
    double dt = restartClock_ ? 1.0 / 60.0 : (now - lastMs_) / 1000.0;
    restartClock_ = false;
    lastMs_ = now;
    FitCanvas();
    return std::max(dt, 0.0);
}

void WebBackend::PollEvents(Engine& engine) {
    InputState& in = InputState::Main();
    // The browser's back button: the back key down for one frame.
    if (backHeld_) {
        in.KeyEvent(Key::Back, false);
        backHeld_ = false;
    } else if (backPresses_ > 0) {
        --backPresses_;
        in.KeyEvent(Key::Back, true);
        backHeld_ = true;
    }
    SdlBackend::PollEvents(engine);
}

void WebBackend::ApplySettings(const ScreenSettings& screen) {
    // The page owns the canvas's size and the fullscreen state; a screen
    // that must never sleep asks the page for a wake lock at once (the page
    // takes one anyway while the stage runs).
    if (screen.sleepTimeout == -1) vosket_page_keep_awake(1);
}

void WebBackend::ShowFailure(const std::string& message) {
    Log::Error("The game cannot go on : " + message);
    vosket_page_failed(message.c_str());
}

void WebBackend::Announce(AppMoment moment) {
    if (moment == AppMoment::StageShown) vosket_page_stage();
}

void WebBackend::PressBack() {
    if (g_current) ++g_current->backPresses_;
}

void WebBackend::SetHidden(bool hidden) {
    if (hidden == g_hidden) return;
    g_hidden = hidden;
    // Hidden, the browser stops the animation callbacks: the game pauses now,
    // as a phone app going to the background, and the store is written.
    if (g_engine) g_engine->NotifyPause(hidden);
    if (hidden) PrefStore::Main().Flush();
    if (g_current) g_current->restartClock_ = true;
}

void WebBackend::RunForever(Engine& engine, std::function<void()> atQuit) {
    g_engine = &engine;
    g_atQuit = std::move(atQuit);
    g_toldRunning = false;
    emscripten_set_main_loop(Frame, 0, 1);
}

}  // namespace platform

// The page's calls (PageBridge.h).
void vosket_web_back() { platform::WebBackend::PressBack(); }
void vosket_web_hidden(int hidden) { platform::WebBackend::SetHidden(hidden != 0); }
void vosket_web_flush() { platform::PrefStore::Main().Flush(); }
