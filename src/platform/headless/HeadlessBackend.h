#pragma once
// No window, no audio device, a fixed time step. Frames are drawn into an
// offscreen surface only when something asks for a picture.
#include <SDL.h>

#include "platform/core/Engine.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double fixedStep = 1.0 / 60.0) : step_(fixedStep) {}
    ~HeadlessBackend() override;

    bool Init(ScreenSettings& screen) override;
    double BeginFrame(const ScreenSettings& screen) override;
    void PollEvents(Engine& engine) override { (void)engine; }
    bool WantsRender() const override { return renderEveryFrame_ || renderNext_; }
    SDL_Renderer* Renderer() override;
    void Present() override { renderNext_ = false; }
    void Shutdown() override;
    bool IsHeadless() const override { return true; }

    void RequestRender() { renderNext_ = true; }
    void SetRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    SDL_Surface* Surface() { return surface_; }
    double step() const { return step_; }

private:
    double step_;
    bool renderNext_ = false;
    bool renderEveryFrame_ = false;
    int width_ = 1080, height_ = 1920;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace platform
