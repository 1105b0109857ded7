// vosket-synth: renders every sound of the game from scratch, normalises the
// levels and checks the results.
//
//   vosket-synth list                      sounds, kinds and loop flags
//   vosket-synth render OUT [NAME...]      write OUT/<path>.wav (32-bit float)
//   vosket-synth check DIR [REFDIR]        verify DIR/<path>.wav (levels, seams,
//                                          edges; lengths against REFDIR)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "loudness.hpp"
#include "sounds.hpp"
#include "wav.hpp"

namespace fs = std::filesystem;
using namespace synth;

namespace {

constexpr double kPeakCeilingDb = -1.6;  // before encoding; the encoded file must stay below -1 dBFS
// Checking fails at this peak or above, while rendering stops at -1.6, which leaves 0.6 dB for
// peaks that grow in encoding.
constexpr double kPeakLimitDb = -1.0;
constexpr double kTolerance = 1.5;        // allowed loudness error after encoding, dB

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Effect: return "effect";
    case Kind::Sting: return "sting";
    case Kind::Ambience: return "ambience";
    case Kind::Music: return "music";
    }
    return "?";
}

// Effects are short, so they are matched on their loudest 400 ms; everything
// that plays on the music or ambience source is matched on integrated loudness.
bool usesMomentary(Kind k) { return k == Kind::Effect; }
double targetLufs(Kind k) {
    switch (k) {
    case Kind::Effect: return -21.0;
    case Kind::Sting: return -20.0;
    case Kind::Ambience: return -22.0;
    case Kind::Music: return -20.0;
    }
    return -20.0;
}
double targetLufs(const SoundDef& d) { return targetLufs(d.kind) + d.lufsOffset; }
double loudnessOf(const Levels& lv, Kind k) { return usesMomentary(k) ? lv.momentaryMaxLufs : lv.integratedLufs; }

