/*
 * Draws a frame by clearing the target and running the registered drawers, and can save the
 * target's picture to an image file. DrawFrame settles the camera's viewport first, then begins
 * the frame on the software target if the SDL renderer has one and on the GPU path otherwise. The
 * drawers run between that path's BeginFrame and EndFrame, in layer order. The polygon area
 * function serves fill counting and shares no state with the renderer.
 */
#include "platform/media/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Camera.h"
#include "platform/media/GpuPicture.h"
#include "platform/media/SoftTarget.h"

namespace platform {

double FillCounter::CoveredPixels(const Vec2* p, int n, const SDL_Rect& clip) {
    // The polygon cut by each side of the clip in turn, then its area.
    constexpr int kMax = 24;
    // Cutting a convex polygon by one side adds at most one corner, so 20 corners and four cuts
    // fit the 24 places. Larger polygons count as 0.
    if (n < 3 || n > kMax - 4 || clip.w <= 0 || clip.h <= 0) return 0;
    Vec2 a[kMax], b[kMax];
    int count = n;
    std::copy(p, p + n, a);
    const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const float x1 = x0 + static_cast<float>(clip.w), y1 = y0 + static_cast<float>(clip.h);
    // Keeps the corners inside and adds a point where an edge changes sides. cross runs only for
    // such edges, so its divisor is not zero.
    auto cut = [&](auto inside, auto cross) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 cur = a[i], next = a[(i + 1) % count];
            const bool in0 = inside(cur), in1 = inside(next);
            if (in0) b[out++] = cur;
            if (in0 != in1) b[out++] = cross(cur, next);
        }
        count = out;
        std::copy(b, b + out, a);
    };
    auto atX = [](float x) {
        return [x](Vec2 u, Vec2 v) { const float t = (x - u.x) / (v.x - u.x); return Vec2{x, u.y + (v.y - u.y) * t}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 u, Vec2 v) { const float t = (y - u.y) / (v.y - u.y); return Vec2{u.x + (v.x - u.x) * t, y}; };
    };
    cut([x0](Vec2 v) { return v.x >= x0; }, atX(x0));
    cut([x1](Vec2 v) { return v.x <= x1; }, atX(x1));
    cut([y0](Vec2 v) { return v.y >= y0; }, atY(y0));
    cut([y1](Vec2 v) { return v.y <= y1; }, atY(y1));
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2 u = a[i], v = a[(i + 1) % count];
        twice += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    // The shoelace sum is signed by winding; the absolute value accepts both directions. A 10 x 10
    // square half inside the clip gives 50.
    return std::fabs(twice) / 2;
}

Renderer& Renderer::Main() {
    static Renderer r;
    return r;
}

int Renderer::AddDrawer(int layer, Drawer d) {
    int id = nextId_++;
    drawers_.push_back({id, layer, std::move(d)});
    // The stable sort keeps drawers of equal layer in the order they were added.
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
        // The hooks run before the rectangle is read, so their changes to the camera count in this
        // frame.
        for (auto& hook : cam->onPreCull) hook();
        Rect r = cam->PixelRect();
        int h = Screen::height();
        // Camera rectangles count y from the bottom, SDL from the top: height 1080, y 100 and h
        // 500 give a top of 480. Adding 0.5 rounds to whole pixels.
        view = {static_cast<int>(r.x + 0.5f), static_cast<int>(h - (r.y + r.h) + 0.5f), static_cast<int>(r.w + 0.5f),
                static_cast<int>(r.h + 0.5f)};
        Color c = cam->clearColor;
        color = {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255};
    }
    SoftTarget* soft = SoftTarget::For(target);
    if (soft) {
        soft->BeginFrame(view, color);
    } else {
        GpuPicture::Main().BeginFrame(target, view, color);
    }
    // Works on a copy because a drawer may add or remove drawers while it runs; such changes show
    // from the next frame.
    auto copy = drawers_;
    for (auto& d : copy) d.draw(target);
    if (soft) soft->EndFrame();
    else GpuPicture::Main().EndFrame();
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
        // The length check matters: for a four-letter name, size() - 5 would wrap to the value
        // rfind returns for not found, and the name would pass as a JPG.
        bool jpg = lower.size() > 4 && (lower.rfind(".jpg") == lower.size() - 4 || lower.rfind(".jpeg") == lower.size() - 5);
        ok = (jpg ? IMG_SaveJPG(s, file.c_str(), 92) : IMG_SavePNG(s, file.c_str())) == 0;
    }
    if (!ok) Log::Warning("Screenshot could not be saved : " + file);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
