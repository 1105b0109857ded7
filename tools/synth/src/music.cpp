// The three stage music tracks. Each is a written chord progression and
// melody played by synthetic plucked strings, tines and pads; the whole piece
// is one loop, with ringing notes and reverb folded back onto its start.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "instruments.hpp"
#include "sounds.hpp"

namespace synth {

namespace {

const std::string kDir = "Sounds/BGM/";

struct Note {
    double step;  // start, in steps
    double len;   // length, in steps
    int midi;     // -1 for a rest
};

// Bar lines become spaces, so they only help the reader and carry no timing. Each valid token
// starts where the previous one ended: "D5/3 B4/1" puts D5 at step 0 and B4 at step 3. A rest, or
// a name that noteNumber rejects, adds no note but still moves time on, while a token without a
// slash is skipped and takes no time.
std::vector<Note> parseMelody(const std::string& text, int transpose) {
    std::vector<Note> notes;
    std::string clean = text;
    std::replace(clean.begin(), clean.end(), '|', ' ');
    std::istringstream in(clean);
    std::string tok;
    double at = 0;
    while (in >> tok) {
        auto slash = tok.find('/');
        if (slash == std::string::npos) {
            std::fprintf(stderr, "melody: token without length: %s\n", tok.c_str());
            continue;
        }
        std::string name = tok.substr(0, slash);
        // atof gives 0 when no number follows the slash, so such a note has no length and the next
        // one starts on the same step.
        double len = std::atof(tok.c_str() + slash + 1);
        int midi = name == "r" ? -1 : noteNumber(name);
        if (name != "r" && midi < 0) std::fprintf(stderr, "melody: bad note: %s\n", tok.c_str());
        if (midi >= 0) notes.push_back({at, len, midi + transpose});
        at += len;
    }
    // Added even for empty text, so checkMelodyLength can call back() without a check. Loops that
    // play notes must skip it by testing for a negative midi.
    notes.push_back({at, 0, -1});  // end marker: total length
    return notes;
}

struct Span {
    double step, len;
    std::string chord;
};

// Bars hold one chord name or several separated by spaces, sharing the bar evenly.
std::vector<Span> chordSpans(const std::vector<std::string>& bars, int stepsPerBar) {
    std::vector<Span> spans;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        std::istringstream in(bars[b]);
        std::vector<std::string> names;
        std::string n;
        while (in >> n) names.push_back(n);
        // "C D" in an 8-step bar gives two spans of 4 steps, at b * 8 and b * 8 + 4. A bar with no
        // names adds no spans and so leaves a gap in the accompaniment.
        double each = double(stepsPerBar) / names.size();
        for (std::size_t k = 0; k < names.size(); ++k) spans.push_back({b * stepsPerBar + k * each, each, names[k]});
    }
    return spans;
}

// Chord tones from a name: root letter, optional accidental, "m" for minor,
// "7"/"maj7"/"add9" extensions. Returned as intervals above the root.
std::vector<int> chordIntervals(const std::string& name, int& rootPc) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};
    // The letter indexes the table directly, so the name must be non-empty and start with a
    // capital A to G.
    rootPc = base[name[0] - 'A'];
    std::size_t p = 1;
    if (p < name.size() && name[p] == '#') { ++rootPc; ++p; }
    else if (p < name.size() && name[p] == 'b') { --rootPc; ++p; }
    // Brings an accidental that crosses the octave back into 0..11: Cb goes from -1 to 11, B# from
    // 12 to 0.
    rootPc = (rootPc + 12) % 12;
    std::string rest = name.substr(p);
    // "maj7" also starts with an m, so it has to be ruled out before the third is lowered.
    bool minor = !rest.empty() && rest[0] == 'm' && rest.rfind("maj", 0) != 0;
    std::vector<int> iv = {0, minor ? 3 : 4, 7};
    // The test for "maj7" must come first, because that text also contains the '7' the next branch
    // looks for.
    if (rest.find("maj7") != std::string::npos) iv.push_back(11);
    else if (rest.find('7') != std::string::npos) iv.push_back(10);
    if (rest.find("add9") != std::string::npos) iv.push_back(14);
    return iv;
}

