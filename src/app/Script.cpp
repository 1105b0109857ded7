/*
 * Turns a text script into time-stamped commands and plays them against the game clock, feeding
 * touches and keys to the input state and printing the game's state as JSON lines. Load checks a
 * whole script before it queues any of it, and Tick then runs follow-ups, due lines and due dumps,
 * in that order. A handler that needs more than one frame queues the remainder with Later; one
 * that fails returns a text, which RunLine hands to Fail. Commands and dump providers live in
 * lists shared by the whole program, while the queue, play position and failure state belong to
 * the runner.
 */
#include "app/Script.h"

#include <algorithm>
#include "platform/core/CharConv.h"
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/Screenshots.h"
#include "platform/core/Engine.h"
#include "platform/core/FileRead.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/resources/PrefStore.h"

namespace Framework {

namespace {

// Built on first call, so other files can register commands during static initialization, whatever
// order that happens in.
std::vector<std::pair<std::string, ScriptRunner::Handler>>& Commands() {
    static std::vector<std::pair<std::string, ScriptRunner::Handler>> commands;
    return commands;
}

// The order of this list is the order of the fields in a dump line.
std::vector<std::pair<std::string, ScriptRunner::DumpProvider>>& Dumps() {
    static std::vector<std::pair<std::string, ScriptRunner::DumpProvider>> dumps;
    return dumps;
}

// The whole word must be a number: "1.5x" stops at the x and fails. from_chars also reads "inf"
// and "nan", which isfinite turns away. After a failure out may already be changed.
bool ToDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// "3.5" fails because parsing stops at the dot, and a value too large for int fails through r.ec.
bool ToInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Empty when the line has exactly n arguments, else the error text a handler can return as it is.
std::string Need(const ScriptLine& l, size_t n) {
    if (l.args.size() != n)
        return l.command + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return {};
}

platform::Vec2 ScreenCentre() {
    return {platform::Screen::width() / 2.0f, platform::Screen::height() / 2.0f};
}

// The commands every run has.
void RegisterBuiltins() {
    // HasCommand comes through here for every script line; registering again would overwrite a
    // handler that a subsystem has since put under a built-in name.
    static bool done = false;
    if (done) return;
    done = true;
    using platform::InputState;
    ScriptRunner::RegisterCommand("touch", [](const ScriptLine& l) -> std::string {
        double x = 0, y = 0;
        if (l.args.size() != 2 || !ToDouble(l.args[0], x) || !ToDouble(l.args[1], y)) return "touch takes X Y";
        InputState& in = InputState::Main();
        // With finger 0 already first in the touch list, another touch line drags it instead of
        // pressing again, so a swipe is several touch lines and one release.
        bool down = in.touchCount() > 0 && in.GetTouch(0).fingerId == 0;
        platform::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (down) in.TouchMove(0, p);
        else in.TouchDown(0, p);
        return {};
    });
    // Lifts finger 0 at its last known position. With no such finger down it does nothing and
    // still succeeds.
    ScriptRunner::RegisterCommand("release", [](const ScriptLine& l) -> std::string {
        if (auto e = Need(l, 0); !e.empty()) return e;
        InputState& in = InputState::Main();
        for (const platform::Touch& t : in.touches())
            if (t.fingerId == 0) in.TouchUp(0, t.position);
        return {};
    });
    ScriptRunner::RegisterCommand("pinch", [](const ScriptLine& l) -> std::string {
        double d0 = 0, d1 = 0;
        int n = 0;
        // Each frame of the pinch is queued at once: N and the distances
        // stay within what a screen and a gesture hold.
        constexpr int kMaxFrames = 3600;
        constexpr double kMaxDistance = 100000;
        if (l.args.size() != 3 || !ToDouble(l.args[0], d0) || !ToDouble(l.args[1], d1) || !ToInt(l.args[2], n) ||
            n < 1 || n > kMaxFrames || d0 < 0 || d1 < 0 || d0 > kMaxDistance || d1 > kMaxDistance)
            return "pinch takes D0 D1 N (distances 0 to 100000 pixels, N from 1 to 3600 frames)";
        // The centre is taken once and copied into every queued step, so both fingers keep to the
        // same middle for the whole gesture.
        platform::Vec2 c = ScreenCentre();
        auto at = [c](int id, double d) {
            float half = static_cast<float>(d / 2);
            return platform::Vec2{id == 0 ? c.x - half : c.x + half, c.y};
        };
        InputState& in = InputState::Main();
        in.TouchDown(0, at(0, d0));
        in.TouchDown(1, at(1, d0));
        for (int i = 1; i <= n; ++i) {
            // Step i of n lies on a straight line from d0 to d1: "pinch 100 300 4" starts at 100
            // and moves to 150, 200, 250 and 300.
            double d = d0 + (d1 - d0) * i / n;
            // The captures are by value because the step runs frames after this handler has
            // returned.
            ScriptRunner::Main().Later(i, [at, d] {
                InputState::Main().TouchMove(0, at(0, d));
                InputState::Main().TouchMove(1, at(1, d));
            });
        }
        // The fingers lift one frame after the last move, so the final distance gets a frame of
        // its own.
        ScriptRunner::Main().Later(n + 1, [at, d1] {
            InputState::Main().TouchUp(0, at(0, d1));
            InputState::Main().TouchUp(1, at(1, d1));
        });
        return {};
    });
    ScriptRunner::RegisterCommand("key", [](const ScriptLine& l) -> std::string {
        // back: the phone's back key; escape, enter: the desktop's keys.
        static const std::map<std::string, platform::Key> keys{
            {"back", platform::Key::Back}, {"escape", platform::Key::Escape}, {"enter", platform::Key::Return}};
        // A wrong argument count and an unknown key name both end up as keys.end() and share one
        // error.
        auto it = l.args.size() == 1 ? keys.find(l.args[0]) : keys.end();
        if (it == keys.end()) return "key takes: back, escape or enter";
        const platform::Key key = it->second;
        InputState::Main().KeyEvent(key, true);
        // The key goes up a frame later, so the frame starting now sees it held.
        ScriptRunner::Main().Later(1, [key] { InputState::Main().KeyEvent(key, false); });
        return {};
    });
    ScriptRunner::RegisterCommand("hold", [](const ScriptLine& l) -> std::string {
        double s = 0;
        if (l.args.size() != 2 || l.args[0] != "back" || !ToDouble(l.args[1], s) || s < 0)
            return "hold takes: back SECONDS";
        InputState::Main().KeyEvent(platform::Key::Back, true);
        // Released at the first frame start past the held time.
        struct Release {
            double until;
            void operator()() const {
                // Until the time is reached the object queues a copy of itself for the next frame.
                // The first check comes one frame after the press, so even "hold back 0" lasts a
                // frame.
                if (platform::Time::time() + 1e-9 >= until) InputState::Main().KeyEvent(platform::Key::Back, false);
                else ScriptRunner::Main().Later(1, *this);
            }
        };
        ScriptRunner::Main().Later(1, Release{platform::Time::time() + s});
        return {};
    });
    ScriptRunner::RegisterCommand("draw", [](const ScriptLine& l) -> std::string {
        int n = 0;
        if (l.args.size() != 1 || !ToInt(l.args[0], n)) return "draw takes N";
        // Any number that fits an int is passed on, negative ones included.
        platform::Random::Main().ForceNext(n);
        return {};
    });
    ScriptRunner::RegisterCommand("dump", [](const ScriptLine& l) -> std::string {
        if (auto e = Need(l, 0); !e.empty()) return e;
        ScriptRunner::Main().Dump();
        return {};
    });
    ScriptRunner::RegisterCommand("screenshot", [](const ScriptLine& l) -> std::string {
        if (auto e = Need(l, 1); !e.empty()) return e;
        // Stamped with the current time so that the frame now starting is the one saved. The file
        // name must be a single word, since a path with spaces splits into several arguments.
        Screenshots::Main().Add(platform::Time::time(), l.args[0]);
        return {};
    });
    ScriptRunner::RegisterCommand("quit", [](const ScriptLine& l) -> std::string {
        if (auto e = Need(l, 0); !e.empty()) return e;
        // A requested end is no failure: failed_ stays false, and other lines due in this tick
        // still run.
        platform::Engine::Get().RequestQuit();
        return {};
    });
    ScriptRunner::RegisterDump("clock", [](JsonWriter& j) {
        j.Field("t", platform::Time::time());
        j.Field("frame", platform::Time::frameCount());
    });
}

}  // namespace

// ---- JSON ----

std::string JsonWriter::Quote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as below 0x20; they are copied
    // unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The comma depends on body_ alone, so each call must be followed by exactly one value. Repeated
// keys are not detected.
void JsonWriter::Key(const std::string& key) {
    if (!body_.empty()) body_ += ",";
    body_ += Quote(key) + ":";
}

JsonWriter& JsonWriter::Field(const std::string& key, double v) {
    Key(key);
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(v)) {
        body_ += "null";
        return *this;
    }
    char buf[40];
    // Six significant digits: 0.5 stays 0.5, but 1234567 is written as 1.23457e+06. Exact counts
    // belong in the integer overload.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    body_ += buf;
    return *this;
}
JsonWriter& JsonWriter::Field(const std::string& key, long long v) {
    Key(key);
    body_ += std::to_string(v);
    return *this;
}
JsonWriter& JsonWriter::Field(const std::string& key, bool v) {
    Key(key);
    body_ += v ? "true" : "false";
    return *this;
}
JsonWriter& JsonWriter::Field(const std::string& key, const std::string& v) {
    Key(key);
    body_ += Quote(v);
    return *this;
}
// The text goes in unquoted and unchecked, so it must be one complete JSON value.
JsonWriter& JsonWriter::Raw(const std::string& key, const std::string& json) {
    Key(key);
    body_ += json;
    return *this;
}

