// The desktop back end's input mapping, on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>

#include "helpers/Frames.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoftTarget.h"
#include "platform/sdl/SdlBackend.h"
#include "prefs/PrefTestSupport.h"

using namespace platform;

namespace {
class SdlBackendTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once and the test body is not run, so a machine without a
    // usable video driver reports a skip, not a failure.
    void SetUp() override {
        screen_.width = 540;
        screen_.height = 960;
        ok_ = backend_.Init(screen_);
        if (!ok_) GTEST_SKIP() << "no SDL video driver here";
        // Opening a window raises events of its own. They are pumped into the queue and then
        // dropped, so that the first Poll of a test sees just what the test pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // One call is one input frame: the queued events go into the input state first, and BeginFrame
    // then makes them the touches and keys that the test reads.
    void Poll() {
        backend_.PollEvents(Engine::Get());
        InputState::Main().BeginFrame();
    }
    SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Members are destroyed in reverse order, so the back end goes before the world it was used
    // in.
    testing_support::FreshWorld world_;
    ScreenSettings screen_;
    SdlBackend backend_;
    bool ok_ = false;
};
}  // namespace

TEST_F(SdlBackendTest, LeftClickIsTouchZeroWithTheOriginBottomLeft) {
    EXPECT_EQ(screen_.width, 540);
    Push(Button(SDL_MOUSEBUTTONDOWN, 100, 60));
    Poll();
    ASSERT_EQ(InputState::Main().touchCount(), 1);
    Touch t = InputState::Main().GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 100);
    // SDL counts y from the top and touches count it from the bottom: 960 - 60 = 900.
    EXPECT_FLOAT_EQ(t.position.y, 900);
    Push(Button(SDL_MOUSEBUTTONUP, 100, 60));
    Poll();
    EXPECT_EQ(InputState::Main().GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still reported in the frame it ends. A further frame without events
    // removes it.
    Poll();
    EXPECT_EQ(InputState::Main().touchCount(), 0);
}

// The wheel is the wheel, at the pointer: notches up positive (a flipped
// wheel's reversed), a touchpad's fractions kept; no fingers.
TEST_F(SdlBackendTest, WheelNotchesReachTheGameAtThePointer) {
    SDL_WarpMouseInWindow(nullptr, 270, 480);
    struct Case {
        int y;
        float precise;
        Uint32 direction;
        float notches;
    } cases[] = {{1, 0, SDL_MOUSEWHEEL_NORMAL, 1},
                 {-2, 0, SDL_MOUSEWHEEL_NORMAL, -2},
                 {1, 0, SDL_MOUSEWHEEL_FLIPPED, -1},
                 {0, 0.25f, SDL_MOUSEWHEEL_NORMAL, 0.25f}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = c.y;
        e.wheel.preciseY = c.precise;
        e.wheel.direction = c.direction;
        Push(e);
        Poll();
        EXPECT_FLOAT_EQ(InputState::Main().wheel(), c.notches) << c.y << " " << c.precise;
        EXPECT_EQ(InputState::Main().touchCount(), 0);
        Poll();
        EXPECT_EQ(InputState::Main().wheel(), 0) << "one frame only";
    }
}

