// The movie length read without a decoder, as the browser build times the
// logo with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/media/Movie.h"
#include "platform/media/Mp4Duration.h"

namespace {

namespace fs = std::filesystem;

// Builds small MP4 files byte by byte and compares the length read from them with known seconds.
// Box wraps a payload in its big-endian size and four-letter type, Be writes the fields inside,
// and Write puts the result into a temporary file, since the reader takes a path. A real movie is
// also measured against the decoder.
std::string Box(const char* type, const std::string& payload) {
    const uint32_t size = static_cast<uint32_t>(8 + payload.size());
    std::string b;
    for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((size >> s) & 0xff);
    return b + std::string(type, 4) + payload;
}

// Bytes beyond the eighth come out as zero, so Be(0, 16) gives sixteen zero bytes; shifting a
// 64-bit value that far would be undefined.
std::string Be(uint64_t v, int bytes) {
    std::string b;
    for (int i = bytes - 1; i >= 0; --i) b += static_cast<char>(i < 8 ? (v >> (8 * i)) & 0xff : 0);
    return b;
}

// The process id keeps test processes running side by side from overwriting each other's files.
fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path p = fs::temp_directory_path() / ("vosket-mp4-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

TEST(Mp4Duration, MatchesTheDecoderOnTheLogoMovie) {
    const std::string logo = std::string(VOSKET_TEST_RESOURCES) + "/GLOWMARROW_Logo_Movie.mp4";
    const double probed = platform::MoviePlayer::ProbeDuration(logo);
    ASSERT_GT(probed, 0);
    EXPECT_NEAR(platform::Mp4Duration(logo), probed, 0.05);
}

TEST(Mp4Duration, ReadsBothHeaderVersionsAndRefusesDamage) {
    // Length is duration over time scale: 2700 / 600 = 4.5 seconds.
    const std::string v0 = Box("mvhd", Be(0, 4) + Be(0, 4) + Be(0, 4) + Be(600, 4) + Be(2700, 4) + std::string(80, '\0'));
    // 1 << 24 puts version 1 in the top byte, which widens both times and the duration to eight
    // bytes: 6500 / 1000 = 6.5.
    const std::string v1 = Box("mvhd", Be(1u << 24, 4) + Be(0, 8) + Be(0, 8) + Be(1000, 4) + Be(6500, 8) + std::string(80, '\0'));
    const std::string zeroScale = Box("mvhd", Be(0, 16) + Be(0, 4) + std::string(80, '\0'));
    // The truncated case keeps 40 bytes: 12 of ftyp, 16 of two box headers, 12 of version and
    // times. It ends right before the time scale.
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
    } cases[] = {
        {"v0", Box("ftyp", "isom") + Box("moov", v0), 4.5},
        {"v1", Box("ftyp", "isom") + Box("free", std::string(100, 'x')) + Box("moov", Box("trak", "") + v1), 6.5},
        {"no-moov", Box("ftyp", "isom") + Box("mdat", std::string(64, 'x')), 0},
        {"truncated", (Box("ftyp", "isom") + Box("moov", v0)).substr(0, 40), 0},
        {"oversized-box", Box("ftyp", "isom") + Be(0xfffffff0u, 4) + "moov" + v0, 0},
        {"zero-scale", Box("moov", zeroScale), 0},
        {"not-a-movie", "this is plain text, not a movie at all", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        fs::path p = Write(c.name, c.bytes);
        EXPECT_DOUBLE_EQ(platform::Mp4Duration(p.string()), c.seconds) << c.name;
        fs::remove(p);
    }
    EXPECT_EQ(platform::Mp4Duration("/nonexistent/vosket/movie.mp4"), 0);
}

}  // namespace
