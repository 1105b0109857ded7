// Minimal RIFF/WAVE reading and writing (32-bit float out; 16-bit PCM or
// 32-bit float in).
#pragma once

#include <string>

#include "dsp.hpp"

namespace synth {

bool writeWav(const std::string& path, const std::vector<const Mono*>& channels, std::string& error);

struct WavData {
    int rate = 0;
    std::vector<Mono> channels;
};
bool readWav(const std::string& path, WavData& out, std::string& error);

}  // namespace synth
