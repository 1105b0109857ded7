#pragma once
// What draws itself in a canvas. The canvas renderer walks its subtree in
// hierarchy order and calls Draw on every active Graphic, handing it a
// DrawContext that maps the node's local space to screen pixels.
#include <SDL.h>

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Texture;
struct SoftImage;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p))
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2D RotateDegrees(float deg);
    Affine2D Inverse() const;
    // Average length the transform gives a unit (for sizing rasterised art).
    float UnitScale() const;
};

struct DrawContext {
    SDL_Renderer* target = nullptr;
    // Local space of the node (y up, origin at its pivot, canvas units) to
    // screen pixels of the SDL target (y down, origin top-left).
    Affine2D toScreen;
    // The node's rect in its local space (x, y of the lower-left corner).
    Rect localRect;
    // Alpha inherited from groups above (multiplies every colour).
    float alpha = 1;
    // A state tint (a pressed or disabled button) multiplying every colour.
    Color tint = Color::White();

    // A texture region (pixels of the source, top-left origin; empty rect =
    // whole texture) drawn into localDst, tinted. Vector art is rasterised
    // at the size it is drawn, or with naturalSize at its own size.
    void DrawTexture(Texture& tex, Rect srcPixels, Rect localDst, Color tint, SDL_BlendMode blend = SDL_BLENDMODE_BLEND,
                     bool naturalSize = false) const;
    // A nine-slice draw: border = left, bottom, right, top in source pixels;
    // borderScale maps source pixels to local units for the corners.
    void DrawNineSlice(Texture& tex, Rect localDst, float left, float bottom, float right, float top,
                       float borderScale, Color tint) const;
    // A raw SDL texture (glyph runs, movie frames) into localDst.
    void DrawSdlTexture(SDL_Texture* tex, int texW, int texH, Rect localDst, Color tint,
                        SDL_BlendMode blend = SDL_BLENDMODE_BLEND) const;
    // Pixels kept for a software target (glyph runs) into localDst; only
    // where SoftTarget::For(target) is there.
    void DrawSoftImage(const std::shared_ptr<const SoftImage>& image, Rect localDst, Color tint) const;
    void FillRect(Rect localDst, Color color) const;
    // A quad centred at a local point, turned by degrees (particles).
    void DrawSprite(Texture& tex, Vec2 localCenter, Vec2 size, float degrees, Color tint,
                    SDL_BlendMode blend = SDL_BLENDMODE_BLEND) const;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by the button that uses this graphic for its pressed and disabled
    // looks; multiplies color when drawn, so color stays the graphic's own.
    Color stateTint = Color::White();
    virtual void Draw(DrawContext& ctx) = 0;
    // Not drawn this frame because a mask hides all of it (a list's rows
    // scrolled away): what was made only to draw it may go.
    virtual void OutOfSight() {}
    // Whether it may draw beyond its rectangle and some way past it (the
    // sight test then never passes it over).
    virtual bool DrawsFarOutside() const { return false; }
};

}  // namespace platform
