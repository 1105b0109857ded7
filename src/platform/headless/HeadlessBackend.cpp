/*
 * Gives the engine a fixed frame step and, on first request, a software renderer that draws into
 * an offscreen surface.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/core/Log.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"

namespace platform {

HeadlessBackend::~HeadlessBackend() { Shutdown(); }

bool HeadlessBackend::Init(ScreenSettings& screen) {
    width_ = screen.width;
    height_ = screen.height;
    return true;
}

double HeadlessBackend::BeginFrame(const ScreenSettings& screen) {
    (void)screen;
    return step_;
}

SDL_Renderer* HeadlessBackend::Renderer() {
    // Created on first use with the size Init copied, so a later change to the screen settings
    // does not reach an existing surface.
    if (renderer_) return renderer_;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("Headless surface failed : ") + SDL_GetError());
        return nullptr;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Headless renderer failed : ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SoftTarget::Attach(renderer_, surface_);
    return renderer_;
}

void HeadlessBackend::Shutdown() {
    // The renderer's attachments go while its pointer is still valid, and the surface is freed
    // last because the renderer draws into it.
    if (renderer_) {
        SoftTarget::Detach(renderer_);
        Texture::ReleaseRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

}  // namespace platform
