#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL_syswm.h>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"
#include "platform/resources/ResourceStore.h"
#include "platform/services/Gallery.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F11: return Key::F11;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Ctrl;
        default: return Key::Other;
    }
}

// The GL_RENDERER string of the renderer's current OpenGL context; empty
// when it has none.
std::string GlRendererString() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

constexpr int kMinWindowW = 180, kMinWindowH = 320;
// SDL gives the window one picture, which the desktop scales down for its
// smaller places (the installed icons cover 16 to 512 for the launcher).
constexpr int kIconSize = 256;

// "key=value" lines; anything else is skipped.
std::map<std::string, int> ReadIntLines(const std::string& file) {
    std::map<std::string, int> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        try {
            size_t used = 0;
            const std::string value = line.substr(eq + 1);
            const int v = std::stoi(value, &used);
            if (used == value.size() || value.find_first_not_of(" \r", used) == std::string::npos)
                out[line.substr(0, eq)] = v;
        } catch (const std::exception&) {
        }
    }
    return out;
}

// Whether a window at r could be grabbed: its top strip lies on a display.
bool ReachableOnSomeDisplay(const SDL_Rect& r) {
    const SDL_Rect top{r.x, r.y, std::min(r.w, 96), 48};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_IntersectRect(&top, &bounds, &overlap) && overlap.w >= 32 && overlap.h >= 24) return true;
    }
    return false;
}
}  // namespace

bool IsSoftwareRasteriser(const std::string& sdlRendererName, const std::string& glRenderer) {
    if (sdlRendererName == "software") return true;
    std::string gl = glRenderer;
    std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (gl.find(cpu) != std::string::npos) return true;
    return false;
}

SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(ScreenSettings& screen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL video init failed : ") + SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    RestorePlacement(screen);
    if (normal_.w == 0) normal_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width, screen.height};
    window_ = SDL_CreateWindow("Vosket", normal_.x, normal_.y, screen.width, screen.height, WindowFlags());
    if (!window_) {
        Log::Error(std::string("SDL window failed : ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowW, kMinWindowH);
    ApplyIcon();
    if (screen.fullscreen) SetFullscreen(true);
    else if (restoreMaximised_) SDL_MaximizeWindow(window_);
    if (choice_ != RendererChoice::Soft && !softFirst_) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (screen.vSyncCount > 0) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        SDL_RendererInfo info;
        if (renderer_ && choice_ == RendererChoice::Auto && SDL_GetRendererInfo(renderer_, &info) == 0) {
            const std::string gl = GlRendererString();
            if (IsSoftwareRasteriser(info.name ? info.name : "", gl)) {
                Log::Info("Renderer " + std::string(info.name ? info.name : "?") + (gl.empty() ? "" : " (" + gl + ")") +
                          " draws on the CPU : the window draws through the software target");
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
        }
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
            const std::string gl = GlRendererString();
            Log::Info("The window draws through the renderer " + std::string(info.name ? info.name : "?") +
                      (gl.empty() ? "" : " (" + gl + ")"));
        }
        if (!renderer_ && choice_ == RendererChoice::Gpu) Log::Warning("No GPU renderer : the window draws through the software target");
    }
    if (!renderer_ && !InitSoftRenderer()) {
        // No window surface here: the CPU rasteriser is still better than
        // no window.
        if (choice_ == RendererChoice::Auto) {
            Log::Warning(std::string("The window surface failed : ") + SDL_GetError() + " : the GPU renderer draws");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!renderer_) {
            Log::Error(std::string("SDL renderer failed : ") + SDL_GetError());
            return false;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    WatchCovering();
    SDL_RendererInfo info;
    if (!soft_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    screen.width = w;
    screen.height = h;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// SDL's software renderer on the window, with our software target drawing
// the game's quads straight into the window surface.
bool SdlBackend::InitSoftRenderer() {
    // The window surface goes to the screen as it is: without this SDL would
    // present it through a texture of an OpenGL renderer, which is the
    // software rasteriser we are avoiding.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    soft_ = true;
    softSurface_ = {};
    Renderer();
    if (!SoftTarget::For(renderer_))
        Log::Warning("The window surface cannot take the software target : SDL's software renderer draws alone");
    else
        Log::Info("The window draws through the software target");
    return true;
}

SDL_Renderer* SdlBackend::Renderer() {
    // The window surface is made again after a resize: the target follows.
    if (soft_ && renderer_) {
        // A new surface may reuse the old one's address: its size and
        // pixels tell them apart.
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        const SurfaceKey key{s, s ? s->pixels : nullptr, s ? s->w : 0, s ? s->h : 0};
        if (!(key == softSurface_)) {
            SoftTarget::Detach(renderer_);
            softSurface_ = key;
            if (s) SoftTarget::Attach(renderer_, s);
        }
    }
    return renderer_;
}

// X11 tells a window that is fully covered by others when it asks to be
// told (a compositing desktop never covers one: it keeps drawing then).
// After the renderer is made: an OpenGL renderer makes the window again.
void SdlBackend::WatchCovering() {
#if defined(VOSKET_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window_, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(wm.info.x11.display, wm.info.x11.window, &attributes)) return;
    XSelectInput(wm.info.x11.display, wm.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void SdlBackend::UpdateAway(Engine& engine, bool wasAway) {
    if (Away() == wasAway) return;
    AudioDevice::Main().SetSuspended(Away());
    engine.NotifyPause(Away());
}

void SdlBackend::WaitWhileAway(Engine& engine) {
    while (Away() && !engine.QuitRequested()) {
        // Sleeps until an event comes (the timeout only guards against a
        // missed one), then handles whatever came.
        SDL_WaitEventTimeout(nullptr, 500);
        PollEvents(engine);
    }
    // The time away is not game time: the next frame is an ordinary step.
    lastCounter_ = SDL_GetPerformanceCounter() -
                   static_cast<Uint64>(SDL_GetPerformanceFrequency() / std::max(1, engine.screen().targetFrameRate));
}

void SdlBackend::ApplyIcon() {
    if (iconPath_.empty() || !window_) return;
    auto bytes = ResourceStore::Main().ReadBytes(iconPath_, {".svg", ".png"});
    SDL_Surface* icon = nullptr;
    if (bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        const bool svg = bytes->find("<svg") != std::string::npos;
        icon = svg ? IMG_LoadSizedSVG_RW(rw, kIconSize, kIconSize) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!icon) {
        Log::Warning("The window icon could not be loaded : " + iconPath_);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::RestorePlacement(ScreenSettings& screen) {
    if (placementFile_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(placementFile_, ec)) return;
    const std::map<std::string, int> v = ReadIntLines(placementFile_);
    auto get = [&v](const char* key, int fallback) {
        auto it = v.find(key);
        return it == v.end() ? fallback : it->second;
    };
    SDL_Rect r{get("x", SDL_WINDOWPOS_CENTERED), get("y", SDL_WINDOWPOS_CENTERED), get("width", 0), get("height", 0)};
    if (r.w < kMinWindowW || r.h < kMinWindowH || r.w > 16384 || r.h > 16384) {
        Log::Info("Window placement ignored (no usable size) : " + placementFile_);
        return;
    }
    if (!placementKeepsSize_) {
        r.w = screen.width;
        r.h = screen.height;
    }
    // A place on a monitor that is gone (or off every screen) is dropped;
    // the window opens centred, at its remembered size.
    if (!ReachableOnSomeDisplay(r)) r.x = r.y = SDL_WINDOWPOS_CENTERED;
    normal_ = r;
    placementKnown_ = true;
    screen.width = r.w;
    screen.height = r.h;
    screen.fullscreen = get("fullscreen", 0) != 0;
    restoreMaximised_ = get("maximized", 0) != 0;
}

SDL_Point FrameCorner(SDL_Point inner, int borderTop, int borderLeft) {
    return {inner.x - borderLeft, inner.y - borderTop};
}

void SdlBackend::NotePlacement() {
    if (!window_ || covering_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    maximised_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (maximised_) return;  // the size and place to go back to stay
    // SDL tells where the inside of the window is; a window manager puts
    // the frame's corner where a new window is asked to be. The frame's
    // corner is kept, so the window opens where it was left.
    SDL_Point inner{};
    SDL_GetWindowPosition(window_, &inner.x, &inner.y);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    const SDL_Point corner = FrameCorner(inner, top, left);
    normal_.x = corner.x;
    normal_.y = corner.y;
    SDL_GetWindowSize(window_, &normal_.w, &normal_.h);
    placementKnown_ = true;
}

void SdlBackend::SavePlacement() const {
    if (placementFile_.empty() || !window_ || !placementKnown_) return;
    const bool fullscreen = IsFullscreen();
    std::ostringstream text;
    text << "x=" << normal_.x << "\ny=" << normal_.y << "\nwidth=" << normal_.w << "\nheight=" << normal_.h
         << "\nfullscreen=" << (fullscreen ? 1 : 0) << "\nmaximized=" << (maximised_ ? 1 : 0) << "\n";
    // Written beside and renamed over, so a crash leaves the old file whole.
    const std::string tmp = placementFile_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            Log::Warning("The window placement could not be written : " + placementFile_);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, placementFile_, ec);
    if (ec) Log::Warning("The window placement could not be written : " + placementFile_);
}

// Whether a window manager runs that can honour a fullscreen request. Only
// X11 can say it has none (nothing owns _NET_SUPPORTING_WM_CHECK); every
// other system is taken to have one.
bool SdlBackend::HasWindowManager() const {
#if defined(VOSKET_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window_, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
    Display* display = wm.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                      &format, &items, &after, &data);
    if (data) XFree(data);
    return rc == Success && items > 0;
#else
    return true;
#endif
}

bool SdlBackend::IsFullscreen() const {
    return window_ && (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlBackend::SetFullscreen(bool on) {
    if (!window_ || on == IsFullscreen()) return;
    if (on) {
        NotePlacement();
        if (HasWindowManager()) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        // Nobody would act on the request (SDL would only believe the window
        // grew, and the picture would be drawn for a screen it does not
        // cover): a borderless window over the whole display instead.
        SDL_Rect bounds;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        return;
    }
    if (covering_) {
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    // Back in a window it takes its remembered size and place again (no
    // resize event may follow without a window manager).
    if (normal_.w > 0) {
        SDL_SetWindowSize(window_, normal_.w, normal_.h);
        SDL_SetWindowPosition(window_, normal_.x, normal_.y);
    }
}

void SdlBackend::ApplySettings(const ScreenSettings& screen) {
    if (!window_) return;
    SetFullscreen(screen.fullscreen);
    if (screen.sleepTimeout == -1) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    if (renderer_ && !soft_) SDL_RenderSetVSync(renderer_, screen.vSyncCount > 0 ? 1 : 0);
}

double SdlBackend::BeginFrame(const ScreenSettings& screen) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (screen.targetFrameRate > 0 && (screen.vSyncCount == 0 || soft_)) {
        // Pace to the target rate: sleep nearly all the way (a sleep wakes
        // some tens of microseconds late), spin the last moment.
        double target = 1.0 / screen.targetFrameRate;
        for (;;) {
            double elapsed = (SDL_GetPerformanceCounter() - lastCounter_) / freq;
            double left = target - elapsed;
            if (left <= 0) break;
            if (left > 0.0002) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.00015));
        }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = (now - lastCounter_) / freq;
    lastCounter_ = now;
    return dt;
}

// Converts window units to output pixels and flips y. With a 540x960 window and a 1080x1920
// output, (100, 200) becomes (200, 1520).
Vec2 SdlBackend::ToScreen(int x, int y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float sx = static_cast<float>(ow) / std::max(1, ww);
    float sy = static_cast<float>(oh) / std::max(1, wh);
    return {x * sx, static_cast<float>(oh) - y * sy};
}

void SdlBackend::UpdateSize(Engine& engine) {
    int w = 0, h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    engine.screen().width = w;
    engine.screen().height = h;
}

// Puts touches 0 and 1 level with the centre: x 500 and distance 240 give 380 and 620. Touch 0
// must not be in use by the mouse.
void SdlBackend::BeginPinch(Vec2 center, float distance) {
    InputState& in = InputState::Main();
    pinchCenter_ = center;
    pinchDistance_ = distance;
    in.TouchDown(0, {center.x - distance / 2, center.y});
    in.TouchDown(1, {center.x + distance / 2, center.y});
}

void SdlBackend::MovePinch(float distance) {
    InputState& in = InputState::Main();
    // At least 8 pixels stay between the fingers, so they cannot meet or swap sides.
    pinchDistance_ = std::max(8.0f, distance);
    in.TouchMove(0, {pinchCenter_.x - pinchDistance_ / 2, pinchCenter_.y});
    in.TouchMove(1, {pinchCenter_.x + pinchDistance_ / 2, pinchCenter_.y});
}

// Lifts where the last move left the fingers, so the release adds no movement.
void SdlBackend::EndPinch() {
    InputState& in = InputState::Main();
    in.TouchUp(0, {pinchCenter_.x - pinchDistance_ / 2, pinchCenter_.y});
    in.TouchUp(1, {pinchCenter_.x + pinchDistance_ / 2, pinchCenter_.y});
}

void SdlBackend::PollEvents(Engine& engine) {
    InputState& in = InputState::Main();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool wasAway = Away();
        switch (e.type) {
            case SDL_QUIT: engine.RequestQuit(); break;
            case SDL_DROPFILE:
                // A picture dropped on the window answers a waiting pick.
                if (e.drop.file) {
                    Gallery::OnFileDropped(e.drop.file);
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: engine.NotifyPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.NotifyPause(false); break;
#if defined(VOSKET_X11) && defined(SDL_VIDEO_DRIVER_X11)
            case SDL_SYSWMEVENT:
                if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
                    e.syswm.msg->msg.x11.event.type == VisibilityNotify) {
                    covered_ = e.syswm.msg->msg.x11.event.xvisibility.state == VisibilityFullyObscured;
                    UpdateAway(engine, wasAway);
                }
                break;
#endif
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                    case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                    case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.NotifyFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine.NotifyFocus(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize(engine);
                        NotePlacement();
                        break;
                    case SDL_WINDOWEVENT_MOVED: NotePlacement(); break;
                    case SDL_WINDOWEVENT_LEAVE: in.MouseLeave(); break;
                    default: break;
                }
                UpdateAway(engine, wasAway);
                break;
            case SDL_MOUSEMOTION: {
                Vec2 p = ToScreen(e.motion.x, e.motion.y);
                in.MouseMove(p);
                if (ctrlPinch_) MovePinch(240.0f + (p.y - pinchAnchor_.y) * 2.0f);
                else if (mouseTouch_) in.TouchMove(0, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                Vec2 p = ToScreen(e.button.x, e.button.y);
                in.MouseMove(p);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.MouseButton(0, true);
                    if (SDL_GetModState() & KMOD_CTRL) {
                        ctrlPinch_ = true;
                        pinchAnchor_ = p;
                        BeginPinch(p, 240.0f);
                    } else {
                        mouseTouch_ = true;
                        in.TouchDown(0, p);
                    }
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in.MouseButton(1, true);
                }
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                Vec2 p = ToScreen(e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.MouseButton(0, false);
                    if (ctrlPinch_) {
                        EndPinch();
                        ctrlPinch_ = false;
                    } else if (mouseTouch_) {
                        in.TouchUp(0, p);
                        mouseTouch_ = false;
                    }
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in.MouseButton(1, false);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Notches, up positive; a touchpad's fractions of one too.
                float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (mouseTouch_ || ctrlPinch_ || notches == 0) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                in.MouseMove(ToScreen(mx, my));
                in.Wheel(notches);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    engine.screen().fullscreen = !engine.screen().fullscreen;
                    ApplySettings(engine.screen());
                    UpdateSize(engine);
                }
                in.KeyEvent(MapKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP: in.KeyEvent(MapKey(e.key.keysym.sym), false); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ow = 1, oh = 1;
                SDL_GetRendererOutputSize(renderer_, &ow, &oh);
                Vec2 p{e.tfinger.x * ow, oh - e.tfinger.y * oh};
                int id = static_cast<int>(e.tfinger.fingerId % 1000) + 10;
                if (e.type == SDL_FINGERDOWN) in.TouchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) in.TouchMove(id, p);
                else in.TouchUp(id, p);
                break;
            }
            default: break;
        }
    }
    // The drawable size is read every frame: a fullscreen switch or a resize
    // that no event reports (no window manager) still reaches the picture.
    UpdateSize(engine);
}

void SdlBackend::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

void SdlBackend::ShowFailure(const std::string& message) {
    // The desktop's own message box where SDL has one; otherwise the message
    // in the game's window. Either way this returns once the player closed it.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vosket", message.c_str(), window_) == 0) return;
    Log::Info(std::string("No desktop message box (") + SDL_GetError() + "), the window shows the message");
    ShowFailureInWindow(message);
}

void SdlBackend::ShowFailureInWindow(const std::string& message) {
    if (!window_ || !renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const int pixelSize = std::max(14, w / 24);
    const std::string text = message + "\n\n(Click or press a key to close.)";
    TextLayout layout = LayoutText(text, pixelSize, false, true, w * 4 / 5, 1.2f);
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> lines;
    int y = std::max(0, (h - layout.height()) / 2);
    for (const TextLine& line : layout.lines) {
        if (SDL_Surface* s = RenderLine(line, layout, 0, 0)) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
            if (t) {
                SDL_SetTextureColorMod(t, 0xff, 0xf3, 0xdc);  // the game's cream on its night blue
                lines.push_back({t, SDL_Rect{(w - s->w) / 2, y, s->w, s->h}});
            }
            SDL_FreeSurface(s);
        }
        y += layout.lineHeight;
    }
    SDL_RaiseWindow(window_);
    for (bool open = true; open;) {
        SDL_SetRenderDrawColor(renderer_, 0x0d, 0x10, 0x30, 0xff);
        SDL_RenderClear(renderer_);
        for (const auto& [t, rect] : lines) SDL_RenderCopy(renderer_, t, nullptr, &rect);
        SDL_RenderPresent(renderer_);
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 250)) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_KEYDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERUP: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            default: break;
        }
    }
    for (const auto& [t, rect] : lines) SDL_DestroyTexture(t);
}

void SdlBackend::Shutdown() {
    if (window_) {
        NotePlacement();
        SavePlacement();
    }
    if (renderer_) {
        SoftTarget::Detach(renderer_);
        Texture::ReleaseRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    soft_ = false;
    softSurface_ = {};
    minimised_ = hidden_ = covered_ = false;
}

}  // namespace platform
