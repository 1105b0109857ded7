#pragma once
// Label: UTF-8 text drawn in its rect with alignment, wrapping, line spacing
// and best fit, and an outline or a shadow that keeps it legible over art.
// Lines are shaped and rendered only when the text, the style or the size on
// screen changes; colours are a tint and cost nothing to change.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform {

struct TextStyle {
    float fontSize = 40;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // Shrinks the size (down to minSize) until the text fits the rect.
    bool bestFit = false;
    float minSize = 10;
    // Glyphs widened by this many canvas units in outlineColor, drawn under
    // the text (0: none).
    float outline = 0;
    // The label's own language where it differs from the player's (a
    // language's name in the language list): which forms its Chinese
    // characters take. Empty: the preferred language's.
    std::string language;
};

class Label : public Graphic {
public:
    Label();
    ~Label() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    TextStyle style;
    Color outlineColor{0.05f, 0.04f, 0.12f, 0.85f};
    // A drop shadow, drawn when its colour is not transparent; the offset is
    // in canvas units, y up.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{3, -3};

    float fontSize() const { return style.fontSize; }
    void SetFontSize(float s) { style.fontSize = s; }
    void SetAlignment(TextAnchor a) { style.alignment = a; }

    // The lines for a scale (screen pixels per canvas unit) and a rect size
    // in canvas units; cached until the text, style, scale or size changes.
    const TextLayout& Layout(float pixelScale, Vec2 rectSize);
    // The font size used at that layout, after best fit (canvas units).
    // Size the text wants at scale 1 (wrapping within width when > 0).
    Vec2 PreferredSize(float width = 0);
    // Cache checks: layouts built and line textures made since creation.
    int layoutBuilds() const { return layoutBuilds_; }
    int textureBuilds() const { return textureBuilds_; }
    bool holdsTextures() const { return textures_ != nullptr; }

    void Draw(DrawContext& ctx) override;
    // The line textures go: a long list holds those of the rows in sight only.
    void OutOfSight() override { DropTextures(); }
    void OnDestroy() override;

private:
    struct LineTextures;
    void DropTextures();
    std::string text_;
    TextLayout layout_;
    std::string layoutKey_;
    std::unique_ptr<LineTextures> textures_;
    int layoutBuilds_ = 0;
    int textureBuilds_ = 0;
};

}  // namespace platform
