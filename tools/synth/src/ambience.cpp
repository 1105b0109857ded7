// Ambient loops: the night forest and the fire at two sizes. Every layer is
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

}  // namespace

std::vector<SoundDef> ambienceSounds() {
    return {
        {kDir + "Nature_Normal", Kind::Ambience, true, true, natureNormal},
        {kDir + "Bonfire_Small", Kind::Ambience, true, true, bonfireSmall},
        {kDir + "Bonfire_Big", Kind::Ambience, true, true, bonfireBig},
    };
}

}  // namespace synth
