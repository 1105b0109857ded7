#pragma once
// Label: UTF-8 text drawn in its rect with alignment, wrapping, line spacing
// and best fit, and an outline or a shadow that keeps it legible over art.
// Lines are shaped and rendered only when the text, the style or the size on
// screen changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform {

class Label : public Graphic {
public:
    Label();
    ~Label() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    TextStyle style;
    Color outlineColor{0, 0, 0, 0.6f};
    // Shadow: drawn offset by shadowOffset (canvas units, y up) when its
    // colour is not transparent.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{3, -3};

    float fontSize() const { return style.fontSize; }
    void SetFontSize(float s) { style.fontSize = s; }
    void SetAlignment(TextAnchor a) { style.alignment = a; }

    // The layout for a pixel scale (screen pixels per canvas unit); cached.
    const TextLayout& Layout(float pixelScale, Vec2 rectSize);
    // Preferred size in canvas units at the current font size (one line
    // unless wrapping within width).
    Vec2 PreferredSize(float width = 0);
    // Rebuilds counted since creation (cache checks).
    int layoutBuilds() const { return layoutBuilds_; }
    int textureBuilds() const { return textureBuilds_; }

    void Draw(DrawContext& ctx) override;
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
