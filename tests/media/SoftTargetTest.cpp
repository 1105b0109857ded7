// Quads filled straight into a software target's pixels: they look as SDL's
// own software renderer draws them, the kept picture of a frame's unchanging
// first run never changes what is drawn, bad quads draw nothing, and the real
// stage looks the same both ways.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "helpers/AppHarness.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/GpuPicture.h"
#include "platform/media/Renderer.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"
#include "platform/ui/Graphic.h"
#include "scene/SceneMgr.h"

namespace {

using namespace platform;

// A surface of its own with the software renderer made for it.
class Canvas32 {
public:
    Canvas32(int w, int h, uint32_t format = SDL_PIXELFORMAT_ARGB8888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~Canvas32() {
        SoftTarget::Detach(renderer);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Canvas32(const Canvas32&) = delete;
    Canvas32& operator=(const Canvas32&) = delete;

    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    }
    // The pixels as they are once SDL has drawn what it holds back.
    std::vector<uint32_t> Pixels() const {
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out;
        for (int y = 0; y < surface->h; ++y) out.insert(out.end(), Row(y), Row(y) + surface->w);
        return out;
    }
    void Fill(const std::function<uint32_t(int, int)>& at) {
        SDL_RenderFlush(renderer);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) Row(y)[x] = at(x, y);
    }
    // Local space with y up and the origin at the bottom-left, as the
    // canvases draw.
    DrawContext Context() const {
        DrawContext ctx;
        ctx.target = renderer;
        ctx.toScreen = {1, 0, 0, -1, 0, static_cast<float>(surface->h)};
        return ctx;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

uint32_t Argb(int a, int r, int g, int b) {
    return (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}

// How far apart two pictures are, channel by channel. A pixel is off by
// much when it is more than limit away from the wanted pixel and, with
// slack, from each of that one's neighbours too: where an edge falls is
// the rasterisation rule's business.
struct Difference {
    double mean = 0;        // mean absolute difference of a channel
    double largeShare = 0;  // share of pixels off by much
    int worst = 0;
    int worstX = -1, worstY = -1;
    uint32_t worstGot = 0, worstWant = 0;
};

int Distance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

Difference Compare(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int width, int limit,
                   int slack = 0) {
    Difference d;
    if (got.size() != want.size() || width <= 0) {
        d.worst = 256;
        d.largeShare = 1;
        return d;
    }
    const int height = static_cast<int>(want.size() / width);
    double sum = 0;
    size_t large = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8)
            sum += std::abs(int((got[i] >> shift) & 0xFF) - int((want[i] >> shift) & 0xFF));
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        int nearest = 256;
        for (int ny = std::max(0, y - slack); ny <= std::min(height - 1, y + slack); ++ny)
            for (int nx = std::max(0, x - slack); nx <= std::min(width - 1, x + slack); ++nx)
                nearest = std::min(nearest, Distance(got[i], want[static_cast<size_t>(ny) * width + nx]));
        if (nearest > limit) ++large;
        if (nearest > d.worst) {
            d.worst = nearest;
            d.worstX = x;
            d.worstY = y;
            d.worstGot = got[i];
            d.worstWant = want[i];
        }
    }
    const double n = static_cast<double>(std::max<size_t>(1, want.size()));
    d.mean = sum / (4 * n);
    d.largeShare = static_cast<double>(large) / n;
    return d;
}

std::string Describe(const Difference& d) {
    char text[200];
    std::snprintf(text, sizeof text, "mean %.3f, %.2f%% off by much, worst %d at (%d,%d): got %08X want %08X", d.mean,
                  100 * d.largeShare, d.worst, d.worstX, d.worstY, d.worstGot, d.worstWant);
    return text;
}

// Coloured art that shows a flip, a turn or a swapped channel: red grows
// to the right, green downwards, blue towards the bottom-right corner;
// alpha from alphaAt. Smooth, so that SDL's own sampling (a texel short on
// turned and mirrored quads) stays well within the tolerance.
std::shared_ptr<Texture> Art(int w, int h, const std::function<int(int, int)>& alphaAt) {
    std::shared_ptr<Texture> t = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t r = 30 + x * 210 / std::max(1, w - 1), g = 20 + y * 220 / std::max(1, h - 1);
            const uint32_t b = 20 + x * y * 220 / std::max(1, (w - 1) * (h - 1));
            t->SetPixel(x, y, (r << 24) | (g << 16) | (b << 8) | uint32_t(alphaAt(x, y)));
        }
    t->Apply();
    return t;
}

uint32_t Backdrop(int x, int y) { return Argb(255, x * 255 / 159, y * 255 / 119, 255 - (x + y) * 255 / 278); }

TEST(SoftTarget, FillsAsSdlsSoftwareRendererDoes) {
    constexpr int W = 160, H = 120;
    // Before the art: its SDL copies must go before their renderers do.
    Canvas32 soft(W, H), sdl(W, H);
    std::shared_ptr<Texture> opaque = Art(120, 84, [](int, int) { return 255; });
    std::shared_ptr<Texture> translucent = Art(110, 90, [](int x, int y) { return 40 + x + y; });
    // Art inside clear margins of different widths: only its part is filled.
    std::shared_ptr<Texture> margined =
        Art(100, 80, [](int x, int y) { return x >= 14 && x < 71 && y >= 9 && y < 62 ? 60 + x + y : 0; });
    // A disc off the centre: each texel row has clear texels either side.
    std::shared_ptr<Texture> disc = Art(90, 70, [](int x, int y) {
        const int dx = x - 52, dy = y - 30;
        return dx * dx + dy * dy < 26 * 26 ? 120 + dx + dy : 0;
    });
    // A frame: an opaque border six texels thick round a translucent middle.
    std::shared_ptr<Texture> frame = Art(24, 24, [](int x, int y) {
        const bool border = x < 6 || y < 6 || x >= 18 || y >= 18;
        return border ? 255 : 110;
    });

    struct Case {
        const char* name;
        std::function<void(const DrawContext&)> draw;
    } cases[] = {
        {"opaque image", [&](const DrawContext& c) { c.DrawTexture(*opaque, {}, {10, 12, 130, 95}, Color::White()); }},
        {"image region",
         [&](const DrawContext& c) { c.DrawTexture(*opaque, {30, 12, 50, 40}, {12, 8, 120, 100}, Color::White()); }},
        {"translucent tinted",
         [&](const DrawContext& c) { c.DrawTexture(*translucent, {}, {18, 6, 124, 104}, {1.0f, 0.6f, 0.3f, 0.8f}); }},
        {"group alpha",
         [&](const DrawContext& c) {
             DrawContext faded = c;
             faded.alpha = 0.45f;
             faded.DrawTexture(*opaque, {}, {5, 5, 140, 100}, Color::White());
         }},
        {"added",
         [&](const DrawContext& c) {
             c.DrawTexture(*translucent, {}, {14, 10, 132, 98}, {0.5f, 0.8f, 1.0f, 0.9f}, SDL_BLENDMODE_ADD);
         }},
        {"translucent fill", [&](const DrawContext& c) { c.FillRect({15, 20, 110, 70}, {0.9f, 0.2f, 0.5f, 0.55f}); }},
        {"opaque fill", [&](const DrawContext& c) { c.FillRect({25, 15, 90, 80}, {0.2f, 0.7f, 0.4f, 1.0f}); }},
        {"sprite turned 30 degrees",
         [&](const DrawContext& c) { c.DrawSprite(*opaque, {80, 60}, {110, 70}, 30, Color::White()); }},
        {"translucent sprite turned -50 degrees",
         [&](const DrawContext& c) { c.DrawSprite(*translucent, {78, 62}, {100, 80}, -50, {1, 1, 1, 0.7f}); }},
        {"mirrored",
         [&](const DrawContext& c) {
             DrawContext flipped = c;
             flipped.toScreen = c.toScreen * Affine2D::Translate(150, 0) * Affine2D::Scale(-1, 1);
             flipped.DrawTexture(*opaque, {}, {8, 10, 130, 96}, Color::White());
         }},
        {"upside down",
         [&](const DrawContext& c) {
             DrawContext flipped = c;
             flipped.toScreen = c.toScreen * Affine2D::Translate(0, 115) * Affine2D::Scale(1, -1);
             flipped.DrawTexture(*translucent, {}, {10, 6, 136, 100}, {0.7f, 1, 0.9f, 1});
         }},
        {"clipped",
         [&](const DrawContext& c) {
             const SDL_Rect clip{25, 20, 100, 70};
             SDL_RenderSetClipRect(c.target, &clip);
             c.DrawTexture(*translucent, {}, {5, 5, 150, 110}, {1, 0.9f, 0.8f, 0.9f});
             c.DrawSprite(*opaque, {90, 55}, {80, 50}, 20, Color::White());
             SDL_RenderSetClipRect(c.target, nullptr);
         }},
        {"clear margins, turned",
         [&](const DrawContext& c) { c.DrawSprite(*margined, {80, 60}, {150, 120}, 35, {1, 1, 1, 0.9f}); }},
        {"clear margins, a region",
         [&](const DrawContext& c) { c.DrawTexture(*margined, {5, 20, 80, 50}, {10, 10, 140, 100}, Color::White()); }},
        {"clear margins, added",
         [&](const DrawContext& c) {
             c.DrawTexture(*margined, {}, {4, 4, 152, 112}, {0.6f, 0.9f, 1, 1}, SDL_BLENDMODE_ADD);
         }},
        {"round art, enlarged", [&](const DrawContext& c) { c.DrawTexture(*disc, {}, {4, 4, 152, 112}, {1, 0.8f, 0.9f, 0.9f}); }},
        {"round art, added, a region",
         [&](const DrawContext& c) {
             c.DrawTexture(*disc, {20, 0, 60, 60}, {10, 6, 140, 108}, Color::White(), SDL_BLENDMODE_ADD);
         }},
        {"nine-slice",
         [&](const DrawContext& c) { c.DrawNineSlice(*frame, {8, 8, 144, 104}, 6, 6, 6, 6, 2.0f, {1, 0.85f, 0.7f, 1}); }},
    };

    ASSERT_TRUE(soft.surface && soft.renderer && sdl.surface && sdl.renderer);
    ASSERT_TRUE(SoftTarget::Attach(soft.renderer, soft.surface));
    ASSERT_NE(SoftTarget::For(soft.renderer), nullptr);
    ASSERT_EQ(SoftTarget::For(sdl.renderer), nullptr);
    std::vector<uint32_t> background(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) background[static_cast<size_t>(y) * W + x] = Backdrop(x, y);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Canvas32* canvas : {&soft, &sdl}) {
            canvas->Fill(Backdrop);
            c.draw(canvas->Context());
        }
        const std::vector<uint32_t> want = sdl.Pixels(), got = soft.Pixels();
        // Both drew something over a good part of the screen.
        EXPECT_GT(Compare(want, background, W, 8).largeShare, 0.2) << "SDL drew next to nothing";
        const Difference d = Compare(got, want, W, 8, 1);
        EXPECT_LT(d.mean, 1.0) << Describe(d);
        EXPECT_LE(d.largeShare, 0.005) << Describe(d);
    }
}

