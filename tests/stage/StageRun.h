#pragma once
// Runs the real binary headless with a script and reads back its state
// dumps (one JSON object per line on standard output) and its log.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "prefs/PrefTestSupport.h"

namespace stage_test {

// The popups' class names, as the dump's "popups" lists them.
constexpr const char* kStore = "Framework.UI.UIPopupStore";
constexpr const char* kShopMsg = "Framework.UI.UIPopupShopMsg";
constexpr const char* kGameEnd = "Framework.UI.UIPopupGameEnd";
constexpr const char* kMsgBox = "Framework.UI.UIPopupMsgBox";
constexpr const char* kOption = "Framework.UI.UIPopupOption";

// Just enough JSON for the dumps: objects, arrays, strings, numbers, bools.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    const Json& operator[](const std::string& key) const {
        static const Json none;
        auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
    const Json& operator[](size_t i) const {
        static const Json none;
        return i < items.size() ? items[i] : none;
    }
    size_t size() const { return items.size(); }

    static Json Parse(const std::string& text) {
        size_t at = 0;
        return Value(text, at);
    }

private:
    static void Skip(const std::string& t, size_t& i) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
    }
    static std::string Str(const std::string& t, size_t& i) {
        std::string out;
        for (++i; i < t.size() && t[i] != '"'; ++i) {
            if (t[i] == '\\' && i + 1 < t.size()) {
                ++i;
                out += t[i] == 'n' ? '\n' : t[i];
            } else {
                out += t[i];
            }
        }
        ++i;
        return out;
    }
    static Json Value(const std::string& t, size_t& i) {
        Json v;
        Skip(t, i);
        if (i >= t.size()) return v;
        char c = t[i];
        if (c == '{') {
            v.kind = Object;
            ++i;
            for (Skip(t, i); i < t.size() && t[i] != '}';) {
                std::string key = Str(t, i);
                Skip(t, i);
                ++i;  // ':'
                v.fields[key] = Value(t, i);
                Skip(t, i);
                if (t[i] == ',') ++i;
                Skip(t, i);
            }
            ++i;
        } else if (c == '[') {
            v.kind = Array;
            ++i;
            for (Skip(t, i); i < t.size() && t[i] != ']';) {
                v.items.push_back(Value(t, i));
                Skip(t, i);
                if (t[i] == ',') ++i;
                Skip(t, i);
            }
            ++i;
        } else if (c == '"') {
            v.kind = String;
            v.s = Str(t, i);
        } else if (t.compare(i, 4, "true") == 0 || t.compare(i, 5, "false") == 0) {
            v.kind = Bool;
            v.b = t[i] == 't';
            i += v.b ? 4 : 5;
        } else if (t.compare(i, 4, "null") == 0) {
            i += 4;
        } else {
            v.kind = Number;
            size_t used = 0;
            v.n = std::stod(t.substr(i), &used);
            i += used;
        }
        return v;
    }
};

struct StageRun {
    int code = -1;
    std::vector<Json> dumps;
    std::string err;
    std::string log;

    // The first dump of the stage screen; null when the stage was never entered.
    const Json* FirstStage() const {
        for (const Json& d : dumps)
            if (d["scene"].s == "STAGE") return &d;
        return nullptr;
    }
    // The first dump at or after game time t.
    const Json* At(double t) const {
        for (const Json& d : dumps)
            if (d["t"].n >= t - 1e-6) return &d;
        return nullptr;
    }
};

// Runs the game headless for `seconds` with the script text in dataDir.
inline StageRun RunStage(const std::filesystem::path& dataDir, const std::string& script, double seconds) {
    const std::filesystem::path scriptFile = dataDir / "script.txt";
    const std::filesystem::path logFile = dataDir / "run.log";
    const std::filesystem::path errFile = dataDir / "stderr.txt";
    {
        std::ofstream out(scriptFile);
        out << script;
    }
    std::ostringstream cmd;
    cmd << VOSKET_BINARY << " --headless --seconds " << seconds << " --data-dir " << dataDir.string()
        << " --script " << scriptFile.string() << " --log " << logFile.string() << " 2>" << errFile.string();
    StageRun r;
    FILE* p = popen(cmd.str().c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') r.dumps.push_back(Json::Parse(line));
    r.err = prefs_test::ReadAll(errFile);
    r.log = prefs_test::ReadAll(logFile);
    return r;
}

// A script built out of order; Text() puts the lines in time order (lines of
// the same time keep the order they were added in).
class Script {
public:
    Script& Add(double t, const std::string& command) {
        lines_.push_back({t, command});
        return *this;
    }
    // A dump every `step` seconds from `from` to `to`.
    Script& Dumps(double from, double to, double step) {
        for (int i = 0; from + i * step <= to + 1e-9; ++i) Add(from + i * step, "dump");
        return *this;
    }
    std::string Text() const {
        auto sorted = lines_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::ostringstream s;
        s.precision(10);
        for (const auto& [t, command] : sorted) s << t << " " << command << "\n";
        return s.str();
    }

private:
    std::vector<std::pair<double, std::string>> lines_;
};

// The open popups' class names in a state line, bottom first.
inline std::vector<std::string> Popups(const Json& dump) {
    std::vector<std::string> out;
    for (const Json& p : dump["popups"].items) out.push_back(p.s);
    return out;
}

inline bool HasPopup(const Json& dump, const std::string& id) {
    for (const Json& p : dump["popups"].items)
        if (p.s == id) return true;
    return false;
}

}  // namespace stage_test