// Lowest MIDI note with pitch class pc at or above `floor`.
int placeAbove(int pc, int floor) {
    // % keeps the sign of a negative operand, hence the second + 12. For pc 9 and floor 52, -43 %
    // 12 is -7, which becomes 5 and gives 57. The result lies between floor and floor + 11.
    int n = floor + ((pc - floor) % 12 + 12) % 12;
    return n;
}

// Buses of one track, all exactly one loop long.
struct Mix {
    // The equal lengths matter: mixdown sizes its output from the strings bus alone and adds the
    // other buses at offset 0.
    explicit Mix(std::size_t n) : strings(n), pad(n), lead(n), bass(n) {}
    Stereo strings, pad, lead, bass;
};

// Linear gains per bus, and the share of each bus that feeds the reverb. A track overrides only
// the fields it sets; the rest keep these defaults.
struct MixLevels {
    double strings = 1, pad = 1, lead = 1, bass = 1;
    double sendStrings = 0.25, sendPad = 0.4, sendLead = 0.35, sendBass = 0.05;
    double room = 0.84;
    double wet = 0.9;
};

Stereo mixdown(Mix& m, const MixLevels& lv) {
    // Works in place on the caller's buses, so a Mix should be mixed down only once. Whatever
    // plays on the strings or bass bus is shaped here, including the kalimba of the second track,
    // while pad and lead bypass it.
    for (Stereo* s : {&m.strings, &m.bass})
        for (Mono* ch : {&s->l, &s->r}) guitarBody(*ch, true);
    const std::size_t n = m.strings.size();
    Stereo dry(n), send(n);
    struct B { Stereo* s; double g, send; };
    for (B b : {B{&m.strings, lv.strings, lv.sendStrings}, B{&m.pad, lv.pad, lv.sendPad},
                B{&m.lead, lv.lead, lv.sendLead}, B{&m.bass, lv.bass, lv.sendBass}}) {
        addStereo(dry, *b.s, 0, b.g, false);
        // The send is scaled by the bus gain too, so turning a bus down lowers its reverb by the
        // same ratio. The second track's lead sends 0.42 * 0.45 = 0.189.
        addStereo(send, *b.s, 0, b.g * b.send, false);
    }
    Reverb rv(lv.room, 0.4, 1.0);
    Stereo wet = rv.wet(send, true);
    addStereo(dry, wet, 0, lv.wet, false);
    // The filters are created anew for each channel because a biquad remembers earlier samples;
    // sharing one pair would leak the left channel into the right.
    for (Mono* ch : {&dry.l, &dry.r}) {
        auto hp = Biquad::highpass(38, 0.7);
        auto shelf = Biquad::highShelf(5500, 0.7, -3.0);
        processLoop(*ch, [&](double v, std::size_t) { return shelf.tick(hp.tick(v)); });
    }
    return dry;
}

// Timing grid of a track, with one entry in bars per bar. With a step of 0.4286 s, at(0) is about
// 0.17 s, so the small negative offsets of humanise and padChords still land after the start of
// the buffer.
struct TrackShape {
    double stepSec;
    int stepsPerBar;
    std::vector<std::string> bars;
    // Seconds at which step s sounds. The loop point sits a little before the
    // first downbeat, in the quiet between two notes rather than on an onset.
    double at(double step) const { return (step + 0.4) * stepSec; }
};

// The length follows from the number of bars, not from the melody. The first track has 20 bars of
// 8 steps at 0.4286 s, about 68.6 s.
std::size_t loopLength(const TrackShape& t) {
    return samples(t.stepSec * t.stepsPerBar * t.bars.size());
}

