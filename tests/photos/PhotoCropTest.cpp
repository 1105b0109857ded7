// The square crop of a picked picture, the saved picture's name, and the
// gallery's loading of picture files under the texture size cap.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <ctime>

#include "platform/media/Texture.h"
#include "platform/services/Gallery.h"
#include "prefs/PrefTestSupport.h"
#include "stage/UIStage.h"

namespace {

using Framework::UI::UIStage;
using platform::Texture;

// A pixel that names its own place: column and row counted from the bottom,
// with alpha varying too, so a shifted or flipped copy cannot pass.
uint32_t Marker(int x, int rowFromBottom) {
    return (static_cast<uint32_t>(x & 0xfff) << 20) | (static_cast<uint32_t>(rowFromBottom & 0xfff) << 8) |
           static_cast<uint32_t>((x * 7 + rowFromBottom * 13) & 0xff);
}

std::shared_ptr<Texture> MarkedTexture(int w, int h) {
    auto tex = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, Marker(x, h - 1 - y));
    tex->SetName("marked");
    return tex;
}

struct CropCase {
    const char* name;
    int w, h;
    int side, column, rowFromBottom;  // the expected square and where it starts in the source
};

class ResampleAndCropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(ResampleAndCropTest, KeepsTheCentreSquarePixelForPixel) {
    const CropCase& c = GetParam();
    auto source = MarkedTexture(c.w, c.h);
    auto square = UIStage::ResampleAndCrop(source);
    ASSERT_TRUE(square);
    EXPECT_NE(square.get(), source.get()) << "the result is a new texture";
    ASSERT_EQ(square->width(), c.side);
    ASSERT_EQ(square->height(), c.side);
    EXPECT_EQ(square->name(), "marked");
    // Every pixel of small squares; rows and columns through the edges and
    // the middle of big ones.
    const int step = c.side > 64 ? c.side / 16 : 1;
    auto check = [&](int j, int i) {  // column j, row i from the bottom
        const uint32_t got = square->GetPixel(j, c.side - 1 - i);
        ASSERT_EQ(got, Marker(c.column + j, c.rowFromBottom + i)) << "result column " << j << ", row " << i;
    };
    for (int i = 0; i < c.side; i += step)
        for (int j = 0; j < c.side; j += step) check(j, i);
    for (int k = 0; k < c.side; ++k) {
        check(k, 0);
        check(k, c.side - 1);
        check(0, k);
        check(c.side - 1, k);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ResampleAndCropTest,
    ::testing::Values(CropCase{"landscape", 4000, 3000, 3000, 500, 0},
                      CropCase{"portraitOddDifference", 3000, 4001, 3000, 0, 500},
                      CropCase{"landscapeOddDifference", 5, 2, 2, 1, 0},
                      CropCase{"square", 64, 64, 64, 0, 0},
                      CropCase{"tinyTallExtraRowOffTheTop", 1, 2, 1, 0, 0},
                      CropCase{"tinyWideExtraColumnOffTheRight", 2, 1, 1, 0, 0},
                      CropCase{"single", 1, 1, 1, 0, 0}),
    [](const ::testing::TestParamInfo<CropCase>& info) { return std::string(info.param.name); });

TEST(ResampleAndCrop, NoSourceGivesNothing) { EXPECT_FALSE(UIStage::ResampleAndCrop(nullptr)); }

TEST(ScreenShotFileName, PlainNumbersWithoutLeadingZeros) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* name;
    };
    const Case cases[] = {
        {2024, 1, 5, 9, 7, 3, "202415_973.jpg"},
        {2026, 12, 23, 13, 45, 59, "20261223_134559.jpg"},
        {2025, 10, 1, 0, 0, 0, "2025101_000.jpg"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(UIStage::ScreenShotFileName(t), c.name);
    }
    EXPECT_STREQ(UIStage::kPhotoAlbum, "Vosket");
}

