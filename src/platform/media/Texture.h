#pragma once
// A texture: pixels loaded from PNG or JPG, or SVG art that is rasterised
// once for each size it is drawn at. Created pixel buffers (screen captures,
// photos) are textures too.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace platform {
struct SoftImage;
}

namespace platform {

// The part of a raster that can show, for drawing no more than that: a
// convex polygon of at most eight corners around every texel that is not
// fully clear, with a texel to spare for filtering, in texture coordinates
// (0..1, v down). All of the raster when it has no clear texels to leave out.
struct VisibleShape {
    static constexpr int kMaxCorners = 8;
    int corners = 0;  // 0: nothing shows
    float u[kMaxCorners] = {}, v[kMaxCorners] = {};
    bool whole = true;  // the raster's own rectangle

    // Of a surface's pixels (any format).
    static VisibleShape Of(SDL_Surface* s);
};

class Texture {
public:
    // The longest side vector art is rasterised at, however large it is drawn.
    static constexpr int kMaxRasterSide = 4096;
    // Vector art keeps at most this many drawn sizes of each kind of copy
    // (GPU, software); the one drawn least recently goes first.
    static constexpr size_t kMaxVectorSizes = 3;
    // Frames a new drawn size of vector art must last before it gets a raster
    // of its own. Until then (a pinch, a scale animation) the nearest larger
    // raster serves, drawn smaller, or a raster with room to grow is made.
    static constexpr long long kSettleFrames = 6;

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // From a file; SVG is kept as vector data.
    static std::shared_ptr<Texture> LoadFile(const std::string& file);
    // From encoded bytes (PNG, JPG, SVG).
    static std::shared_ptr<Texture> LoadMemory(const std::string& bytes, bool svg);
    // An empty RGBA texture.
    static std::shared_ptr<Texture> Create(int width, int height);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isVector() const { return !svg_.empty(); }

    // 32-bit pixels, RGBA in memory order, rows from the top.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgba);
    SDL_Surface* Surface() const { return EnsureSurface(); }
    // Marks the pixels changed so the next draw uploads them.
    void Apply() { ++version_; }

    // A GPU texture for this renderer at the size it is drawn (vector art is
    // rasterised at that size, once, and kept).
    SDL_Texture* ForRenderer(SDL_Renderer* renderer, int drawWidth, int drawHeight);
    // The same, with what of it can show (the shape of the copy returned).
    SDL_Texture* ForRenderer(SDL_Renderer* renderer, int drawWidth, int drawHeight, const VisibleShape*& shape);
    // The pixels for drawing straight into a software target, at the size
    // they are drawn (vector art rasterised as for ForRenderer).
    std::shared_ptr<const SoftImage> ForSoft(int drawWidth, int drawHeight);
    // Destroys every copy any texture made for renderer. A back end calls it
    // before it destroys the renderer, which takes the copies' memory with
    // it: nothing is left to destroy twice, and a renderer made later at the
    // same address starts with no copies.
    static void ReleaseRenderer(SDL_Renderer* renderer);
    // Whether any pixel is not fully opaque (drawn with blending only then).
    bool HasAlpha() const { return hasAlpha_; }
    size_t CachedSizes() const { return gpu_.size() + soft_.size(); }

private:
    Texture();
    void ScanAlpha();
    std::string name_;
    SDL_Surface* EnsureSurface() const;
    std::string svg_;
    // Raster pixels, or the SVG at its natural size (made on first use).
    mutable SDL_Surface* surface_ = nullptr;
    mutable bool rasterTried_ = false;
    int width_ = 0, height_ = 0;
    mutable bool hasAlpha_ = true;
    mutable bool alphaKnown_ = true;
    int version_ = 0;
    struct Gpu {
        SDL_Texture* tex = nullptr;
        VisibleShape shape;
        int version = -1;
        long long used = 0;  // frame last drawn
        bool ready() const { return tex != nullptr; }
    };
    SDL_Renderer* gpuRenderer_ = nullptr;
    std::map<std::pair<int, int>, Gpu> gpu_;
    struct Soft {
        std::shared_ptr<const SoftImage> image;
        int version = -1;
        long long used = 0;
        bool ready() const { return image != nullptr; }
    };
    std::map<std::pair<int, int>, Soft> soft_;
    // Drawn sizes not yet given a raster: since when, and when last asked.
    struct Pending {
        long long first = 0, last = 0;
    };
    using PendingSizes = std::map<std::pair<int, int>, Pending>;
    PendingSizes gpuPending_, softPending_;
    // Which cached size serves a draw at key, and the size a new raster
    // should have when none does. Copies is gpu_ or soft_, with its pending.
    template <class Copies>
    typename Copies::iterator Choose(Copies& copies, PendingSizes& pending, std::pair<int, int> key,
                                     std::pair<int, int>& rasterKey);
    // Drops the least recently drawn sizes beyond kMaxVectorSizes.
    template <class Copies, class Drop>
    void Trim(Copies& copies, Drop drop);
    void DropGpu();
    std::pair<int, int> SizeKey(int drawWidth, int drawHeight) const;
    // The pixels at a size key, and whether the caller owns the surface.
    SDL_Surface* RasterFor(std::pair<int, int> key, bool& owned);
};

}  // namespace platform
