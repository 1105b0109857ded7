#pragma once
// A fresh world on a screen of a chosen size, input fed a frame at a time,
// and templates read from text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/resources/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIReaders.h"

namespace ui_test {

// One offscreen target per screen size for the whole run: cached GPU copies
// of textures are keyed by their renderer, which must not come and go.
inline SDL_Renderer* OffscreenTarget() {
    static std::map<std::pair<int, int>, std::unique_ptr<platform::HeadlessBackend>> targets;
    platform::ScreenSettings& s = platform::Engine::Get().screen();
    auto& backend = targets[{s.width, s.height}];
    if (!backend) {
        backend = std::make_unique<platform::HeadlessBackend>();
        backend->Init(s);
    }
    return backend->Renderer();
}

// What the target shows now, as 32-bit pixels.
using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
inline SurfacePtr ReadTarget(SDL_Renderer* target) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    return SurfacePtr(s, SDL_FreeSurface);
}

class UIWorld : public ::testing::Test {
protected:
    explicit UIWorld(int width = 1080, int height = 1920) {
        platform::ScreenSettings& s = platform::Engine::Get().screen();
        savedW_ = s.width;
        savedH_ = s.height;
        s.width = width;
        s.height = height;
        platform::RegisterUIComponents();
        platform::InputState::Main().Reset();
        world_ = std::make_unique<platform::World>();
    }
    ~UIWorld() override {
        world_.reset();
        platform::InputState::Main().Reset();
        platform::Engine::Get().screen().width = savedW_;
        platform::Engine::Get().screen().height = savedH_;
    }

    // Builds a template from XML text; fails the test when it does not parse.
    platform::Ref<platform::Object> Build(const std::string& xml) {
        auto t = platform::Template::Parse(xml, "test");
        if (!t) {
            ADD_FAILURE() << "template did not parse";
            return {};
        }
        return t->Instantiate();
    }

    // One frame of input: the events, then the routing step.
    void Frame() {
        platform::InputState::Main().BeginFrame();
        platform::EventSystem::Current()->Process();
    }
    // A tap: down in one frame, up in the next (screen pixels, y up).
    void Tap(platform::Vec2 at, int id = 0) {
        platform::InputState::Main().TouchDown(id, at);
        Frame();
        platform::InputState::Main().TouchUp(id, at);
        Frame();
    }

private:
    std::unique_ptr<platform::World> world_;
    int savedW_ = 0, savedH_ = 0;
};

}  // namespace ui_test
