/*
 * Draws a block of text by laying it out at the pixel size it will have on screen, rasterising
 * each line once, and placing those rasters by the alignment. Two string keys guard the costly
 * steps: one for the layout, and one for the rasters that is built from the first, so Draw must
 * call Layout before it looks at the rasters. The rasters are SDL textures tied to one renderer,
 * or plain pixels when the target is a software one. Setters need not invalidate anything, since a
 * changed key is noticed at the next draw.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/GpuPicture.h"
#include "platform/media/SoftTarget.h"

namespace platform {

// The SDL textures are raw pointers owned here, and there is no destructor to free them: call
// Destroy before letting go of this while their renderer lives. Copies of a Line share the same
// pointers.
struct Label::LineTextures {
    SDL_Renderer* renderer = nullptr;
    bool soft = false;  // lines kept as pixels for a software target
    std::string key;
    int pad = 0;
    struct Line {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        // On a software target the lines are kept as pixels instead.
        std::shared_ptr<const SoftImage> softFill, softOutline;
        int w = 0, h = 0;
    };
    std::vector<Line> lines;

    void Destroy() {
        for (Line& l : lines) {
            if (l.fill) SDL_DestroyTexture(l.fill);
            if (l.outline) SDL_DestroyTexture(l.outline);
        }
        // (soft images go with the lines)
        lines.clear();
    }
};

namespace {
// Takes over the surface and frees it even when no texture could be made. A null surface leaves w
// and h as they were.
SDL_Texture* Upload(SDL_Renderer* r, SDL_Surface* s, int& w, int& h) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    GpuPicture::Stamp(t);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The pixels are taken before the surface is freed, which happens here as in Upload.
std::shared_ptr<const SoftImage> Keep(SDL_Surface* s, int& w, int& h) {
    if (!s) return nullptr;
    std::shared_ptr<const SoftImage> img = SoftImage::FromSurface(s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return img;
}

// Anchors count row by row, three to a row: value 5 gives column 2 and row 1, the right edge at
// middle height.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
}  // namespace

Label::Label() = default;
Label::~Label() { DropTextures(); }

void Label::OnDestroy() { DropTextures(); }

void Label::DropTextures() {
    if (textures_) textures_->Destroy();
    textures_.reset();
}

void Label::SetText(std::string text) { text_ = std::move(text); }

// Takes ps as pixels per canvas unit. The returned reference is to the one cached layout, which a
// later call with other inputs overwrites.
const TextLayout& Label::Layout(float ps, Vec2 size) {
    std::string key = text_;
    key += '\x1f';
    for (float f : {style.fontSize, ps, size.x, size.y, style.lineSpacing, style.minSize})
        key += std::to_string(f) + ",";
    key += std::to_string(style.bold) + std::to_string(style.wrap) + std::to_string(style.bestFit);
    // Languages are part of the key so that switching one lays the same text out again.
    key += FontLibrary::Main().preferredLanguage() + '\x1f' + style.language;
    if (key == layoutKey_) return layout_;
    layoutKey_ = key;
    ++layoutBuilds_;
    // The small addition keeps a width such as 99.999, left by float rounding, from losing a whole
    // pixel.
    int maxW = style.wrap && size.x > 0 ? static_cast<int>(std::floor(size.x * ps + 0.01f)) : 0;
    int hi = std::max(1, static_cast<int>(std::lround(style.fontSize * ps)));
    auto layoutAt = [&](int px) { return LayoutText(text_, px, style.bold, style.wrap, maxW, style.lineSpacing, style.language); };
    if (!style.bestFit) {
        layout_ = layoutAt(hi);
    } else {
        float limitH = size.y * ps + 0.5f, limitW = size.x * ps + 0.5f;
        auto fits = [&](const TextLayout& l) { return l.height() <= limitH && l.width() <= limitW; };
        // A minimum above the font size is held down to it, so the search range never turns over.
        int lo = std::clamp(static_cast<int>(std::lround(style.minSize * ps)), 1, hi);
        layout_ = layoutAt(hi);
        if (!fits(layout_)) {
            // Largest size that fits; the minimum when none does.
            TextLayout best = layoutAt(lo);
            // Both ends are already laid out, so only sizes between them are tried. With lo 10 and
            // hi 20 the first try is 15; if it fits, 17 is next. A size that fails rules out the
            // larger ones.
            int a = lo + 1, b = hi - 1;
            while (a <= b) {
                int mid = (a + b) / 2;
                TextLayout l = layoutAt(mid);
                if (fits(l)) {
                    best = std::move(l);
                    a = mid + 1;
                } else {
                    b = mid - 1;
                }
            }
            layout_ = std::move(best);
        }
    }
    return layout_;
}

// Measures at one pixel per unit, whatever the screen scale, and leaves the cached layout alone.
// Best fit is not applied, and a width of 0 or less turns wrapping off.
Vec2 Label::PreferredSize(float width) {
    TextLayout l = LayoutText(text_, std::max(1, static_cast<int>(std::lround(style.fontSize))), style.bold,
                              style.wrap && width > 0, static_cast<int>(width), style.lineSpacing, style.language);
    return {static_cast<float>(l.width()), static_cast<float>(l.height())};
}

void Label::Draw(DrawContext& ctx) {
    if (!ctx.target || text_.empty()) return;
    // Letters with a clear fill may still show through their outline or shadow, so the strongest
    // of the three decides.
    float shown = std::max({color.a, style.outline > 0 ? outlineColor.a : 0.0f, shadowColor.a});
    if (shown * ctx.alpha * ctx.tint.a <= 0) return;
    float ps = ctx.toScreen.UnitScale();
    if (ps <= 0) return;
    Rect rect = ctx.localRect;
    const TextLayout& lay = Layout(ps, {rect.w, rect.h});
    if (lay.lines.empty()) return;

    // An outline is a fraction of the letters, held as they are.
    int outlinePx = style.outline > 0 ? std::clamp(static_cast<int>(std::lround(std::min(style.outline * ps, 1e6f))), 1,
                                                   kMaxTextPixelSize / 4)
                                      : 0;
    // Outline width is missing from the layout key, so it is added here. Colours stay out because
    // they are applied as tints when drawing, and a colour change then costs no new raster.
    std::string texKey = layoutKey_ + "|" + std::to_string(outlinePx);
    if (!textures_) textures_ = std::make_unique<LineTextures>();
    const bool soft = SoftTarget::For(ctx.target) != nullptr;
    if (textures_->renderer != ctx.target) {
        // Textures of another renderer went with it.
        textures_->lines.clear();
        // An empty key cannot match, which forces the lines to be made for the new renderer.
        textures_->key.clear();
        textures_->renderer = ctx.target;
    }
    if (textures_->soft != soft) {
        // The target stopped (or started) taking pixels straight.
        textures_->Destroy();
        textures_->key.clear();
        textures_->soft = soft;
    }
    if (textures_->key != texKey) {
        textures_->Destroy();
        textures_->key = texKey;
        textures_->pad = outlinePx;
        for (const TextLine& line : lay.lines) {
            LineTextures::Line t;
            int ow = 0, oh = 0;
            if (soft) {
                t.softFill = Keep(RenderLine(line, lay, outlinePx, 0), t.w, t.h);
                if (outlinePx > 0) t.softOutline = Keep(RenderLine(line, lay, outlinePx, outlinePx), ow, oh);
            } else {
                t.fill = Upload(ctx.target, RenderLine(line, lay, outlinePx, 0), t.w, t.h);
                if (outlinePx > 0) t.outline = Upload(ctx.target, RenderLine(line, lay, outlinePx, outlinePx), ow, oh);
            }
            // Pushed even when rasterising gave nothing, so that indices keep matching the
            // layout's lines.
            textures_->lines.push_back(t);
        }
        ++textureBuilds_;
    }

    float blockH = lay.height() / ps;
    // This is the upper edge of the text block, with y running up. For a rect from 0 to 100 and a
    // block 40 high it is 100, 70 or 40 for top, middle or bottom.
    float top = Row(style.alignment) == 0 ? rect.y + rect.h
              : Row(style.alignment) == 1 ? rect.y + rect.h / 2 + blockH / 2
                                          : rect.y + blockH;
    float pad = textures_->pad / ps;
    Affine2D inv = ctx.toScreen.Inverse();
    for (size_t i = 0; i < lay.lines.size() && i < textures_->lines.size(); ++i) {
        const LineTextures::Line& t = textures_->lines[i];
        if (!t.fill && !t.softFill) continue;
        float lw = lay.lines[i].width / ps;
        float x = Column(style.alignment) == 0 ? rect.x
                : Column(style.alignment) == 1 ? rect.x + (rect.w - lw) / 2
                                               : rect.x + rect.w - lw;
        float lineTop = top - static_cast<float>(i) * lay.lineHeight / ps;
        // The raster has a margin of pad on each side, so the quad starts that much further left
        // and higher to put the letters themselves at x and lineTop. With ps 1, pad 2, lineTop 70
        // and height 24 it spans 48 to 72.
        Rect q{x - pad, lineTop + pad - t.h / ps, t.w / ps, t.h / ps};
        // Snap the top-left corner to a whole pixel so glyphs stay sharp.
        Vec2 s = ctx.toScreen.Apply({q.x, q.y + q.h});
        Vec2 snapped = inv.Apply({std::round(s.x), std::round(s.y)});
        q.x = snapped.x;
        q.y = snapped.y - q.h;
        if (t.softFill) {
            if (shadowColor.a > 0)
                ctx.DrawSoftImage(t.softOutline ? t.softOutline : t.softFill,
                                  {q.x + shadowOffset.x, q.y + shadowOffset.y, q.w, q.h}, shadowColor);
            if (t.softOutline) ctx.DrawSoftImage(t.softOutline, q, outlineColor);
            ctx.DrawSoftImage(t.softFill, q, color);
            continue;
        }
        // Back to front: shadow, outline, fill. The shadow uses the outline's raster when there is
        // one, so it is as wide as the outlined letters.
        if (shadowColor.a > 0) {
            Rect sq{q.x + shadowOffset.x, q.y + shadowOffset.y, q.w, q.h};
            ctx.DrawSdlTexture(t.outline ? t.outline : t.fill, t.w, t.h, sq, shadowColor);
        }
        if (t.outline) ctx.DrawSdlTexture(t.outline, t.w, t.h, q, outlineColor);
        ctx.DrawSdlTexture(t.fill, t.w, t.h, q, color);
    }
}

}  // namespace platform
