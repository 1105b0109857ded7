#include "platform/media/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/media/ImageHeader.h"
#include "platform/core/Time.h"
#include "platform/media/GpuPicture.h"
#include "platform/media/SoftTarget.h"

namespace platform {

namespace {
// Takes ownership of s: it is either returned as it is or freed after conversion, so the caller
// keeps only the result. A failed conversion gives null with s already gone.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// A width and height of 0 ask for the natural size. Before SDL_image 2.6 the size is ignored, so
// callers must read the real size from the surface. The stream reads svg in place, so the string
// has to outlive the decode.
SDL_Surface* RasteriseSvg(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
#else
    (void)w;
    (void)h;
    SDL_Surface* s = IMG_LoadTyped_RW(rw, 0, "SVG");
#endif
    // Neither loader is told to close the stream, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    return ToRgba(s);
}

// The whole-pixel width and height written on the root <svg> element, as
// the rasteriser takes them for the natural size; false when they are not
// plain whole numbers (then the art is rasterised to find out).
bool SvgNaturalSize(const std::string& svg, int& w, int& h) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string tag = svg.substr(open, close - open);
    auto attr = [&tag](const char* name, int& out) {
        for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            // The name must follow white space, so that searching for "width" skips the tail of
            // "stroke-width" and moves on to the next match.
            if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t')) continue;
            size_t i = at + std::strlen(name);
            if (i + 1 >= tag.size() || tag[i] != '=' || (tag[i + 1] != '"' && tag[i + 1] != '\'')) continue;
            const char quote = tag[i + 1];
            const size_t end = tag.find(quote, i + 2);
            if (end == std::string::npos) return false;
            std::string v = tag.substr(i + 2, end - i - 2);
            if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
            // "120px" has become "120" by now and passes; "12.5", "50%" and "10em" fail. Six
            // digits at most keep std::stoi within range.
            if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return false;
            out = std::stoi(v);
            return out > 0;
        }
        return false;
    };
    // A false result can leave w already written, so the caller must set both sizes itself in that
    // case.
    return attr("width", w) && attr("height", h);
}

// Expects RGBA32, where alpha is the fourth byte of each pixel. Stops at the first pixel below
// 255.
bool AnyTranslucent(SDL_Surface* s) {
    if (!s) return false;
    bool found = false;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && !found; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) {
                found = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return found;
}
}  // namespace

// Vector art read with its size on the root element waits for its natural
// size raster until something asks for those pixels: loading a screen then
// parses no art, and what is only drawn scaled is never rasterised twice.
SDL_Surface* Texture::EnsureSurface() const {
    if (!surface_ && isVector() && !rasterTried_) {
        // Set before the attempt, so art that fails to decode is tried and logged once, not on
        // every call.
        rasterTried_ = true;
        surface_ = RasteriseSvg(svg_, 0, 0);
        if (!surface_) {
            Log::Warning(std::string("Texture could not be decoded : ") + IMG_GetError());
        } else {
            if (surface_->w != width_ || surface_->h != height_)
                Log::Warning("Texture " + name_ + " : natural size " + std::to_string(surface_->w) + "x" +
                             std::to_string(surface_->h) + " differs from its header");
            // A raster at another size may have settled the alpha already; then this scan is
            // skipped.
            if (!alphaKnown_) hasAlpha_ = AnyTranslucent(surface_);
            alphaKnown_ = true;
        }
    }
    return surface_;
}

namespace {
// Every texture alive. Never destroyed: textures held in statics go at exit.
std::unordered_set<Texture*>& Live() {
    static auto* live = new std::unordered_set<Texture*>();
    return *live;
}
}  // namespace

Texture::Texture() { Live().insert(this); }

void Texture::ReleaseRenderer(SDL_Renderer* renderer) {
    if (!renderer) return;
    GpuPicture::Main().Release(renderer);
    for (Texture* t : Live())
        if (t->gpuRenderer_ == renderer) {
            t->DropGpu();
            t->gpuRenderer_ = nullptr;
        }
}

