#include "platform/media/SoftTarget.h"

#include "platform/media/GpuPicture.h"
#include "platform/media/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// The pixels of area, row after row (for counting what a quad changed).
std::vector<uint32_t> Rows(const SDL_Surface* s, const SDL_Rect& area) {
    std::vector<uint32_t> px(static_cast<size_t>(std::max(0, area.w)) * std::max(0, area.h));
    for (int y = 0; y < area.h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * area.w,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(area.y + y) * s->pitch + area.x * 4,
                    static_cast<size_t>(area.w) * 4);
    return px;
}

// How many of the pixels differ by more than two levels in a colour channel.
int64_t PixelsChanged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int64_t changed = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 2) {
                ++changed;
                break;
            }
    }
    return changed;
}

// Never destroyed: back ends held in statics detach during exit, after
// this list would otherwise be gone.
std::vector<std::pair<SDL_Renderer*, std::unique_ptr<SoftTarget>>>& Targets() {
    static auto* t = new std::vector<std::pair<SDL_Renderer*, std::unique_ptr<SoftTarget>>>();
    return *t;
}

SoftTarget* Find(SDL_Renderer* r) {
    for (auto& [renderer, target] : Targets())
        if (renderer == r) return target.get();
    return nullptr;
}

std::atomic<uint64_t> g_nextImageId{1};

// Multipliers 0..256 for a colour on premultiplied pixels: the colour's
// channels times its alpha, and its alpha.
struct Channels {
    uint16_t b, g, r, a;  // in the pixel's byte order (ARGB as a 32-bit word)
};
struct Factors {
    Channels c;
#if defined(__SSE2__)
    __m128i k;  // c twice over, one 16-bit lane a channel
#endif
};
Factors FactorsOf(SDL_Color col) {
    auto to256 = [](unsigned v) { return static_cast<uint16_t>(v + (v >> 7)); };
    auto times = [](unsigned x, unsigned y) { return (x * y + 127) / 255; };
    Factors f;
    f.c = {to256(times(col.b, col.a)), to256(times(col.g, col.a)), to256(times(col.r, col.a)), to256(col.a)};
#if defined(__SSE2__)
    const short b = static_cast<short>(f.c.b), g = static_cast<short>(f.c.g), r = static_cast<short>(f.c.r),
                a = static_cast<short>(f.c.a);
    f.k = _mm_set_epi16(a, r, g, b, a, r, g, b);
#endif
    return f;
}

// Modulation rounds (white times a colour is that colour); what is below a
// blend is scaled down, so the sum cannot pass 255.
uint32_t ScaleChannel(uint32_t p, int shift, unsigned k) { return ((((p >> shift) & 0xFF) * k + 128) >> 8) << shift; }

uint32_t Modulate(uint32_t p, const Channels& f) {
    return ScaleChannel(p, 0, f.b) | ScaleChannel(p, 8, f.g) | ScaleChannel(p, 16, f.r) | ScaleChannel(p, 24, f.a);
}

// Every channel of p times k/256, rounded or not.
uint32_t ScaleAll(uint32_t p, uint32_t k, uint32_t round) {
    uint32_t rb = (((p & 0x00FF00FFu) * k + round) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((p >> 8) & 0x00FF00FFu) * k + round) & 0xFF00FF00u;
    return rb | ag;
}
constexpr uint32_t kRound = 0x00800080u;

uint32_t AddSaturated(uint32_t d, uint32_t s) {
    uint32_t rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) + ((s >> 8) & 0x00FF00FFu);
    uint32_t m = rb & 0x01000100u;
    rb = (rb | (m - (m >> 8))) & 0x00FF00FFu;
    m = ag & 0x01000100u;
    ag = (ag | (m - (m >> 8))) & 0x00FF00FFu;
    return rb | (ag << 8);
}

enum class Mode { Copy, Blend, Add };