// Reads the total from the end marker of parseMelody. A mismatch is only reported on stderr and
// rendering goes on, so watch for this message after editing bars or melody.
void checkMelodyLength(const std::vector<Note>& mel, const TrackShape& t, const char* name) {
    double total = mel.back().step;
    if (std::abs(total - double(t.stepsPerBar * t.bars.size())) > 1e-6)
        std::fprintf(stderr, "%s: melody covers %.2f steps, the progression %d\n", name, total,
                     int(t.stepsPerBar * t.bars.size()));
}

// Pad chord under every span, voiced in a middle register.
void padChords(Mix& m, const TrackShape& t, const std::vector<Span>& spans, int floor, double level, double attack,
               Rng& rng) {
    for (const Span& s : spans) {
        int root;
        std::vector<int> iv = chordIntervals(s.chord, root);
        double t0 = t.at(s.step);
        // The pad starts 50 ms before its span and gets 0.25 s more than the span's length, so it
        // overlaps the next chord instead of leaving a hole at the change.
        double dur = s.len * t.stepSec + 0.25;
        int r = placeAbove(root, floor);
        for (int i : iv) {
            int note = r + i;
            // Drops the fifth when there is a fourth tone. Cadd9 above floor 52 has its root at 60
            // and sounds 60, 64 and 74, without 67.
            if (i == 7 && iv.size() > 3) continue;  // thin out four-note chords
            Stereo p = padNote(midiHz(note), dur, attack, 1.4, level, rng);
            addStereo(m.pad, p, static_cast<long>(samples(t0 - 0.05)), 1.0, true);
        }
    }
}

// Random offset in seconds, at most 6 ms either way by default. Each call advances the track's
// generator, so adding, removing or reordering calls changes the random values of everything
// rendered after it.
double humanise(Rng& rng, double amount = 0.006) { return rng.range(-amount, amount); }

// A low plucked note on the bass bus, held for `hold` seconds.
void bassNote(Mix& m, int midi, double when, double hold, double velocity, double brightness, double t60, Rng& rng) {
    PluckParams b;
    b.hz = midiHz(midi);
    b.velocity = velocity;
    b.brightness = brightness;
    b.t60 = t60;
    b.hold = hold;
    b.pickPos = 0.3;
    addPanned(m.bass, pluck(b, rng), static_cast<long>(samples(when)), 1.0, 0.0, true);
}

