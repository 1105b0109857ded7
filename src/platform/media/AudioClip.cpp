/*
 * Finds how long a sound file plays from its headers, without decoding it, and holds the decoded
 * chunk attached later. ReadLength tells WAV from Ogg by the first twelve bytes and passes the
 * open stream to the matching reader; 0 stands for an unknown length throughout. LoadFile measures
 * the file at once, while a clip from Pending is measured when Arrived is called. The clip owns
 * its chunk and frees it through SDL_mixer.
 */
#include "platform/media/AudioClip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 (hex)
// gives 44100. The top byte is widened first because shifting it as a signed int could overflow.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t Le64(const unsigned char* p) { return Le32(p) | (uint64_t(Le32(p + 4)) << 32); }

std::vector<unsigned char> ReadRange(std::ifstream& in, uint64_t offset, uint64_t count) {
    std::vector<unsigned char> bytes(count);
    // An earlier short read leaves the fail bit set, and seekg would then do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // Shrinks to what was really read; callers check the size before indexing.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// RIFF WAVE: the data chunk's size over the format's byte rate.
float WavLength(std::ifstream& in, uint64_t fileSize) {
    uint32_t byteRate = 0;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        std::vector<unsigned char> head = ReadRange(in, pos, 8);
        if (head.size() < 8) break;
        uint64_t size = Le32(head.data() + 4);
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            std::vector<unsigned char> fmt = ReadRange(in, pos + 8, 16);
            if (fmt.size() < 16) return 0;
            byteRate = Le32(fmt.data() + 8);
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            // A streamed file may leave the size open or too large.
            uint64_t available = fileSize - (pos + 8);
            if (size > available) size = available;
            // 176400 bytes at a rate of 88200 give 2 seconds. The rate is still 0 if no format
            // chunk came before the data.
            return byteRate > 0 ? static_cast<float>(double(size) / byteRate) : 0;
        }
        // Chunks are padded to an even size: one of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return 0;
}

// Ogg Vorbis: the last page's granule position over the stream's rate.
float OggLength(std::ifstream& in, uint64_t fileSize) {
    std::vector<unsigned char> first = ReadRange(in, 0, std::min<uint64_t>(fileSize, 4096));
    if (first.size() < 27) return 0;
    size_t segments = first[26];
    // The page header is 27 bytes plus one length byte per segment; the first packet follows it.
    size_t packet = 27 + segments;
    if (packet + 16 > first.size() || std::memcmp(first.data() + packet, "\x01vorbis", 7) != 0) return 0;
    uint32_t rate = Le32(first.data() + packet + 12);
    uint32_t serial = Le32(first.data() + 14);
    if (rate == 0) return 0;
    // The last page sits near the end; look further back only when needed.
    for (uint64_t window = 65536;; window *= 4) {
        // For a file of 100000 bytes the first window starts at 34464 and the second at 0, which
        // ends the search.
        uint64_t start = fileSize > window ? fileSize - window : 0;
        std::vector<unsigned char> tail = ReadRange(in, start, fileSize - start);
        // Walks backwards so the first match is the last page. The index is unsigned, so the loop
        // must break at 0 before it is decremented.
        for (size_t i = tail.size() >= 27 ? tail.size() - 27 : 0;; --i) {
            if (tail.size() >= 27 && std::memcmp(tail.data() + i, "OggS", 4) == 0 && Le32(tail.data() + i + 14) == serial) {
                uint64_t granule = Le64(tail.data() + i + 6);
                // All bits set means that no packet ends on this page, so an earlier one has to
                // give the position.
                if (granule != ~uint64_t(0)) return static_cast<float>(double(granule) / rate);
            }
            if (i == 0) break;
        }
        if (start == 0) return 0;
    }
}

}  // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

float AudioClip::ReadLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(file, ec);
    if (ec || size < 12) return 0;
    std::vector<unsigned char> magic = ReadRange(in, 0, 12);
    if (magic.size() < 12) return 0;
    if (std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(magic.data() + 8, "WAVE", 4) == 0) return WavLength(in, size);
    if (std::memcmp(magic.data(), "OggS", 4) == 0) return OggLength(in, size);
    return 0;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->file_ = file;
    c->name_ = std::filesystem::path(file).stem().string();
    c->length_ = ReadLength(file);
    // An unknown length is only a warning; the clip is still returned and can be played.
    if (c->length_ <= 0) Log::Warning("Audio clip length unknown : " + file);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Pending(const std::string& file) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->file_ = file;
    c->name_ = std::filesystem::path(file).stem().string();
    c->pending_ = true;
    return c;
}

void AudioClip::Arrived() {
    if (!pending_) return;
    pending_ = false;
    length_ = ReadLength(file_);
    if (length_ <= 0) Log::Warning("Audio clip length unknown : " + file_);
}

void AudioClip::SetChunk(Mix_Chunk* chunk) {
    // Setting the same chunk again must not free it; setting null frees the one held.
    if (chunk_ && chunk_ != chunk) Mix_FreeChunk(chunk_);
    chunk_ = chunk;
}

}  // namespace platform
