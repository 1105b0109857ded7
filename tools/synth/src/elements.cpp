/*
 * Builds natural sounds from noise and decaying sines: crackles, pops, knocks, flames, wind,
 * crickets, an owl, rain, sizzle and thunder. Single events come back as a new Mono buffer, while
 * the layered beds add into the caller's Stereo and take their length from its size. In those beds
 * one buffer length is one loop period, and the slow drifts are built over that period. Randomness
 * comes from the Rng passed in by reference, so adding, removing or reordering a draw changes the
 * sounds that follow it.
 */
#include "elements.hpp"

namespace synth {

Mono crackle(Rng& rng, double size) {
    Mono out(samples(0.035));
    int ticks = 1 + rng.below(1 + static_cast<int>(4 * size));
    double t = 0;
    for (int k = 0; k < ticks; ++k) {
        // Gaps accumulate, so ticks follow one another by up to 6 ms; the bound on the inner loop
        // cuts any that run past 35 ms.
        t += rng.range(0.0, 0.006);
        std::size_t at = samples(t);
        double amp = size * rng.range(0.35, 1.0) * (k == 0 ? 1.0 : 0.6);
        double decay = rng.range(0.00012, 0.0007) * kRate;
        // Seven time constants bring the tick down to e^-7, about 0.0009 of its start, so stopping
        // there leaves no audible step.
        std::size_t len = static_cast<std::size_t>(decay * 7);
        for (std::size_t j = 0; j < len && at + j < out.size(); ++j)
            out[at + j] += static_cast<float>(amp * rng.bipolar() * std::exp(-double(j) / decay));
    }
    // Colour: a resonant band somewhere in the upper mids, plus a little of the raw tick.
    Svf band, hp;
    // Drawn once per crackle, so all its ticks share one colour while different crackles differ.
    double centre = rng.range(1400, 6500), q = rng.range(0.7, 2.2);
    processOnce(out, [&](double v, std::size_t) {
        double b = band.bp(v, centre, q);
        return 0.75 * b + 0.35 * hp.hp(v, 900);
    });
    return out;
}

Mono pop(Rng& rng, double size) {
    Mono out(samples(0.09));
    double hz = rng.range(500, 1700);
    addDecayingSine(out, 0, hz, 0.55 * size, rng.range(0.012, 0.035), rng.range(0, kTwoPi));
    // The ratio of 1.9 to 2.6 is rarely a true octave, and this partial dies sooner than the main
    // one, so the pop sounds struck rather than sung.
    addDecayingSine(out, 0, hz * rng.range(1.9, 2.6), 0.2 * size, 0.01, rng.range(0, kTwoPi));
    Svf lp;
    double decay = rng.range(0.0015, 0.004) * kRate;
    for (std::size_t j = 0; j < out.size(); ++j) {
        double n = rng.bipolar() * std::exp(-double(j) / decay);
        out[j] += static_cast<float>(size * 0.9 * lp.lp(n, 4500));
    }
    // The sines start at random phases and may begin away from zero; the 0.2 ms fade-in softens
    // that step without dulling the attack.
    fadeEdges(out, 0.0002, 0.01);
    return out;
}

// Four inharmonic partials over a 190 Hz base that pitch multiplies: pitch 4.0 puts them at 760 Hz
// up to about 4575 Hz. The ring argument scales both the decay times and the buffer, which stays
// over twice as long as the slowest partial's t60.
Mono woodKnock(Rng& rng, double pitch, double velocity, double ring) {
    static const double ratio[] = {1.0, 2.41, 3.93, 6.02};
    static const double amp[] = {1.0, 0.55, 0.3, 0.14};
    static const double t60[] = {0.16, 0.09, 0.05, 0.03};
    Mono out(samples(0.35 * ring) + 64);
    for (int k = 0; k < 4; ++k)
        addDecayingSine(out, 0, 190.0 * pitch * ratio[k], 0.5 * velocity * amp[k], t60[k] * ring,
                        rng.range(0, kTwoPi), 0.0008);
    // Impact: a very short dark noise burst.
    Svf lp;
    double decay = 0.0015 * kRate;
    // The burst needs 12 ms of buffer, which 0.35 * ring supplies once ring is about 0.035; a ring
    // of 0.28 already gives 98 ms.
    for (std::size_t j = 0; j < samples(0.012); ++j)
        out[j] += static_cast<float>(0.35 * velocity * lp.lp(rng.bipolar(), 2600) * std::exp(-double(j) / decay));
    fadeEdges(out, 0.0003, 0.02);
    return out;
}

// Walks from t0 to t1 in 1 ms steps and lets chance decide whether an event starts in each. The
// rate is in events per second, so 45 becomes a 0.045 chance per step. A step holds at most one
// event, so rates above 1000 gain nothing.
void scatterCrackles(Stereo& out, Rng& rng, const CrackleField& f, bool wrap) {
    const double dt = 0.001;
    for (double t = f.t0; t < f.t1; t += dt) {
        if (!rng.chance(f.rate(t) * dt)) continue;
        // Moves the event inside its step, so that starts do not line up on a 1 kHz grid.
        double jitter = rng.range(0, dt);
        // Sizes run from 0.15 to 1.0 and lean small. A draw of 0.5 gives about 0.45 with sizeBias
        // 1 and about 0.26 with sizeBias 2.
        double size = std::pow(rng.uniform(), 1.5 * f.sizeBias) * 0.85 + 0.15;
        bool isPop = rng.chance(f.popShare);
        Mono ev = isPop ? pop(rng, size) : crackle(rng, size);
        addPanned(out, ev, static_cast<long>(samples(t + jitter)), f.level, rng.range(-f.spread, f.spread), wrap);
    }
}

namespace {
Mono whiteBuffer(Rng& rng, std::size_t n) {
    Mono x(n);
    for (auto& v : x) v = static_cast<float>(rng.bipolar());
    return x;
}
Mono pinkBuffer(Rng& rng, std::size_t n) {
    Mono x(n);
    PinkNoise pink(rng);
    for (auto& v : x) v = static_cast<float>(pink.tick());
    return x;
}
}  // namespace

void flameBed(Stereo& out, Rng& rng, double level, double big, bool loop) {
    const std::size_t n = out.size();
    const double period = double(n) / kRate;
    // The max calls matter for short buffers: at 2 s, int(0.6) would be 0 and is raised to 1.
    PeriodicDrift flicker(rng, period, std::max(1, int(period * 0.3)), std::max(2, int(period * 4.0)));
    PeriodicDrift surge(rng, period, 1, std::max(2, int(period * 0.25)));
    PeriodicDrift breathe(rng, period, std::max(1, int(period * 0.3)), std::max(2, int(period * 1.2)));
    Mono common = whiteBuffer(rng, n);
    for (int c = 0; c < 2; ++c) {
        Mono own = whiteBuffer(rng, n);
        Mono body(n), roar(n), hiss(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Shared noise outweighs each channel's own, so left and right correlate at about
            // 0.66: wide, yet still one fire.
            double v = 0.7 * common[i] + 0.5 * own[i];
            body[i] = roar[i] = hiss[i] = static_cast<float>(v);
        }
        // Low body: integrated (brown) noise, low-passed.
        double brown = 0;
        Svf bodyLp;
        const double bodyHz = 160 + 260 * big;
        process(body, loop, [&](double v, std::size_t) {
            // The 0.995 leak keeps the running sum from wandering off; a constant input would
            // settle at 12 times its value.
            brown = 0.995 * brown + 0.06 * v;
            return bodyLp.lp(brown, bodyHz, 0.6);
        });
        // Roar: a band of noise in the low mids whose centre wanders with the flames.
        Svf roarBp;
        process(roar, loop, [&](double v, std::size_t i) {
            double t = double(i) / kRate;
            // The right channel reads the drift 0.13 s ahead. Near the end this goes past the
            // period, which relies on the drift being periodic.
            double centre = 380 + 260 * big + 120 * breathe.at(t + 0.13 * c);
            return roarBp.bp(v, centre, 0.9);
        });
        // Hiss: soft high band of gas escaping.
        Svf hissHp, hissLp;
        process(hiss, loop, [&](double v, std::size_t) { return hissLp.lp(hissHp.hp(v, 2500), 7000); });

        Mono& dst = c == 0 ? out.l : out.r;
        for (std::size_t i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            double fl = 1.0 + (0.2 + 0.1 * big) * flicker.at(t + 0.05 * c);
            double su = 1.0 + 0.25 * surge.at(t);
            // Surge moves body and roar together, while flicker touches only roar and hiss, so the
            // low body stays steady. Raising big from 0 to 1 lifts the roar gain from 0.10 to
            // 0.45; the body keeps its gain and gets a higher cutoff instead.
            double mix = 0.22 * body[i] * su + (0.10 + 0.35 * big) * roar[i] * fl * su +
                         (0.006 + 0.01 * big) * hiss[i] * fl;
            dst[i] += static_cast<float>(level * mix);
        }
    }
}

void wind(Stereo& out, Rng& rng, double level, bool loop) {
    const std::size_t n = out.size();
    const double period = double(n) / kRate;
    PeriodicDrift gust(rng, period, 1, std::max(2, int(period / 4)));
    PeriodicDrift tone(rng, period, 2, std::max(3, int(period / 2)));
    for (int c = 0; c < 2; ++c) {
        Mono low = pinkBuffer(rng, n), band = pinkBuffer(rng, n);
        Svf lowLp, bandF, bandHp;
        // Gusts and tone changes reach the right channel 0.4 s before the left, which gives the
        // wind movement across the stereo field.
        const double off = 0.4 * c;
        process(low, loop, [&](double v, std::size_t) { return lowLp.lp(v, 220, 0.6); });
        process(band, loop, [&](double v, std::size_t i) {
            double t = double(i) / kRate;
            double centre = 480 + 260 * tone.at(t + off);
            return bandHp.hp(bandF.bp(v, centre, 1.4), 120);
        });
        Mono& dst = c == 0 ? out.l : out.r;
        for (std::size_t i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            double g = std::max(0.3, 0.7 + 0.3 * gust.at(t + off));
            // The band follows g squared and the low part only weakly. At g = 0.4 the band falls
            // to 0.16 of its full level but the low part only to 0.82, so a lull loses its whistle
            // and keeps its rumble.
            dst[i] += static_cast<float>(level * (0.9 * low[i] * (0.7 + 0.3 * g) + 0.5 * band[i] * g * g));
        }
    }
}

namespace {
Mono cricketChirp(Rng& rng, double hz, int pulses, double pulseLen, double pulseGap) {
    Mono out(samples(pulses * (pulseLen + pulseGap) + 0.01));
    for (int p = 0; p < pulses; ++p) {
        std::size_t at = samples(p * (pulseLen + pulseGap));
        std::size_t len = samples(pulseLen);
        double amp = (p == 0 ? 0.7 : 1.0) * rng.range(0.85, 1.0);
        double phase = rng.range(0, kTwoPi);
        for (std::size_t j = 0; j < len && at + j < out.size(); ++j) {
            double x = double(j) / len;
            // Squared below, this rises from zero and returns to it, so each pulse can take a
            // fresh random phase without clicking.
            double env = std::sin(kPi * x);
            double f = hz * (1.0 - 0.015 * x);
            phase += kTwoPi * f / kRate;
            out[at + j] += static_cast<float>(amp * env * env * (std::sin(phase) + 0.04 * std::sin(2 * phase)));
        }
    }
    return out;
}
}  // namespace

void crickets(Stereo& out, Rng& rng, double level, int count, bool wrap) {
    const std::size_t n = out.size();
    const double period = double(n) / kRate;
    // Crickets are gathered apart from out so that the low-pass below does not dull what the
    // caller has already mixed there.
    Stereo field(n);
    for (int k = 0; k < count; ++k) {
        double hz = rng.range(3900, 5100);
        int pulses = 2 + rng.below(3);
        double pulseLen = rng.range(0.011, 0.017), pulseGap = rng.range(0.012, 0.02);
        // A whole number of chirps per loop keeps the rhythm even across the seam.
        double wanted = rng.range(0.55, 1.3);
        // For a 10 s loop and a wanted gap of 0.7 s, 14.3 rounds to 14 chirps, spaced 0.714 s
        // apart. Short loops still get one chirp.
        int chirps = std::max(1, int(std::lround(period / wanted)));
        double interval = period / chirps;
        double pan = rng.range(-0.85, 0.85);
        double distance = rng.range(0.35, 1.0);
        PeriodicDrift swell(rng, period, 1, 3);
        double start = rng.range(0, interval);
        for (int c = 0; c < chirps; ++c) {
            double t = start + c * interval + rng.range(-0.02, 0.02) * interval;
            double s = 0.5 + 0.5 * swell.at(t);
            // Chirps just above the threshold are already quiet, so the cricket fades into and out
            // of its pause.
            if (s < 0.2) continue;  // this cricket pauses for a while
            Mono ch = cricketChirp(rng, hz, pulses, pulseLen, pulseGap);
            addPanned(field, ch, static_cast<long>(samples(t)), level * distance * s * 0.5, pan, wrap);
        }
    }
    // Air absorption: distant crickets lose their top end.
    for (Mono* ch : {&field.l, &field.r}) {
        Svf lp;
        process(*ch, wrap, [&](double v, std::size_t) { return lp.lp(v, 6500, 0.7); });
    }
    addStereo(out, field, 0, 1.0, false);
}

Mono owlCall(Rng& rng, double pitch) {
    struct Hoot { double start, len, hz; };
    const double base = 360 * pitch;
    const Hoot hoots[] = {{0.0, 0.42, base}, {0.78, 0.16, base * 1.04}, {1.02, 0.5, base * 0.98}};
    Mono out(samples(1.8));
    Svf breath;
    for (const Hoot& h : hoots) {
        // The extra 0.15 s leaves room for the release; the three times given to smoothEnv add up
        // to this same length.
        std::size_t at = samples(h.start), len = samples(h.len + 0.15);
        double phase = 0;
        for (std::size_t j = 0; j < len && at + j < out.size(); ++j) {
            double t = double(j) / kRate;
            double x = std::min(1.0, t / h.len);
            // Pitch rises to about 1.04 mid-hoot and sinks to 0.96 at its end. Because x stops at
            // 1, the release holds that last pitch.
            double bend = 1.0 + 0.05 * std::sin(kPi * x) - 0.04 * x * x;
            double vib = 1.0 + 0.006 * std::sin(kTwoPi * 6.0 * t);
            phase += kTwoPi * h.hz * bend * vib / kRate;
            double env = smoothEnv(t, 0.07, std::max(0.0, h.len - 0.07), 0.15);
            double tone = std::sin(phase) + 0.12 * std::sin(2 * phase + 0.5);
            double air = 0.06 * breath.bp(rng.bipolar(), h.hz * 2.2, 2.0);
            out[at + j] += static_cast<float>(0.5 * env * (tone + air));
        }
    }
    return out;
}

}  // namespace synth

