#pragma once
// Test helpers: a fresh world and clock, frames stepped like the engine
// steps them.
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace testing_support {

// A fresh world, clock and input for one test; restores nothing global
// beyond those.
class FreshWorld {
public:
    FreshWorld() {
        platform::Clock::Main().Reset();
        platform::InputState::Main().Reset();
        world_ = std::make_unique<platform::World>();
    }
    ~FreshWorld() { world_.reset(); }
    platform::World& world() { return *world_; }

    // One frame without a back end: clock, input, starts, updates,
    // sequences, (render hook), end-of-frame, destruction.
    void Frame(double dt = 1.0 / 60.0, const std::function<void()>& render = {}) {
        platform::Clock::Main().Advance(dt);
        platform::InputState::Main().BeginFrame();
        world_->RunStarts();
        world_->RunUpdates();
        world_->sequences().ResumeDue();
        if (render) render();
        world_->sequences().ResumeEndOfFrame();
        world_->RunDestroys();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

private:
    std::unique_ptr<platform::World> world_;
};

}  // namespace testing_support
