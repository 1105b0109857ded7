#pragma once
// Drawing straight into the pixels of a software target (the headless
// back end's surface). SDL's software renderer fills every textured
// triangle through a general per-pixel path at 10-20 ns a pixel; the game
// only ever draws parallelograms of one colour, which are filled here a
// span at a time from premultiplied pixels.
//
// A frame that starts with the same run of quads as the frame before (the
// backdrop) keeps the picture of that run and copies it next time instead
// of drawing the run again. Anything drawn through SDL in between ends the
// run, so the order of what reaches the pixels never changes.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Pixels ready for drawing: premultiplied ARGB, rows from the top. Each
// image has an id no other image gets, so a frame can tell what it drew.
struct SoftImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint64_t id = 0;
    bool opaque = false;  // every pixel has full alpha
    // A texel this faint or fainter counts as clear when the part of an
    // image that shows is found: blended or added at full colour it moves a
    // pixel by at most this many levels (the long tails of soft glows and
    // dots, which would otherwise be walked across most of the screen).
    static constexpr uint8_t kFaintAlpha = 2;
    // The texels that are not faint: x0 <= x < x1, y0 <= y < y1
    // (all 0 when every texel is clear).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The same for each row: x0 <= x < x1 (x0 == x1 when the row is clear).
    struct Span {
        int x0 = 0, x1 = 0;
    };
    std::vector<Span> rows;

    // From a surface of any format; null when it cannot be read.
    static std::shared_ptr<SoftImage> FromSurface(SDL_Surface* s);
};

// One quad: the screen points of the texture corners (u0,v0), (u1,v0) and
// (u0,v1) (the fourth follows), a colour that multiplies the pixels, and
// how the result meets what is below. No image: a solid colour.
struct SoftQuad {
    std::shared_ptr<const SoftImage> image;
    Vec2 origin, alongU, alongV;  // origin, and the two edges from it
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

class SoftTarget {
public:
    // Draws into surface whatever the game draws through renderer (which
    // must be the software renderer made for that surface). ARGB8888 and
    // RGB888 surfaces only; false otherwise.
    static bool Attach(SDL_Renderer* renderer, SDL_Surface* surface);
    static void Detach(SDL_Renderer* renderer);
    // The target of renderer when quads can go straight to its pixels now
    // (no render target, scale or viewport in the way); null otherwise.
    static SoftTarget* For(SDL_Renderer* renderer);
    // Call before drawing through SDL itself on renderer: SDL's draw then
    // ends the run of quads a cached picture may stand for.
    static void BeforeSdlDraw(SDL_Renderer* renderer);

    // A frame: clearKey stands for what was cleared before it (a cached
    // picture holds the clear too).
    void BeginFrame(uint64_t clearKey);
    // A frame that starts black with view in color; the target clears it
    // itself, and not at all when the frame starts from its picture.
    void BeginFrame(const SDL_Rect& view, SDL_Color color);
    void EndFrame();

    // Whether quads of this blend mode can be filled here (none, blend, add).
    static bool Supports(SDL_BlendMode blend);
    void Draw(SoftQuad q);

    // For tests and benchmarks.
    // Quads the last frame took from the cached picture instead of drawing.
    size_t QuadsFromCacheLastFrame() const { return fromCacheLastFrame_; }
    // Pixels the last frame filled (the picture's copy not counted).
    double PixelsFilledLastFrame() const { return filledLastFrame_; }
    // Pixels the last frame copied from the kept picture.
    double PixelsCopiedLastFrame() const { return copiedLastFrame_; }
    // The pixels of the target now that differ from the kept picture by
    // more than two levels in a colour channel (0 when none is kept).
    double PixelsBeyondKeptPicture() const;
    // Whether a frame's leading run is kept as a picture (on by default).
    void SetCaching(bool on);
    // Threads that fill a frame's quads, band by band (0: by the target's
    // size, more than one only for large targets).
    void SetThreads(int threads);

    ~SoftTarget();

private:
    SoftTarget(SDL_Renderer* r, SDL_Surface* s);
    class Workers;
    // A quad waiting to be filled: within bounds, rows y0 <= y < y1.
    struct Pending {
        SoftQuad quad;
        SDL_Rect bounds{};
        int y0 = 0, y1 = 0;
    };
    struct Key {
        uint64_t image = 0;  // 0: solid colour; ~0: an SDL draw
        float geometry[6] = {};
        float uv[4] = {};
        uint32_t color = 0;
        int blend = 0;
        int clip[4] = {};  // x, y, w, h; all 0 when not clipped
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(const SoftQuad& q) const;
    void Fill(const SoftQuad& q, const SDL_Rect* clip);
    // Quads are filled when what follows needs their pixels: SDL's own
    // draws, the kept picture, the end of the frame.
    void FillPending();
    int ThreadsFor() const;
    static int64_t FillRows(const SoftQuad& q, const SDL_Rect& bounds, uint8_t* pixels, int pitch,
                            std::vector<uint32_t>& span);
    void Note(const Key& k, float area);
    void ReplayDeferred();
    void Snapshot(size_t quads);
    void UseCache();
    void ClearNow();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    bool inFrame_ = false;
    bool caching_ = true;
    uint64_t clearKey_ = 0;
    bool clearPending_ = false;
    SDL_Rect clearView_{};
    uint32_t clearColor_ = 0;
    std::vector<Key> keys_, previousKeys_;
    bool matchingPrevious_ = false;
    float leadingArea_ = 0;
    bool deferring_ = false;
    std::vector<SoftQuad> deferred_;
    bool cacheValid_ = false;
    uint64_t cacheClearKey_ = 0;
    std::vector<Key> cacheKeys_;
    float cacheArea_ = 0;
    std::vector<uint32_t> cache_;
    size_t fromCache_ = 0, fromCacheLastFrame_ = 0;
    double filled_ = 0, filledLastFrame_ = 0;
    double copied_ = 0, copiedLastFrame_ = 0;
    std::vector<uint32_t> span_;
    std::vector<Pending> pending_;
    bool copyPending_ = false;  // the kept picture goes back in before the pending quads
    int threads_ = 0;
    std::unique_ptr<Workers> workers_;
    int workersCount_ = 0;
};

}  // namespace platform