// dst[i] = src[i] (times f unless plain: f is all 256) met with dst[i] as
// mode says.
template <Mode mode, bool plain>
void ComposeAs(uint32_t* dst, const uint32_t* src, int n, const Factors& factors) {
    const Channels& f = factors.c;
    int i = 0;
    if (mode == Mode::Copy && plain) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = factors.k;
    const __m128i full = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (mode != Mode::Copy && _mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;  // clear
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if (!plain) {
            slo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, k), half), 8);
            shi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, k), half), 8);
            s = _mm_packus_epi16(slo, shi);
        }
        if (mode == Mode::Copy) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        if (mode == Mode::Add) {
            _mm_storeu_si128(out, _mm_adds_epu8(d, s));
            continue;
        }
        __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
        __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
        __m128i dlo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alo)), 8);
        __m128i dhi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, ahi)), 8);
        _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi)));
    }
#endif
    const bool uniform = f.r == f.a && f.g == f.a && f.b == f.a;
    for (; i < n; ++i) {
        uint32_t s = plain ? src[i] : uniform ? ScaleAll(src[i], f.a, kRound) : Modulate(src[i], f);
        switch (mode) {
            case Mode::Copy: dst[i] = s; break;
            case Mode::Add: dst[i] = AddSaturated(dst[i], s); break;
            case Mode::Blend: dst[i] = s + ScaleAll(dst[i], 256 - (s >> 24), 0); break;
        }
    }
}

uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
    return (uint32_t(a) << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
}

// The smallest whole number not below v, v first held to +-1e9 (NaN to
// -1e9): nothing that far off is on screen.
inline int CeilToInt(double v) {
    v = v > -1e9 ? std::min(v, 1e9) : -1e9;
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

// a / b rounded down, for any signs (b not 0).
inline int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Of the n pixels of a row whose texel column is (u + step * k) >> 16 for
// pixel k, the first and one past the last whose column is in [x0, x1).
std::pair<int, int> PixelsOver(int64_t u, int64_t step, int n, int x0, int x1) {
    const int64_t lo = int64_t{x0} << 16, hi = int64_t{x1} << 16;
    int64_t k0 = 0, k1 = n;
    if (step > 0) {
        k0 = -FloorDiv(-(lo - u), step);  // first k with u + step k >= lo
        k1 = -FloorDiv(-(hi - u), step);  // first k with u + step k >= hi
    } else if (step < 0) {
        k0 = FloorDiv(hi - u, step) + 1;  // first k with u + step k < hi
        k1 = FloorDiv(lo - u, step) + 1;  // first k with u + step k < lo
    } else if (u < lo || u >= hi) {
        return {0, 0};
    }
    return {static_cast<int>(std::clamp<int64_t>(k0, 0, n)), static_cast<int>(std::clamp<int64_t>(k1, 0, n))};
}

// 16.16 fixed point, rounded; held to +-1e14 (NaN to 0) so a span's steps
// cannot overflow.
inline int64_t Fixed(double v) {
    double f = v * 65536.0;
    f = f == f ? std::clamp(f, -1e14, 1e14) : 0;
    return static_cast<int64_t>(f >= 0 ? f + 0.5 : f - 0.5);
}

float Area(const SoftQuad& q) { return std::fabs(q.alongU.x * q.alongV.y - q.alongU.y * q.alongV.x); }

}  // namespace