// A w x h PNG whose left half is red and right half blue.
std::filesystem::path WritePicture(const std::filesystem::path& dir, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = x < w / 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    const auto file = dir / ("picture_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return file;
}

TEST(GalleryLoad, FitsTheTextureCapKeepingTheShape) {
    prefs_test::ScratchDir dir;
    struct Case {
        int w, h, cap;
        int expectW, expectH;
    };
    const Case cases[] = {
        {300, 200, 4096, 300, 200},  // under the cap: as it is
        {300, 200, 150, 150, 100},   // landscape over the cap
        {120, 480, 240, 60, 240},    // portrait over the cap
        {1, 900, 300, 1, 300},       // a sliver keeps a pixel
    };
    for (const Case& c : cases) {
        auto tex = platform::Gallery::LoadImageAtPath(WritePicture(dir.Path(), c.w, c.h).string(), c.cap);
        ASSERT_TRUE(tex) << c.w << "x" << c.h;
        EXPECT_EQ(tex->width(), c.expectW) << c.w << "x" << c.h << " cap " << c.cap;
        EXPECT_EQ(tex->height(), c.expectH) << c.w << "x" << c.h << " cap " << c.cap;
        EXPECT_FALSE(tex->isVector());
        // Still the picture: red on the left, blue on the right, rows from the top.
        if (tex->width() > 1) {
            EXPECT_EQ(tex->GetPixel(0, 0) >> 8, 0xff0000u) << c.w << "x" << c.h;
        }
        EXPECT_EQ(tex->GetPixel(tex->width() - 1, tex->height() - 1) >> 8, 0x0000ffu);
    }
}

TEST(GalleryLoad, WhatIsNotAPictureGivesNothing) {
    prefs_test::ScratchDir dir;
    prefs_test::WriteAll(dir / "notes.png", "this is not a picture");
    EXPECT_FALSE(platform::Gallery::LoadImageAtPath((dir / "notes.png").string(), 4096));
    EXPECT_FALSE(platform::Gallery::LoadImageAtPath((dir / "missing.jpg").string(), 4096));
    EXPECT_FALSE(platform::Gallery::LoadImageAtPath("", 4096));
}

TEST(GallerySave, RefusesNamesThatLeaveTheAlbum) {
    prefs_test::ScratchDir dir;
    platform::Gallery::SetPicturesDir(dir.Path().string());
    auto tex = Texture::Create(8, 8);
    struct Case {
        const char* album;
        const char* file;
        bool ok;
    };
    const Case cases[] = {{"Vosket", "a.jpg", true}, {"Vosket", "../a.jpg", false}, {"..", "a.jpg", false},
                          {"Vosket", "", false},      {"a/b", "a.jpg", false}};
    for (const Case& c : cases) {
        bool reported = false, success = false;
        std::string path;
        platform::Gallery::SaveImageToGallery(*tex, c.album, c.file, [&](bool ok, const std::string& p) {
            reported = true;
            success = ok;
            path = p;
        });
        EXPECT_TRUE(reported) << c.album << "/" << c.file;
        EXPECT_EQ(success, c.ok) << c.album << "/" << c.file;
        if (c.ok) {
            EXPECT_EQ(path, (dir.Path() / c.album / c.file).string());
        }
    }
    platform::Gallery::SetPicturesDir("");
}

TEST(GallerySave, AnEarlierPictureOfTheSameNameIsKept) {
    // The picture names leave out leading zeros, so 11 January 01:23:04 and
    // 1 November 12:03:04 of one year are both "2027111_1234.jpg".
    std::tm january{}, november{};
    january.tm_year = november.tm_year = 2027 - 1900;
    january.tm_mon = 0, january.tm_mday = 11, january.tm_hour = 1, january.tm_min = 23, january.tm_sec = 4;
    november.tm_mon = 10, november.tm_mday = 1, november.tm_hour = 12, november.tm_min = 3, november.tm_sec = 4;
    const std::string name = Framework::UI::UIStage::ScreenShotFileName(january);
    ASSERT_EQ(name, Framework::UI::UIStage::ScreenShotFileName(november));

    prefs_test::ScratchDir dir;
    platform::Gallery::SetPicturesDir(dir.Path().string());
    std::vector<std::string> paths;
    for (int shot = 0; shot < 3; ++shot) {
        auto tex = Texture::Create(4 + shot, 4);
        platform::Gallery::SaveImageToGallery(*tex, "Vosket", name, [&](bool ok, const std::string& p) {
            EXPECT_TRUE(ok);
            paths.push_back(p);
        });
    }
    platform::Gallery::SetPicturesDir("");
    const std::filesystem::path album = dir.Path() / "Vosket";
    EXPECT_EQ(paths, (std::vector<std::string>{(album / name).string(), (album / "2027111_1234-2.jpg").string(),
                                               (album / "2027111_1234-3.jpg").string()}));
    // Each file still holds its own picture.
    for (int shot = 0; shot < 3; ++shot) {
        auto back = platform::Gallery::LoadImageAtPath(paths[static_cast<size_t>(shot)], 4096);
        ASSERT_TRUE(back) << shot;
        EXPECT_EQ(back->width(), 4 + shot);
    }
}

}  // namespace
