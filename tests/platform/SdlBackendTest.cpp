// The desktop back end's input mapping, on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include "helpers/Frames.h"
#include "platform/sdl/SdlBackend.h"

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

TEST_F(SdlBackendTest, WheelIsATwoFingerPinchThatSpreadsForUp) {
    // A null window means the one with mouse focus; 270, 480 is the middle of the 540 x 960
    // screen.
    SDL_WarpMouseInWindow(nullptr, 270, 480);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    Push(e);
    Poll();
    ASSERT_EQ(InputState::Main().touchCount(), 2);
    float d0 = (InputState::Main().GetTouch(0).position - InputState::Main().GetTouch(1).position).Length();
    // Nothing new is pushed from here on. The single wheel step plays out over three frames: two
    // fingers down, moved further apart, then ended.
    Poll();
    ASSERT_EQ(InputState::Main().touchCount(), 2);
    EXPECT_EQ(InputState::Main().GetTouch(0).phase, TouchPhase::Moved);
    float d1 = (InputState::Main().GetTouch(0).position - InputState::Main().GetTouch(1).position).Length();
    EXPECT_GT(d1, d0);
    Poll();
    EXPECT_EQ(InputState::Main().GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlBackendTest, EscapeAndBackspaceAreTheBackKey) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = k;
        Push(down);
        Poll();
        EXPECT_TRUE(InputState::Main().GetKeyDown(Key::Back));
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        Push(up);
        Poll();
        EXPECT_TRUE(InputState::Main().GetKeyUp(Key::Back));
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