std::shared_ptr<SoftImage> SoftImage::FromSurface(SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0) return nullptr;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto img = std::make_shared<SoftImage>();
    img->w = rgba->w;
    img->h = rgba->h;
    img->id = g_nextImageId++;
    img->px.resize(static_cast<size_t>(img->w) * img->h);
    bool opaque = true;
    int x0 = img->w, y0 = img->h, x1 = 0, y1 = 0;
    std::vector<SoftImage::Span> rows(static_cast<size_t>(img->h));
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    for (int y = 0; y < img->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        uint32_t* out = img->px.data() + static_cast<size_t>(y) * img->w;
        for (int x = 0; x < img->w; ++x) {
            const uint8_t* p = row + x * 4;
            out[x] = Premultiply(p[0], p[1], p[2], p[3]);
            opaque = opaque && p[3] == 255;
            if (p[3] > SoftImage::kFaintAlpha) {
                SoftImage::Span& r = rows[static_cast<size_t>(y)];
                if (r.x1 == 0) r.x0 = x;
                r.x1 = x + 1;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
    img->opaque = opaque;
    img->rows = std::move(rows);
    if (x1 > x0 && y1 > y0) {
        img->x0 = x0;
        img->y0 = y0;
        img->x1 = x1;
        img->y1 = y1;
    }
    return img;
}

bool SoftTarget::Attach(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) return false;
    const uint32_t f = surface->format->format;
    if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return false;
    if (SDL_MUSTLOCK(surface)) return false;
    Detach(renderer);
    Targets().emplace_back(renderer, std::unique_ptr<SoftTarget>(new SoftTarget(renderer, surface)));
    return true;
}

void SoftTarget::Detach(SDL_Renderer* renderer) {
    auto& t = Targets();
    t.erase(std::remove_if(t.begin(), t.end(), [renderer](const auto& e) { return e.first == renderer; }), t.end());
}

SoftTarget* SoftTarget::For(SDL_Renderer* renderer) {
    if (!renderer || Targets().empty()) return nullptr;
    SoftTarget* t = Find(renderer);
    if (!t || SDL_GetRenderTarget(renderer)) return nullptr;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return nullptr;
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer, &vp);
    if (vp.x != 0 || vp.y != 0 || vp.w != t->surface_->w || vp.h != t->surface_->h) return nullptr;
    return t;
}

void SoftTarget::BeforeSdlDraw(SDL_Renderer* renderer) {
    // The GPU path keeps a picture of its own.
    GpuPicture::Main().BeforeSdlDraw(renderer);
    SoftTarget* t = Find(renderer);
    if (!t) return;
    t->FillPending();
    if (!t->inFrame_) return;
    Key k;
    k.image = ~uint64_t{0};
    t->Note(k, 0);
    t->ClearNow();
}

void SoftTarget::SetCaching(bool on) {
    FillPending();
    caching_ = on;
    if (!on) {
        cacheValid_ = false;
        cacheKeys_.clear();
        cache_ = {};
    }
}

void SoftTarget::BeginFrame(uint64_t clearKey) {
    if (inFrame_) EndFrame();
    inFrame_ = true;
    clearKey_ = clearKey;
    clearPending_ = false;
    previousKeys_.swap(keys_);
    keys_.clear();
    matchingPrevious_ = true;
    leadingArea_ = 0;
    fromCache_ = 0;
    filled_ = 0;
    copied_ = 0;
    deferring_ = caching_ && cacheValid_ && cacheClearKey_ == clearKey && !cacheKeys_.empty();
    if (cacheValid_ && cacheClearKey_ != clearKey) cacheValid_ = false;
}

void SoftTarget::BeginFrame(const SDL_Rect& view, SDL_Color color) {
    const uint32_t argb = 0xFF000000u | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    BeginFrame(GpuPicture::ClearKey(view, color));
    clearPending_ = true;
    clearView_ = view;
    clearColor_ = argb;
}

void SoftTarget::ClearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_RenderFlush(renderer_);
    SDL_Rect v;
    const SDL_Rect all{0, 0, surface_->w, surface_->h};
    if (!SDL_IntersectRect(&clearView_, &all, &v)) v = {0, 0, 0, 0};
    for (int y = 0; y < surface_->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch);
        if (y < v.y || y >= v.y + v.h || v.w == 0) {
            std::fill(row, row + surface_->w, 0xFF000000u);
            continue;
        }
        std::fill(row, row + v.x, 0xFF000000u);
        std::fill(row + v.x, row + v.x + v.w, clearColor_);
        std::fill(row + v.x + v.w, row + surface_->w, 0xFF000000u);
    }
}

void SoftTarget::EndFrame() {
    if (!inFrame_) return;
    Key end;
    end.image = ~uint64_t{0};
    end.blend = -1;
    Note(end, 0);
    // The frame ended inside the cached run: what was held back is drawn.
    if (deferring_) ReplayDeferred();
    ClearNow();
    FillPending();
    inFrame_ = false;
    fromCacheLastFrame_ = fromCache_;
    filledLastFrame_ = filled_;
    copiedLastFrame_ = copied_;
}

