#pragma once
// Image: a sprite (a texture, or a region of one) tinted by a colour, drawn
// simple, nine-sliced or partly filled (progress bars).
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

// A texture region with a nine-slice border (left, bottom, right, top in
// source pixels). An empty rect means the whole texture.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::string name;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> tex, Rect rect = {});
    float width() const;
    float height() const;
    bool hasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Vertical;
    // 0 fills from the left (horizontal) or the bottom (vertical); 1 from
    // the right or the top.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Smooth art (a glow): drawn from its raster at its natural size however
    // large it is shown. It has no edge to keep sharp, and one small raster
    // then serves every size it is drawn at.
    bool smooth = false;
    // Source pixels to canvas units for the slice corners.
    float borderScale = 1;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite_ = std::move(s);
        spriteMissing_ = false;
    }
    // The whole texture as the sprite (keeps the border of the current one
    // when the texture is the same).
    void SetTexture(std::shared_ptr<Texture> tex);
    // Loads through the asset cache; logs and keeps none when missing (the
    // image then draws nothing rather than a blank box).
    bool LoadSprite(const std::string& path);
    void MarkSpriteMissing() {
        sprite_.reset();
        spriteMissing_ = true;
    }
    void SetFillAmount(float f);

    void Draw(DrawContext& ctx) override;

private:
    std::shared_ptr<Sprite> sprite_;
    bool spriteMissing_ = false;
};

}  // namespace platform