// ---------------------------------------------------------------------------
// Campfire night 1: G major, 4/4 at 70 bpm. Fingerpicked guitar, a guitar
// melody an octave above and a soft pad.
Stereo campfireNight01() {
    Rng rng(0xC0FFEE01);
    // A beat is a quarter note, so 60 / 70 s is halved to get the eighth-note step.
    TrackShape t{60.0 / 70.0 / 2.0, 8,
                 {"G", "Cadd9",
                  "G", "Em", "C", "D", "G", "Em", "C D", "G",
                  "C", "G", "Am", "D", "G", "Em", "C D", "G",
                  "Cadd9", "D"}};
    // MIDI notes from low to high. The first two entries serve as the bass strings, and the
    // pattern below needs at least three notes per chord.
    const std::map<std::string, std::vector<int>> voicing = {
        {"G", {43, 47, 50, 55, 59, 67}}, {"Cadd9", {48, 52, 55, 62, 67}}, {"Em", {40, 47, 52, 55, 59, 64}},
        {"C", {48, 52, 55, 60, 64}},     {"D", {50, 57, 62, 66}},         {"Am", {45, 52, 57, 60, 64}},
    };
    // Steps are eighth notes.
    const std::string melody =
        "r/8 | r/8 |"
        "D5/3 B4/1 D5/2 G5/2 | E5/3 D5/1 B4/4 | C5/2 E5/2 G5/2 E5/2 | D5/6 r/2 |"
        "D5/3 B4/1 D5/2 G5/2 | B5/3 A5/1 G5/4 | E5/2 G5/2 F#5/2 A5/2 | G5/6 r/2 |"
        "E5/2 G5/2 C6/4 | B5/2 A5/1 G5/1 D5/4 | C5/2 E5/2 A5/3 G5/1 | F#5/4 A5/2 F#5/2 |"
        "D5/3 B4/1 D5/2 G5/2 | E5/3 G5/1 B5/4 | A5/2 G5/2 E5/2 F#5/2 | G5/8 |"
        "r/8 | r/8";
    auto mel = parseMelody(melody, 0);
    checkMelodyLength(mel, t, "Campfire_Night_01");
    auto spans = chordSpans(t.bars, t.stepsPerBar);
    Mix m(loopLength(t));

    // Travis-style pattern: bass, three upper strings, alternate bass, back down.
    for (const Span& s : spans) {
        // at() throws for a name that is not in the table, so a new chord in the bars needs a
        // voicing as well.
        const auto& v = voicing.at(s.chord);
        const int n = static_cast<int>(v.size());
        // Indices into the voicing. Five notes give 0 2 3 4 1 3 2 3; the four-note D gives 0 1 2 3
        // 1 2 1 2. A half-bar chord plays only the first four.
        const int pattern[] = {0, n - 3, n - 2, n - 1, 1, n - 2, n - 3, n - 2};
        double end = t.at(s.step + s.len);
        for (int k = 0; k < int(s.len); ++k) {
            int idx = pattern[k % 8];
            double when = t.at(s.step + k) + humanise(rng);
            PluckParams p;
            p.hz = midiHz(v[idx]);
            // Hides the function of the same name inside this loop. This track never calls that
            // function; its bass notes go to the strings bus with more velocity, less brightness
            // and a longer decay.
            bool bassNote = idx <= 1;
            p.velocity = (bassNote ? 0.62 : 0.42) * rng.range(0.88, 1.0) * (k == 0 ? 1.1 : 1.0);
            p.brightness = bassNote ? 0.3 : 0.42;
            p.t60 = bassNote ? 3.5 : 2.8;
            // Strings ring until the chord ends plus 80 ms, as under a held left hand. In a full
            // bar the first note lasts about 3.5 s and the last about 0.5 s.
            p.hold = std::max(0.1, end - when + 0.08);
            p.pickPos = rng.range(0.13, 0.2);
            // Spreads the strings from -0.35 for the lowest to 0.25 for the highest.
            double pan = -0.35 + 0.6 * idx / std::max(1, n - 1);
            addPanned(m.strings, pluck(p, rng), static_cast<long>(samples(when)), 1.0, pan, true);
        }
    }
    for (const Note& nt : mel) {
        if (nt.midi < 0) continue;
        PluckParams p;
        p.hz = midiHz(nt.midi);
        p.velocity = 0.78 * rng.range(0.92, 1.0);
        p.brightness = 0.6;
        p.t60 = 2.4;
        // Held 0.12 s past the written length so that successive melody notes join up.
        p.hold = nt.len * t.stepSec + 0.12;
        p.pickPos = 0.14;
        double when = t.at(nt.step) + humanise(rng, 0.004);
        addPanned(m.lead, pluck(p, rng), static_cast<long>(samples(when)), 1.0, 0.1, true);
    }
    padChords(m, t, spans, 52, 0.1, 0.9, rng);

    MixLevels lv;
    lv.strings = 1.0;
    lv.lead = 1.05;
    lv.pad = 0.6;
    return mixdown(m, lv);
}

