// Ambient loops: the night forest, the fire at two sizes and the rain. Every layer is
// built to wrap: continuous layers are filtered as periodic signals and
// events that run past the end are folded back onto the start.
#include "elements.hpp"
#include "sounds.hpp"

namespace synth {

namespace {

const std::string kDir = "Sounds/SoundEffects/";
constexpr double kLoopSeconds = 30.0;

// Forest sounds heard from a distance: darker and mostly reverberant.
void addDistant(Stereo& out, const Stereo& dry, double wet, double darkHz) {
    Stereo d = dry;
    for (Mono* ch : {&d.l, &d.r}) {
        Svf lp;
        processLoop(*ch, [&](double v, std::size_t) { return lp.lp(v, darkHz, 0.7); });
    }
    Reverb rv(0.88, 0.45, 1.0);
    Stereo w = rv.wet(d, true);
    addStereo(out, d, 0, 1.0 - 0.5 * wet, false);
    addStereo(out, w, 0, wet * 3.0, false);
}

// The night without fire, at a given strength (used on its own and under the fires).
void night(Stereo& out, Rng& rng, double windLevel, double cricketLevel, int cricketCount, double owlLevel) {
    wind(out, rng, windLevel, true);
    Stereo far(out.size());
    crickets(far, rng, cricketLevel, cricketCount, true);
    if (owlLevel > 0) {
        // Two calls in the loop, from different places in the trees.
        Mono owl1 = owlCall(rng, 1.0);
        Mono owl2 = owlCall(rng, 0.93);
        addPanned(far, owl1, static_cast<long>(samples(8.4)), owlLevel, -0.55, true);
        addPanned(far, owl2, static_cast<long>(samples(22.7)), owlLevel * 0.7, 0.6, true);
    }
    addDistant(out, far, 0.35, 5000);
}

void fireCrackles(Stereo& out, Rng& rng, double perSecond, double level, double popShare) {
    Rng driftRng = rng.fork();
    PeriodicDrift busy(driftRng, kLoopSeconds, 1, 12);
    CrackleField f;
    f.t0 = 0;
    f.t1 = kLoopSeconds;
    f.rate = [&](double t) { return perSecond * std::max(0.15, 1.0 + 0.7 * busy.at(t)); };
    f.level = level;
    f.popShare = popShare;
    f.spread = 0.35;
    scatterCrackles(out, rng, f, true);
    // Round off the rare very loud snaps so the loop's level is set by the
    // fire as a whole, not by its single loudest pop.
    double sum = 0;
    for (const Mono* ch : {&out.l, &out.r})
        for (float v : *ch) sum += double(v) * v;
    const double knee = 7.0 * std::sqrt(sum / (2.0 * out.size()) + 1e-20);
    for (Mono* ch : {&out.l, &out.r})
        for (float& v : *ch) v = static_cast<float>(knee * std::tanh(v / knee));
}

Stereo natureNormal() {
    Rng rng(0x4A7E01);
    Stereo out(samples(kLoopSeconds));
    night(out, rng, 0.3, 0.2, 7, 0.2);
    return out;
}

struct FireRecipe {
    std::uint64_t seed;
    double bedLevel, size;                  // flame body level; 0 small .. 1 roaring
    double cracklesPerSecond, crackleLevel, popShare;
    double windLevel, cricketLevel;         // the night behind the fire
    int cricketCount;
};

Stereo fire(const FireRecipe& f) {
    Rng rng(f.seed);
    Stereo out(samples(kLoopSeconds));
    flameBed(out, rng, f.bedLevel, f.size, true);
    Stereo crack(out.size());
    fireCrackles(crack, rng, f.cracklesPerSecond, f.crackleLevel, f.popShare);
    addDistant(out, crack, 0.08, 12000);
    night(out, rng, f.windLevel, f.cricketLevel, f.cricketCount, 0.0);
    return out;
}

Stereo bonfireSmall() { return fire({0xF12E5, 0.25, 0.1, 3.0, 0.5, 0.1, 0.03, 0.09, 4}); }
Stereo bonfireBig() { return fire({0xF12EB, 0.3, 1.0, 13.0, 0.6, 0.14, 0.04, 0.05, 3}); }

// Steady rain on leaves (bright, more to the left) and on the ground
// (darker, more to the right), drops hissing in the embers, a slow swell and
// two soft rumbles of distant thunder.
Stereo rainLoop() {
    Rng rng(0x5A1A);
    const std::size_t n = samples(kLoopSeconds);
    Stereo out(n);
    Rng driftRng = rng.fork();
    PeriodicDrift swell(driftRng, kLoopSeconds, 1, 3);
    auto strength = [&](double t) { return std::max(0.5, 1.0 + 0.22 * swell.at(t)); };

    // The wash: bands of noise at different places and brightness.
    struct Wash { double pan, lowHz, highHz, level; };
    const Wash washes[] = {{-0.8, 2200, 11000, 0.45}, {-0.3, 1200, 7500, 0.5}, {0.25, 600, 4200, 0.55},
                           {0.8, 300, 2600, 0.5}};
    for (const Wash& w : washes) {
        Mono x(n);
        for (auto& v : x) v = static_cast<float>(rng.bipolar());
        Svf hp, lp;
        processLoop(x, [&](double v, std::size_t) { return lp.lp(hp.hp(v, w.lowHz, 0.6), w.highHz, 0.6); });
        for (std::size_t i = 0; i < n; ++i) x[i] *= static_cast<float>(strength(double(i) / kRate));
        addPanned(out, x, 0, 0.06 * w.level, w.pan, false);
    }

    // Single drops, brighter on the leaves to the left, duller on the ground to the right.
    Stereo near(n);
    const double dt = 0.001;
    for (double t = 0; t < kLoopSeconds; t += dt) {
        double s = strength(t);
        if (!rng.chance(170.0 * s * s * dt)) continue;
        double pan = rng.range(-1.0, 1.0);
        double size = std::pow(rng.uniform(), 3.0) * 0.9 + 0.1;
        double bright = 4800.0 * std::pow(2.0, -0.9 * pan);
        Mono drop = rainDrop(rng, size, bright);
        addPanned(near, drop, long(samples(t + rng.range(0, dt))), 0.22, pan, true);
    }
    // Drops in the fire: short hisses near the middle.
    for (double t = 0; t < kLoopSeconds; t += dt) {
        if (!rng.chance(2.2 * strength(t) * dt)) continue;
        Mono hiss = sizzle(rng, rng.range(0.3, 1.0));
        addPanned(near, hiss, long(samples(t)), 0.07, rng.range(-0.25, 0.25), true);
    }
    addDistant(out, near, 0.12, 13000);

    // Thunder far away: dark and mostly reverberant.
    Stereo far(n);
    struct Roll { double at, seconds, level, pan; };
    for (const Roll& r : {Roll{6.5, 4.6, 1.0, -0.35}, Roll{20.5, 3.8, 0.7, 0.4}}) {
        Mono roll = thunderRoll(rng, r.seconds);
        addPanned(far, roll, long(samples(r.at)), 0.15 * r.level, r.pan, true);
    }
    addDistant(out, far, 0.5, 1400);
    return out;
}

}  // namespace

std::vector<SoundDef> ambienceSounds() {
    return {
        {kDir + "Nature_Normal", Kind::Ambience, true, true, natureNormal},
        {kDir + "Bonfire_Small", Kind::Ambience, true, true, bonfireSmall},
        {kDir + "Bonfire_Big", Kind::Ambience, true, true, bonfireBig},
        // Plays along with the fire, so a little under it.
        {kDir + "Rain_Loop", Kind::Ambience, true, true, rainLoop, -2.0},
    };
}

}  // namespace synth