// Art in clear margins, drawn mirrored or upside down, is the plain
// drawing flipped pixel for pixel: only its part of the quad is walked,
// and which part must follow the flip. (The region of 80 x 50 texels goes
// onto 144 x 104 pixels: no pixel centre falls on a texel edge, where
// rounding could go either way.)
TEST(SoftTarget, ArtInClearMarginsFlipsExactly) {
    constexpr int W = 150, H = 112;
    Canvas32 plain(W, H), flipped(W, H);
    ASSERT_TRUE(SoftTarget::Attach(plain.renderer, plain.surface));
    ASSERT_TRUE(SoftTarget::Attach(flipped.renderer, flipped.surface));
    std::shared_ptr<Texture> margined =
        Art(100, 80, [](int x, int y) { return x >= 14 && x < 71 && y >= 9 && y < 62 ? 60 + x + y : 0; });
    // Round art inside the margins: the clear texels differ row by row.
    std::shared_ptr<Texture> round = Art(100, 80, [](int x, int y) {
        const int dx = x - 44, dy = y - 40;
        return dx * dx + dy * dy < 22 * 22 ? 60 + x + y : 0;
    });
    const Rect dst{0, 0, 144, 104};
    for (const auto& art : {margined, round})
    for (const bool mirror : {true, false}) {
        SCOPED_TRACE(std::string(art == margined ? "margins, " : "round, ") + (mirror ? "mirrored" : "upside down"));
        for (Canvas32* c : {&plain, &flipped}) c->Fill([](int, int) { return Argb(255, 20, 40, 60); });
        plain.Context().DrawTexture(*art, {5, 20, 80, 50}, dst, {1, 0.9f, 0.8f, 0.9f});
        DrawContext f = flipped.Context();
        f.toScreen = f.toScreen * (mirror ? Affine2D::Translate(dst.w, 0) * Affine2D::Scale(-1, 1)
                                          : Affine2D::Translate(0, dst.h) * Affine2D::Scale(1, -1));
        f.DrawTexture(*art, {5, 20, 80, 50}, dst, {1, 0.9f, 0.8f, 0.9f});
        const std::vector<uint32_t> a = plain.Pixels(), b = flipped.Pixels();
        const int top = H - static_cast<int>(dst.h);  // the drawing's first row on screen
        int wrong = 0;
        for (int y = top; y < H; ++y)
            for (int x = 0; x < static_cast<int>(dst.w); ++x) {
                const int fx = mirror ? static_cast<int>(dst.w) - 1 - x : x;
                const int fy = mirror ? y : top + (H - 1 - y);
                if (b[static_cast<size_t>(y) * W + x] != a[static_cast<size_t>(fy) * W + fx]) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_NE(a, std::vector<uint32_t>(a.size(), Argb(255, 20, 40, 60))) << "nothing was drawn";
    }
}

// The frames below: a backdrop of three screen-sized quads, then a small
// quad that moves, with one thing or another changed on the way.
struct FrameCase {
    const char* name;
    int backdrop = 3;          // backdrop quads drawn
    int alpha = 200;           // the second backdrop quad's alpha
    int sdlAfter = -1;         // an SDL fill after this many backdrop quads
    int clipFrom = -1;         // a clip rect from this backdrop quad on
    int clearShade = 40;       // the clear colour
    bool moving = true;
    bool cached = false;       // the kept picture must stand for some quads
};

TEST(SoftTarget, KeptPictureNeverChangesWhatIsDrawn) {
    constexpr int W = 96, H = 64;
    Canvas32 kept(W, H), plain(W, H);
    ASSERT_TRUE(SoftTarget::Attach(kept.renderer, kept.surface));
    ASSERT_TRUE(SoftTarget::Attach(plain.renderer, plain.surface));
    SoftTarget::For(plain.renderer)->SetCaching(false);
    // The kept one also fills in bands on helper threads (64 rows: two).
    SoftTarget::For(kept.renderer)->SetThreads(3);

    auto image = [](int w, int h, int alphaBase) {
        std::shared_ptr<Texture> t = Art(w, h, [alphaBase](int x, int y) { return std::min(255, alphaBase + (x + 2 * y) % 90); });
        return t->ForSoft(w, h);
    };
    const std::shared_ptr<const SoftImage> ground = image(24, 16, 255), haze = image(30, 20, 90), spark = image(9, 7, 150);
    ASSERT_TRUE(ground && haze && spark);

    const FrameCase frames[] = {
        {.name = "first"},
        {.name = "second, the picture is taken"},
        {.name = "steady", .cached = true},
        {.name = "fewer quads than the picture holds", .backdrop = 2},
        {.name = "after the short frame", .cached = true},
        {.name = "a backdrop quad fades", .alpha = 150},
        {.name = "back"},
        {.name = "again"},
        {.name = "steady again", .cached = true},
        {.name = "an SDL fill inside the run", .sdlAfter = 2},
        {.name = "after the SDL fill"},
        {.name = "steady after the SDL fill", .cached = true},
        {.name = "clipped from the third backdrop quad on", .clipFrom = 2},
        {.name = "after the clip"},
        {.name = "steady after the clip", .cached = true},
        {.name = "the backdrop alone", .moving = false, .cached = true},
        {.name = "another clear colour", .clearShade = 90},
        {.name = "the new clear kept", .clearShade = 90, .cached = true},
        {.name = "the old clear back"},
        {.name = "steady with the old clear", .cached = true},
    };
    int step = 0;
    for (const FrameCase& f : frames) {
        SCOPED_TRACE(f.name);
        for (Canvas32* c : {&kept, &plain}) {
            SoftTarget* t = SoftTarget::For(c->renderer);
            ASSERT_NE(t, nullptr);
            t->BeginFrame(SDL_Rect{0, 4, W, H - 8}, SDL_Color{Uint8(f.clearShade), 30, 60, 255});
            for (int i = 0; i < f.backdrop; ++i) {
                if (i == f.sdlAfter) {
                    SoftTarget::BeforeSdlDraw(c->renderer);
                    SDL_SetRenderDrawBlendMode(c->renderer, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(c->renderer, 250, 240, 10, 120);
                    const SDL_Rect r{10, 8, 50, 30};
                    SDL_RenderFillRect(c->renderer, &r);
                }
                if (i == f.clipFrom) {
                    const SDL_Rect clip{20, 10, 40, 30};
                    SDL_RenderSetClipRect(c->renderer, &clip);
                }
                SoftQuad q;
                q.origin = {0, static_cast<float>(H)};
                q.alongU = {static_cast<float>(W), 0};
                q.alongV = {0, -static_cast<float>(H)};
                switch (i) {
                    case 0: q.image = ground; break;
                    case 1:
                        q.image = haze;
                        q.color = {255, 220, 200, Uint8(f.alpha)};
                        break;
                    default:
                        q.color = {20, 40, 200, 70};
                        q.origin = {-4, H + 2.5f};
                        q.alongU = {W + 8.0f, -3};
                        break;
                }
                t->Draw(q);
            }
            if (f.moving) {
                SoftQuad m;
                m.image = spark;
                m.origin = {5.0f + 3.5f * step, 40};
                m.alongU = {20, 5};
                m.alongV = {-4, -18};
                m.blend = step % 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
                t->Draw(m);
            }
            t->EndFrame();
            SDL_RenderSetClipRect(c->renderer, nullptr);
        }
        ++step;
        const std::vector<uint32_t> got = kept.Pixels(), want = plain.Pixels();
        const Difference d = Compare(got, want, W, 0);
        EXPECT_EQ(d.worst, 0) << Describe(d);
        EXPECT_EQ(SoftTarget::For(plain.renderer)->QuadsFromCacheLastFrame(), 0u);
        if (f.cached) {
            EXPECT_GT(SoftTarget::For(kept.renderer)->QuadsFromCacheLastFrame(), 0u);
        }
    }
}

TEST(SoftTarget, BadQuadsDrawNothingAndNeverCrash) {
    constexpr int W = 40, H = 30;
    Canvas32 c(W, H);
    ASSERT_TRUE(SoftTarget::Attach(c.renderer, c.surface));
    SoftTarget* t = SoftTarget::For(c.renderer);
    ASSERT_NE(t, nullptr);
    std::shared_ptr<Texture> one = Texture::Create(1, 1);
    one->SetPixel(0, 0, 0x20C040FFu);
    one->Apply();
    const std::shared_ptr<const SoftImage> dot = one->ForSoft(1, 1);
    ASSERT_TRUE(dot);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Case {
        const char* name;
        Vec2 origin, alongU, alongV;
        float u1 = 1, v1 = 1;
        bool drawsNothing = true;
    } cases[] = {
        {"no area", {5, 5}, {0, 0}, {0, 10}},
        {"a line", {5, 5}, {10, 10}, {20, 20}},
        {"NaN origin", {nan, 5}, {10, 0}, {0, 10}},
        {"NaN edge", {5, 5}, {nan, 0}, {0, 10}},
        {"infinite edge", {5, 5}, {inf, 0}, {0, -inf}, 1, 1, false},
        {"infinite origin", {-inf, inf}, {10, 0}, {0, 10}},
        {"huge", {-1e30f, 1e30f}, {2e30f, 0}, {0, -2e30f}, 1, 1, false},
        {"huge and turned", {-1e30f, 1e30f}, {2e30f, 1e29f}, {-1e29f, -2e30f}, 1, 1, false},
        {"far off screen", {-1e6f, -1e6f}, {30, 0}, {0, 30}},
        {"far below", {5, 1e12f}, {30, 0}, {0, 30}},
        {"far to the right and turned", {1e12f, 5}, {30, 3}, {-2, 30}},
        {"just off the right", {float(W), 0}, {30, 0}, {0, 30}},
        {"a sliver", {3, 3}, {1e-4f, 0}, {0, 20}},
        {"NaN texture range", {0, float(H)}, {float(W), 0}, {0, -float(H)}, nan, 1, false},
        {"huge texture range", {0, float(H)}, {float(W), 0}, {0, -float(H)}, 1e9f, -1e9f, false},
    };
    const std::vector<uint32_t> blank(static_cast<size_t>(W) * H, 0xFF000000u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (bool inFrame : {false, true})
            for (const std::shared_ptr<const SoftImage>& img : {dot, std::shared_ptr<const SoftImage>()}) {
                c.Fill([](int, int) { return 0xFF000000u; });
                if (inFrame) t->BeginFrame(1);
                SoftQuad q;
                q.image = img;
                q.origin = k.origin;
                q.alongU = k.alongU;
                q.alongV = k.alongV;
                q.u1 = k.u1;
                q.v1 = k.v1;
                q.color = {200, 100, 50, 255};
                t->Draw(q);
                if (inFrame) t->EndFrame();
                if (k.drawsNothing) {
                    EXPECT_EQ(c.Pixels(), blank);
                }
            }
    }
    // An empty clip rect shuts everything out.
    const SDL_Rect none{10, 10, 0, 0};
    SDL_RenderSetClipRect(c.renderer, &none);
    c.Fill([](int, int) { return 0xFF000000u; });
    SoftQuad whole;
    whole.origin = {0, float(H)};
    whole.alongU = {float(W), 0};
    whole.alongV = {0, -float(H)};
    t->Draw(whole);
    SDL_RenderSetClipRect(c.renderer, nullptr);
    EXPECT_EQ(c.Pixels(), blank);

    // Surfaces that cannot be drawn into this way are refused.
    Canvas32 rgba(8, 8, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(rgba.surface && rgba.renderer);
    EXPECT_FALSE(SoftTarget::Attach(rgba.renderer, rgba.surface));
    EXPECT_EQ(SoftTarget::For(rgba.renderer), nullptr);
    EXPECT_FALSE(SoftTarget::Attach(rgba.renderer, nullptr));
    EXPECT_FALSE(SoftTarget::Attach(nullptr, c.surface));
    EXPECT_EQ(SoftTarget::For(nullptr), nullptr);
    SoftTarget::BeforeSdlDraw(nullptr);
    SoftTarget::Detach(nullptr);
    EXPECT_EQ(SoftImage::FromSurface(nullptr), nullptr);
    SDL_Surface* empty = SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(SoftImage::FromSurface(empty), nullptr);
    if (empty) SDL_FreeSurface(empty);
}

TEST(SoftTarget, TheStageLooksTheSameDrawnBySdl) {
    testing_support::AppHarness app;
    app.Start();
    using Framework::Scene::SceneMgr;
    for (int i = 0; i < 60 * 12 && SceneMgr::Instance().CurrentSceneID() != Framework::Scene::STAGE; ++i) app.Frames(1);
    ASSERT_EQ(SceneMgr::Instance().CurrentSceneID(), Framework::Scene::STAGE);
    app.Frames(90);  // the stage fades in and its effects start

    auto* backend = dynamic_cast<HeadlessBackend*>(Engine::Get().backend());
    ASSERT_NE(backend, nullptr);
    SDL_Renderer* renderer = backend->Renderer();
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* surface = backend->Surface();
    ASSERT_NE(SoftTarget::For(renderer), nullptr);
    auto picture = [&] {
        Renderer::Main().DrawFrame(renderer);
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> px;
        for (int y = 0; y < surface->h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            px.insert(px.end(), row, row + surface->w);
        }
        return px;
    };
    // Soft first: text kept as pixels for the soft target must be made
    // again as textures when the same renderer draws through SDL.
    const std::vector<uint32_t> soft = picture();
    SoftTarget::Detach(renderer);
    const std::vector<uint32_t> sdl = picture();
    // Through SDL the same frame again, from its own kept picture of the
    // backdrop once it has one.
    for (int i = 0; i < 3; ++i) {
        const Difference again = Compare(picture(), sdl, surface->w, 0);
        EXPECT_EQ(again.worst, 0) << i << ": " << Describe(again);
    }
    EXPECT_GT(GpuPicture::Main().QuadsFromPictureLastFrame(), 0u) << "the GPU path draws its backdrop afresh every frame";
    ASSERT_TRUE(SoftTarget::Attach(renderer, surface));

    const std::vector<uint32_t> black(sdl.size(), 0xFF000000u);
    EXPECT_GT(Compare(sdl, black, surface->w, 12).largeShare, 0.5) << "the stage is not on screen";
    // SDL truncates where these fills round, so each translucent layer
    // comes out about a level darker there; the stage has many.
    const Difference d = Compare(soft, sdl, surface->w, 12, 1);
    EXPECT_LT(d.mean, 2.0) << Describe(d);
    EXPECT_LE(d.largeShare, 0.01) << Describe(d);
    // The same frame again, and again once its backdrop is a kept picture.
    for (int i = 0; i < 3; ++i) {
        const Difference again = Compare(picture(), soft, surface->w, 0);
        EXPECT_EQ(again.worst, 0) << i << ": " << Describe(again);
    }
    EXPECT_GT(SoftTarget::For(renderer)->QuadsFromCacheLastFrame(), 0u) << "the backdrop is drawn afresh every frame";
    // Bands of rows on helper threads draw exactly what one thread draws.
    SoftTarget::For(renderer)->SetThreads(1);
    const std::vector<uint32_t> one = picture();
    for (int threads : {2, 4}) {
        SoftTarget::For(renderer)->SetThreads(threads);
        const Difference banded = Compare(picture(), one, surface->w, 0);
        EXPECT_EQ(banded.worst, 0) << threads << " threads: " << Describe(banded);
    }
    SoftTarget::For(renderer)->SetThreads(0);
}

}  // namespace