// Names on the command line are compared with this last path part, so they are given without
// folders.
std::string baseName(const std::string& path) {
    auto p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// The pointers refer to the channels inside s, so s must outlive the result. Sample changes made
// later, such as the gain in cmdRender, are visible through them.
std::vector<const Mono*> channelsOf(const SoundDef& d, const Stereo& s) {
    if (d.stereo) return {&s.l, &s.r};
    return {&s.l};
}

void printHeader() {
    std::printf("%-40s %-8s %2s %7s %8s %8s %7s %7s\n", "file", "kind", "ch", "seconds", "LUFS-I", "LUFS-M", "peak",
                "gain");
}
void printRow(const std::string& path, Kind k, int ch, double seconds, const Levels& lv, const char* gain) {
    std::printf("%-40s %-8s %2d %7.2f %8.1f %8.1f %7.1f %7s\n", path.c_str(), kindName(k), ch, seconds,
                lv.integratedLufs, lv.momentaryMaxLufs, lv.peakDb, gain);
}

int cmdList() {
    for (const auto& d : allSounds())
        std::printf("%s %s %s %s\n", d.path.c_str(), kindName(d.kind), d.stereo ? "stereo" : "mono",
                    d.loop ? "loop" : "once");
    return 0;
}

// Renders each chosen sound, shapes its edges, scales it to its target loudness and writes it. An
// empty name list selects everything. A failed write is counted and the remaining sounds still
// render, with exit code 1 at the end.
int cmdRender(const std::string& outDir, const std::vector<std::string>& only) {
    int failures = 0;
    printHeader();
    for (const auto& d : allSounds()) {
        if (!only.empty() && std::find(only.begin(), only.end(), baseName(d.path)) == only.end()) continue;
        Stereo s = d.render();
        if (!d.stereo) s.r.clear();
        // Loops are left alone because a fade or added silence would put a gap at the loop point.
        if (!d.loop)  // never start or stop with a step, whatever the recipe did
            for (Mono* c : {&s.l, &s.r}) {
                // The right channel of a mono sound was cleared above; without this test it would
                // gain 3 ms of silence.
                if (c->empty()) continue;
                fadeEdges(*c, 0.002, 0.005);
                // A few milliseconds of silence in front keep the encoder's
                // pre-echo off the very first sample.
                c->insert(c->begin(), samples(0.003), 0.f);
            }
        auto chans = channelsOf(d, s);
        Levels before = measure(chans);
        // Measured after the edges are shaped, so the gain fits what is actually written.
        double gain = dbToGain(targetLufs(d) - loudnessOf(before, d.kind));
        bool limited = false;
        // The peak ceiling wins over the loudness target. An effect at -27 LUFS with a -5 dB peak
        // wants +6 dB, which would peak at +1; it gets +3.4 dB instead and ends near -23.6 LUFS.
        if (before.peakDb + gainToDb(gain) > kPeakCeilingDb) {
            gain = dbToGain(kPeakCeilingDb - before.peakDb);
            limited = true;
        }
        for (Mono* c : {&s.l, &s.r})
            for (float& v : *c) v = static_cast<float>(v * gain);
        Levels after = measure(chans);
        char g[32];
        std::snprintf(g, sizeof g, "%+.1f%s", gainToDb(gain), limited ? "!" : "");
        printRow(d.path, d.kind, int(chans.size()), double(s.size()) / kRate, after, g);

        fs::path file = fs::path(outDir) / (d.path + ".wav");
        std::error_code ec;
        // An existing folder is no error. If creation fails, ec short-circuits the test below, so
        // writeWav is not attempted.
        fs::create_directories(file.parent_path(), ec);
        std::string err;
        if (ec || !writeWav(file.string(), chans, err)) {
            std::fprintf(stderr, "render: cannot write %s: %s\n", file.string().c_str(),
                         ec ? ec.message().c_str() : err.c_str());
            ++failures;
        }
    }
    std::printf("(gain marked ! was held back to keep the peak at %.1f dBFS)\n", kPeakCeilingDb);
    return failures ? 1 : 0;
}

// The jump across the loop point must look like any other step in the
// signal, and the level on both sides of it must match.
bool seamOk(const Mono& x, std::string& why) {
    const std::size_t n = x.size();
    // The minimum also guarantees that the 50 ms windows below fit and that the list of level
    // changes is not empty.
    if (n < samples(0.2)) { why = "too short for a loop"; return false; }
    std::vector<float> steps(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = std::abs(x[i + 1] - x[i]);
    // The 99.9th percentile ignores the few largest steps, so one click inside the loop cannot
    // raise the limit. Of 1,000,000 steps, index 999,000 is taken. nth_element reorders the list,
    // so it no longer follows time afterwards.
    std::size_t k = static_cast<std::size_t>(steps.size() * 0.999);
    std::nth_element(steps.begin(), steps.begin() + k, steps.end());
    // The floor keeps a nearly silent loop from failing over tiny rounding steps.
    double typical = std::max(1e-4f, steps[k]);
    double jump = std::abs(x[n - 1] - x[0]);
    // Second difference across the seam, against the same statistic.
    double curve = std::abs((x[0] - x[n - 1]) - (x[n - 1] - x[n - 2]));
    // Level change across the seam against the level changes found at every
    // other point of the loop (note onsets, crackles): the seam must not stand out.
    const std::size_t w = samples(0.05), hop = samples(0.01);
    // RMS level of the 50 ms starting at from, wrapping round the loop. The double modulo is
    // needed because % keeps the sign in C++: a start of -w becomes n - w. The small constant
    // makes silence read as -200 dB rather than minus infinity.
    auto levelAt = [&](long from) {
        double a = 0;
        for (std::size_t i = 0; i < w; ++i) {
            double v = x[((from + long(i)) % long(n) + long(n)) % long(n)];
            a += v * v;
        }
        return gainToDb(std::sqrt(a / w + 1e-20));
    };
    // Compares the 50 ms after p with the 50 ms before it, so p = 0 compares the loop's start with
    // its end.
    auto changeAt = [&](long p) { return std::abs(levelAt(p) - levelAt(p - long(w))); };
    std::vector<double> changes;
    // Both windows stay inside the buffer here, so the seam itself does not feed the statistic it
    // is judged by.
    for (std::size_t p = w; p + w < n; p += hop) changes.push_back(changeAt(long(p)));
    std::size_t q = static_cast<std::size_t>(changes.size() * 0.99);
    std::nth_element(changes.begin(), changes.begin() + q, changes.end());
    double usualChange = changes[q];
    double levelJump = changeAt(0);
    char buf[200];
    std::snprintf(buf, sizeof buf, "seam step %.4f (typical %.4f), curvature %.4f, level change %.1f dB (usual %.1f)",
                  jump, typical, curve, levelJump, usualChange);
    why = buf;
    // Two typical steps in opposite directions differ by twice their size, hence the factor for
    // curvature. The level limit is at least 3 dB: a usual change of 1.2 allows 3, a usual change
    // of 6 allows 7.
    return jump <= typical && curve <= 2.0 * typical && levelJump <= std::max(3.0, usualChange + 1.0);
}

bool edgesQuiet(const Mono& x, std::string& why) {
    // front() and back() are undefined on an empty buffer, so this test must come first.
    if (x.empty()) { why = "empty"; return false; }
    double head = std::abs(x.front()), tail = std::abs(x.back());
    char buf[96];
    std::snprintf(buf, sizeof buf, "edges %.4f / %.4f", head, tail);
    why = buf;
    return head < 0.01 && tail < 0.01;
}

// Tests each listed sound and keeps going after a failure, so one run reports all problems.
// failures counts messages, not sounds; one sound can add several.
int cmdCheck(const std::string& dir, const std::string& refDir) {
    int failures = 0;
    printHeader();
    for (const auto& d : allSounds()) {
        fs::path file = fs::path(dir) / (d.path + ".wav");
        WavData w;
        std::string err;
        auto fail = [&](const std::string& what) {
            std::printf("  FAIL %s: %s\n", d.path.c_str(), what.c_str());
            ++failures;
        };
        // These three failures skip the rest of the sound, because the later tests index channel 0
        // and turn sample counts into seconds using kRate.
        if (!readWav(file.string(), w, err)) { fail(err); continue; }
        if (w.rate != kRate) { fail("sample rate " + std::to_string(w.rate)); continue; }
        if (w.channels.size() != (d.stereo ? 2u : 1u)) { fail("wrong channel count"); continue; }
        std::vector<const Mono*> chans;
        for (auto& c : w.channels) chans.push_back(&c);
        const double seconds = double(w.channels[0].size()) / kRate;
        Levels lv = measure(chans);
        printRow(d.path, d.kind, int(chans.size()), seconds, lv, "");

        if (lv.peakDb >= kPeakLimitDb) fail("peak " + std::to_string(lv.peakDb) + " dBFS");
        double off = loudnessOf(lv, d.kind) - targetLufs(d);
        if (off > kTolerance) fail("louder than its target by " + std::to_string(off) + " dB");
        // A quiet sound is accepted if its peak is at -2.1 dB or higher, since rendering may have
        // held its gain back at the ceiling.
        if (off < -kTolerance && lv.peakDb < kPeakCeilingDb - 0.5)
            fail("quieter than its target by " + std::to_string(-off) + " dB");
        // The defaults cover stings and one-shot effects; the lines below widen or replace them
        // for longer kinds.
        double minLen = 0.03, maxLen = 8.0;
        if (d.kind == Kind::Effect && d.loop) maxLen = 12;  // keeps time with a looping visual effect
        if (d.kind == Kind::Ambience) { minLen = 20; maxLen = 40; }
        if (d.kind == Kind::Music) { minLen = 60; maxLen = 600; }
        if (seconds < minLen || seconds > maxLen) fail("length " + std::to_string(seconds) + " s");
        for (std::size_t c = 0; c < w.channels.size(); ++c) {
            std::string why;
            // Loops are judged at the wrap from last to first sample, other sounds by how near
            // zero they start and stop.
            bool ok = d.loop ? seamOk(w.channels[c], why) : edgesQuiet(w.channels[c], why);
            if (!ok) fail("channel " + std::to_string(c) + ": " + why);
            else if (d.loop && c == 0) std::printf("  loop ok: %s\n", why.c_str());
        }
        if (!refDir.empty()) {
            WavData ref;
            // The lengths must agree to the sample; even one extra sample fails.
            if (!readWav((fs::path(refDir) / (d.path + ".wav")).string(), ref, err)) fail("reference: " + err);
            else if (ref.channels[0].size() != w.channels[0].size())
                fail("length " + std::to_string(w.channels[0].size()) + " samples, rendered " +
                     std::to_string(ref.channels[0].size()));
        }
    }
    std::printf("%s\n", failures ? "check: FAILED" : "check: all sounds pass");
    return failures ? 1 : 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: vosket-synth list\n"
                 "       vosket-synth render OUTDIR [NAME...]\n"
                 "       vosket-synth check DIR [REFDIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    if (cmd == "list") return cmdList();
    // With no names after the folder the range is empty, which cmdRender takes as all sounds.
    if (cmd == "render" && argc >= 3) return cmdRender(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (cmd == "check" && (argc == 3 || argc == 4)) return cmdCheck(argv[2], argc == 4 ? argv[3] : "");
    // Unknown commands and wrong argument counts end here with exit code 2, distinct from the 1 of
    // a failed render or check.
    return usage();
}
