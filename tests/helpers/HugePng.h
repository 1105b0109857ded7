#pragma once
// A PNG of 45 bytes whose header claims 50000x50000 pixels (ten gigabytes
// decoded): what a picture must be measured against before decoding.
#include <cstdint>
#include <string>

namespace testing_support {

inline std::string HugePngHeader() {
    auto crc = [](const std::string& data) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char byte : data) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const std::string ihdr = "IHDR" + be32(50000) + be32(50000) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc(ihdr)) + be32(0) + "IEND" +
           be32(crc("IEND"));
}

}  // namespace testing_support