// ---- runner ----

ScriptRunner& ScriptRunner::Main() {
    static ScriptRunner runner;
    return runner;
}

// Registering a name again replaces its handler in place instead of adding a second one.
void ScriptRunner::RegisterCommand(const std::string& name, Handler handler) {
    for (auto& [n, h] : Commands())
        if (n == name) {
            h = std::move(handler);
            return;
        }
    Commands().emplace_back(name, std::move(handler));
}

// Replacing in place lets Load register "prefs" on each call without printing it twice or moving
// it.
void ScriptRunner::RegisterDump(const std::string& name, DumpProvider provider) {
    for (auto& [n, p] : Dumps())
        if (n == name) {
            p = std::move(provider);
            return;
        }
    Dumps().emplace_back(name, std::move(provider));
}

// Registers the built-ins first, so the answer is right even before any script is loaded.
bool ScriptRunner::HasCommand(const std::string& name) {
    RegisterBuiltins();
    for (auto& [n, h] : Commands())
        if (n == name) return true;
    return false;
}

// Registered commands, dump providers and quitOnFailure_ survive. Clearing pending_ also discards
// key and finger releases still queued.
void ScriptRunner::Reset() {
    lines_.clear();
    next_ = 0;
    dumpTimes_.clear();
    pending_.clear();
    failed_ = false;
    error_.clear();
}