SoftTarget::Key SoftTarget::MakeKey(const SoftQuad& q) const {
    Key k;
    k.image = q.image ? q.image->id : 0;
    const float g[6] = {q.origin.x, q.origin.y, q.alongU.x, q.alongU.y, q.alongV.x, q.alongV.y};
    std::copy(g, g + 6, k.geometry);
    k.uv[0] = q.u0;
    k.uv[1] = q.v0;
    k.uv[2] = q.u1;
    k.uv[3] = q.v1;
    k.color = (uint32_t(q.color.r) << 24) | (uint32_t(q.color.g) << 16) | (uint32_t(q.color.b) << 8) | q.color.a;
    k.blend = static_cast<int>(q.blend);
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        k.clip[0] = c.x;
        k.clip[1] = c.y;
        k.clip[2] = c.w;
        k.clip[3] = c.h;
    }
    return k;
}

// Keeps the frame's record of what it drew, and takes a picture of the
// leading run when it has just been drawn the same as the frame before.
void SoftTarget::Note(const Key& k, float area) {
    const size_t i = keys_.size();
    keys_.push_back(k);
    if (deferring_ && (i >= cacheKeys_.size() || !(k == cacheKeys_[i]))) ReplayDeferred();
    if (!matchingPrevious_) return;
    if (i < previousKeys_.size() && k == previousKeys_[i] && k.image != ~uint64_t{0}) {
        leadingArea_ += area;
        return;
    }
    matchingPrevious_ = false;
    // Worth a picture when the run covers more than the screen: copying it
    // costs about one opaque screen. A picture already kept is taken again
    // when the run has grown past it by a good part of a screen.
    const float screen = static_cast<float>(surface_->w) * static_cast<float>(surface_->h);
    if (!caching_ || i == 0 || leadingArea_ <= 1.5f * screen) return;
    if (!cacheValid_ || (i > cacheKeys_.size() && leadingArea_ - cacheArea_ > 0.25f * screen)) Snapshot(i);
}

void SoftTarget::Draw(SoftQuad q) {
    if (!inFrame_) {
        SDL_RenderFlush(renderer_);
        Fill(q, nullptr);
        return;
    }
    const Key k = MakeKey(q);
    const size_t i = keys_.size();
    const float area = Area(q);
    if (deferring_ && i < cacheKeys_.size() && k == cacheKeys_[i]) {
        keys_.push_back(k);
        if (matchingPrevious_ && i < previousKeys_.size() && k == previousKeys_[i]) leadingArea_ += area;
        else matchingPrevious_ = false;
        deferred_.push_back(std::move(q));
        if (i + 1 == cacheKeys_.size()) UseCache();
        return;
    }
    Note(k, area);
    ClearNow();
    SDL_RenderFlush(renderer_);
    Fill(q, nullptr);
}

void SoftTarget::ReplayDeferred() {
    deferring_ = false;
    cacheValid_ = false;
    ClearNow();
    SDL_RenderFlush(renderer_);
    // Each under the clip rect it was drawn with (its key, as held-back
    // quads are the frame's first), not the one set since.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        const int* c = keys_[i].clip;
        const SDL_Rect clip{c[0], c[1], c[2], c[3]};
        const SDL_Rect all{0, 0, surface_->w, surface_->h};
        Fill(deferred_[i], c[0] || c[1] || c[2] || c[3] ? &clip : &all);
    }
    deferred_.clear();
}

double SoftTarget::PixelsBeyondKeptPicture() const {
    if (!cacheValid_) return 0;
    const SDL_Rect all{0, 0, surface_->w, surface_->h};
    return static_cast<double>(PixelsChanged(cache_, Rows(surface_, all)));
}

void SoftTarget::Snapshot(size_t quads) {
    FillPending();
    ClearNow();
    SDL_RenderFlush(renderer_);
    const int w = surface_->w, h = surface_->h;
    cache_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(cache_.data() + static_cast<size_t>(y) * w,
                    static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(w) * 4);
    cacheKeys_.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(quads));
    cacheArea_ = leadingArea_;
    cacheClearKey_ = clearKey_;
    cacheValid_ = true;
}

