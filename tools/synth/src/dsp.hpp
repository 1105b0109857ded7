// Core signal-processing building blocks: random numbers, buffers, filters,
// oscillators, envelopes and a small stereo reverb. Everything is
// deterministic: randomness only comes from an explicitly seeded Rng.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline std::size_t samples(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double gainToDb(double g) { return g > 1e-12 ? 20.0 * std::log10(g) : -240.0; }

// SplitMix64: small, fast, identical on every platform (unlike std:: distributions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(uniform() * n); }
    bool chance(double p) { return uniform() < p; }
    double normal() {
        double u1 = std::max(uniform(), 1e-12), u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
    }
    // Fork a child generator so independent layers do not shift each other.
    Rng fork() { return Rng(next()); }

private:
    std::uint64_t state_;
};

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
    Stereo() = default;
    explicit Stereo(std::size_t n) : l(n, 0.f), r(n, 0.f) {}
    std::size_t size() const { return l.size(); }
    void resize(std::size_t n) { l.resize(n, 0.f); r.resize(n, 0.f); }
};

// Constant-power pan, p in [-1, 1].
inline void panGains(double p, double& gl, double& gr) {
    double a = (std::clamp(p, -1.0, 1.0) + 1.0) * kPi / 4.0;
    gl = std::cos(a);
    gr = std::sin(a);
}

// Adds src into dst starting at sample `start`. With `wrap` the write index
// runs modulo dst's length, which is how loops fold ringing tails back to the head.
inline void addMono(Mono& dst, const Mono& src, long start, double gain, bool wrap) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        dst[j] += static_cast<float>(gain * src[i]);
    }
}
inline void addPanned(Stereo& dst, const Mono& src, long start, double gain, double pan, bool wrap) {
    double gl, gr;
    panGains(pan, gl, gr);
    addMono(dst.l, src, start, gain * gl * std::sqrt(2.0), wrap);
    addMono(dst.r, src, start, gain * gr * std::sqrt(2.0), wrap);
}
inline void addStereo(Stereo& dst, const Stereo& src, long start, double gain, bool wrap) {
    addMono(dst.l, src.l, start, gain, wrap);
    addMono(dst.r, src.r, start, gain, wrap);
}

// Runs a stateful per-sample process over a buffer that is meant to loop:
// the buffer is processed twice and the second pass is kept, so the state at
// the start equals the state at the end and the result wraps seamlessly.
template <class F>
void processLoop(Mono& x, F&& f) {
    Mono out(x.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < x.size(); ++i) {
            float y = static_cast<float>(f(x[i], i));
            if (pass == 1) out[i] = y;
        }
    x.swap(out);
}
template <class F>
void processOnce(Mono& x, F&& f) {
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(f(x[i], i));
}
template <class F>
void process(Mono& x, bool loop, F&& f) {
    if (loop) processLoop(x, f);
    else processOnce(x, f);
}

// Zavalishin's topology-preserving state-variable filter; stays well behaved
// when its cutoff is swept every sample.
class Svf {
public:
    struct Out { double lp, bp, hp; };
    Out tick(double x, double hz, double q) {
        hz = std::clamp(hz, 5.0, 0.45 * kRate);
        double g = std::tan(kPi * hz / kRate);
        double k = 1.0 / std::max(q, 0.05);
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2_;
        double v1 = a1 * ic1_ + a2 * v3;
        double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }
    double lp(double x, double hz, double q = 0.7071) { return tick(x, hz, q).lp; }
    double hp(double x, double hz, double q = 0.7071) { return tick(x, hz, q).hp; }
    // Band-pass normalised to unity gain at the centre.
    double bp(double x, double hz, double q) { return tick(x, hz, q).bp / std::max(q, 0.05); }

private:
    double ic1_ = 0, ic2_ = 0;
};

