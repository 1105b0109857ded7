#include "platform/media/Mp4Duration.h"

#include <cstdint>
#include <fstream>

namespace platform {

namespace {

uint64_t BigEndian(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Finds the first box of this type between begin and end: where its
// payload begins and ends. False when there is none or a box is damaged.
bool FindBox(std::ifstream& in, uint64_t begin, uint64_t end, const char* type, uint64_t& payload,
             uint64_t& payloadEnd) {
    uint64_t at = begin;
    while (at + 8 <= end) {
        unsigned char head[16];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
        uint64_t size = BigEndian(head, 4);
        uint64_t headSize = 8;
        if (size == 1) {  // a 64-bit size follows the type
            if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return false;
            size = BigEndian(head + 8, 8);
            headSize = 16;
        } else if (size == 0) {  // to the end of the file
            size = end - at;
        }
        if (size < headSize || size > end - at) return false;
        if (head[4] == type[0] && head[5] == type[1] && head[6] == type[2] && head[7] == type[3]) {
            payload = at + headSize;
            payloadEnd = at + size;
            return true;
        }
        at += size;
    }
    return false;
}

}  // namespace

double Mp4Duration(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0) return 0;
    uint64_t moov = 0, moovEnd = 0, mvhd = 0, mvhdEnd = 0;
    if (!FindBox(in, 0, static_cast<uint64_t>(length), "moov", moov, moovEnd)) return 0;
    if (!FindBox(in, moov, moovEnd, "mvhd", mvhd, mvhdEnd)) return 0;
    // Version 0: 32-bit creation, modification, time scale, duration;
    // version 1: 64-bit times and duration around a 32-bit time scale.
    unsigned char box[32];
    const uint64_t available = mvhdEnd - mvhd;
    in.seekg(static_cast<std::streamoff>(mvhd));
    if (available < 20 || !in.read(reinterpret_cast<char*>(box), available < 32 ? 20 : 32)) return 0;
    uint64_t scale = 0, duration = 0;
    if (box[0] == 1) {
        if (available < 32) return 0;
        scale = BigEndian(box + 20, 4);
        duration = BigEndian(box + 24, 8);
    } else {
        scale = BigEndian(box + 12, 4);
        duration = BigEndian(box + 16, 4);
    }
    if (scale == 0 || duration == 0 || duration == UINT64_MAX || (box[0] != 1 && duration == 0xffffffffu)) return 0;
    return static_cast<double>(duration) / static_cast<double>(scale);
}

}  // namespace platform
