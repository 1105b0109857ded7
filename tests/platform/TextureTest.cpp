// Vector art is rasterised at the size it is drawn, once per size.
#include <gtest/gtest.h>

#include <SDL.h>

#include "helpers/HugePng.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/core/Time.h"
#include "platform/media/SoftTarget.h"
#include "platform/media/Texture.h"

using platform::Texture;

TEST(Texture, SvgRasterisedOncePerDrawnSize) {
    auto tex = Texture::LoadMemory(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
        "<rect width='40' height='20' fill='#ff9a3c'/></svg>",
        true);
    ASSERT_TRUE(tex);
    EXPECT_TRUE(tex->isVector());
    EXPECT_EQ(tex->width(), 40);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(r);
    SDL_Texture* big = tex->ForRenderer(r, 160, 80);
    int w = 0, h = 0;
    SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(tex->ForRenderer(r, 160, 80), big);  // cached
    EXPECT_EQ(tex->ForRenderer(r, 158, 79), big);  // small changes snap to the same size
    // A new size that holds gets its own raster once it has settled.
    for (int frame = 0; frame <= Texture::kSettleFrames; ++frame) {
        platform::Clock::Main().Advance(1.0 / 60);
        tex->ForRenderer(r, 40, 20);
    }
    EXPECT_EQ(tex->CachedSizes(), 2u);
    EXPECT_FALSE(tex->HasAlpha());  // opaque art is drawn without blending
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// Fifteen pinches in and out, drawn every frame: the copies of vector art
// stay few, the nearest larger one serves while the size moves, and the size
// the pinch ends at is drawn from a raster of exactly that size.
TEST(Texture, ZoomingKeepsABoundedSetOfRasters) {
    auto tex = Texture::LoadMemory(
        "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
        "<circle cx='100' cy='50' r='40' fill='#ffd27a'/></svg>",
        true);
    ASSERT_TRUE(tex);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(r);
    platform::Clock::Main().Reset();
    auto frame = [&](double zoom) {
        platform::Clock::Main().Advance(1.0 / 60);
        const int w = static_cast<int>(400 * zoom), h = static_cast<int>(200 * zoom);
        EXPECT_TRUE(tex->ForRenderer(r, w, h));
        EXPECT_TRUE(tex->ForSoft(w, h));
        ASSERT_LE(tex->CachedSizes(), 2 * Texture::kMaxVectorSizes);
    };
    for (int settle = 0; settle < 10; ++settle) frame(1);
    for (int pinch = 0; pinch < 15; ++pinch) {
        for (int f = 0; f <= 30; ++f) frame(1 + f / 30.0);  // in to 2x over half a second
        for (int f = 30; f >= 0; --f) frame(1 + f / 30.0);  // and out again
    }
    for (int settle = 0; settle < 10; ++settle) frame(1.37);
    int w = 0, h = 0;
    SDL_QueryTexture(tex->ForRenderer(r, 548, 274), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 560);  // 548 snapped to 16 px
    EXPECT_EQ(h, 280);  // in the art's own shape
    EXPECT_EQ(tex->ForSoft(548, 274)->w, 560);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST(Texture, BrokenImageGivesNothing) {
    EXPECT_FALSE(Texture::LoadMemory("not a png", false));
    EXPECT_FALSE(Texture::LoadMemory("<svg", true));
    EXPECT_FALSE(Texture::LoadMemory("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>", true));
    EXPECT_FALSE(Texture::LoadFile("/nonexistent.png"));
    // Measured, not decoded: a few bytes that claim 50000x50000.
    platform::LogCapture log;
    EXPECT_FALSE(Texture::LoadMemory(testing_support::HugePngHeader(), false));
    EXPECT_TRUE(log.Contains("Texture is too large to decode (50000x50000)"));
}

// A back end that shuts down takes the copies textures made for its renderer
// with it, before the renderer frees their memory; a texture kept longer
// (the asset cache lives to the end of the process) has nothing left to
// destroy twice.
TEST(Texture, ABackEndShuttingDownTakesItsRenderersCopies) {
    auto tex = Texture::Create(8, 8);
    ASSERT_TRUE(tex);
    platform::ScreenSettings screen;
    screen.width = 32;
    screen.height = 32;
    platform::HeadlessBackend backend;
    ASSERT_TRUE(backend.Init(screen));
    SDL_Renderer* r = backend.Renderer();
    ASSERT_TRUE(r);
    ASSERT_NE(tex->ForRenderer(r, 8, 8), nullptr);
    EXPECT_EQ(tex->CachedSizes(), 1u);
    backend.Shutdown();
    EXPECT_EQ(tex->CachedSizes(), 0u);
}