// RBJ cookbook biquad with fixed coefficients.
class Biquad {
public:
    static Biquad lowpass(double hz, double q) { return make(0, hz, q, 0); }
    static Biquad highpass(double hz, double q) { return make(1, hz, q, 0); }
    static Biquad peak(double hz, double q, double db) { return make(2, hz, q, db); }
    static Biquad highShelf(double hz, double q, double db) { return make(3, hz, q, db); }
    static Biquad lowShelf(double hz, double q, double db) { return make(4, hz, q, db); }
    static Biquad fromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
        Biquad f;
        f.b0_ = b0 / a0; f.b1_ = b1 / a0; f.b2_ = b2 / a0; f.a1_ = a1 / a0; f.a2_ = a2 / a0;
        return f;
    }
    double tick(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void reset() { z1_ = z2_ = 0; }

private:
    static Biquad make(int type, double hz, double q, double db) {
        double w = kTwoPi * hz / kRate, c = std::cos(w), s = std::sin(w);
        double alpha = s / (2.0 * q), A = std::pow(10.0, db / 40.0), sa = 2.0 * std::sqrt(A) * alpha;
        switch (type) {
        case 0: return fromCoefficients((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
        case 1: return fromCoefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
        case 2: return fromCoefficients(1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
        case 3:
            return fromCoefficients(A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c),
                                    A * ((A + 1) + (A - 1) * c - sa), (A + 1) - (A - 1) * c + sa,
                                    2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - sa);
        default:
            return fromCoefficients(A * ((A + 1) - (A - 1) * c + sa), 2 * A * ((A - 1) - (A + 1) * c),
                                    A * ((A + 1) - (A - 1) * c - sa), (A + 1) + (A - 1) * c + sa,
                                    -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - sa);
        }
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Pink noise (Paul Kellet's economy filter) from a seeded white source.
class PinkNoise {
public:
    explicit PinkNoise(Rng& rng) : rng_(rng) {}
    double tick() {
        double w = rng_.bipolar();
        b0_ = 0.99765 * b0_ + w * 0.0990460;
        b1_ = 0.96300 * b1_ + w * 0.2965164;
        b2_ = 0.57000 * b2_ + w * 1.0526913;
        return (b0_ + b1_ + b2_ + w * 0.1848) * 0.18;
    }

private:
    Rng& rng_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// A smooth random curve that repeats exactly every `period` seconds: a sum of
// sinusoids at whole multiples of 1/period with random phases. Used for wind
// gusts, flame flicker and slow level drifts in loops; values roughly in [-1, 1].
class PeriodicDrift {
public:
    PeriodicDrift(Rng& rng, double period, int lowHarmonic, int highHarmonic) : period_(period) {
        for (int k = lowHarmonic; k <= highHarmonic; ++k)
            parts_.push_back({k, rng.range(0.0, kTwoPi), rng.range(0.4, 1.0) / std::sqrt(double(k))});
        double sum = 0;
        for (auto& p : parts_) sum += p.amp * p.amp;
        norm_ = sum > 0 ? 1.0 / std::sqrt(2.0 * sum) * 1.4 : 0.0;
    }
    double at(double t) const {
        double v = 0;
        for (auto& p : parts_) v += p.amp * std::sin(kTwoPi * p.k * t / period_ + p.phase);
        return v * norm_;
    }

private:
    struct Part { int k; double phase, amp; };
    double period_;
    double norm_ = 0;
    std::vector<Part> parts_;
};

// Decaying sinusoid computed by phasor rotation (no per-sample sin calls).
inline void addDecayingSine(Mono& out, std::size_t start, double hz, double amp, double t60, double phase = 0.0,
                            double attackSec = 0.0) {
    if (hz <= 0 || hz >= 0.49 * kRate) return;
    double w = kTwoPi * hz / kRate;
    double cr = std::cos(w), ci = std::sin(w);
    double zr = std::cos(phase), zi = std::sin(phase);
    double decay = std::pow(0.001, 1.0 / (t60 * kRate));
    double a = amp;
    std::size_t attack = samples(attackSec);
    for (std::size_t i = start; i < out.size(); ++i) {
        std::size_t k = i - start;
        double env = attack > 0 && k < attack ? std::sin(0.5 * kPi * double(k) / attack) : 1.0;
        out[i] += static_cast<float>(a * env * zi);
        double nr = zr * cr - zi * ci;
        zi = zr * ci + zi * cr;
        zr = nr;
        a *= decay;
        if ((k & 1023) == 1023) {
            double m = 1.0 / std::sqrt(zr * zr + zi * zi);
            zr *= m; zi *= m;
        }
        if (a < 1e-6) break;
    }
}

// Raised-cosine fade in and out, in seconds.
inline void fadeEdges(Mono& x, double inSec, double outSec) {
    std::size_t ni = std::min(samples(inSec), x.size()), no = std::min(samples(outSec), x.size());
    for (std::size_t i = 0; i < ni; ++i) x[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / ni));
    for (std::size_t i = 0; i < no; ++i)
        x[x.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / no));
}

// Attack/hold/release envelope with raised-cosine ramps; t in seconds.
inline double smoothEnv(double t, double attack, double hold, double release) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    t -= attack;
    if (t < hold) return 1;
    t -= hold;
    if (t < release) return 0.5 + 0.5 * std::cos(kPi * t / release);
    return 0;
}

// Stereo reverb after the well-known Schroeder/Moorer design with the classic
// Freeverb delay lengths (tuned for 44.1 kHz).
class Reverb {
public:
    Reverb(double roomSize, double damping, double width = 1.0) : width_(width) {
        static const std::array<int, 8> combs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const std::array<int, 4> alls = {556, 441, 341, 225};
        const int spread = 23;
        for (int c = 0; c < 2; ++c) {
            for (int d : combs) comb_[c].push_back(Comb(d + c * spread, roomSize, damping));
            for (int d : alls) all_[c].push_back(Allpass(d + c * spread));
        }
    }
    void tick(double inL, double inR, double& outL, double& outR) {
        double in = (inL + inR) * 0.015;
        double y[2];
        for (int c = 0; c < 2; ++c) {
            double acc = 0;
            for (auto& cf : comb_[c]) acc += cf.tick(in);
            for (auto& ap : all_[c]) acc = ap.tick(acc);
            y[c] = acc;
        }
        double w1 = 0.5 * (1 + width_), w2 = 0.5 * (1 - width_);
        outL = y[0] * w1 + y[1] * w2;
        outR = y[1] * w1 + y[0] * w2;
    }
    // Wet signal of a whole buffer; `loop` makes the tail wrap into the head.
    Stereo wet(const Stereo& dry, bool loop) {
        Stereo out(dry.size());
        for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
            for (std::size_t i = 0; i < dry.size(); ++i) {
                double l, r;
                tick(dry.l[i], dry.r[i], l, r);
                out.l[i] = static_cast<float>(l);
                out.r[i] = static_cast<float>(r);
            }
        return out;
    }

private:
    struct Comb {
        Comb(int n, double fb, double damp) : buf(n, 0.0), feedback(fb), damp(damp) {}
        double tick(double x) {
            double y = buf[idx];
            store = y * (1 - damp) + store * damp;
            buf[idx] = x + store * feedback;
            if (++idx >= buf.size()) idx = 0;
            return y;
        }
        std::vector<double> buf;
        std::size_t idx = 0;
        double feedback, damp, store = 0;
    };
    struct Allpass {
        explicit Allpass(int n) : buf(n, 0.0) {}
        double tick(double x) {
            double b = buf[idx];
            double y = -x + b;
            buf[idx] = x + b * 0.5;
            if (++idx >= buf.size()) idx = 0;
            return y;
        }
        std::vector<double> buf;
        std::size_t idx = 0;
    };
    std::vector<Comb> comb_[2];
    std::vector<Allpass> all_[2];
    double width_;
};

}  // namespace synth