void SoftTarget::UseCache() {
    FillPending();
    SDL_RenderFlush(renderer_);
    // The copy goes with the quads that follow, band by band.
    copyPending_ = true;
    fromCache_ = deferred_.size();
    deferred_.clear();
    deferring_ = false;
    clearPending_ = false;  // the picture holds the clear
}

bool SoftTarget::Supports(SDL_BlendMode blend) {
    return blend == SDL_BLENDMODE_NONE || blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD;
}

namespace {
// The part of q over texels that are not clear: blending or adding a clear
// texel changes nothing, so the rest of the quad need not be walked. False
// when nothing is left.
bool TrimToArt(SoftQuad& q) {
    const SoftImage& img = *q.image;
    if (img.x1 <= img.x0) return false;
    auto trim = [](float& c0, float& c1, float lo, float hi, Vec2& origin, Vec2& along) {
        if (c1 == c0) return c0 >= lo && c0 <= hi;
        const float a = std::max(std::min(c0, c1), lo), b = std::min(std::max(c0, c1), hi);
        if (a >= b) return false;
        // Where a and b fall along the edge, in the edge's direction.
        float sa = (a - c0) / (c1 - c0), sb = (b - c0) / (c1 - c0);
        if (sa > sb) std::swap(sa, sb);
        origin = {origin.x + along.x * sa, origin.y + along.y * sa};
        along = {along.x * (sb - sa), along.y * (sb - sa)};
        const float n0 = c0 + (c1 - c0) * sa, n1 = c0 + (c1 - c0) * sb;
        c0 = n0;
        c1 = n1;
        return true;
    };
    const float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
    if (img.x0 > 0 || img.x1 < img.w)
        if (!trim(q.u0, q.u1, img.x0 / w, img.x1 / w, q.origin, q.alongU)) return false;
    if (img.y0 > 0 || img.y1 < img.h)
        if (!trim(q.v0, q.v1, img.y0 / h, img.y1 / h, q.origin, q.alongV)) return false;
    return true;
}
}  // namespace

// The quad waits to be filled with the clip rect it was drawn under (clip
// null: the renderer's own now).
void SoftTarget::Fill(const SoftQuad& quad, const SDL_Rect* clip) {
    Pending p;
    const bool trim = quad.image && quad.blend != SDL_BLENDMODE_NONE &&
                      (quad.image->x0 > 0 || quad.image->y0 > 0 || quad.image->x1 < quad.image->w ||
                       quad.image->y1 < quad.image->h);
    p.quad = quad;
    if (trim && !TrimToArt(p.quad)) return;
    p.bounds = {0, 0, surface_->w, surface_->h};
    SDL_Rect now;
    if (!clip && SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &now);
        clip = &now;
    }
    if (clip && !SDL_IntersectRect(&p.bounds, clip, &p.bounds)) return;
    const SoftQuad& q = p.quad;
    double minY = q.origin.y, maxY = q.origin.y;
    for (double y : {q.origin.y + q.alongU.y, q.origin.y + q.alongV.y, q.origin.y + q.alongU.y + q.alongV.y}) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    p.y0 = std::max(p.bounds.y, CeilToInt(std::max(minY, -1e9)) - 1);
    p.y1 = std::min(p.bounds.y + p.bounds.h, CeilToInt(std::min(maxY, 1e9)));
    if (p.y0 >= p.y1) return;
    pending_.push_back(std::move(p));
    if (FillCounter* counter = Renderer::Main().fillCounter()) {
        // Counted quad by quad: filled at once.
        const double before = filled_;
        if (counter->countVisible) {
            // The kept picture goes back in first: what the quad changes
            // is counted against the frame as it stands.
            if (copyPending_) {
                Pending waiting = std::move(pending_.back());
                pending_.pop_back();
                FillPending();
                pending_.push_back(std::move(waiting));
            }
            const SDL_Rect area{p.bounds.x, p.y0, p.bounds.w, p.y1 - p.y0};
            const std::vector<uint32_t> was = Rows(surface_, area);
            FillPending();
            counter->Pixels(filled_ - before);
            counter->VisiblePixels(static_cast<double>(PixelsChanged(was, Rows(surface_, area))));
            return;
        }
        FillPending();
        counter->Pixels(filled_ - before);
        return;
    }
    if (!inFrame_) FillPending();
}

