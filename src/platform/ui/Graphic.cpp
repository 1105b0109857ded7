#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/media/GpuPicture.h"
#include "platform/media/Renderer.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"

namespace platform {

// The fields are a, b, c, d, tx, ty, with x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90
// degrees (1, 0) becomes (0, 1), so positive angles turn from x towards y.
Affine2D Affine2D::RotateDegrees(float deg) {
    float r = deg * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A transform flattened to a line or point has no inverse; a default Affine2D is returned
    // instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2D::UnitScale() const {
    // Averages the lengths of the two mapped unit axes, so rotation does not matter; scales of 2
    // and 4 give 3.
    float sx = std::sqrt(a * a + b * b);
    float sy = std::sqrt(c * c + d * d);
    return (sx + sy) / 2;
}

namespace {
SDL_Color ToSdl(Color c, const DrawContext& ctx) {
    // Clamped before the cast, as a tint may push a channel past 1; adding 0.5 rounds, so 0.5
    // becomes 128. The context's alpha scales the alpha channel alone.
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const Color& t = ctx.tint;
    return {ch(c.r * t.r), ch(c.g * t.g), ch(c.b * t.b), ch(c.a * t.a * ctx.alpha)};
}

// The local quad dst with texture coordinates uv (u0,v0 top-left) straight
// into a software target's pixels.
void SoftQuadTo(SoftTarget& target, const DrawContext& ctx, std::shared_ptr<const SoftImage> image, Rect dst, float u0,
                float v0, float u1, float v1, SDL_Color col, SDL_BlendMode blend) {
    SoftQuad q;
    q.image = std::move(image);
    q.origin = ctx.toScreen.Apply({dst.x, dst.y + dst.h});
    Vec2 right = ctx.toScreen.Apply({dst.x + dst.w, dst.y + dst.h});
    Vec2 down = ctx.toScreen.Apply({dst.x, dst.y});
    // The quad is passed as an origin and two edge vectors, which carry rotation and scale. alongV
    // points down the image.
    q.alongU = {right.x - q.origin.x, right.y - q.origin.y};
    q.alongV = {down.x - q.origin.x, down.y - q.origin.y};
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    q.color = col;
    q.blend = blend;
    target.Draw(std::move(q));
}

// The pixels of the polygon p the GPU rasterises on target: inside the
// clip rect, or the output.
double Covered(SDL_Renderer* target, const Vec2* p, int n) {
    SDL_Rect clip{0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(target)) SDL_RenderGetClipRect(target, &clip);
    else SDL_GetRendererOutputSize(target, &clip.w, &clip.h);
    return FillCounter::CoveredPixels(p, n, clip);
}

// A corner of a drawn polygon: where it falls and the texture coordinate
// there.
struct Corner {
    float c[4];  // x, y on the target; u, v
};
// Keeps the part of the convex polygon p[0..n) where coordinate axis is at
// least (or, below, at most) edge, into p; the corners it has then.
int CutPolygon(Corner* p, int n, int room, int axis, float edge, bool below) {
    Corner out[24];
    int m = 0;
    room = std::min(room, 24);
    for (int i = 0; i < n; ++i) {
        const Corner& a = p[i];
        const Corner& b = p[(i + 1) % n];
        const bool inA = below ? a.c[axis] <= edge : a.c[axis] >= edge;
        const bool inB = below ? b.c[axis] <= edge : b.c[axis] >= edge;
        if (inA && m < room) out[m++] = a;
        if (inA != inB && m < room) {
            const float t = (edge - a.c[axis]) / (b.c[axis] - a.c[axis]);
            Corner x;
            for (int k = 0; k < 4; ++k) x.c[k] = a.c[k] + (b.c[k] - a.c[k]) * t;
            x.c[axis] = edge;
            out[m++] = x;
        }
    }
    std::copy(out, out + m, p);
    return m;
}

bool IsSdlSoftware(SDL_Renderer* target) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The same through SDL. With a shape, only the part of the texture region
// (u0,v0)-(u1,v1) that can show, inside the clip, as a fan of triangles
// whose texture coordinates follow the quad's, so every pixel drawn
// samples as the whole quad would have it.
void Quad(const DrawContext& ctx, SDL_Texture* tex, Rect dst, float u0, float v0, float u1, float v1, SDL_Color col,
          const VisibleShape* shape = nullptr) {
    constexpr int kMax = GpuPicture::kMaxCorners;
    static_assert(kMax >= VisibleShape::kMaxCorners + 8, "room for the shape cut by two rectangles");
    // (u0,v0) is the top-left of dst, v growing downward.
    auto at = [&](float u, float v) {
        const Vec2 q = ctx.toScreen.Apply({dst.x + dst.w * (u - u0) / (u1 - u0), dst.y + dst.h * (1 - (v - v0) / (v1 - v0))});
        return Corner{{q.x, q.y, u, v}};
    };
    Corner whole[4];
    {
        const Vec2 q[4] = {ctx.toScreen.Apply({dst.x, dst.y + dst.h}), ctx.toScreen.Apply({dst.x + dst.w, dst.y + dst.h}),
                           ctx.toScreen.Apply({dst.x + dst.w, dst.y}), ctx.toScreen.Apply({dst.x, dst.y})};
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) whole[i] = {{q[i].x, q[i].y, uv[i][0], uv[i][1]}};
    }
    Corner p[kMax];
    int n = 4;
    std::copy(whole, whole + 4, p);
    const bool cutOut = shape && !shape->whole && u0 != u1 && v0 != v1 && Renderer::Main().trimsQuads();
    if (cutOut) {
        if (shape->corners < 3) return;
        n = shape->corners;
        for (int i = 0; i < n; ++i) p[i] = {{0, 0, shape->u[i], shape->v[i]}};
        n = CutPolygon(p, n, kMax, 2, std::min(u0, u1), false);
        n = CutPolygon(p, n, kMax, 2, std::max(u0, u1), true);
        n = CutPolygon(p, n, kMax, 3, std::min(v0, v1), false);
        n = CutPolygon(p, n, kMax, 3, std::max(v0, v1), true);
        for (int i = 0; i < n; ++i) p[i] = at(p[i].c[2], p[i].c[3]);
        // And to what the target shows: no corner far off it.
        SDL_Rect clip{0, 0, 0, 0};
        if (SDL_RenderIsClipEnabled(ctx.target)) SDL_RenderGetClipRect(ctx.target, &clip);
        else SDL_GetRendererOutputSize(ctx.target, &clip.w, &clip.h);
        n = CutPolygon(p, n, kMax, 0, static_cast<float>(clip.x), false);
        n = CutPolygon(p, n, kMax, 0, static_cast<float>(clip.x + clip.w), true);
        n = CutPolygon(p, n, kMax, 1, static_cast<float>(clip.y), false);
        n = CutPolygon(p, n, kMax, 1, static_cast<float>(clip.y + clip.h), true);
        if (n < 3) return;
    }
    Vec2 at2[kMax];
    for (int i = 0; i < n; ++i) at2[i] = {p[i].c[0], p[i].c[1]};
    const double pixels = Covered(ctx.target, at2, n);
    FillCounter* counter = Renderer::Main().fillCounter();
    // SDL's own software renderer fills only quads faithfully (its
    // triangles take whole texels, each triangle its own way): it is given
    // the whole quad.
    const Corner* use = p;
    if (cutOut && IsSdlSoftware(ctx.target)) {
        use = whole;
        n = 4;
    }
    SDL_Vertex v[kMax];
    for (int i = 0; i < n; ++i) {
        v[i].position = {use[i].c[0], use[i].c[1]};
        v[i].color = col;
        v[i].tex_coord = {use[i].c[2], use[i].c[3]};
    }
    GpuPicture::Main().Submit(ctx.target, tex, v, n, pixels, !counter || !counter->countOnly);
}

int DrawPixels(const DrawContext& ctx, float localLength) {
    // Rounds up and stays at 1 or more, so a tiny rect still asks for a valid raster: 10.2 units
    // at scale 1.5 give 16.
    return std::max(1, static_cast<int>(std::ceil(localLength * ctx.toScreen.UnitScale())));
}
}  // namespace