namespace synth {

Mono rainDrop(Rng& rng, double size, double brightHz) {
    Mono out(samples(0.03));
    // The strike: a very short noise burst.
    const double decay = rng.range(0.0003, 0.0012 + 0.0012 * size) * kRate;
    for (std::size_t j = 0; j < out.size(); ++j) {
        double e = std::exp(-double(j) / decay);
        // This level comes after about 9.2 time constants. With size 1 the longest decay is 2.4
        // ms, so the strike ends by about 22 ms, inside the 30 ms buffer.
        if (e < 1e-4) break;
        out[j] = static_cast<float>(size * rng.bipolar() * e);
    }
    Svf band, low;
    const double centre = brightHz * rng.range(0.6, 1.5), q = rng.range(0.6, 1.6);
    processOnce(out, [&](double v, std::size_t) { return low.lp(band.bp(v, centre, q), 11000); });
    // A few drops fall into small pools and ring for a moment.
    if (rng.chance(0.12)) {
        // Bigger drops ring lower: the factor is 1.2 near size 0 and 0.8 at size 1. The ring is
        // added after the filtering, so the strike's band does not colour it.
        double hz = rng.range(1300, 3600) * (1.2 - 0.4 * size);
        addDecayingSine(out, samples(0.0005), hz, 0.35 * size, rng.range(0.01, 0.025), rng.range(0, kTwoPi),
                        0.0004);
    }
    fadeEdges(out, 0.0001, 0.004);
    return out;
}

Mono sizzle(Rng& rng, double size) {
    const double len = rng.range(0.18, 0.45) * (0.6 + 0.6 * size);
    Mono out(samples(len + 0.02));
    Svf hp, lp;
    const double attack = rng.range(0.004, 0.015);
    const double flutterHz = rng.range(25, 60);
    const double centre = rng.range(4500, 8000);
    double phase = rng.range(0, kTwoPi);
    for (std::size_t j = 0; j < out.size(); ++j) {
        double t = double(j) / kRate;
        // The exponential is down to e^-5, under one percent, a time len after the attack; the
        // closing fade removes the rest.
        double env = t < attack ? t / attack : std::exp(-(t - attack) * 5.0 / len);
        // Steam escapes in small bursts, not as an even hiss.
        phase += kTwoPi * flutterHz * rng.range(0.7, 1.3) / kRate;
        // Stays between 0.1 and 1.0, so the hiss pulses but never cuts out.
        double flutter = 0.55 + 0.45 * std::sin(phase);
        double v = lp.lp(hp.hp(rng.bipolar(), 0.55 * centre, 0.8), 1.6 * centre, 0.7);
        out[j] = static_cast<float>(size * env * flutter * v);
    }
    fadeEdges(out, 0.001, 0.02);
    return out;
}

Mono thunderRoll(Rng& rng, double seconds) {
    Mono out(samples(seconds));
    // A few rumbles, each a swelling and fading band of brown noise, the
    // later ones lower and softer as the sound comes from farther along the bolt.
    struct Rumble { double at, attack, release, amp, hz; };
    std::vector<Rumble> parts;
    double at = 0;
    const int count = 3 + rng.below(2);
    for (int k = 0; k < count; ++k) {
        // Release times and gaps scale from a 4 s roll, so 8 s doubles both, while the attacks
        // keep their length. The first rumble starts at 0 with full amplitude.
        parts.push_back({at, rng.range(0.15, 0.4), rng.range(1.0, 1.8) * seconds / 4.0,
                         (k == 0 ? 1.0 : rng.range(0.5, 0.85)) / (1.0 + 0.25 * k), rng.range(150, 300) / (1 + 0.15 * k)});
        at += rng.range(0.35, 0.9) * seconds / 4.0;
    }
    PeriodicDrift grain(rng, seconds, 2, std::max(3, int(seconds * 6)));
    double brown = 0;
    Svf lp1, lp2, hp;
    for (std::size_t j = 0; j < out.size(); ++j) {
        double t = double(j) / kRate;
        double env = 0, hz = 0, wsum = 0;
        for (const Rumble& r : parts) {
            double x = t - r.at;
            if (x < 0) continue;
            // The raised cosine reaches 1 just where the exponential starts from 1, so the two
            // halves join without a step.
            double e = x < r.attack ? 0.5 - 0.5 * std::cos(kPi * x / r.attack)
                                    : std::exp(-(x - r.attack) * 3.0 / r.release);
            env += r.amp * e;
            hz += r.hz * e;
            wsum += e;
        }
        brown = 0.996 * brown + 0.05 * rng.bipolar();
        // The cutoff is the mean of the rumbles' own, weighted by envelope: 240 Hz at 0.5 with 120
        // Hz at 1.0 gives 160 Hz. On the first sample all weights are zero, and the fallback
        // avoids dividing by it.
        double cutoff = wsum > 1e-9 ? hz / wsum : 120.0;
        double v = lp2.lp(lp1.lp(brown, cutoff, 0.7), cutoff * 2.5, 0.7);
        // Removes the very slow swings of brown noise, which use up level without being heard.
        v = hp.hp(v, 28);
        double g = 1.0 + 0.35 * grain.at(t);
        out[j] = static_cast<float>(env * g * v);
    }
    // Rumbles may still be sounding at the end; the fade lets a caller append silence, as
    // thunder() does, without a click.
    fadeEdges(out, 0.02, 0.4);
    return out;
}

}  // namespace synth
