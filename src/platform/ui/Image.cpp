/*
 * Turns an image's settings into at most one call on the draw context: a flat rectangle, a
 * nine-slice, or a texture region stretched over a quad. The setters decide which sprite is held,
 * and whether an empty one means a plain coloured panel or nothing at all. Draw then reads the
 * public fields afresh each time, so changing them needs no further call.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/media/Texture.h"
#include "platform/resources/Assets.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, Rect rect) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = rect;
    if (s->texture) s->name = s->texture->name();
    return s;
}

// Width and height fall back separately, so a rect with only one positive side takes the other
// from the texture. Without a texture either the result is 0, which Draw checks before dividing.
float Sprite::width() const { return rect.w > 0 ? rect.w : (texture ? static_cast<float>(texture->width()) : 0); }
float Sprite::height() const { return rect.h > 0 ? rect.h : (texture ? static_cast<float>(texture->height()) : 0); }

void Image::SetTexture(std::shared_ptr<Texture> tex) {
    if (!tex) {
        // This also clears the missing mark, so the image then draws as a flat colour, unlike
        // after a failed load.
        SetSprite(nullptr);
        return;
    }
    auto s = Sprite::Create(tex);
    // Only the borders carry over; the new sprite's empty rect selects the whole texture even if
    // the old one showed a region.
    if (sprite_ && sprite_->texture == tex) {
        s->borderLeft = sprite_->borderLeft;
        s->borderBottom = sprite_->borderBottom;
        s->borderRight = sprite_->borderRight;
        s->borderTop = sprite_->borderTop;
    }
    SetSprite(std::move(s));
}

bool Image::LoadSprite(const std::string& path) {
    std::shared_ptr<Texture> tex = Assets::Main().LoadTexture(path);
    if (!tex) {
        Log::Warning("Image texture not found : " + path);
        MarkSpriteMissing();
        return false;
    }
    SetSprite(Sprite::Create(std::move(tex)));
    return true;
}

void Image::SetFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

namespace {
// The part of a rect a fill keeps: from the left or the bottom (origin 0), or
// from the right or the top (origin 1).
Rect FillPart(Rect r, FillMethod method, int origin, float f, bool yDown) {
    if (method == FillMethod::Horizontal) {
        float w = r.w * f;
        if (origin != 0) r.x += r.w - w;
        r.w = w;
    } else {
        float h = r.h * f;
        // Source pixels run from the top, so "from the bottom" keeps their
        // lower part.
        if ((origin != 0) != yDown) r.y += r.h - h;
        r.h = h;
    }
    return r;
}
}  // namespace

void Image::Draw(DrawContext& ctx) {
    Rect dst = ctx.localRect;
    bool filled = type == ImageType::Filled;
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if ((filled && f <= 0) || spriteMissing_) return;
    if (!sprite_ || !sprite_->texture) {
        // No sprite: a flat colour, like an untextured panel.
        ctx.FillRect(filled ? FillPart(dst, fillMethod, fillOrigin, f, false) : dst, color);
        return;
    }
    Texture& tex = *sprite_->texture;
    const Sprite& s = *sprite_;
    if (type == ImageType::Sliced && s.hasBorder()) {
        ctx.DrawNineSlice(tex, dst, s.borderLeft, s.borderBottom, s.borderRight, s.borderTop, borderScale, color);
        return;
    }
    Rect src = s.rect;
    // The quad shrinks about its centre to the sprite's shape. A square sprite in a 200 by 100
    // rect gets a width of 100 and moves right by 50. This comes before the fill cut, so the fill
    // is a share of the fitted quad.
    if (preserveAspect && s.width() > 0 && s.height() > 0 && dst.w > 0 && dst.h > 0) {
        float aspect = s.width() / s.height();
        if (dst.w / dst.h > aspect) {
            float w = dst.h * aspect;
            dst.x += (dst.w - w) / 2;
            dst.w = w;
        } else {
            float h = dst.w / aspect;
            dst.y += (dst.h - h) / 2;
            dst.h = h;
        }
    }
    if (filled && f < 1) {
        // Cut the quad and the source region alike.
        Rect full = src.w > 0 && src.h > 0
                        ? src
                        : Rect{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
        dst = FillPart(dst, fillMethod, fillOrigin, f, false);
        // Local y runs up but source y runs down. A vertical fill of 0.25 from the bottom keeps
        // the quad's lowest quarter and, of 100 source rows, the last 25, starting at 75.
        src = FillPart(full, fillMethod, fillOrigin, f, true);
    }
    ctx.DrawTexture(tex, src, dst, color, SDL_BLENDMODE_BLEND, smooth);
}

}  // namespace platform
