#pragma once
// The width and height a picture file says it has, read from its header
// alone, so that a picture can be refused before anything is decoded: a
// PNG of 74 bytes may claim 50000x50000 pixels (ten gigabytes decoded).
#include <string_view>

namespace platform {

// PNG, JPEG, GIF, BMP and WebP. False when the bytes are none of these or
// the header is cut short; w and h are then left alone.
bool ImageSizeFromHeader(std::string_view bytes, int& w, int& h);

}  // namespace platform
