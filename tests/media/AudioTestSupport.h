#pragma once
// Small sound files made by the tests themselves.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "prefs/PrefTestSupport.h"

namespace audio_test {

inline void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM tone of the given length. extraChunk puts an odd-sized chunk
// before the data; dataSizeOverride writes a wrong data size, as streaming
// writers do.
inline std::string WavBytes(double seconds, int rate = 8000, int channels = 1, bool extraChunk = false,
                            int64_t dataSizeOverride = -1) {
    uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t s = static_cast<int16_t>(3000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
        for (int c = 0; c < channels; ++c) PutLe(pcm, static_cast<uint16_t>(s), 2);
    }
    std::string body = "WAVE";
    body += "fmt ";
    PutLe(body, 16, 4);
    PutLe(body, 1, 2);
    PutLe(body, channels, 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * channels * 2, 4);
    PutLe(body, channels * 2, 2);
    PutLe(body, 16, 2);
    if (extraChunk) {
        body += "LIST";
        PutLe(body, 3, 4);
        body += "abc";
        body.push_back('\0');  // pad byte of the odd chunk
    }
    body += "data";
    PutLe(body, dataSizeOverride >= 0 ? uint64_t(dataSizeOverride) : pcm.size(), 4);
    body += pcm;
    std::string file = "RIFF";
    PutLe(file, body.size(), 4);
    return file + body;
}

inline void WriteWav(const std::filesystem::path& path, double seconds) {
    std::filesystem::create_directories(path.parent_path());
    prefs_test::WriteAll(path, WavBytes(seconds));
}

// One Ogg page (CRC left zero; the length reader does not check it).
inline std::string OggPage(uint64_t granule, uint32_t serial, const std::string& packet) {
    std::string page = "OggS";
    page.push_back('\0');
    page.push_back('\0');
    PutLe(page, granule, 8);
    PutLe(page, serial, 4);
    PutLe(page, 0, 4);
    PutLe(page, 0, 4);
    page.push_back(static_cast<char>(1));
    page.push_back(static_cast<char>(packet.size()));
    return page + packet;
}

inline std::string VorbisIdPacket(uint32_t rate) {
    std::string p = "\x01vorbis";
    PutLe(p, 0, 4);
    p.push_back(2);
    PutLe(p, rate, 4);
    p.append(12, '\0');  // the three bit rates
    p.push_back(static_cast<char>(0xb8));
    p.push_back(1);
    return p;
}

}  // namespace audio_test
