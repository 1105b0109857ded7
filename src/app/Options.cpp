/*
 * Turns the command line into an Options record, or into one error message for the first argument
 * that can't be accepted. ParseOptions walks the arguments from left to right, and the two number
 * helpers accept a value only when the whole text is a number. Each option is checked on its own
 * as it is met, never against the others, so their order matters only when one is repeated.
 * Nothing here prints or exits: the caller looks at the error text and the help flag, and gets the
 * help from UsageText.
 */
#include "app/Options.h"

#include "platform/core/CharConv.h"
#include <cmath>

namespace Framework {

namespace {
// Lower bound of --dt. The help text and the error message spell it out as 0.000001, so all three
// have to change together.
constexpr double kMinStep = 1e-6;

// Requiring r.ptr == end turns down trailing text such as "2s", and an empty string fails in
// from_chars. from_chars also reads "inf" and "nan"; the finite check stops them here, since a NaN
// would slip through callers' range tests like o.seconds <= 0.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}
// T sets the range: a number too large for it is an error, not a wrapped value, and with an
// unsigned T a leading minus is refused.
template <class T>
bool ParseInt(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// The defaults quoted here are plain text: the step repeats the one in Options, and the screen
// sizes repeat those RunGame fills in.
std::string UsageText() {
    return "Usage: vosket [options]\n"
           "  --help                 show this text\n"
           "  --headless             run without a window or audio device, with a fixed step\n"
           "  --seconds S            headless: stop after S seconds of game time\n"
           "  --frames N             headless: stop after N frames\n"
           "  --dt D                 headless: the fixed step in seconds, 0.000001 to 1 (default 0.016667)\n"
           "  --size WxH             screen size in pixels (window 540x960, headless 1080x1920)\n"
           "  --screenshot T:FILE    save the frame at game time T as a PNG (repeatable)\n"
           "  --data-dir DIR         where progress and the log are kept\n"
           "                         (default $XDG_DATA_HOME/vosket or ~/.local/share/vosket)\n"
           "  --pictures-dir DIR     where saved pictures go, one folder per album\n"
           "                         (default: xdg-user-dir PICTURES, else ~/Pictures)\n"
           "  --resources DIR        the game's resources folder (found by itself otherwise)\n"
           "  --renderer auto|gpu|soft  how the window draws: the GPU, the game's own software\n"
           "                         drawing, or the GPU unless it is a software one (default auto)\n"
           "  --seed N               seed of the random draws\n"
           "  --log FILE             also write every log line to FILE as 'LEVEL text'\n"
           "  --script FILE          play a script of timed commands (see docs/automation.md)\n"
           "  --dump-at T            print the game state as one JSON line at game time T (repeatable)\n"
           "  --ad-banner-id ID      banner ad unit id (else ads.ini in the data directory, else a test unit)\n"
           "  --ad-rewarded-id ID    rewarded ad unit id (likewise)\n"
           "  --ad-interstitial-id ID  interstitial ad unit id (likewise)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult res;
    Options& o = res.options;
    // Returns a copy of res, so the options read before the bad argument are still in it; only a
    // non-empty error marks the failure.
    auto fail = [&res](const std::string& msg) {
        res.error = msg;
        return res;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The next argument is
        // taken whatever it looks like: in "--seconds -5" the -5 arrives here and is refused by
        // the range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            if (!value(v) || !ParseDouble(v, o.seconds) || o.seconds <= 0)
                return fail("--seconds needs a positive number of seconds");
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, o.frames) || o.frames <= 0)
                return fail("--frames needs a positive whole number");
        } else if (a == "--dt") {
            // A step below a microsecond would barely move the clock (and
            // rounds to nothing on a clock that has run for a while).
            if (!value(v) || !ParseDouble(v, o.dt) || o.dt < kMinStep || o.dt > 1)
                return fail("--dt needs a step in seconds from 0.000001 to 1");
        } else if (a == "--size") {
            size_t x = std::string::npos;
            // The find must come first, as both substr calls rely on x. "1080x1920" splits at 4
            // into 1080 and 1920; in "10x20x30" the height part "20x30" isn't a whole number and
            // fails.
            if (!value(v) || (x = v.find('x')) == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size needs WIDTHxHEIGHT in pixels, each 16 to 8192");
        } else if (a == "--screenshot") {
            Screenshot s;
            size_t colon = std::string::npos;
            if (!value(v) || (colon = v.find(':')) == std::string::npos || !ParseDouble(v.substr(0, colon), s.time) ||
                s.time < 0 || colon + 1 >= v.size())
                return fail("--screenshot needs TIME:FILE.png");
            // Only the first colon separates, so "2.5:a:b.png" is time 2.5 and file "a:b.png".
            s.file = v.substr(colon + 1);
            o.screenshots.push_back(s);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--pictures-dir") {
            if (!value(o.picturesDir) || o.picturesDir.empty()) return fail("--pictures-dir needs a folder");
        } else if (a == "--resources") {
            if (!value(o.resourcesDir) || o.resourcesDir.empty()) return fail("--resources needs a folder");
        } else if (a == "--seed") {
            // Parsed into a local first: o.seed holds a value only once a seed was read, which
            // lets 0 count as a chosen seed.
            unsigned long long seed = 0;
            if (!value(v) || !ParseInt(v, seed)) return fail("--seed needs a whole number");
            o.seed = seed;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
        } else if (a == "--dump-at") {
            double t = 0;
            if (!value(v) || !ParseDouble(v, t) || t < 0) return fail("--dump-at needs a time in seconds");
            o.dumpTimes.push_back(t);
        } else if (a == "--ad-banner-id" || a == "--ad-rewarded-id" || a == "--ad-interstitial-id") {
            // The reference picks the field to fill. The message can still name the option,
            // because a stays bound to it after value() moves i.
            std::string& id = a == "--ad-banner-id" ? o.adBannerId
                            : a == "--ad-rewarded-id" ? o.adRewardedId
                                                      : o.adInterstitialId;
            if (!value(id) || id.empty()) return fail(a + " needs an ad unit id");
        } else if (a == "--renderer") {
            if (!value(v) || (v != "auto" && v != "gpu" && v != "soft")) return fail("--renderer needs auto, gpu or soft");
            // The check above leaves only "auto" for the last branch.
            o.renderer = v == "gpu" ? platform::RendererChoice::Gpu
                       : v == "soft" ? platform::RendererChoice::Soft
                                     : platform::RendererChoice::Auto;
        } else if (a == "--log") {
            if (!value(o.logFile) || o.logFile.empty()) return fail("--log needs a file");
        } else {
            return fail("unknown option " + a + " (see --help)");
        }
    }
    return res;
}

}  // namespace Framework
