// Drawing no more of a quad than can show: a raster's visible shape holds
// every texel that is not clear, the GPU path submits only that part (and
// counts it), and the pixels a polygon covers inside a clip are measured
// right.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Renderer.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"
#include "platform/ui/Graphic.h"

namespace {

using namespace platform;

// An RGBA surface whose alpha at (x, y) is alphaAt(x, y).
SDL_Surface* Surface(int w, int h, const std::function<int(int, int)>& alphaAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = 200, p[1] = 120, p[2] = 60, p[3] = static_cast<uint8_t>(alphaAt(x, y));
        }
    return s;
}

// Whether (u, v) is inside the convex shape (either winding), with slack.
bool Inside(const VisibleShape& s, double u, double v) {
    int sign = 0;
    for (int i = 0; i < s.corners; ++i) {
        const int j = (i + 1) % s.corners;
        const double cross = (s.u[j] - s.u[i]) * (v - s.v[i]) - (s.v[j] - s.v[i]) * (u - s.u[i]);
        if (std::fabs(cross) < 1e-9) continue;
        const int here = cross > 0 ? 1 : -1;
        if (sign != 0 && here != sign) return false;
        sign = here;
    }
    return true;
}

double Area(const VisibleShape& s) {
    double twice = 0;
    for (int i = 0; i < s.corners; ++i) {
        const int j = (i + 1) % s.corners;
        twice += static_cast<double>(s.u[i]) * s.v[j] - static_cast<double>(s.u[j]) * s.v[i];
    }
    return std::fabs(twice) / 2;
}

struct ShapeCase {
    std::string name;
    int w, h;
    std::function<int(int, int)> alpha;
    bool whole;
    double maxArea;  // of the unit square
};

TEST(VisibleShape, HoldsEveryTexelThatShowsAndLittleElse) {
    const std::vector<ShapeCase> cases = {
        {"opaque", 16, 16, [](int, int) { return 255; }, true, 1},
        {"nothing shows", 16, 16, [](int, int) { return 0; }, false, 0},
        {"a disc", 64, 64,
         [](int x, int y) { return (x - 31.5) * (x - 31.5) + (y - 31.5) * (y - 31.5) < 32 * 32 ? 90 : 0; }, false, 0.9},
        {"a wide ellipse", 120, 30,
         [](int x, int y) {
             const double dx = (x - 59.5) / 60, dy = (y - 14.5) / 15;
             return dx * dx + dy * dy < 1 ? 255 : 0;
         },
         false, 0.9},
        {"one texel in a corner", 32, 32, [](int x, int y) { return x == 31 && y == 0 ? 3 : 0; }, false, 0.01},
        // A soft glow's long tail, too faint to move a pixel by more than
        // a level or two, is left out; its core is kept.
        {"a core in a faint tail", 64, 64,
         [](int x, int y) {
             const double r2 = (x - 31.5) * (x - 31.5) + (y - 31.5) * (y - 31.5);
             return r2 < 8 * 8 ? 200 : 1 + (x + y) % SoftImage::kFaintAlpha;
         },
         false, 0.1},
        {"a diagonal line", 40, 40, [](int x, int y) { return x == y ? 255 : 0; }, false, 0.3},
        {"the lower half", 20, 20, [](int, int y) { return y >= 10 ? 128 : 0; }, false, 0.6},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = Surface(c.w, c.h, c.alpha);
        const VisibleShape shape = VisibleShape::Of(s);
        SDL_FreeSurface(s);
        EXPECT_EQ(shape.whole, c.whole);
        if (c.whole) continue;
        EXPECT_LE(shape.corners, VisibleShape::kMaxCorners);
        EXPECT_LE(Area(shape), c.maxArea);
        // Every corner of every texel that shows is inside.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (c.alpha(x, y) <= SoftImage::kFaintAlpha) continue;
                for (int cy = 0; cy <= 1; ++cy)
                    for (int cx = 0; cx <= 1; ++cx)
                        ASSERT_TRUE(Inside(shape, (x + cx) / static_cast<double>(c.w), (y + cy) / static_cast<double>(c.h)))
                            << "texel " << x << "," << y;
            }
    }
    EXPECT_TRUE(VisibleShape::Of(nullptr).whole);
}

TEST(FillCounter, CoveredPixelsInsideTheClip) {
    const SDL_Rect screen{0, 0, 100, 200};
    struct Case {
        std::string name;
        std::vector<Vec2> polygon;
        SDL_Rect clip;
        double want;
    };
    const std::vector<Case> cases = {
        {"inside", {{10, 10}, {30, 10}, {30, 40}, {10, 40}}, screen, 600},
        {"the other winding", {{10, 10}, {10, 40}, {30, 40}, {30, 10}}, screen, 600},
        {"half off the left", {{-10, 0}, {10, 0}, {10, 10}, {-10, 10}}, screen, 100},
        {"larger than the clip", {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}}, screen, 20000},
        {"a diamond cut by a clip", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {0, 0, 50, 100}, 2500},
        {"all outside", {{200, 0}, {300, 0}, {300, 10}}, screen, 0},
        {"flat", {{0, 0}, {50, 50}, {100, 100}}, screen, 0},
        {"an empty clip", {{0, 0}, {10, 0}, {10, 10}}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FillCounter::CoveredPixels(c.polygon.data(), static_cast<int>(c.polygon.size()), c.clip), c.want, 1e-3)
            << c.name;
    EXPECT_EQ(FillCounter::CoveredPixels(nullptr, 0, screen), 0);
}