// ---------------------------------------------------------------------------
// Campfire night 2: A minor waltz, 3/4 at 92 bpm. Kalimba arpeggios, a
// plucked bass, a pad and an ocarina-like melody.
Stereo campfireNight02() {
    Rng rng(0xC0FFEE02);
    TrackShape t{60.0 / 92.0 / 2.0, 6,
                 {"Am", "F", "C", "G",
                  "Am", "F", "C", "G", "Am", "F", "G", "Am",
                  "F", "G", "Em", "Am", "Dm", "G", "C", "E",
                  "Am", "F", "C", "G", "Am", "F", "G", "Am",
                  "Dm", "Em", "F", "E"}};
    // Steps are eighth notes; the melody is written an octave up and played down.
    const std::string melody =
        "r/6 | r/6 | r/6 | r/6 |"
        "E5/4 A5/2 | C6/3 B5/1 A5/2 | G5/4 E5/2 | D5/6 |"
        "E5/4 A5/2 | C6/2 D6/2 C6/2 | B5/3 A5/1 B5/2 | A5/6 |"
        "A5/2 C6/2 A5/2 | B5/2 D6/2 B5/2 | G5/3 E5/1 G5/2 | A5/6 |"
        "F5/2 A5/2 D6/2 | D6/3 C6/1 B5/2 | C6/2 G5/2 E5/2 | G#5/4 B5/2 |"
        "E5/4 A5/2 | C6/3 B5/1 A5/2 | G5/4 E5/2 | D5/6 |"
        "E5/4 A5/2 | C6/2 D6/2 C6/2 | B5/3 G#5/1 B5/2 | A5/6 |"
        "r/6 | r/6 | r/6 | r/6";
    // Lowers every note by 12 semitones, so the written E5 sounds as E4.
    auto mel = parseMelody(melody, -12);
    checkMelodyLength(mel, t, "Campfire_Night_02");
    auto spans = chordSpans(t.bars, t.stepsPerBar);
    Mix m(loopLength(t));

    for (const Span& s : spans) {
        int root;
        std::vector<int> iv = chordIntervals(s.chord, root);
        int r = placeAbove(root, 52);
        // Root, fifth, octave, the third above it, and back down. iv[1] is 3 or 4, which makes the
        // figure minor or major; Am has its root at 57 and plays 57 64 69 72 69 64.
        const int arp[] = {0, 7, 12, 12 + iv[1], 12, 7};
        for (int k = 0; k < int(s.len); ++k) {
            double when = t.at(s.step + k) + humanise(rng);
            double vel = (k == 0 ? 0.62 : 0.48) * rng.range(0.9, 1.0);
            Mono kb = kalimba(midiHz(r + arp[k % 6]), vel, 1.5, rng);
            addPanned(m.strings, kb, static_cast<long>(samples(when)), 0.9, (k % 2 ? 0.3 : -0.2), true);
        }
        // One root note per chord, placed between 36 and 47, released 50 ms before the chord ends
        // so it clears the next one.
        bassNote(m, placeAbove(root, 36), t.at(s.step) + humanise(rng), s.len * t.stepSec - 0.05, 0.7, 0.1, 2.5, rng);
    }
    for (const Note& nt : mel) {
        if (nt.midi < 0) continue;
        // Sounding for 96 % of the written length leaves a short gap between notes, about 13 ms
        // after an eighth note.
        Mono o = ocarina(midiHz(nt.midi), nt.len * t.stepSec * 0.96, 0.75, rng);
        addPanned(m.lead, o, static_cast<long>(samples(t.at(nt.step))), 1.0, 0.05, true);
    }
    padChords(m, t, spans, 55, 0.09, 0.7, rng);

    MixLevels lv;
    lv.strings = 0.75;
    lv.lead = 0.42;
    lv.pad = 0.6;
    lv.bass = 0.8;
    lv.sendLead = 0.45;
    return mixdown(m, lv);
}