// Fills the pixels whose centres fall inside the parallelogram, each from
// the nearest texel, in the rows of bounds; the pixels filled.
int64_t SoftTarget::FillRows(const SoftQuad& q, const SDL_Rect& bounds, uint8_t* pixels, int surfacePitch,
                             std::vector<uint32_t>& span_) {
    const double ux = q.alongU.x, uy = q.alongU.y, vx = q.alongV.x, vy = q.alongV.y;
    const double det = ux * vy - vx * uy;
    if (std::fabs(det) < 1e-9) return 0;
    // (s, t) across the quad for a screen point p: M^-1 (p - origin).
    const double sx = vy / det, sy = -vx / det, tx = -uy / det, ty = ux / det;
    const double ox = q.origin.x, oy = q.origin.y;
    double minY = oy, maxY = oy;
    for (double y : {oy + uy, oy + vy, oy + uy + vy}) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const int yBegin = std::max(bounds.y, CeilToInt(std::max(minY, -1e9)) - 1);
    const int yEnd = std::min(bounds.y + bounds.h, CeilToInt(std::min(maxY, 1e9)));
    // Along a row s and t change by sx and tx a pixel; a slope of (almost)
    // nothing keeps them fixed.
    const bool flatS = std::fabs(sx) < 1e-12, flatT = std::fabs(tx) < 1e-12;
    const double invSx = flatS ? 0 : 1 / sx, invTx = flatT ? 0 : 1 / tx;
    if (yBegin >= yEnd) return 0;

    const Factors f = FactorsOf(q.color);
    const SoftImage* img = q.image.get();
    Mode mode = q.blend == SDL_BLENDMODE_ADD ? Mode::Add : q.blend == SDL_BLENDMODE_NONE ? Mode::Copy : Mode::Blend;
    if (mode == Mode::Blend && f.c.a == 256 && (!img || img->opaque)) mode = Mode::Copy;
    const double tw = img ? img->w : 1, th = img ? img->h : 1;
    // Texel coordinates are linear in the screen point.
    const double du = (q.u1 - q.u0) * tw, dv = (q.v1 - q.v0) * th;
    if (span_.size() < static_cast<size_t>(bounds.w)) span_.resize(static_cast<size_t>(bounds.w));
    // Texel steps along a row, in 16.16.
    const int64_t stepU = Fixed(sx * du), stepV = Fixed(tx * dv);
    const double baseU = q.u0 * tw, baseV = q.v0 * th;
    const int maxU = img ? img->w - 1 : 0, maxV = img ? img->h - 1 : 0;
    // The texel row and start the span holds (axis-aligned art).
    int spanRow = -1, spanN = 0;
    int64_t spanU = 0;
    // A solid colour is white pixels times the colour.
    if (!img) std::fill(span_.begin(), span_.begin() + bounds.w, 0xFFFFFFFFu);

    int64_t filled = 0;
    // The rows, with the way pixels meet fixed at compile time so the
    // composing of short rows (rain, sparks) is inlined.
    auto rows = [&]<Mode M, bool Plain>() {
    for (int y = yBegin; y < yEnd; ++y) {
        const double yc = y + 0.5 - oy;
        // s(xc) = s0 + sx * xc, t(xc) = t0 + tx * xc
        const double s0 = sy * yc - sx * ox, t0 = ty * yc - tx * ox;
        // The screen span where 0 <= s < 1 and 0 <= t < 1.
        double lo = -1e300, hi = 1e300;
        if (!flatS) {
            const double a = -s0 * invSx, b = a + invSx;
            lo = std::min(a, b);
            hi = std::max(a, b);
        } else if (s0 < 0 || s0 >= 1) {
            continue;
        }
        if (!flatT) {
            const double a = -t0 * invTx, b = a + invTx;
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        } else if (t0 < 0 || t0 >= 1) {
            continue;
        }
        if (lo >= hi) continue;
        int xBegin = std::max(bounds.x, CeilToInt(std::max(lo - 0.5, -1e9)));
        const int xEnd = std::min(bounds.x + bounds.w, CeilToInt(std::min(hi - 0.5, 1e9)));
        int n = xEnd - xBegin;
        if (n <= 0) continue;
        const uint32_t* src = span_.data();
        if (img) {
            const double xc = xBegin + 0.5;
            int64_t fu = Fixed(baseU + (s0 + sx * xc) * du);
            const int64_t fv = Fixed(baseV + (t0 + tx * xc) * dv);
            const int64_t lastU = fu + stepU * (n - 1), lastV = fv + stepV * (n - 1);
            // Texel coordinates move in a straight line: when both ends are
            // inside the image, every texel between is too.
            const bool inside = std::min(fu, lastU) >= 0 && (std::max(fu, lastU) >> 16) <= maxU &&
                                std::min(fv, lastV) >= 0 && (std::max(fv, lastV) >> 16) <= maxV;
            // Along one texel row only the texels that are not clear count
            // (round art: a glow's corners).
            if (stepV == 0 && inside && M != Mode::Copy && !img->rows.empty()) {
                const SoftImage::Span r = img->rows[static_cast<size_t>(fv >> 16)];
                const auto [k0, k1] = PixelsOver(fu, stepU, n, r.x0, r.x1);
                if (k0 >= k1) continue;
                xBegin += k0;
                fu += stepU * k0;
                n = k1 - k0;
            }
            uint32_t* out = span_.data();
            if (stepV == 0) {
                const int row = std::clamp(static_cast<int>(fv >> 16), 0, maxV);
                const uint32_t* texels = img->px.data() + static_cast<size_t>(row) * img->w;
                if (stepU == 65536 && inside) {
                    src = texels + (fu >> 16);
                } else if (row == spanRow && fu == spanU && n == spanN) {
                    // Enlarged art: this row samples the texels the last did.
                } else if (inside) {
                    spanRow = row;
                    spanU = fu;
                    spanN = n;
                    int64_t fx = fu;
#pragma GCC unroll 4
                    for (int i = 0; i < n; ++i, fx += stepU) out[i] = texels[fx >> 16];
                } else {
                    spanRow = -1;
                    int64_t fx = fu;
                    for (int i = 0; i < n; ++i, fx += stepU) out[i] = texels[std::clamp(static_cast<int>(fx >> 16), 0, maxU)];
                }
            } else {
                int64_t fx = fu, fy = fv;
                const uint32_t* base = img->px.data();
                const size_t w = static_cast<size_t>(img->w);
                if (inside) {
#pragma GCC unroll 4
                    for (int i = 0; i < n; ++i, fx += stepU, fy += stepV) out[i] = base[static_cast<size_t>(fy >> 16) * w + (fx >> 16)];
                } else {
                    for (int i = 0; i < n; ++i, fx += stepU, fy += stepV) {
                        const int cu = std::clamp(static_cast<int>(fx >> 16), 0, maxU);
                        const int cv = std::clamp(static_cast<int>(fy >> 16), 0, maxV);
                        out[i] = base[static_cast<size_t>(cv) * w + cu];
                    }
                }
            }
        }
        filled += n;
        ComposeAs<M, Plain>(reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * surfacePitch) + xBegin, src, n, f);
    }
    };
    const bool plain = f.c.r == 256 && f.c.g == 256 && f.c.b == 256 && f.c.a == 256;
    switch (mode) {
        case Mode::Copy:
            plain ? rows.template operator()<Mode::Copy, true>() : rows.template operator()<Mode::Copy, false>();
            break;
        case Mode::Add:
            plain ? rows.template operator()<Mode::Add, true>() : rows.template operator()<Mode::Add, false>();
            break;
        case Mode::Blend:
            plain ? rows.template operator()<Mode::Blend, true>() : rows.template operator()<Mode::Blend, false>();
            break;
    }
    return filled;
}

