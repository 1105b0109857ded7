// Loudness and level measurement after ITU-R BS.1770 (K-weighting, 400 ms
// blocks, absolute and relative gating).
#pragma once

#include "dsp.hpp"

namespace synth {

struct Levels {
    double integratedLufs = -70;  // gated integrated loudness
    double momentaryMaxLufs = -70; // loudest 400 ms block (the whole sound if shorter)
    double peakDb = -240;         // sample peak, dBFS
    double rmsDb = -240;
};

// Channels are weighted equally (front left/right or a single mono channel).
Levels measure(const std::vector<const Mono*>& channels);
inline Levels measure(const Stereo& s) { return measure({&s.l, &s.r}); }
inline Levels measure(const Mono& m) { return measure(std::vector<const Mono*>{&m}); }

}  // namespace synth
