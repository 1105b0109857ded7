// Vector art is rasterised at the size it is drawn, once per size.
#include <gtest/gtest.h>

#include <SDL.h>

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