Texture::~Texture() {
    Live().erase(this);
    DropGpu();
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::DropGpu() {
    for (auto& [size, g] : gpu_)
        if (g.tex) SDL_DestroyTexture(g.tex);
    gpu_.clear();
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    // The last four characters decide the format, in any case, so "A.SVG" counts as vector art.
    std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return LoadMemory(ss.str(), ext == ".svg");
}

std::shared_ptr<Texture> Texture::LoadMemory(const std::string& bytes, bool svg) {
    std::shared_ptr<Texture> t(new Texture());
    if (svg) {
        t->svg_ = bytes;
        if (SvgNaturalSize(bytes, t->width_, t->height_)) {
            t->hasAlpha_ = true;  // until its first raster tells
            t->alphaKnown_ = false;
            return t;
        }
        t->surface_ = RasteriseSvg(bytes, 0, 0);
        t->rasterTried_ = true;
    } else {
        // Measured before it is decoded: a few bytes may claim gigabytes.
        int w = 0, h = 0;
        if (ImageSizeFromHeader(bytes, w, h) && TooLargeToDecode(w, h)) {
            Log::Warning("Texture is too large to decode (" + std::to_string(w) + "x" + std::to_string(h) + ")");
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (rw) {
            t->surface_ = ToRgba(IMG_Load_RW(rw, 1));
        }
    }
    if (!t->surface_) {
        Log::Warning(std::string("Texture could not be decoded : ") + IMG_GetError());
        return nullptr;
    }
    t->width_ = t->surface_->w;
    t->height_ = t->surface_->h;
    t->ScanAlpha();
    return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
    std::shared_ptr<Texture> t(new Texture());
    // Sides below 1 become 1. SDL zeroes the new pixels, so the texture starts fully clear, which
    // agrees with hasAlpha_ being true by default.
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!t->surface_) return nullptr;
    t->width_ = t->surface_->w;
    t->height_ = t->surface_->h;
    return t;
}

void Texture::ScanAlpha() {
    hasAlpha_ = AnyTranslucent(surface_);
    alphaKnown_ = true;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (!EnsureSurface() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    // Packed as 0xRRGGBBAA: bytes 255, 128, 0, 255 give 0xFF8000FF. Coordinates outside give 0,
    // the same as a clear black pixel.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Changes only the surface; copies already made keep the old pixels until Apply is called.
void Texture::SetPixel(int x, int y, uint32_t rgba) {
    if (!EnsureSurface() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
    // Only ever raised here: painting the last translucent pixel opaque leaves it true, which
    // costs blending but not correctness.
    if (p[3] != 255) hasAlpha_ = true;
}

// Raster art has one copy per renderer; vector art one per drawn size, with
// the size rounded so small animation changes do not rasterise again.
std::pair<int, int> Texture::SizeKey(int drawWidth, int drawHeight) const {
    if (!isVector()) return {0, 0};
    // Art drawn larger than any screen is rasterised no larger than that,
    // in its shape, and enlarged from there.
    const int longer = std::max(drawWidth, drawHeight);
    if (longer > kMaxRasterSide) {
        // An 8192 x 2048 request gets k = 0.5 and becomes 4096 x 1024.
        const double k = static_cast<double>(kMaxRasterSide) / longer;
        drawWidth = std::max(1, static_cast<int>(drawWidth * k));
        drawHeight = std::max(1, static_cast<int>(drawHeight * k));
    }
    // Sides up to 64 stay exact, with 0 raised to 1; larger ones go up to a multiple of 16, so 65
    // gives 80 and 100 gives 112. The 4096 limit is itself such a multiple, so rounding never
    // passes it.
    auto snap = [](int v) { return v <= 64 ? std::max(1, v) : ((v + 15) / 16) * 16; };
    return {snap(drawWidth), snap(drawHeight)};
}

// When owned comes back true the caller must free the surface; otherwise it is surface_, which the
// texture keeps. If rasterising at the key's size fails, the natural size pixels stand in.
SDL_Surface* Texture::RasterFor(std::pair<int, int> key, bool& owned) {
    owned = false;
    if (isVector() && (key.first != width_ || key.second != height_)) {
        if (SDL_Surface* s = RasteriseSvg(svg_, key.first, key.second)) {
            owned = true;
            // Art that covers its whole canvas opaquely does so at every size.
            if (!alphaKnown_) {
                hasAlpha_ = AnyTranslucent(s);
                alphaKnown_ = true;
            }
            return s;
        }
    }
    return EnsureSurface();
}

// A size drawn for the first time, while others are cached, is taken for a
// passing one (a pinch in progress) until it has lasted kSettleFrames: the
// nearest cached size at least as large serves it, or, when none is, a
// raster a quarter larger is made so the next frames of a zoom reuse it.
// Once the size holds, it gets its exact raster. Raster art has one copy.
template <class Copies>
typename Copies::iterator Texture::Choose(Copies& copies, PendingSizes& pending, std::pair<int, int> key,
                                          std::pair<int, int>& rasterKey) {
    const long long frame = Time::frameCount();
    rasterKey = key;
    auto exact = copies.find(key);
    if (exact != copies.end() && exact->second.ready() && exact->second.version == version_) {
        pending.erase(key);
        return exact;
    }
    if (!isVector()) return copies.end();
    bool anyCurrent = false;
    for (const auto& [size, copy] : copies) anyCurrent |= copy.ready() && copy.version == version_;
    for (auto it = pending.begin(); it != pending.end();)
        it = it->second.last + 2 < frame ? pending.erase(it) : std::next(it);
    Pending& p = pending.try_emplace(key, Pending{frame, frame}).first->second;
    p.last = frame;
    if (!anyCurrent || frame - p.first >= kSettleFrames) {
        pending.erase(key);
        return copies.end();  // rasterise at exactly this size
    }
    auto best = copies.end();
    for (auto it = copies.begin(); it != copies.end(); ++it) {
        const auto& [size, copy] = *it;
        if (!copy.ready() || copy.version != version_ || size.first < key.first || size.second < key.second) continue;
        if (best == copies.end() || size.first * size.second < best->first.first * best->first.second) best = it;
    }
    if (best != copies.end()) return best;
    // Growing: room for the next frames of the gesture, within the cap.
    const double grow = std::min(1.25, static_cast<double>(kMaxRasterSide) / std::max(key.first, key.second));
    rasterKey = SizeKey(static_cast<int>(key.first * grow), static_cast<int>(key.second * grow));
    if (rasterKey.first < key.first || rasterKey.second < key.second) rasterKey = key;
    auto there = copies.find(rasterKey);
    if (there != copies.end() && there->second.ready() && there->second.version == version_) return there;
    return copies.end();
}

// Sizes drawn in this frame stay, however many: art drawn at several sizes
// at once would otherwise be rasterised again every frame.
template <class Copies, class Drop>
void Texture::Trim(Copies& copies, Drop drop) {
    const long long frame = Time::frameCount();
    while (copies.size() > kMaxVectorSizes) {
        auto oldest = copies.end();
        for (auto it = copies.begin(); it != copies.end(); ++it)
            if (it->second.used < frame && (oldest == copies.end() || it->second.used < oldest->second.used)) oldest = it;
        if (oldest == copies.end()) return;
        drop(oldest->second);
        copies.erase(oldest);
    }
}

VisibleShape VisibleShape::Of(SDL_Surface* s) {
    VisibleShape shape;
    if (!s || s->w <= 0 || s->h <= 0) return shape;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return shape;
    const int w = rgba->w, h = rgba->h;
    // Each row's first and last texel that is not faint bound the shape.
    double uMin = 1e9, uMax = -1e9, vMin = 1e9, vMax = -1e9, sMin = 1e9, sMax = -1e9, dMin = 1e9, dMax = -1e9;
    bool any = false, clear = false;
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] > SoftImage::kFaintAlpha) {
                if (first < 0) first = x;
                last = x;
            } else {
                clear = true;
            }
        if (first < 0) continue;
        any = true;
        // The texels' squares, a texel wider on every side.
        const double u0 = (first - 1.0) / w, u1 = (last + 2.0) / w, v0 = (y - 1.0) / h, v1 = (y + 2.0) / h;
        uMin = std::min(uMin, u0);
        uMax = std::max(uMax, u1);
        vMin = std::min(vMin, v0);
        vMax = std::max(vMax, v1);
        sMin = std::min(sMin, u0 + v0);
        sMax = std::max(sMax, u1 + v1);
        dMin = std::min(dMin, u0 - v1);
        dMax = std::max(dMax, u1 - v0);
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
    if (!clear) return shape;
    shape.whole = false;
    if (!any) return shape;
    // The rectangle, cut along the two diagonals: at most eight corners.
    constexpr int kRoom = kMaxCorners + 4;
    double pu[kRoom], pv[kRoom], qu[kRoom], qv[kRoom];
    uMin = std::max(uMin, 0.0), uMax = std::min(uMax, 1.0), vMin = std::max(vMin, 0.0), vMax = std::min(vMax, 1.0);
    int n = 4;
    pu[0] = uMin, pv[0] = vMin, pu[1] = uMax, pv[1] = vMin, pu[2] = uMax, pv[2] = vMax, pu[3] = uMin, pv[3] = vMax;
    // Keeps where a*u + b*v <= c.
    auto cut = [&](double a, double b, double c) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const double fi = a * pu[i] + b * pv[i] - c, fj = a * pu[j] + b * pv[j] - c;
            if (fi <= 0) qu[m] = pu[i], qv[m++] = pv[i];
            if ((fi < 0) != (fj < 0) && fi != fj && m < kRoom) {
                const double t = fi / (fi - fj);
                qu[m] = pu[i] + (pu[j] - pu[i]) * t, qv[m++] = pv[i] + (pv[j] - pv[i]) * t;
            }
        }
        n = m;
        std::copy(qu, qu + m, pu);
        std::copy(qv, qv + m, pv);
    };
    cut(1, 1, sMax);
    cut(-1, -1, -sMin);
    cut(1, -1, dMax);
    cut(-1, 1, -dMin);
    if (n < 3 || n > kMaxCorners) {
        // Cannot happen for a rectangle cut four times; stay safe.
        shape.whole = true;
        return shape;
    }
    shape.corners = n;
    for (int i = 0; i < n; ++i) {
        shape.u[i] = static_cast<float>(pu[i]);
        shape.v[i] = static_cast<float>(pv[i]);
    }
    return shape;
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer, int drawWidth, int drawHeight) {
    const VisibleShape* shape = nullptr;
    return ForRenderer(renderer, drawWidth, drawHeight, shape);
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer, int drawWidth, int drawHeight, const VisibleShape*& shape) {
    static const VisibleShape kWhole;
    shape = &kWhole;
    if (!renderer || (!surface_ && !isVector())) return nullptr;
    if (renderer != gpuRenderer_) {
        DropGpu();
        gpuRenderer_ = renderer;
    }
    std::pair<int, int> key;
    auto found = Choose(gpu_, gpuPending_, SizeKey(drawWidth, drawHeight), key);
    if (found != gpu_.end()) {
        found->second.used = Time::frameCount();
        shape = &found->second.shape;
        return found->second.tex;
    }
    Gpu& g = gpu_[key];
    if (g.tex) SDL_DestroyTexture(g.tex);
    g.tex = nullptr;
    g.used = Time::frameCount();
    bool owned = false;
    SDL_Surface* src = RasterFor(key, owned);
    if (!src) return nullptr;
    g.tex = SDL_CreateTextureFromSurface(renderer, src);
    GpuPicture::Stamp(g.tex);
    if (g.tex) SDL_SetTextureBlendMode(g.tex, hasAlpha_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    g.shape = hasAlpha_ ? VisibleShape::Of(src) : VisibleShape{};
    g.version = version_;
    if (owned) SDL_FreeSurface(src);
    SDL_Texture* made = g.tex;
    Trim(gpu_, [](Gpu& old) {
        if (old.tex) SDL_DestroyTexture(old.tex);
    });
    // Trimming keeps the copy just made (the one drawn most recently).
    shape = &gpu_[key].shape;
    return made;
}

std::shared_ptr<const SoftImage> Texture::ForSoft(int drawWidth, int drawHeight) {
    if (!surface_ && !isVector()) return nullptr;
    std::pair<int, int> key;
    auto found = Choose(soft_, softPending_, SizeKey(drawWidth, drawHeight), key);
    if (found != soft_.end()) {
        found->second.used = Time::frameCount();
        return found->second.image;
    }
    Soft& s = soft_[key];
    s.image.reset();
    s.used = Time::frameCount();
    bool owned = false;
    SDL_Surface* src = RasterFor(key, owned);
    if (!src) return nullptr;
    s.image = SoftImage::FromSurface(src);
    s.version = version_;
    if (owned) SDL_FreeSurface(src);
    std::shared_ptr<const SoftImage> made = s.image;
    Trim(soft_, [](Soft&) {});
    return made;
}

}  // namespace platform
