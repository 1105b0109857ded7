/*
 * Draws a frame by clearing the target and running the registered drawers in layer order, and can
 * also write the target's pixels to an image file. DrawFrame takes the view and clear colour from
 * the main camera, then clears through the SoftTarget attached to the renderer if one is usable,
 * or with plain SDL calls otherwise. With a SoftTarget, the drawers must run between its
 * BeginFrame and EndFrame.
 */
#include "platform/media/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Camera.h"
#include "platform/media/SoftTarget.h"

namespace platform {

Renderer& Renderer::Main() {
    static Renderer r;
    return r;
}

int Renderer::AddDrawer(int layer, Drawer d) {
    int id = nextId_++;
    drawers_.push_back({id, layer, std::move(d)});
    // A stable sort keeps drawers of equal layer in the order they were added.
    std::stable_sort(drawers_.begin(), drawers_.end(), [](const Entry& a, const Entry& b) { return a.layer < b.layer; });
    return id;
}

void Renderer::RemoveDrawer(int id) {
    drawers_.erase(std::remove_if(drawers_.begin(), drawers_.end(), [id](const Entry& e) { return e.id == id; }),
                   drawers_.end());
}

void Renderer::DrawFrame(SDL_Renderer* target) {
    if (!target) return;
    SDL_RenderSetViewport(target, nullptr);
    SDL_RenderSetClipRect(target, nullptr);
    // Black, then the camera's viewport in its clear colour.
    SDL_Rect view{0, 0, 0, 0};
    SDL_Color color{0, 0, 0, 255};
    Ref<Camera> cam = Camera::main();
    if (cam) {
        // Hooks run before the rectangle and colour are read, so changes they make to the camera
        // count this frame.
        for (auto& hook : cam->onPreCull) hook();
        Rect r = cam->PixelRect();
        int h = Screen::height();
        // Flips y from bottom-up to SDL's top-down: with h 720, r.y 100 and r.h 200 the top edge
        // is 420. Adding 0.5 rounds to the nearest pixel.
        view = {static_cast<int>(r.x + 0.5f), static_cast<int>(h - (r.y + r.h) + 0.5f), static_cast<int>(r.w + 0.5f),
                static_cast<int>(r.h + 0.5f)};
        Color c = cam->clearColor;
        color = {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255};
    }
    SoftTarget* soft = SoftTarget::For(target);
    if (soft) {
        soft->BeginFrame(view, color);
    } else {
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
        if (cam) {
            SDL_SetRenderDrawColor(target, color.r, color.g, color.b, 255);
            // A clear, not a blend.
            SDL_BlendMode before = SDL_BLENDMODE_NONE;
            SDL_GetRenderDrawBlendMode(target, &before);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(target, &view);
            SDL_SetRenderDrawBlendMode(target, before);
        }
    }
    // Iterating a copy lets a drawer add or remove drawers; such changes take effect next frame.
    auto copy = drawers_;
    for (auto& d : copy) d.draw(target);
    // Performs a clear still pending and draws quads held back for the cache.
    if (soft) soft->EndFrame();
}

bool Renderer::SaveTarget(SDL_Renderer* target, const std::string& file) {
    if (!target) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) {
        std::string lower = file;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // The length check matters: for a three-character name, size minus 4 wraps round to npos,
        // which a failed rfind would match.
        bool jpg = lower.size() > 4 && (lower.rfind(".jpg") == lower.size() - 4 || lower.rfind(".jpeg") == lower.size() - 5);
        ok = (jpg ? IMG_SaveJPG(s, file.c_str(), 92) : IMG_SavePNG(s, file.c_str())) == 0;
    }
    if (!ok) Log::Warning("Screenshot could not be saved : " + file);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
