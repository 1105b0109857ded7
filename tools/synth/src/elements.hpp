// Sound elements shared by the effects and the ambient loops: fire crackles,
// pops and roar, wood knocks, wind, crickets, a distant owl, rain and thunder.
#pragma once

#include <functional>

#include "dsp.hpp"

namespace synth {

// A single fire crackle: a cluster of tiny bright ticks. size in 0..1.
Mono crackle(Rng& rng, double size);

// A resin pop: a louder, lower snap with a short resonant ring.
Mono pop(Rng& rng, double size);

// Hollow wooden knock from a few damped modes; `pitch` scales all modes.
Mono woodKnock(Rng& rng, double pitch, double velocity, double ring = 1.0);

// Scatters crackles (and occasionally pops) over [t0, t1) seconds. `rate`
// gives events per second at time t; `popShare` is the fraction that are pops.
struct CrackleField {
    double t0 = 0, t1 = 1;
    std::function<double(double)> rate;
    double level = 1.0;
    double popShare = 0.1;
    double spread = 0.3;   // stereo pan range
    double sizeBias = 1.0; // > 1 gives more small crackles
};
void scatterCrackles(Stereo& out, Rng& rng, const CrackleField& field, bool wrap);

// Continuous flame body: low rumbling noise with flicker and a faint hiss.
// `big` in 0..1 morphs from a small calm fire to a roaring one.
void flameBed(Stereo& out, Rng& rng, double level, double big, bool loop);

// Night wind: slowly gusting band-limited noise, decorrelated in stereo.
void wind(Stereo& out, Rng& rng, double level, bool loop);

// A field of crickets at different distances, each chirping in its own rhythm.
void crickets(Stereo& out, Rng& rng, double level, int count, bool wrap);

// A soft owl-like "hoo hoo-hoo", returned dry.
Mono owlCall(Rng& rng, double pitch);

// One raindrop striking a leaf or the ground: a tiny noise tick coloured
// around `brightHz`, sometimes with a short water "plip". size in 0..1.
Mono rainDrop(Rng& rng, double size, double brightHz);

// A drop landing in the embers: a short steam hiss that flutters as it dies.
Mono sizzle(Rng& rng, double size);

// A distant thunder roll of `seconds`: a few overlapping low rumbles,
// returned dry (the caller puts it far away).
Mono thunderRoll(Rng& rng, double seconds);

}  // namespace synth