// Lines collect in parsed and join the queue only after the last one passes, so a rejected script
// leaves the queue as it was. Arguments are not checked here but by the handler when the line
// plays.
bool ScriptRunner::Load(const std::string& text, std::string& error, double startTime) {
    RegisterBuiltins();
    // The preference dump goes last: every key the game stored, as text.
    RegisterDump("prefs", [](JsonWriter& j) {
        JsonWriter prefs;
        platform::PrefStore::Main().ForEachAsText(
            [&prefs](const std::string& key, const std::string& value) { prefs.Field(key, value); });
        j.Raw("prefs", prefs.Text());
    });
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    double last = 0;
    std::vector<ScriptLine> parsed;
    while (std::getline(in, raw)) {
        ++number;
        // A comment starts at a '#' that begins a word; "NAME#k" is a name.
        std::string line = raw;
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                line = raw.substr(0, i);
                break;
            }
        std::istringstream words(line);
        std::string timeWord;
        if (!(words >> timeWord)) continue;  // blank or comment
        ScriptLine l;
        l.number = number;
        l.text = raw;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why + " (" + raw + ")";
            return false;
        };
        if (!ToDouble(timeWord, l.time) || l.time < 0) return fail("the line must start with a time in seconds");
        // Equal times are allowed and play in the order written. The comparison uses the script's
        // own times, before startTime is added.
        if (l.time < last) return fail("lines must be in time order");
        last = l.time;
        if (!(words >> l.command)) return fail("a command must follow the time");
        if (!HasCommand(l.command)) return fail("unknown command " + l.command);
        std::getline(words, l.rest);
        // Trimming \r as well accepts files with Windows line ends. For "  a b \r" from is 2 and
        // the last kept index 4, giving a length of 3: "a b".
        const size_t from = l.rest.find_first_not_of(" \t\r");
        l.rest = from == std::string::npos ? std::string() : l.rest.substr(from, l.rest.find_last_not_of(" \t\r") + 1 - from);
        std::istringstream argWords(l.rest);
        // Arguments split at whitespace with no quoting; a handler that needs spaces reads l.rest.
        for (std::string a; argWords >> a;) l.args.push_back(a);
        l.time += startTime;
        parsed.push_back(std::move(l));
    }
    // Lines still to play and the new ones merge in time order.
    lines_.insert(lines_.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    // Sorting starts at next_ because the lines before it have played and next_ is an index into
    // this same vector. Being stable, the sort puts earlier loaded lines first on equal times.
    std::stable_sort(lines_.begin() + static_cast<std::ptrdiff_t>(next_), lines_.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    // A folder, a device or a FIFO is no script (a folder used to read as
    // an empty one).
    std::string text;
    platform::FileReadResult read = platform::ReadRegularFile(path, kMaxScriptBytes, text);
    if (!read.ok()) {
        error = "cannot read the script " + path + " (" + read.problem + ")";
        return false;
    }
    // startTime is left at 0, so the times count from the start of the game clock, however late
    // the file is loaded.
    return Load(text, error);
}

void ScriptRunner::Attach() {
    // The hook keeps a plain pointer to this runner, which therefore has to outlive it.
    platform::Engine::Get().AddFrameStartHook([this] { Tick(); });
}

// On frame 120, Later(3, fn) is due on frame 123. Tick collects due entries before it runs
// anything, so one queued during a tick waits for the next tick even with frames at 0.
void ScriptRunner::Later(int frames, std::function<void()> fn) {
    pending_.push_back({platform::Time::frameCount() + frames, std::move(fn)});
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& why) {
    // The first failure that ends the run keeps its message.
    if (failed_) return;
    error_ = "script line " + std::to_string(line.number) + ": " + why + " (" + line.text + ")";
    std::cerr << "vosket: " << error_ << "\n";
    if (!quitOnFailure_) {
        // next_ is already past the failing line, so this drops everything still to play,
        // whichever Load added it, and keeps the line referred to here alive. failed_ stays false,
        // so scripts loaded later can play.
        lines_.resize(next_);
        return;
    }
    // Stops Tick from starting further lines and makes ExitCode return 2.
    failed_ = true;
    platform::Engine::Get().RequestQuit();
}

void ScriptRunner::RunLine(const ScriptLine& line) {
    for (auto& [name, handler] : Commands())
        if (name == line.command) {
            std::string why = handler(line);
            if (!why.empty()) Fail(line, why);
            return;
        }
    // A backstop: Load has already turned away names that are not registered.
    Fail(line, "unknown command " + line.command);
}

void ScriptRunner::Tick() {
    const long long frame = platform::Time::frameCount();
    // Follow-ups of earlier commands (a tap's release, a pinch's moves).
    std::vector<Pending> due;
    // Due entries move out of pending_ before any runs, because a follow-up such as the one of
    // "hold" calls Later and would upset this loop.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame <= frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs ahead of the new lines, so a release queued earlier comes before a press due on this
    // frame.
    for (auto& p : due) p.fn();
    // The small slack lets a clock that rounding left just under a line's time, such as
    // 1.9999999999 for 2, still play it on this frame.
    const double now = platform::Time::time() + 1e-9;
    while (!failed_ && next_ < lines_.size() && lines_[next_].time <= now) RunLine(lines_[next_++]);
    // Dumps come after the lines, so they show what those changed. The times need no order, and
    // each due one prints its own line.
    for (auto it = dumpTimes_.begin(); it != dumpTimes_.end();) {
        if (*it <= now) {
            Dump();
            it = dumpTimes_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string ScriptRunner::DumpLine() const {
    JsonWriter j;
    for (auto& [name, provider] : Dumps()) provider(j);
    return j.Text();
}

void ScriptRunner::Dump() const {
    // endl flushes, so a program reading the output gets each dump at once.
    std::cout << DumpLine() << std::endl;
}

}  // namespace Framework