void DrawContext::DrawTexture(Texture& tex, Rect src, Rect dst, Color tint, SDL_BlendMode blend, bool naturalSize) const {
    if (!target || dst.w == 0 || dst.h == 0) return;
    SDL_Color col = ToSdl(tint, *this);
    if (col.a == 0) return;
    bool whole = src.w <= 0 || src.h <= 0;
    int drawW = whole ? DrawPixels(*this, dst.w) : tex.width();
    int drawH = whole ? DrawPixels(*this, dst.h) : tex.height();
    if (!whole && tex.isVector()) {
        // Vector art under a region: rasterise the whole at the scale the
        // region is drawn at.
        drawW = DrawPixels(*this, dst.w * tex.width() / src.w);
        drawH = DrawPixels(*this, dst.h * tex.height() / src.h);
    }
    if (naturalSize) {
        drawW = tex.width();
        drawH = tex.height();
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (!whole) {
        u0 = src.x / tex.width();
        v0 = src.y / tex.height();
        u1 = (src.x + src.w) / tex.width();
        v1 = (src.y + src.h) / tex.height();
    }
    SoftTarget* soft = SoftTarget::For(target);
    if (soft && SoftTarget::Supports(blend)) {
        if (auto image = tex.ForSoft(drawW, drawH)) SoftQuadTo(*soft, *this, std::move(image), dst, u0, v0, u1, v1, col, blend);
        return;
    }
    if (soft) SoftTarget::BeforeSdlDraw(target);
    const VisibleShape* shape = nullptr;
    SDL_Texture* t = tex.ForRenderer(target, drawW, drawH, shape);
    if (!t) return;
    bool opaque = !tex.HasAlpha() && col.a == 255;
    SDL_SetTextureBlendMode(t, opaque && blend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend);
    // Left out, the clear texels would have changed nothing (never so
    // when they overwrite).
    Quad(*this, t, dst, u0, v0, u1, v1, col, blend == SDL_BLENDMODE_NONE ? nullptr : shape);
}

void DrawContext::DrawNineSlice(Texture& tex, Rect dst, float left, float bottom, float right, float top,
                                float borderScale, Color tint) const {
    if (!target) return;
    SDL_Color col = ToSdl(tint, *this);
    if (col.a == 0) return;
    // Rasterise at the scale the corners are drawn at, so they stay crisp.
    float s = borderScale * toScreen.UnitScale();
    int texW = std::max(1, static_cast<int>(std::lround(tex.width() * s)));
    int texH = std::max(1, static_cast<int>(std::lround(tex.height() * s)));
    const int rasterW0 = tex.isVector() ? texW : tex.width(), rasterH0 = tex.isVector() ? texH : tex.height();
    SoftTarget* soft = SoftTarget::For(target);
    std::shared_ptr<const SoftImage> image;
    SDL_Texture* t = nullptr;
    if (soft) {
        image = tex.ForSoft(rasterW0, rasterH0);
        if (!image) return;
    } else {
        t = tex.ForRenderer(target, rasterW0, rasterH0);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    // Column and row edges in local units. A width of 300 with borders of 40 at borderScale 0.5
    // gives 0, 20, 280, 300. At width 30 the inner edges would cross at 20 and 10, so both become
    // 15 and the middle column vanishes.
    float lx[4] = {dst.x, dst.x + left * borderScale, dst.x + dst.w - right * borderScale, dst.x + dst.w};
    float ly[4] = {dst.y, dst.y + bottom * borderScale, dst.y + dst.h - top * borderScale, dst.y + dst.h};
    // Keep the corners from overlapping on small rects.
    if (lx[1] > lx[2]) lx[1] = lx[2] = dst.x + dst.w / 2;
    if (ly[1] > ly[2]) ly[1] = ly[2] = dst.y + dst.h / 2;
    float u[4] = {0, left / tw, 1 - right / tw, 1};
    float v[4] = {1, 1 - bottom / th, top / th, 0};  // v grows downward in the texture
    // Borders that meet leave no middle band in the source: stretch the two
    // texels between them instead of sampling nothing (the software renderer
    // turns a narrower band into an empty copy).
    int rasterW = 0, rasterH = 0;
    // The real raster size is read back, since the texel width below depends on it.
    if (image) {
        rasterW = image->w;
        rasterH = image->h;
    } else {
        SDL_QueryTexture(t, nullptr, nullptr, &rasterW, &rasterH);
    }
    // Borders of 32 on a raster 64 wide both land on 0.5; the band becomes 0.5 -/+ 1/64, two
    // texels. The edges change in place, so the neighbouring border cells use the moved values
    // too.
    auto keepTexel = [](float& lo, float& hi, int texels) {
        float half = 1.0f / static_cast<float>(std::max(1, texels));
        if (hi - lo >= 2 * half) return;
        float mid = (lo + hi) / 2;
        lo = mid - half;
        hi = mid + half;
    };
    keepTexel(u[1], u[2], rasterW);
    // v falls as the index rises, so v[2] is the lower bound here.
    keepTexel(v[2], v[1], rasterH);
    for (int row = 0; row < 3; ++row)
        for (int colI = 0; colI < 3; ++colI) {
            // Row 0 is the bottom row, which is why v[row + 1] is passed as the upper texture
            // edge.
            Rect cell{lx[colI], ly[row], lx[colI + 1] - lx[colI], ly[row + 1] - ly[row]};
            if (cell.w <= 0 || cell.h <= 0) continue;
            if (soft) SoftQuadTo(*soft, *this, image, cell, u[colI], v[row + 1], u[colI + 1], v[row], col, SDL_BLENDMODE_BLEND);
            else Quad(*this, t, cell, u[colI], v[row + 1], u[colI + 1], v[row], col);
        }
}

void DrawContext::DrawSdlTexture(SDL_Texture* tex, int texW, int texH, Rect dst, Color tint, SDL_BlendMode blend) const {
    (void)texW;
    (void)texH;
    if (!target || !tex) return;
    SDL_Color col = ToSdl(tint, *this);
    if (col.a == 0) return;
    // This texture goes through SDL even on a software target, so the target is told before the
    // draw.
    SoftTarget::BeforeSdlDraw(target);
    SDL_SetTextureBlendMode(tex, blend);
    Quad(*this, tex, dst, 0, 0, 1, 1, col);
}

void DrawContext::DrawSoftImage(const std::shared_ptr<const SoftImage>& image, Rect dst, Color tint) const {
    SoftTarget* soft = SoftTarget::For(target);
    // Works on software targets alone; on a plain SDL renderer nothing is drawn.
    if (!soft || !image) return;
    SDL_Color col = ToSdl(tint, *this);
    if (col.a == 0) return;
    SoftQuadTo(*soft, *this, image, dst, 0, 0, 1, 1, col, SDL_BLENDMODE_BLEND);
}

void DrawContext::FillRect(Rect dst, Color color) const {
    if (!target) return;
    SDL_Color col = ToSdl(color, *this);
    if (col.a == 0) return;
    if (SoftTarget* soft = SoftTarget::For(target)) {
        SoftQuadTo(*soft, *this, nullptr, dst, 0, 0, 1, 1, col, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return;
    }
    // Without a texture, SDL_RenderGeometry takes the renderer's draw blend mode, so it is set
    // here.
    SDL_SetRenderDrawBlendMode(target, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Quad(*this, nullptr, dst, 0, 0, 1, 1, col);
}

void DrawContext::DrawSprite(Texture& tex, Vec2 c, Vec2 size, float degrees, Color tint, SDL_BlendMode blend) const {
    if (!target) return;
    SDL_Color col = ToSdl(tint, *this);
    if (col.a == 0) return;
    // Sprites change size every frame: draw them from one rasterisation.
    Affine2D local = Affine2D::Translate(c.x, c.y) * Affine2D::RotateDegrees(degrees);
    DrawContext sub = *this;
    sub.toScreen = toScreen * local;
    const Rect quad{-size.x / 2, -size.y / 2, size.x, size.y};
    SoftTarget* soft = SoftTarget::For(target);
    if (soft && SoftTarget::Supports(blend)) {
        if (auto image = tex.ForSoft(tex.width(), tex.height())) SoftQuadTo(*soft, sub, std::move(image), quad, 0, 0, 1, 1, col, blend);
        return;
    }
    if (soft) SoftTarget::BeforeSdlDraw(target);
    const VisibleShape* shape = nullptr;
    SDL_Texture* t = tex.ForRenderer(target, tex.width(), tex.height(), shape);
    if (!t) return;
    SDL_SetTextureBlendMode(t, blend);
    Quad(sub, t, quad, 0, 0, 1, 1, col, blend == SDL_BLENDMODE_NONE ? nullptr : shape);
}

}  // namespace platform