// Rows of the target a worker takes at a time: small enough to share out
// the busy middle of the picture, large enough that most quads fall in one.
constexpr int kBandRows = 48;

// The work of the waiting quads goes out in bands of rows: each band draws
// every quad that crosses it, in order, so the picture is the same as one
// pass drawing them one after another.
class SoftTarget::Workers {
public:
    explicit Workers(int helpers) {
        for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // Runs task(k) for k in [0, count), on the helpers and this thread.
    void Run(int count, const std::function<void(int)>& task) {
        {
            std::lock_guard<std::mutex> lock(m_);
            task_ = &task;
            count_ = count;
            next_ = 0;
            left_ = count;
            ++generation_;
        }
        wake_.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return left_ == 0; });
        task_ = nullptr;
    }

private:
    void Work() {
        for (;;) {
            const std::function<void(int)>* task;
            int k;
            {
                std::lock_guard<std::mutex> lock(m_);
                if (!task_ || next_ >= count_) return;
                task = task_;
                k = next_++;
            }
            (*task)(k);
            std::lock_guard<std::mutex> lock(m_);
            if (--left_ == 0) done_.notify_all();
        }
    }
    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
            }
            Work();
        }
    }
    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0, next_ = 0, left_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

SoftTarget::SoftTarget(SDL_Renderer* r, SDL_Surface* s) : renderer_(r), surface_(s) {}
SoftTarget::~SoftTarget() = default;

