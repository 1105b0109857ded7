#pragma once
// Drawing a frame: the whole target is cleared to black, then each camera's
// viewport to its clear colour, then whatever draws itself in that camera
// (canvases register drawers here).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace platform {

// What the draws of a frame cover on the target, for benchmarks. Both
// drawing paths report to the one installed (nothing is counted, and
// nothing costs anything, when none is): the software target the pixels
// it fills, the GPU path the area of every polygon it submits inside the
// clip, which is what the GPU rasterises.
class FillCounter {
public:
    virtual ~FillCounter() = default;
    // A graphic of this node starts drawing: the pixels up to the next
    // call are its own.
    virtual void BeginDraw(const std::string& node) { (void)node; }
    virtual void Pixels(double pixels) = 0;
    // With countVisible, the software target also reports, after each
    // quad's Pixels, how many pixels it changed by more than two levels in
    // a channel (what drawing it anywhere less would show).
    virtual void VisiblePixels(double pixels) { (void)pixels; }
    bool countVisible = false;
    // The GPU path only counts what it would submit (the benchmark of a
    // path it does not draw through).
    bool countOnly = false;

    // The area of the convex polygon p[0..n) inside clip, in pixels.
    static double CoveredPixels(const Vec2* p, int n, const SDL_Rect& clip);
};

class Renderer {
public:
    static Renderer& Main();

    // Draws one frame into target (the engine's render hook calls this).
    void DrawFrame(SDL_Renderer* target);

    // Drawers run in order of their layer, after the camera clears.
    using Drawer = std::function<void(SDL_Renderer*)>;
    int AddDrawer(int layer, Drawer d);
    void RemoveDrawer(int id);

    // Saves what the target shows now as a PNG (or JPG by extension).
    static bool SaveTarget(SDL_Renderer* target, const std::string& file);

    // The counter the drawing paths report to; null: none.
    void SetFillCounter(FillCounter* c) { fillCounter_ = c; }
    FillCounter* fillCounter() const { return fillCounter_; }
    // Whether the GPU path draws only what of a quad can show (on by
    // default; off, for comparing, every quad whole).
    void SetTrimsQuads(bool on) { trimsQuads_ = on; }
    bool trimsQuads() const { return trimsQuads_; }

private:
    struct Entry {
        int id;
        int layer;
        Drawer draw;
    };
    std::vector<Entry> drawers_;
    int nextId_ = 1;
    FillCounter* fillCounter_ = nullptr;
    bool trimsQuads_ = true;
};

}  // namespace platform
