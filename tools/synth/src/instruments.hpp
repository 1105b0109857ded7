// Synthetic instruments: plucked strings (Karplus-Strong), struck tines and
// bars (modal synthesis), soft pads and a breathy ocarina-like voice.
#pragma once

#include <string>

#include "dsp.hpp"

namespace synth {

struct PluckParams {
    double hz = 220;
    double velocity = 1.0;    // 0..1, also makes the excitation brighter
    double brightness = 0.5;  // 0 dark .. 1 bright
    double t60 = 3.0;         // ring time while the string is free
    double hold = 10.0;       // seconds until the string is damped
    double dampT60 = 0.25;    // ring time after damping
    double pickPos = 0.18;    // fraction of the string length
};

// One string of an extended Karplus-Strong model: filtered-noise excitation
// with a pick-position comb, one-zero loop filter, all-pass fine tuning.
Mono pluck(const PluckParams& p, Rng& rng);

// A guitar-like body: a few low resonances and a gentle top roll-off,
// applied to a whole bus.
void guitarBody(Mono& x, bool loop);

// Kalimba tine: strong fundamental, a quickly dying inharmonic overtone and a
// soft knock of the thumb.
Mono kalimba(double hz, double velocity, double t60, Rng& rng);

// Free bar (music box comb, chime, small bell): partials at the ratios of a
// free-free beam.
Mono bar(double hz, double velocity, double t60, Rng& rng);

// Soft sustained chord tone: detuned additive voices with a smooth envelope.
// Returned stereo so the detuned voices can spread.
Stereo padNote(double hz, double seconds, double attack, double release, double level, Rng& rng);

// Breathy ocarina-like melody voice with delayed vibrato.
Mono ocarina(double hz, double seconds, double velocity, Rng& rng);

}  // namespace synth

namespace synth {

// Strums a chord of MIDI notes on plucked strings into `out` starting at
// `t` seconds; strings are spread across the stereo field low to high.
struct StrumParams {
    double velocity = 0.8;
    double spread = 0.025;  // seconds between strings
    bool down = true;
    double hold = 10.0;     // seconds until the hand damps the strings
    double brightness = 0.45;
    double t60 = 3.5;
    double width = 0.35;
};
void strum(Stereo& out, const std::vector<int>& midi, double t, const StrumParams& p, Rng& rng, bool wrap);

// Parses a note name such as "C4", "F#5" or "Bb3" into a MIDI number; -1 if malformed.
int noteNumber(const std::string& name);

}  // namespace synth
