/*
 * Recognises a picture by its leading signature and reads its size at that format's fixed offsets,
 * or for JPEG by walking the segments up to the frame header. The byte helpers check no bounds, so
 * each branch tests the length before it reads. Sizes of zero are passed on as they are;
 * TooLargeToDecode refuses them.
 */
#include "platform/media/ImageHeader.h"

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

uint32_t Byte(std::string_view b, size_t at) { return static_cast<unsigned char>(b[at]); }
uint32_t BigEndian16(std::string_view b, size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }
uint32_t BigEndian32(std::string_view b, size_t at) { return BigEndian16(b, at) << 16 | BigEndian16(b, at + 2); }
uint32_t Little16(std::string_view b, size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
uint32_t Little24(std::string_view b, size_t at) { return Little16(b, at) | Byte(b, at + 2) << 16; }
uint32_t Little32(std::string_view b, size_t at) { return Little16(b, at) | Little16(b, at + 2) << 16; }

// Sizes beyond the int range are held at its end: too large either way.
bool Set(uint64_t width, uint64_t height, int& w, int& h) {
    constexpr uint64_t kMax = 0x7fffffff;
    w = static_cast<int>(width > kMax ? kMax : width);
    h = static_cast<int>(height > kMax ? kMax : height);
    return true;
}

bool Jpeg(std::string_view b, int& w, int& h) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (Byte(b, at) != 0xFF) return false;
        const uint32_t marker = Byte(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const uint32_t length = BigEndian16(b, at + 2);
        // C4, C8 and CC lie in the same range but don't start a frame. In the others the height
        // comes before the width.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return false;
            return Set(BigEndian16(b, at + 7), BigEndian16(b, at + 5), w, h);
        }
        if (marker == 0xD9 || length < 2) return false;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + length;
    }
    return false;
}

bool WebP(std::string_view b, int& w, int& h) {
    if (b.size() < 30) return false;
    const std::string_view chunk = b.substr(12, 4);
    // Both sizes are stored less one, in 24 bits.
    if (chunk == "VP8X") return Set(Little24(b, 24) + 1ull, Little24(b, 27) + 1ull, w, h);
    if (chunk == "VP8L") {
        // Two 14-bit fields, each stored less one, straddle the bytes: 7F C2 77 00 gives 639 and
        // 479, so 640x480.
        const uint32_t b1 = Byte(b, 22), b2 = Byte(b, 23), b3 = Byte(b, 24);
        return Set(1ull + (((b1 & 0x3F) << 8) | Byte(b, 21)), 1ull + (((b3 & 0x0F) << 10) | (b2 << 2) | ((b1 & 0xC0) >> 6)),
                   w, h);
    }
    // The top two bits of each field are not part of the size.
    if (chunk == "VP8 ") return Set(Little16(b, 26) & 0x3FFF, Little16(b, 28) & 0x3FFF, w, h);
    return false;
}

}  // namespace

bool ImageSizeFromHeader(std::string_view b, int& w, int& h) {
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) && b.substr(12, 4) == "IHDR")
        return Set(BigEndian32(b, 16), BigEndian32(b, 20), w, h);
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
        return Set(Little16(b, 6), Little16(b, 8), w, h);
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        // A 12-byte info header has 16-bit sizes; the others are read as signed 32-bit ones.
        if (Little32(b, 14) == 12) return Set(Little16(b, 18), Little16(b, 20), w, h);
        const int32_t height = static_cast<int32_t>(Little32(b, 22));  // negative: stored top down
        // A negative width becomes 0. The height is widened before llabs because the lowest 32-bit
        // value has no positive counterpart in 32 bits.
        return Set(static_cast<int32_t>(Little32(b, 18)) < 0 ? 0 : Little32(b, 18),
                   static_cast<uint64_t>(std::llabs(static_cast<long long>(height))), w, h);
    }
    if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) return Jpeg(b, w, h);
    if (b.size() >= 16 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return WebP(b, w, h);
    return false;
}

}  // namespace platform
