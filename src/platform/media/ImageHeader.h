#pragma once
// The width and height a picture file says it has, read from its header
// alone, so that a picture can be refused before anything is decoded: a
// PNG of 74 bytes may claim 50000x50000 pixels (ten gigabytes decoded).
#include <string_view>

namespace platform {

// PNG, JPEG, GIF, BMP and WebP. False when the bytes are none of these or
// the header is cut short; w and h are then left alone.
bool ImageSizeFromHeader(std::string_view bytes, int& w, int& h);

// What the game decodes at all: 16384 on a side and 50 million pixels (a
// 48-megapixel phone photo fits).
inline constexpr int kMaxDecodedSide = 16384;
inline constexpr long long kMaxDecodedPixels = 50000000;
inline bool TooLargeToDecode(int w, int h) {
    return w <= 0 || h <= 0 || w > kMaxDecodedSide || h > kMaxDecodedSide ||
           static_cast<long long>(w) * h > kMaxDecodedPixels;
}

}  // namespace platform
