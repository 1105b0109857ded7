/*
 * Converts between per-channel sample buffers and the bytes of a RIFF/WAVE file. Writing puts out
 * a fixed 44-byte header followed by interleaved 32-bit floats; reading loads the whole file,
 * walks its chunks and splits the first data chunk into channels. Header integers are built byte
 * by byte, but float samples are copied as raw memory, which matches the format on little-endian
 * hosts. Both directions return false and fill the error text on failure.
 */
#include "wav.hpp"

#include <cstring>
#include <fstream>

namespace synth {

namespace {
void put32(std::ofstream& f, std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    f.write(reinterpret_cast<char*>(b), 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    f.write(reinterpret_cast<char*>(b), 2);
}
// The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
// sign bit.
std::uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool writeWav(const std::string& path, const std::vector<const Mono*>& channels, std::string& error) {
    if (channels.empty()) { error = "no channels"; return false; }
    // The first channel sets the frame count, so the others must be at least as long.
    const std::uint32_t frames = static_cast<std::uint32_t>(channels[0]->size());
    const std::uint16_t nch = static_cast<std::uint16_t>(channels.size());
    std::ofstream f(path, std::ios::binary);
    if (!f) { error = "cannot open " + path + " for writing"; return false; }
    const std::uint32_t dataBytes = frames * nch * 4;
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. Two stereo frames hold 16 data bytes, giving 52.
    f.write("RIFF", 4); put32(f, 36 + dataBytes); f.write("WAVE", 4);
    // Format 3 is IEEE float.
    f.write("fmt ", 4); put32(f, 16); put16(f, 3); put16(f, nch); put32(f, kRate);
    put32(f, kRate * nch * 4); put16(f, static_cast<std::uint16_t>(nch * 4)); put16(f, 32);
    f.write("data", 4); put32(f, dataBytes);
    std::vector<float> inter(static_cast<std::size_t>(frames) * nch);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (std::uint16_t c = 0; c < nch; ++c) inter[std::size_t(i) * nch + c] = (*channels[c])[i];
    f.write(reinterpret_cast<const char*>(inter.data()), static_cast<std::streamsize>(inter.size() * 4));
    if (!f) { error = "write failed for " + path; return false; }
    return true;
}

// On failure the output may already hold the rate from a format chunk, so use it only after a true
// result.
bool readWav(const std::string& path, WavData& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) { error = "cannot open " + path; return false; }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        error = path + " is not a RIFF/WAVE file";
        return false;
    }
    int format = 0, nch = 0, bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* h = bytes.data() + pos;
        std::uint32_t size = get32(h + 4);
        std::size_t body = pos + 8;
        // A chunk that claims more bytes than the file holds is cut to what is there, so a
        // truncated recording still yields its complete frames.
        std::size_t avail = std::min<std::size_t>(size, bytes.size() - body);
        if (!std::memcmp(h, "fmt ", 4) && avail >= 16) {
            format = get16(bytes.data() + body);
            nch = get16(bytes.data() + body + 2);
            out.rate = static_cast<int>(get32(bytes.data() + body + 4));
            bits = get16(bytes.data() + body + 14);
            // 0xFFFE marks the extensible format, where the actual format code opens the
            // sub-format field at offset 24.
            if (format == 0xFFFE && avail >= 26) format = get16(bytes.data() + body + 24);
        } else if (!std::memcmp(h, "data", 4)) {
            // Also catches a data chunk with no format chunk before it, as nch is then still 0;
            // this keeps the division below from dividing by zero.
            if (nch <= 0 || !((format == 1 && bits == 16) || (format == 3 && bits == 32))) {
                error = path + ": only 16-bit PCM and 32-bit float are read";
                return false;
            }
            const std::size_t width = bits / 8, frames = avail / (width * nch);
            out.channels.assign(nch, Mono(frames));
            const unsigned char* d = bytes.data() + body;
            for (std::size_t i = 0; i < frames; ++i)
                for (int c = 0; c < nch; ++c) {
                    const unsigned char* s = d + (i * nch + c) * width;
                    float v;
                    // Maps -32768 to -1.0 and 32767 to just under 1.0.
                    if (bits == 16) v = static_cast<std::int16_t>(get16(s)) / 32768.0f;
                    else std::memcpy(&v, s, 4);
                    out.channels[c][i] = v;
                }
            return true;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in size: a 5-byte
        // body advances by 8 + 6.
        pos = body + size + (size & 1);
    }
    error = path + " has no data chunk";
    return false;
}

}  // namespace synth