int SoftTarget::ThreadsFor() const {
    if (threads_ > 0) return threads_;
    // Small targets stay on one thread: they hold 60 frames a second on a
    // fraction of it, and handing work out costs more than it saves there.
    if (static_cast<int64_t>(surface_->w) * surface_->h < 1200000) return 1;
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp<unsigned>(hw > 1 ? hw - 1 : 1, 1, 4));
}

void SoftTarget::SetThreads(int threads) {
    FillPending();
    threads_ = std::max(0, threads);
}

void SoftTarget::FillPending() {
    if (pending_.empty() && !copyPending_) return;
    uint8_t* pixels = static_cast<uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch;
    const int threads = ThreadsFor();
    const bool copy = copyPending_;
    copyPending_ = false;
    if (copy) copied_ += static_cast<double>(surface_->w) * surface_->h;
    // The kept picture's rows r0 <= y < r1 back into the target.
    auto copyRows = [&](int r0, int r1) {
        const int w = surface_->w;
        for (int y = r0; y < r1; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * pitch, cache_.data() + static_cast<size_t>(y) * w,
                        static_cast<size_t>(w) * 4);
    };
    if (threads <= 1) {
        if (copy) copyRows(0, surface_->h);
        int64_t filled = 0;
        for (const Pending& p : pending_) filled += FillRows(p.quad, p.bounds, pixels, pitch, span_);
        filled_ += static_cast<double>(filled);
        pending_.clear();
        return;
    }
    if (!workers_ || workersCount_ != threads) {
        workers_.reset();
        workers_ = std::make_unique<Workers>(threads - 1);
        workersCount_ = threads;
    }
    int y0 = copy ? 0 : surface_->h, y1 = copy ? surface_->h : 0;
    for (const Pending& p : pending_) {
        y0 = std::min(y0, p.y0);
        y1 = std::max(y1, p.y1);
    }
    std::atomic<int64_t> filled{0};
    const std::function<void(int)> band = [&](int k) {
        thread_local std::vector<uint32_t> span;
        const int r0 = y0 + k * kBandRows, r1 = std::min(y1, r0 + kBandRows);
        if (copy) copyRows(r0, r1);
        int64_t here = 0;
        for (const Pending& p : pending_) {
            if (p.y1 <= r0 || p.y0 >= r1) continue;
            SDL_Rect b = p.bounds;
            const int top = std::max(b.y, r0), bottom = std::min(b.y + b.h, r1);
            b.y = top;
            b.h = bottom - top;
            here += FillRows(p.quad, b, pixels, pitch, span);
        }
        filled += here;
    };
    workers_->Run((y1 - y0 + kBandRows - 1) / kBandRows, band);
    filled_ += static_cast<double>(filled.load());
    pending_.clear();
}

}  // namespace platform
