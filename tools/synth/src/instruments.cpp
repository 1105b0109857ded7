/*
 * Renders single notes into freshly sized buffers, mixes strummed chords, and turns note names
 * into MIDI numbers. Note functions take pitch in hertz and times in seconds, build the samples
 * and return them; only the body filter changes its buffer in place. A strum turns each MIDI note
 * into pluck parameters, renders that string and pans it into the caller's stereo mix. The random
 * generator is passed by reference and shared, so adding, removing or reordering draws changes
 * what later notes receive.
 */
#include "instruments.hpp"

namespace synth {

Mono pluck(const PluckParams& p, Rng& rng) {
    const double period = kRate / p.hz;
    // The one-zero filter delays low frequencies by about s samples, so s is subtracted from the
    // period before the rest is split into a whole delay and an all-pass fraction. Otherwise the
    // string would sound flat.
    const double s = 0.5 - 0.35 * std::clamp(p.brightness, 0.0, 1.0);  // loop filter weight
    int delay = static_cast<int>(std::floor(period - s));
    double frac = period - s - delay;
    // Borrowing a sample keeps frac between 0.2 and 1.2, where the all-pass coefficient stays
    // moderate. With a period of 200.4 and s = 0.325, 200.075 is left: delay 200 and frac 0.075
    // become 199 and 1.075, giving apc of about -0.036.
    if (frac < 0.2) { delay -= 1; frac += 1.0; }
    delay = std::max(delay, 2);
    const double apc = (1.0 - frac) / (1.0 + frac);

    // Excitation: one period of noise, low-passed by velocity, with a comb for the pick position.
    std::vector<double> exc(delay, 0.0);
    double lpState = 0;
    // Fingertip rather than plectrum: even a hard pluck stays soft at the top.
    const double cut = 0.06 + 0.5 * std::clamp(0.5 * p.velocity + 0.5 * p.brightness, 0.0, 1.0);
    for (int i = 0; i < delay; ++i) {
        lpState += cut * (rng.bipolar() - lpState);
        exc[i] = lpState;
    }
    // A pick offset of 0 would subtract the noise from itself and leave silence, hence the minimum
    // of 1.
    int pick = std::max(1, static_cast<int>(p.pickPos * delay));
    std::vector<double> combed(delay);
    for (int i = 0; i < delay; ++i) combed[i] = exc[i] - (i >= pick ? exc[i - pick] : 0.0);
    // The loop filter passes a constant offset at full gain, so any mean left in the burst would
    // circulate and fade only as slowly as the note itself. The tiny starting peak keeps the later
    // division valid if the burst is all zeros.
    double mean = 0;
    for (double v : combed) mean += v;
    mean /= delay;
    double peak = 1e-9;
    for (double& v : combed) { v -= mean; peak = std::max(peak, std::abs(v)); }

    // Gain per trip round the loop, chosen so that hz * t60 trips lose 60 dB. At 220 Hz and 3 s
    // that is 660 trips at about 0.9896 each; the filter makes high partials die sooner.
    const double gFree = std::pow(0.001, 1.0 / (p.hz * p.t60));
    const double gDamp = std::pow(0.001, 1.0 / (p.hz * p.dampT60));
    const std::size_t holdN = samples(p.hold);
    const std::size_t total = holdN + samples(std::min(p.t60, p.dampT60 * 1.5)) + samples(0.02);
    // The cap stops a long hold from adding silence. With the defaults, total is about 10.4 s but
    // the note ends after 3.6 s plus 64 samples, before damping would start.
    const std::size_t len = std::min(total, samples(p.t60 * 1.2) + 64);

    Mono out(len);
    std::vector<double> line(delay, 0.0);
    std::size_t idx = 0;
    double prev = 0, apx = 0, apy = 0, g = gFree;
    const double amp = p.velocity / peak * 0.5;
    for (std::size_t n = 0; n < len; ++n) {
        // Only the gain changes here; the delay line and filter state carry on, so damping starts
        // without a break in the waveform.
        if (n == holdN) g = gDamp;
        double cur = line[idx];
        double lp = (1.0 - s) * cur + s * prev;
        prev = cur;
        double ap = apc * lp + apx - apc * apy;
        apx = lp;
        apy = ap;
        // The burst enters only during the first pass, one sample per slot. Afterwards the value
        // written delay samples ago comes back filtered and scaled.
        double v = g * ap + (n < static_cast<std::size_t>(delay) ? combed[n] * amp : 0.0);
        line[idx] = v;
        if (++idx >= static_cast<std::size_t>(delay)) idx = 0;
        out[n] = static_cast<float>(v);
    }
    fadeEdges(out, 0.0, 0.01);
    return out;
}

void guitarBody(Mono& x, bool loop) {
    auto r1 = Biquad::peak(105, 3.0, 5.0);
    auto r2 = Biquad::peak(215, 2.5, 3.5);
    auto r3 = Biquad::peak(420, 2.0, 1.5);
    auto dip = Biquad::peak(1400, 1.0, -2.0);
    auto top = Biquad::lowpass(5200, 0.6);
    auto hp = Biquad::highpass(60, 0.7);
    // The innermost call runs first, so the high-pass removes the lowest rumble before the
    // resonances can boost it. The filters live outside the lambda because their state must last
    // from sample to sample.
    process(x, loop, [&](double v, std::size_t) {
        return top.tick(dip.tick(r3.tick(r2.tick(r1.tick(hp.tick(v))))));
    });
}

Mono kalimba(double hz, double velocity, double t60, Rng& rng) {
    Mono out(samples(t60 * 1.1) + 64);
    double v = velocity;
    addDecayingSine(out, 0, hz, 0.8 * v, t60, 0, 0.002);
    addDecayingSine(out, 0, hz * 2.0, 0.04 * v, t60 * 0.4, 0.3, 0.002);
    // Squaring velocity makes the upper partials fade faster than the fundamental on soft notes:
    // at 0.5 this one drops to a quarter, the fundamental to half.
    addDecayingSine(out, 0, hz * 5.93, 0.16 * v * v, std::min(0.18, t60 * 0.2), 1.1, 0.001);
    addDecayingSine(out, 0, hz * 11.1, 0.05 * v * v, 0.05, 2.0, 0.001);
    // Thumb knock: a short, dark noise tick.
    Svf f;
    std::size_t knock = samples(0.012);
    for (std::size_t i = 0; i < knock && i < out.size(); ++i) {
        double e = std::exp(-double(i) / samples(0.0025));
        out[i] += static_cast<float>(0.12 * v * e * f.bp(rng.bipolar(), 1800, 1.2));
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Mono bar(double hz, double velocity, double t60, Rng& rng) {
    static const double ratio[] = {1.0, 2.756, 5.404, 8.933};
    static const double amp[] = {1.0, 0.32, 0.12, 0.05};
    static const double decay[] = {1.0, 0.45, 0.2, 0.1};
    Mono out(samples(t60 * 1.1) + 64);
    // Partials above the first take velocity twice, so softer strikes sound duller as well as
    // quieter.
    for (int k = 0; k < 4; ++k)
        addDecayingSine(out, 0, hz * ratio[k], 0.6 * velocity * amp[k] * (k ? velocity : 1.0), t60 * decay[k],
                        rng.range(0, kTwoPi), 0.0015);
    fadeEdges(out, 0.0, 0.02);
    return out;
}

Stereo padNote(double hz, double seconds, double attack, double release, double level, Rng& rng) {
    const std::size_t n = samples(seconds + release) + 16;
    Stereo out(n);
    static const double detune[] = {-6.0, 0.0, 6.5};
    static const double pan[] = {-0.6, 0.0, 0.6};
    double hold = std::max(0.0, seconds - attack);
    for (int v = 0; v < 3; ++v) {
        Mono voice(n);
        // Detuning is in cents: at 440 Hz the +6.5 voice lies near 441.7 Hz and beats slowly
        // against the centre one.
        double f = hz * std::pow(2.0, detune[v] / 1200.0);
        for (int h = 1; h <= 5; ++h) {
            double fh = f * h;
            if (fh > 6000) break;
            double a = level / (h * h) * (h == 2 ? 1.6 : 1.0);
            // Each partial is a unit vector turned by a fixed angle per sample, which avoids a
            // sine call per sample.
            double w = kTwoPi * fh / kRate, cr = std::cos(w), ci = std::sin(w);
            double ph = rng.range(0, kTwoPi), zr = std::cos(ph), zi = std::sin(ph);
            for (std::size_t i = 0; i < n; ++i) {
                voice[i] += static_cast<float>(a * zi);
                double nr = zr * cr - zi * ci;
                zi = zr * ci + zi * cr;
                zr = nr;
                // Rounding slowly changes the vector's length and with it the loudness, so it is
                // scaled back to 1 every 1024 samples.
                if ((i & 1023) == 1023) {
                    double m = 1.0 / std::sqrt(zr * zr + zi * zi);
                    zr *= m; zi *= m;
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            voice[i] *= static_cast<float>(smoothEnv(double(i) / kRate, attack, hold, release));
        addPanned(out, voice, 0, 1.0 / 3.0, pan[v], false);
    }
    return out;
}

Mono ocarina(double hz, double seconds, double velocity, Rng& rng) {
    const double release = 0.18;
    const std::size_t n = samples(seconds + release);
    Mono out(n);
    Svf breath;
    double phase = 0;
    double vibPhase = rng.range(0, kTwoPi);
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double vibDepth = 0.004 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
        double f = hz * (1.0 + vibDepth * std::sin(vibPhase + kTwoPi * 4.8 * t));
        // Phase is accumulated because vibrato keeps changing f; the overtones use multiples of
        // the same phase and stay locked to it.
        phase += kTwoPi * f / kRate;
        double tone = std::sin(phase) + 0.06 * std::sin(2 * phase) + 0.025 * std::sin(3 * phase);
        double air = breath.bp(rng.bipolar(), hz * 2.0, 1.5) * 0.05;
        double env = smoothEnv(t, 0.07, std::max(0.0, seconds - 0.07), release);
        out[i] = static_cast<float>(velocity * env * (tone + air) * 0.5);
    }
    return out;
}

}  // namespace synth

namespace synth {

void strum(Stereo& out, const std::vector<int>& midi, double t, const StrumParams& p, Rng& rng, bool wrap) {
    const std::size_t n = midi.size();
    for (std::size_t k = 0; k < n; ++k) {
        // k is the striking order and i the string, so an up-stroke walks the chord backwards.
        std::size_t i = p.down ? k : n - 1 - k;
        double when = t + k * p.spread * rng.range(0.8, 1.2);
        PluckParams pp;
        pp.hz = midiHz(midi[i]);
        pp.velocity = p.velocity * rng.range(0.85, 1.0) * (p.down ? 1.0 - 0.25 * k / n : 0.8);
        pp.brightness = p.brightness;
        pp.t60 = p.t60 * (midi[i] < 50 ? 1.2 : 1.0);
        // Later strings start later, so their hold is shortened to let the hand damp them nearly
        // together. With hold 1 s and spread 0.025 s, the sixth string holds 0.875 s.
        pp.hold = std::max(0.05, p.hold - k * p.spread);
        pp.pickPos = rng.range(0.12, 0.22);
        Mono s = pluck(pp, rng);
        // Pan follows the string, not the stroke, so up and down strokes keep the same stereo
        // picture. A single note sits in the centre, which also avoids dividing by zero.
        double pan = n > 1 ? p.width * (2.0 * i / (n - 1) - 1.0) : 0.0;
        addPanned(out, s, static_cast<long>(samples(when)), 1.0, pan, wrap);
    }
}

int noteNumber(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int note = base[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') { ++note; ++pos; }
    else if (name[pos] == 'b') { --note; ++pos; }
    if (pos >= name.size()) return -1;
    int octave = 0;
    bool neg = name[pos] == '-';
    if (neg) ++pos;
    if (pos >= name.size()) return -1;
    for (; pos < name.size(); ++pos) {
        if (name[pos] < '0' || name[pos] > '9') return -1;
        octave = octave * 10 + (name[pos] - '0');
    }
    // Octave 4 starts at 60. "Bb3" gives 3 * 12 + 12 + 10 = 58.
    return (neg ? -octave : octave) * 12 + 12 + note;
}

}  // namespace synth