// ---------------------------------------------------------------------------
// Campfire night 3: F major lullaby in 6/8, dotted quarter at 48 bpm. Harp
// arpeggios, a warm pad, a low bass and a music-box melody.
Stereo campfireNight03() {
    Rng rng(0xC0FFEE03);
    // The beat is a dotted quarter, which holds three eighths, hence the division by 3: a step is
    // 0.4167 s.
    TrackShape t{60.0 / 48.0 / 3.0, 6,
                 {"F", "C",
                  "F", "Am", "Bb", "C", "F", "Am", "Bb C", "F",
                  "Dm", "Am", "Bb", "F", "Gm", "C", "Bb", "C",
                  "F", "Am", "Bb", "C", "Dm", "Bb", "C", "F"}};
    // Steps are eighth notes.
    const std::string melody =
        "r/6 | r/6 |"
        "A5/3 C6/2 A5/1 | G5/3 E5/3 | F5/2 G5/1 A5/2 Bb5/1 | G5/6 |"
        "A5/3 C6/2 F6/1 | E6/3 C6/3 | D6/2 C6/1 Bb5/2 G5/1 | F5/6 |"
        "A5/2 D6/1 F6/3 | E6/3 C6/3 | D6/2 C6/1 Bb5/3 | A5/6 |"
        "Bb5/2 D6/1 G6/3 | E6/2 D6/1 C6/3 | D6/2 Bb5/1 F5/3 | G5/3 E5/3 |"
        "A5/3 C6/2 A5/1 | G5/3 E5/3 | F5/2 G5/1 A5/2 Bb5/1 | C6/6 |"
        "D6/3 A5/3 | Bb5/2 A5/1 G5/3 | E5/2 G5/1 C6/3 | F5/6";
    auto mel = parseMelody(melody, 0);
    checkMelodyLength(mel, t, "Campfire_Night_03");
    auto spans = chordSpans(t.bars, t.stepsPerBar);
    Mix m(loopLength(t));

    for (const Span& s : spans) {
        int root;
        std::vector<int> iv = chordIntervals(s.chord, root);
        int r = placeAbove(root, 46);
        // Climbs to the fifth above the octave (19) before falling back. F has its root at 53 and
        // plays 53 60 65 69 72 65. In the split bar "Bb C" each chord gets only the first three
        // notes.
        const int arp[] = {0, 7, 12, 12 + iv[1], 19, 12};
        const int steps = int(s.len);
        for (int k = 0; k < steps; ++k) {
            double when = t.at(s.step + k) + humanise(rng);
            PluckParams p;
            p.hz = midiHz(r + arp[k % 6]);
            p.velocity = (k == 0 ? 0.55 : 0.42) * rng.range(0.9, 1.0);
            p.brightness = 0.55;
            p.t60 = 3.2;
            // A fixed time instead of the chord's end, so late notes of a bar ring on into the
            // next chord.
            p.hold = 2.2;
            // Cycles through 0.5, 0.45 and 0.4, so neighbouring notes differ slightly in tone.
            p.pickPos = 0.5 - 0.05 * (k % 3);
            double pan = -0.3 + 0.12 * (k % 6);
            addPanned(m.strings, pluck(p, rng), static_cast<long>(samples(when)), 1.0, pan, true);
        }
        bassNote(m, placeAbove(root, 34), t.at(s.step), s.len * t.stepSec, 0.6, 0.15, 3.0, rng);
    }
    for (const Note& nt : mel) {
        if (nt.midi < 0) continue;
        // The written length is not passed on: a struck note simply rings out, and lengths in this
        // melody only decide when the next note starts.
        Mono mb = bar(midiHz(nt.midi), 0.6 * rng.range(0.92, 1.0), 1.8, rng);
        addPanned(m.lead, mb, static_cast<long>(samples(t.at(nt.step) + humanise(rng, 0.004))), 1.0, 0.12,
                  true);
    }
    padChords(m, t, spans, 53, 0.12, 1.2, rng);

    MixLevels lv;
    lv.strings = 0.85;
    lv.lead = 0.55;
    lv.pad = 0.8;
    lv.bass = 0.7;
    lv.sendLead = 0.5;
    lv.sendStrings = 0.35;
    lv.room = 0.87;
    return mixdown(m, lv);
}

}  // namespace

// Stores the track functions without calling them, so building the list is cheap and a track is
// rendered only when its render member is invoked. The two flags mark each one as stereo and
// looping.
std::vector<SoundDef> musicSounds() {
    return {
        {kDir + "Campfire_Night_01", Kind::Music, true, true, campfireNight01},
        {kDir + "Campfire_Night_02", Kind::Music, true, true, campfireNight02},
        {kDir + "Campfire_Night_03", Kind::Music, true, true, campfireNight03},
    };
}

}  // namespace synth
