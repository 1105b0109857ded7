#pragma once
// Headless automation: a script of time-stamped commands, one per line,
//
//   <seconds> <command> [args]      # a comment
//
// with seconds on the game clock since start, lines in time order. The
// runner plays each line at the start of the first frame whose game clock
// has reached its time, before that frame reads input. Subsystems add their
// own commands and their own fields of the state dump.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Framework {

// A JSON object written field by field: {"a":1,"b":"x"}.
class JsonWriter {
public:
    JsonWriter& Field(const std::string& key, double v);
    JsonWriter& Field(const std::string& key, long long v);
    JsonWriter& Field(const std::string& key, int v) { return Field(key, static_cast<long long>(v)); }
    JsonWriter& Field(const std::string& key, bool v);
    JsonWriter& Field(const std::string& key, const std::string& v);
    JsonWriter& Field(const std::string& key, const char* v) { return Field(key, std::string(v)); }
    // Raw JSON (an array or object made by another writer).
    JsonWriter& Raw(const std::string& key, const std::string& json);
    std::string Text() const { return "{" + body_ + "}"; }
    static std::string Quote(const std::string& s);

private:
    void Key(const std::string& key);
    std::string body_;
};

struct ScriptLine {
    int number = 0;      // 1-based line in the file
    double time = 0;
    std::string command;
    std::vector<std::string> args;
    std::string rest;    // what follows the command, trimmed (a path may hold spaces)
    std::string text;    // the line as written
};

class ScriptRunner {
public:
    // A command's handler: empty result on success, else the error.
    using Handler = std::function<std::string(const ScriptLine& line)>;
    using DumpProvider = std::function<void(JsonWriter& json)>;

    static ScriptRunner& Main();

    // Parses the script and adds its lines, their times counted from
    // startTime on the game clock; false with an error naming the line.
    bool Load(const std::string& text, std::string& error, double startTime = 0);
    // A regular file of at most kMaxScriptBytes.
    bool LoadFile(const std::string& path, std::string& error);
    static constexpr size_t kMaxScriptBytes = 16u << 20;
    void AddDumpTime(double t) { dumpTimes_.push_back(t); }

    static void RegisterCommand(const std::string& name, Handler handler);
    static void RegisterDump(const std::string& name, DumpProvider provider);
    static bool HasCommand(const std::string& name);

    // Hooks the runner into the engine's frame start.
    void Attach();
    // Plays the lines that are due; called at each frame start.
    void Tick();
    // The state as one JSON line.
    std::string DumpLine() const;
    void Dump() const;

    // After the run: 0, or 2 when a line failed (its error was printed).
    int ExitCode() const { return failed_ ? 2 : 0; }
    const std::string& Error() const { return error_; }
    void Reset();
    // A failing line ends the run (the default); a page that scripts the
    // game instead drops the rest of that script and plays on.
    void SetQuitOnFailure(bool quit) { quitOnFailure_ = quit; }

    // Runs fn at the start of the frame that comes `frames` frames later.
    void Later(int frames, std::function<void()> fn);

private:
    void Fail(const ScriptLine& line, const std::string& why);
    void RunLine(const ScriptLine& line);
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    std::vector<double> dumpTimes_;
    struct Pending {
        long long frame;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    bool failed_ = false;
    bool quitOnFailure_ = true;
    std::string error_;
};

}  // namespace Framework