// The GPU path as the counter sees it: a round glow, as it is and turned,
// is submitted as its shape, the whole quad when trimming is off; what is
// drawn is the same.
class Tally : public FillCounter {
public:
    void Pixels(double px) override { total += px; }
    void VisiblePixels(double px) override { visible += px; }
    double total = 0, visible = 0;
};

TEST(FillCounter, TheGpuPathSubmitsOnlyWhatCanShow) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(target && renderer);
    {
        std::shared_ptr<Texture> glow = Texture::Create(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double d = std::hypot(x - 31.5, y - 31.5) / 32;
                glow->SetPixel(x, y, 0xFFC08000u | static_cast<uint32_t>(d < 1 ? 200 * (1 - d) : 0));
            }
        glow->Apply();
        DrawContext ctx;
        ctx.target = renderer;
        ctx.toScreen = {1, 0, 0, -1, 0, 200};
        auto pixels = [&](bool trim, bool draw) {
            Tally tally;
            tally.countOnly = !draw;
            Renderer::Main().SetFillCounter(&tally);
            Renderer::Main().SetTrimsQuads(trim);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            ctx.DrawTexture(*glow, {}, {20, 20, 160, 160}, Color::White());
            ctx.DrawSprite(*glow, {100, 100}, {80, 80}, 30, Color::White());
            SDL_RenderFlush(renderer);
            Renderer::Main().SetFillCounter(nullptr);
            Renderer::Main().SetTrimsQuads(true);
            return tally.total;
        };
        const double whole = pixels(false, false), trimmed = pixels(true, false);
        EXPECT_NEAR(whole, 160.0 * 160 + 80.0 * 80, 1);
        // An octagon around the disc, a texel wider: about 0.88 of the
        // square; the disc itself is pi/4 of it.
        EXPECT_LT(trimmed, 0.9 * whole);
        EXPECT_GT(trimmed, 0.78 * whole);
        auto picture = [&](bool trim) {
            pixels(trim, true);
            std::vector<uint32_t> px;
            for (int y = 0; y < target->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
                px.insert(px.end(), row, row + target->w);
            }
            return px;
        };
        EXPECT_EQ(picture(true), picture(false));
        Texture::ReleaseRenderer(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// The floor the fill benchmark prints: the software target counts, quad
// by quad, the pixels each changed by more than two levels; a faint quad
// fills pixels and changes none.
TEST(FillCounter, TheSoftTargetCountsThePixelsEachQuadChanges) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(target && renderer);
    ASSERT_TRUE(SoftTarget::Attach(renderer, target));
    {
        DrawContext ctx;
        ctx.target = renderer;
        ctx.toScreen = {1, 0, 0, -1, 0, 100};
        SDL_FillRect(target, nullptr, 0xFF102030u);
        auto pixels = [&] {
            std::vector<uint32_t> px;
            for (int y = 0; y < target->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
                px.insert(px.end(), row, row + target->w);
            }
            return px;
        };
        struct Case {
            const char* name;
            Rect area;
            Color color;
            bool changes;
        } cases[] = {
            {"opaque", {10, 10, 40, 30}, {0.9f, 0.5f, 0.2f, 1}, true},
            {"translucent, partly over the first", {30, 20, 60, 50}, {0.2f, 0.6f, 0.9f, 0.5f}, true},
            {"too faint to show", {0, 0, 120, 100}, {1, 1, 1, 0.004f}, false},
        };
        for (const Case& c : cases) {
            const std::vector<uint32_t> before = pixels();
            Tally tally;
            tally.countVisible = true;
            Renderer::Main().SetFillCounter(&tally);
            ctx.FillRect(c.area, c.color);
            Renderer::Main().SetFillCounter(nullptr);
            const std::vector<uint32_t> after = pixels();
            double changed = 0;
            for (size_t i = 0; i < before.size(); ++i)
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((before[i] >> shift) & 0xFF) - int((after[i] >> shift) & 0xFF)) > 2) {
                        ++changed;
                        break;
                    }
            EXPECT_NEAR(tally.total, c.area.w * c.area.h, 1) << c.name;
            EXPECT_EQ(tally.visible, changed) << c.name;
            EXPECT_EQ(changed > 0, c.changes) << c.name;
        }
    }
    SoftTarget::Detach(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
