// The catalogue of the game's sounds. Each entry knows where its file goes,
// what kind of sound it is (which decides loudness target and checks) and
// how to render it.
#pragma once

#include <functional>
#include <string>

#include "dsp.hpp"

namespace synth {

enum class Kind { Effect, Sting, Ambience, Music };

struct SoundDef {
    std::string path;   // below resources/, without extension
    Kind kind;
    bool stereo;
    bool loop;
    std::function<Stereo()> render;
    double lufsOffset = 0;  // dB from its kind's loudness target
};

std::vector<SoundDef> effectSounds();
std::vector<SoundDef> ambienceSounds();
std::vector<SoundDef> musicSounds();

inline std::vector<SoundDef> allSounds() {
    std::vector<SoundDef> all;
    for (auto* list : {effectSounds, ambienceSounds, musicSounds})
        for (auto& d : list()) all.push_back(std::move(d));
    return all;
}

// Wraps a mono buffer as the single channel of a mono sound.
inline Stereo asMono(Mono m) {
    Stereo s;
    s.l = std::move(m);
    return s;
}

}  // namespace synth