// Escape and Backspace are the desktop's Escape (the game makes it the back
// key when no popup is open); the phone's back key stays the back key.
TEST_F(SdlBackendTest, EscapeBackspaceAndThePhonesBackKey) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    for (Case c : {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_BACKSPACE, Key::Escape}, Case{SDLK_AC_BACK, Key::Back},
                   Case{SDLK_KP_ENTER, Key::Return}}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = c.sym;
        Push(down);
        Poll();
        EXPECT_TRUE(InputState::Main().GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        Push(up);
        Poll();
        EXPECT_TRUE(InputState::Main().GetKeyUp(c.key)) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(SdlBackendTest, MinimiseAndRestoreArePauseAndResume) {
    struct PauseProbe : Component {
        std::vector<bool> seen;
        void OnPause(bool p) override { seen.push_back(p); }
    };
    Ref<Object> o = Object::Create("o");
    auto probe = o->AddComponent<PauseProbe>();
    for (Uint8 ev : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = ev;
        // Both events are queued before the single Poll, so the probe also shows that they are
        // handled in the order they came.
        Push(e);
    }
    Poll();
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

TEST(SdlRenderer, SoftwareRasterisersAreToldApart) {
    struct Case {
        const char* sdl;
        const char* gl;
        bool soft;
    } cases[] = {
        {"software", "", true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "softpipe", true},
        {"opengl", "Software Rasterizer", true},
        {"opengl", "Mesa DRI swrast", true},
        // WebGL's unmasked renderer in a browser without a GPU.
        {"", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"", "ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengles2", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.sdl, c.gl), c.soft) << c.sdl << " / " << c.gl;
}

// The dummy video driver has no GPU: the window draws through the software
// target into its surface, and follows the surface when the size changes.
TEST_F(SdlBackendTest, WithoutAGpuTheWindowSurfaceTakesTheSoftwareTarget) {
    ASSERT_TRUE(backend_.DrawsThroughSoftTarget());
    SDL_Renderer* r = backend_.Renderer();
    SoftTarget* target = SoftTarget::For(r);
    ASSERT_NE(target, nullptr);
    SDL_Window* window = backend_.Window();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 360, 640);
    backend_.PollEvents(Engine::Get());
    r = backend_.Renderer();
    ASSERT_NE(SoftTarget::For(r), nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    // A frame lands in the new surface's pixels.
    SoftTarget* now = SoftTarget::For(r);
    now->BeginFrame(SDL_Rect{0, 0, 360, 640}, SDL_Color{10, 20, 30, 255});
    SoftQuad q;
    q.origin = {0, 0};
    q.alongU = {360, 0};
    q.alongV = {0, 640};
    q.color = {200, 100, 50, 255};
    now->Draw(q);
    now->EndFrame();
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_EQ(s->w, 360);
    const uint32_t px = *static_cast<const uint32_t*>(s->pixels);
    EXPECT_EQ(px & 0xFFFFFFu, 0xC86432u);
}

// Minimised, hidden or covered, the engine runs no frame: it waits on
// events with the game paused, and draws again at once when the window is
// seen, with no game time for the wait.
TEST(SdlAway, NobodyLooksNothingRunsAndTheClockStands) {
    testing_support::FreshWorld world;
    Engine& e = Engine::Get();
    e.ClearHooks();
    auto owned = std::make_unique<SdlBackend>();
    SdlBackend* backend = owned.get();
    e.SetBackend(std::move(owned));
    if (!e.Init()) GTEST_SKIP() << "no SDL video driver here";
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    int drawn = 0;
    std::vector<bool> paused;
    e.AddRenderHook([&] { ++drawn; });
    e.AddPauseHook([&](bool p) { paused.push_back(p); });
    auto windowEvent = [](Uint8 ev) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.event = ev;
        SDL_PushEvent(&w);
    };

    e.RunFrame();
    EXPECT_EQ(drawn, 1);
    struct Case {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    for (const Case& c : cases) {
        paused.clear();
        drawn = 0;
        windowEvent(c.away);
        e.RunFrame();  // the frame that hears of it draws nothing
        EXPECT_TRUE(backend->Away());
        EXPECT_TRUE(e.paused());
        EXPECT_TRUE(AudioDevice::Main().suspended());
        EXPECT_EQ(drawn, 0);
        const double before = Time::time();
        // The window comes back a quarter second later, from another thread.
        SDL_TimerID timer = SDL_AddTimer(
            250,
            [](Uint32, void* param) -> Uint32 {
                SDL_Event w{};
                w.type = SDL_WINDOWEVENT;
                w.window.event = static_cast<Uint8>(reinterpret_cast<intptr_t>(param));
                SDL_PushEvent(&w);
                return 0;
            },
            reinterpret_cast<void*>(static_cast<intptr_t>(c.back)));
        const Uint64 t0 = SDL_GetTicks64();
        e.RunFrame();  // waits for the window, then runs and draws
        const Uint64 waited = SDL_GetTicks64() - t0;
        SDL_RemoveTimer(timer);
        EXPECT_GE(waited, 200u);
        EXPECT_FALSE(backend->Away());
        EXPECT_FALSE(e.paused());
        EXPECT_FALSE(AudioDevice::Main().suspended());
        EXPECT_EQ(drawn, 1);
        EXPECT_LT(Time::time() - before, 0.05) << "the wait became game time";
        EXPECT_EQ(paused, (std::vector<bool>{true, false}));
    }
    e.Shutdown();
    e.ClearHooks();
    e.SetBackend(nullptr);
}

// The place kept is the frame's outer corner, where a window manager puts
// a new window's frame: with a 22 px title bar and a 1 px side the inside
// sits at (201, 172) for a frame at (200, 150), and that is where it opens
// again, start after start; without a window manager nothing is taken off.
TEST(SdlBackendPlacement, TheFrameCornerIsKeptSoTheWindowDoesNotCreepDown) {
    struct Case {
        int top, left;
    } cases[] = {{22, 1}, {0, 0}, {38, 8}};
    for (const Case& c : cases) {
        SDL_Point frame{200, 150};
        for (int start = 0; start < 3; ++start) {
            const SDL_Point inside{frame.x + c.left, frame.y + c.top};  // the window manager's placing
            frame = FrameCorner(inside, c.top, c.left);                 // what is kept at the end
        }
        EXPECT_EQ(frame.x, 200) << c.top << "/" << c.left;
        EXPECT_EQ(frame.y, 150) << c.top << "/" << c.left;
    }
}

// The window's size and place are kept between runs: a remembered place off
// every display is dropped (the window opens centred at its size), a file
// without a usable size is ignored, and a size asked for wins.
TEST(SdlBackendPlacement, RememberedSizeAndPlace) {
    prefs_test::ScratchDir dir;
    const std::string file = (dir / "window.ini").string();
    struct Case {
        const char* saved;
        bool keepSize;
        int w, h;        // the window's size
        bool placeKept;  // opened at (100, 50)
    };
    const Case cases[] = {
        {"x=100\ny=50\nwidth=450\nheight=800\nfullscreen=0\n", true, 450, 800, true},
        {"x=-9000\ny=50\nwidth=450\nheight=800\n", true, 450, 800, false},
        {"x=100\ny=50\nwidth=12\nheight=nonsense\n", true, 540, 960, false},
        {"x=100\ny=50\nwidth=450\nheight=800\n", false, 540, 960, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        testing_support::FreshWorld world;
        prefs_test::WriteAll(dir / "window.ini", c.saved);
        ScreenSettings screen;  // 540 x 960 asked for
        int x = 0, y = 0, w = 0, h = 0;
        {
            SdlBackend backend;
            backend.RememberPlacement(file, c.keepSize);
            if (!backend.Init(screen)) GTEST_SKIP() << "no SDL video driver here";
            SDL_Window* window = backend.Window();
            ASSERT_NE(window, nullptr);
            SDL_GetWindowSize(window, &w, &h);
            SDL_GetWindowPosition(window, &x, &y);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(x == 100 && y == 50, c.placeKept) << x << "," << y;
            SDL_SetWindowPosition(window, 120, 70);
            SDL_Event moved{};
            moved.type = SDL_WINDOWEVENT;
            moved.window.event = SDL_WINDOWEVENT_MOVED;
            SDL_PushEvent(&moved);
            backend.PollEvents(Engine::Get());
        }  // shut down: written
        const std::string written = prefs_test::ReadAll(dir / "window.ini");
        EXPECT_NE(written.find("x=120\ny=70\nwidth=" + std::to_string(c.w) + "\nheight=" + std::to_string(c.h)),
                  std::string::npos)
            << written;
    }
}
