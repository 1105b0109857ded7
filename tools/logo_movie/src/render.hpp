// Procedural frames of the studio logo movie.
#pragma once

#include <cstdint>
#include <vector>

#include "lettering.hpp"

namespace logo {

// Declares the format and renderer for a portrait movie of fixed length. A renderer is built from
// a format, the lettering and a thread count, and frames are then requested by number into a byte
// buffer the caller owns. The working picture is held as float colours, separate from the 8-bit
// output.
struct MovieFormat {
    int width = 1080;
    int height = 1920;
    int fps = 30;
    int frames = 144;  // 4.8 s
};

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

class LogoRenderer {
public:
    LogoRenderer(const MovieFormat& format, Lettering lettering, unsigned threads);

    // Renders one frame as packed 8-bit RGB, row by row from the top.
    void render(int frame, std::vector<std::uint8_t>& out);

    const MovieFormat& format() const { return format_; }

private:
    struct Flame;
    struct Text;

    void drawBackgroundGlow(const Flame& flame, float t);
    void drawText(const Flame& flame, float t);
    void drawFlame(const Flame& flame, float t);
    void drawGlint(const Flame& flame, float t);
    void drawBurst(const Flame& flame, float t);
    void drawEmbers(const Flame& flame, float t);
    void drawHotGlow(const Flame& flame);
    void quantise(int frame, float master, std::vector<std::uint8_t>& out) const;

    void disc(float cx, float cy, float radius, Rgb colour, float alpha);
    void capsule(float x0, float y0, float x1, float y1, float radius, Rgb colour, float alpha);
    void softGlow(float cx, float cy, float radius, Rgb colour, float intensity);

    template <typename RowFn>
    void forRows(int y0, int y1, RowFn&& fn) const;

    // Rows are stored one after another, so at width 1080 pixel (5, 2) is element 2165. Nothing is
    // range-checked: x equal to the width would land on the next row. The casts make the
    // multiplication run in size_t rather than int.
    Rgb* pixel(int x, int y) {
        return &image_[static_cast<std::size_t>(y) * static_cast<std::size_t>(format_.width) +
                       static_cast<std::size_t>(x)];
    }

    MovieFormat format_;
    Lettering lettering_;
    unsigned threads_;
    std::vector<Rgb> image_;
    std::vector<float> textMask_;
    std::vector<float> blurA_;
    std::vector<float> blurB_;
    std::vector<float> scratch_;
};

}  // namespace logo
