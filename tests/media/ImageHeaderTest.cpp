// Pictures measured from their headers before anything is decoded.
#include "platform/media/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "prefs/PrefTestSupport.h"

// Makes one 37 by 23 picture in five formats and checks that the header reader reports that size
// for each. SDL writes the PNG, JPEG and BMP files, while the GIF and WebP bytes are put together
// here. Unequal sides make swapped width and height show up, and calls that must fail follow.
TEST(ImageHeader, TheSizeOfEachFormatTheGalleryOpens) {
    prefs_test::ScratchDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (dir / "a.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, (dir / "a.jpg").c_str(), 90), 0);
    ASSERT_EQ(SDL_SaveBMP(s, (dir / "a.bmp").c_str()), 0);
    SDL_FreeSurface(s);
    // GIF and WebP by hand: the header fields alone.
    const std::string gif = std::string("GIF89a") + std::string{37, 0, 23, 0} + std::string(8, '\0');
    // The explicit length of 16 keeps the NUL bytes inside the literal. VP8X stores each side less
    // one in three little-endian bytes, so 36 and 22 mean 37 by 23.
    const std::string webp = std::string("RIFF\0\0\0\0WEBPVP8X", 16) + std::string(8, '\0') +
                             std::string{36, 0, 0, 22, 0, 0} + std::string(4, '\0');
    for (const std::string& bytes : {prefs_test::ReadAll(dir / "a.png"), prefs_test::ReadAll(dir / "a.jpg"),
                                     prefs_test::ReadAll(dir / "a.bmp"), gif, webp}) {
        int w = 0, h = 0;
        ASSERT_TRUE(platform::ImageSizeFromHeader(bytes, w, h)) << bytes.substr(0, 4);
        EXPECT_EQ(w, 37) << bytes.substr(0, 4);
        EXPECT_EQ(h, 23) << bytes.substr(0, 4);
        // Cut short or not a picture: no size, nothing touched.
        int cw = -1, ch = -1;
        // Nine bytes stop the GIF one byte short of the end of its height, which fills bytes 8 and
        // 9.
        EXPECT_FALSE(platform::ImageSizeFromHeader(std::string_view(bytes).substr(0, 9), cw, ch));
        EXPECT_EQ(cw, -1);
    }
    int w = 0, h = 0;
    EXPECT_FALSE(platform::ImageSizeFromHeader("<svg width='10' height='10'/>", w, h));
    EXPECT_FALSE(platform::ImageSizeFromHeader("", w, h));
}
