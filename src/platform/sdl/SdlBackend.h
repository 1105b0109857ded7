#pragma once
// The desktop back end: an SDL window, real frame time, mouse and keyboard
// mapped onto touches and the back key.
#include <SDL.h>

#include "platform/core/Engine.h"

namespace platform {

class SdlBackend : public Backend {
public:
    ~SdlBackend() override;
    bool Init(ScreenSettings& screen) override;
    double BeginFrame(const ScreenSettings& screen) override;
    void PollEvents(Engine& engine) override;
    bool WantsRender() const override { return true; }
    SDL_Renderer* Renderer() override { return renderer_; }
    void Present() override;
    void ApplySettings(const ScreenSettings& screen) override;
    void Shutdown() override;
    bool IsHeadless() const override { return false; }
    int MaxTextureSize() const override { return maxTexture_; }

private:
    Vec2 ToScreen(int x, int y) const;
    void UpdateSize(Engine& engine);
    void BeginPinch(Vec2 center, float distance);
    void MovePinch(float distance);
    void EndPinch();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Uint64 lastCounter_ = 0;
    int maxTexture_ = 4096;
    // Mouse as touch 0; the wheel and Ctrl+drag as a two-finger pinch.
    bool mouseTouch_ = false;
    bool ctrlPinch_ = false;
    Vec2 pinchCenter_;
    Vec2 pinchAnchor_;
    float pinchDistance_ = 0;
};

}  // namespace platform
