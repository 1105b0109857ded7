// Vector art is rasterised at the size it is drawn, once per size.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/headless/HeadlessBackend.h"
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
    tex->ForRenderer(r, 40, 20);
    EXPECT_EQ(tex->CachedSizes(), 2u);
    EXPECT_FALSE(tex->HasAlpha());  // opaque art is drawn without blending
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST(Texture, BrokenImageGivesNothing) {
    EXPECT_FALSE(Texture::LoadMemory("not a png", false));
    EXPECT_FALSE(Texture::LoadMemory("<svg", true));
    EXPECT_FALSE(Texture::LoadMemory("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>", true));
    EXPECT_FALSE(Texture::LoadFile("/nonexistent.png"));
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
