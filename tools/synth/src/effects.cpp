// Click and effect sounds, plus the two short music stings.
#include "elements.hpp"
#include "instruments.hpp"
#include "sounds.hpp"

namespace synth {

namespace {

const std::string kDir = "Sounds/SoundEffects/";

void lowpassAll(Mono& x, double hz) {
    Svf f;
    processOnce(x, [&](double v, std::size_t) { return f.lp(v, hz, 0.7071); });
}
void highpassAll(Mono& x, double hz) {
    Svf f;
    processOnce(x, [&](double v, std::size_t) { return f.hp(v, hz, 0.7071); });
}

// Last touch of every one-shot: tame the top end, fade both ends, wrap as mono.
Stereo finish(Mono& out, double lowpassHz, double fadeIn, double fadeOut) {
    lowpassAll(out, lowpassHz);
    fadeEdges(out, fadeIn, fadeOut);
    return asMono(out);
}

// A short sine whose pitch glides exponentially from f0 to f1 over `glide` seconds.
void addGlide(Mono& out, double t, double f0, double f1, double glide, double amp, double attack, double t60) {
    std::size_t at = samples(t);
    double phase = 0;
    double decay = std::pow(0.001, 1.0 / (t60 * kRate));
    double a = amp;
    for (std::size_t j = 0; at + j < out.size(); ++j) {
        double x = std::min(1.0, double(j) / std::max<std::size_t>(1, samples(glide)));
        double f = f0 * std::pow(f1 / f0, x);
        phase += kTwoPi * f / kRate;
        double env = j < samples(attack) ? std::sin(0.5 * kPi * j / samples(attack)) : 1.0;
        out[at + j] += static_cast<float>(a * env * std::sin(phase));
        a *= decay;
        if (a < 1e-5) break;
    }
}

// Noise through a band-pass whose centre sweeps from f0 to f1, shaped by env(t).
void addSweptNoise(Mono& out, Rng& rng, double t0, double dur, double f0, double f1, double q, double amp,
                   const std::function<double(double)>& env) {
    std::size_t at = samples(t0), len = samples(dur);
    Svf f;
    for (std::size_t j = 0; j < len && at + j < out.size(); ++j) {
        double x = double(j) / len;
        double centre = f0 * std::pow(f1 / f0, x);
        out[at + j] += static_cast<float>(amp * env(x) * f.bp(rng.bipolar(), centre, q));
    }
}

// A mono burst of crackles between t0 and t1 seconds.
void addCrackles(Mono& out, Rng& rng, double t0, double t1, std::function<double(double)> rate, double level,
                 double popShare, double sizeBias = 1.0) {
    Stereo crack(out.size());
    CrackleField f;
    f.t0 = t0;
    f.t1 = t1;
    f.rate = std::move(rate);
    f.level = level;
    f.popShare = popShare;
    f.spread = 0.0;
    f.sizeBias = sizeBias;
    scatterCrackles(crack, rng, f, false);
    addMono(out, crack.l, 0, 1.0, false);
}

Stereo bonfireAdd() {
    Rng rng(0xB0F1AE01);
    Mono out(samples(1.9));
    // The log lands: a low thud with a hollow knock, and a smaller bounce.
    addGlide(out, 0.0, 105, 52, 0.09, 0.45, 0.002, 0.22);
    addMono(out, woodKnock(rng, 0.72, 0.75, 1.4), 0, 1.0, false);
    addMono(out, woodKnock(rng, 0.95, 0.3, 0.9), static_cast<long>(samples(0.11)), 1.0, false);
    // Embers thrown up and the flame flaring around the new wood.
    addSweptNoise(out, rng, 0.03, 1.5, 260, 900, 0.8, 0.22,
                  [](double x) { return std::pow(std::sin(kPi * std::pow(x, 0.6)), 2.0); });
    addCrackles(out, rng, 0.03, 1.75, [](double t) { return 45.0 * std::exp(-(t - 0.05) / 0.4) + 4.0; }, 1.0, 0.15);
    return finish(out, 9000, 0.002, 0.25);
}

Stereo uiButton() {
    Rng rng(0xB7701);
    Mono out(samples(0.1));
    addMono(out, woodKnock(rng, 4.0, 0.8, 0.3), 0, 1.0, false);
    addGlide(out, 0.0, 260, 180, 0.02, 0.25, 0.001, 0.03);
    return finish(out, 4500, 0.001, 0.03);
}

Stereo uiPurchase() {
    Rng rng(0xC011);
    Mono out(samples(1.1));
    addMono(out, bar(midiHz(88), 0.75, 0.7, rng), 0, 1.0, false);                           // E6
    addMono(out, bar(midiHz(95), 0.65, 0.9, rng), static_cast<long>(samples(0.085)), 1.0, false); // B6
    // A little glint after the coins.
    for (int k = 0; k < 3; ++k)
        addDecayingSine(out, samples(0.16 + 0.05 * k), midiHz(100 + 3 * k), 0.05, 0.2, 0, 0.002);
    return finish(out, 7500, 0.001, 0.2);
}

Stereo uiPopup() {
    Rng rng(0x9099);
    Mono out(samples(0.26));
    addGlide(out, 0.0, 240, 560, 0.07, 0.5, 0.004, 0.12);
    addSweptNoise(out, rng, 0.0, 0.2, 500, 2200, 1.1, 0.18, [](double x) { return std::sin(kPi * x); });
    return finish(out, 5000, 0.002, 0.06);
}

// Soft marimba-like tone: fundamental plus the bar's fourth harmonic.
void addMallet(Mono& out, double t, double hz, double amp, double t60) {
    std::size_t at = samples(t);
    addDecayingSine(out, at, hz, amp, t60, 0, 0.003);
    addDecayingSine(out, at, hz * 4.0, amp * 0.12, t60 * 0.25, 0.4, 0.002);
    addDecayingSine(out, at, hz * 2.0, amp * 0.06, t60 * 0.5, 0.9, 0.003);
}

Stereo uiPopupNotification() {
    Mono out(samples(0.85));
    addMallet(out, 0.0, midiHz(79), 0.45, 0.55);   // G5
    addMallet(out, 0.13, midiHz(84), 0.45, 0.7);   // C6
    return finish(out, 6000, 0.002, 0.2);
}

Stereo uiMenu() {
    Rng rng(0x3E9E);
    Mono out(samples(0.18));
    addMono(out, woodKnock(rng, 2.8, 0.6, 0.35), 0, 1.0, false);
    addMono(out, woodKnock(rng, 3.5, 0.45, 0.35), static_cast<long>(samples(0.055)), 1.0, false);
    addSweptNoise(out, rng, 0.0, 0.09, 1800, 3500, 0.9, 0.05, [](double x) { return std::sin(kPi * x); });
    return finish(out, 5000, 0.001, 0.04);
}

Stereo uiPopupBonfire() {
    Rng rng(0xB0F0);
    Mono out(samples(0.42));
    addGlide(out, 0.0, 120, 70, 0.05, 0.35, 0.002, 0.12);
    addMono(out, woodKnock(rng, 1.2, 0.85, 1.0), 0, 1.0, false);
    addMono(out, woodKnock(rng, 1.6, 0.45, 0.8), static_cast<long>(samples(0.075)), 1.0, false);
    addCrackles(out, rng, 0.05, 0.3, [](double) { return 18.0; }, 0.2, 0.0);
    return finish(out, 6000, 0.001, 0.1);
}

Stereo uiBonfireRegen() {
    Rng rng(0x5BA4);
    Mono out(samples(0.75));
    static const int notes[] = {91, 96, 100, 103, 98};  // G6 C7 E7 G7 D7
    for (int k = 0; k < 5; ++k)
        addDecayingSine(out, samples(0.045 * k), midiHz(notes[k]), 0.22 * (1.0 - 0.12 * k), rng.range(0.22, 0.38),
                        0, 0.002);
    addSweptNoise(out, rng, 0.0, 0.35, 5000, 8000, 1.5, 0.03, [](double x) { return std::sin(kPi * x); });
    return finish(out, 9000, 0.002, 0.2);
}

Stereo uiToggle() {
    Rng rng(0x7066);
    Mono out(samples(0.12));
    addMono(out, woodKnock(rng, 2.6, 0.5, 0.28), 0, 1.0, false);
    addDecayingSine(out, samples(0.03), 1320, 0.22, 0.06, 0, 0.001);
    return finish(out, 5000, 0.001, 0.03);
}

Stereo uiDeveloper() {
    Rng rng(0xDE7E);
    Mono out(samples(1.4));
    static const int notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (int k = 0; k < 5; ++k)
        addMono(out, kalimba(midiHz(notes[k]), k == 4 ? 0.55 : 0.8, 1.0, rng), static_cast<long>(samples(0.09 * k)),
                1.0, false);
    return finish(out, 7000, 0.001, 0.3);
}

Stereo uiPhotoBurn() {
    Rng rng(0xF070);
    const double len = 5.0;
    Mono out(samples(len));
    // Flame level: catches quickly, burns bright, then dies down.
    auto flame = [](double t) {
        if (t < 0.35) return std::pow(t / 0.35, 1.5);
        if (t < 1.8) return 1.0 - 0.15 * (t - 0.35) / 1.45;
        return 0.85 * std::exp(-(t - 1.8) / 0.8);
    };
    // Ignition flare.
    addSweptNoise(out, rng, 0.0, 0.6, 220, 1600, 0.9, 0.35,
                  [](double x) { return std::pow(std::sin(kPi * x), 1.5); });
    // Burning body: a crisp band of noise that flickers.
    Rng fl = rng.fork();
    PeriodicDrift flicker(fl, len, 4, 20);
    Svf band, low;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double n = rng.bipolar();
        double f = 1.0 + 0.35 * flicker.at(t);
        double v = 0.25 * band.bp(n, 900 + 300 * flicker.at(t + 0.7), 0.8) + 0.5 * low.lp(n, 300);
        out[i] += static_cast<float>(0.5 * flame(t) * f * v);
    }
    // Paper crackle: many fine ticks while it burns, a few embers at the end.
    addCrackles(out, rng, 0.1, len - 0.3, [&](double t) { return 55.0 * flame(t) + 3.0 * std::exp(-(t - 3.0) / 1.0); },
                0.45, 0.04, 2.0);
    highpassAll(out, 50);
    return finish(out, 9000, 0.005, 0.6);
}

Stereo uiWrong() {
    Mono out(samples(0.38));
    auto buzz = [&](double t0, double hz, double dur) {
        std::size_t at = samples(t0);
        for (std::size_t j = 0; at + j < out.size(); ++j) {
            double t = double(j) / kRate;
            double env = smoothEnv(t, 0.012, dur - 0.05, 0.05);
            if (t > dur + 0.01) break;
            double v = 0;
            for (int h = 1; h <= 9; h += 2) v += std::sin(kTwoPi * hz * h * t) / (h * h * 0.6 + 0.4);
            out[at + j] += static_cast<float>(0.3 * env * v);
        }
    };
    buzz(0.0, 164.8, 0.13);
    buzz(0.18, 146.8, 0.16);
    lowpassAll(out, 900);
    return finish(out, 1400, 0.002, 0.03);
}

// Wet/dry stereo mix through the shared small-hall reverb.
Stereo withReverb(const Stereo& dry, double wet, double room) {
    Reverb rv(room, 0.35);
    Stereo w = rv.wet(dry, false);
    Stereo out = dry;
    addStereo(out, w, 0, wet, false);
    return out;
}

// Thunder far off, heard after the lightning: a dark roll with a long tail.
Stereo thunder() {
    Rng rng(0x7D0E);
    Mono roll = thunderRoll(rng, 4.0);
    lowpassAll(roll, 1400);
    roll.resize(samples(4.6));
    Stereo dry;
    dry.l = dry.r = roll;
    Mono out = withReverb(dry, 1.2, 0.86).l;
    fadeEdges(out, 0.01, 0.4);
    return asMono(out);
}

// The thunder of the rain's lightning, as a loop exactly as long as the
// lightning effect's own (Prefabs/fx/Lightning: 9 s, the flash at 3 s),
// started with it: the roll comes 0.6 s after each flash.
Stereo lightningThunder() {
    const Mono roll = thunder().l;
    Mono out(samples(9.0), 0.0f);
    const std::size_t at = samples(3.6);
    for (std::size_t i = 0; i < roll.size() && at + i < out.size(); ++i) out[at + i] = roll[i];
    return asMono(out);
}

// The logo sting. It is played on the music source with looping on and is
// replaced after about seven seconds, so the file carries the sting followed
// by quiet until then: the loop never comes round while it is heard.
Stereo intro() {
    Rng rng(0x1A7F0);
    const double len = 7.6;
    Stereo dry(samples(len));
    // Kindling: a soft rising whoosh with the first crackles.
    Mono whoosh(dry.size());
    addSweptNoise(whoosh, rng, 0.0, 1.6, 180, 1300, 0.8, 0.3,
                  [](double x) { return std::pow(std::sin(kPi * std::pow(x, 0.75)), 2.0); });
    addGlide(whoosh, 0.85, 90, 60, 0.3, 0.25, 0.05, 0.8);
    lowpassAll(whoosh, 3500);
    addPanned(dry, whoosh, 0, 1.0, 0.0, false);
    CrackleField f;
    f.t0 = 0.35;
    f.t1 = 2.6;
    f.rate = [](double t) { return 14.0 * std::exp(-(t - 0.6) * (t - 0.6) / 0.5); };
    f.level = 0.22;
    f.popShare = 0.1;
    f.spread = 0.3;
    scatterCrackles(dry, rng, f, false);
    // The warm tone: a D major chord with an added ninth, pad under a slow harp strum.
    for (int note : {50, 57, 62, 66, 76}) {
        Stereo p = padNote(midiHz(note), 2.2, 0.8, 2.0, 0.16, rng);
        addStereo(dry, p, static_cast<long>(samples(0.85)), 1.0, false);
    }
    StrumParams sp;
    sp.velocity = 0.55;
    sp.spread = 0.045;
    sp.brightness = 0.5;
    sp.t60 = 3.0;
    sp.hold = 2.6;
    Stereo strings(dry.size());
    strum(strings, {50, 57, 62, 66, 69, 74}, 1.0, sp, rng, false);
    for (Mono* ch : {&strings.l, &strings.r}) guitarBody(*ch, false);
    addStereo(dry, strings, 0, 1.0, false);
    Mono bell = bar(midiHz(86), 0.35, 2.2, rng);
    addPanned(dry, bell, static_cast<long>(samples(1.3)), 0.8, 0.15, false);
    Stereo out = withReverb(dry, 0.35, 0.82);
    for (Mono* ch : {&out.l, &out.r}) {
        // Everything has died away well before the end; keep the rest silent.
        for (std::size_t i = samples(5.6); i < ch->size(); ++i) {
            double x = std::min(1.0, double(i - samples(5.6)) / samples(0.8));
            (*ch)[i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
        }
        fadeEdges(*ch, 0.003, 0.05);
    }
    return out;
}

// Entering the stage: a few strummed chords with a kalimba line on top.
Stereo entrance() {
    Rng rng(0xE47E);
    const double len = 6.4;
    Stereo dry(samples(len)), strings(samples(len));
    struct Step { double t; std::vector<int> chord; int melody; };
    const std::vector<Step> steps = {
        {0.0, {50, 57, 62, 66, 69, 74}, 81},   // D   / A5
        {1.1, {43, 47, 50, 55, 59, 67}, 79},   // G   / G5
        {2.2, {45, 52, 57, 61, 64, 69}, 76},   // A   / E5
        {3.3, {50, 57, 62, 66, 69, 74}, 78},   // D   / F#5
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        bool last = k + 1 == steps.size();
        StrumParams sp;
        sp.velocity = last ? 0.75 : 0.65;
        sp.spread = last ? 0.04 : 0.022;
        sp.hold = last ? 2.9 : 1.05;
        sp.t60 = 3.0;
        sp.brightness = 0.45;
        strum(strings, s.chord, s.t, sp, rng, false);
        if (!last) {  // a lighter up-strum on the off-beat
            sp.velocity = 0.35;
            sp.down = false;
            sp.spread = 0.015;
            sp.hold = 0.5;
            std::vector<int> top(s.chord.end() - 3, s.chord.end());
            strum(strings, top, s.t + 0.55, sp, rng, false);
        }
        Mono k1 = kalimba(midiHz(s.melody), 0.6, last ? 2.4 : 1.4, rng);
        addPanned(dry, k1, static_cast<long>(samples(s.t + 0.01)), 0.55, 0.2, false);
        Mono k2 = kalimba(midiHz(s.melody + (last ? 7 : -3)), 0.4, 1.0, rng);
        addPanned(dry, k2, static_cast<long>(samples(s.t + 0.55)), 0.45, 0.25, false);
    }
    for (Mono* ch : {&strings.l, &strings.r}) guitarBody(*ch, false);
    addStereo(dry, strings, 0, 1.0, false);
    Stereo out = withReverb(dry, 0.3, 0.8);
    for (Mono* ch : {&out.l, &out.r}) {
        Svf lp;
        processOnce(*ch, [&](double v, std::size_t) { return lp.lp(v, 7000); });
        fadeEdges(*ch, 0.003, 1.2);
    }
    return out;
}

}  // namespace

std::vector<SoundDef> effectSounds() {
    return {
        {kDir + "Bonfire_Add", Kind::Effect, false, false, bonfireAdd},
        {kDir + "UI_btn", Kind::Effect, false, false, uiButton},
        {kDir + "UI_Purchase", Kind::Effect, false, false, uiPurchase},
        {kDir + "UI_Popup", Kind::Effect, false, false, uiPopup},
        {kDir + "UI_Popup_Notification", Kind::Effect, false, false, uiPopupNotification},
        {kDir + "UI_Menu", Kind::Effect, false, false, uiMenu},
        {kDir + "UI_Popup_Bonfire", Kind::Effect, false, false, uiPopupBonfire},
        {kDir + "UI_Bonfire_Regen", Kind::Effect, false, false, uiBonfireRegen},
        {kDir + "UI_Toggle", Kind::Effect, false, false, uiToggle},
        {kDir + "UI_Developer", Kind::Effect, false, false, uiDeveloper},
        {kDir + "UI_Photo_Burn", Kind::Effect, false, false, uiPhotoBurn},
        {kDir + "UI_Wrong", Kind::Effect, false, false, uiWrong},
        // Distant, so a little under the other effects.
        {kDir + "Thunder", Kind::Effect, false, false, thunder, -3.0},
        {kDir + "Lightning_Thunder", Kind::Effect, false, true, lightningThunder, -3.0},
        {kDir + "Intro", Kind::Sting, true, false, intro},
        {kDir + "UI_Entrance", Kind::Sting, true, false, entrance},
    };
}

}  // namespace synth
