#pragma once
// Three-level log to standard error and, optionally, to a log file.
// Much of the game's behaviour is defined by exact log texts, so tests can
// capture every line with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "INFO", "WARNING", "ERROR"

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// Every line also goes to this file as "LEVEL text". Empty path closes it.
bool SetFile(const std::string& path);
// The same for a file in a folder others may have written to (the data
// folder): a symbolic link there is not followed, a FIFO or device does not
// block the game, and anything but a plain file of one name is refused.
// Empty on success, else why the file was refused; the log then goes to
// standard error only.
std::string SetPlainFile(const std::string& path);
// Standard error echo (on by default; the test runner turns it off).
void SetEcho(bool echo);

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
}  // namespace Log

// Collects every log line written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;                  // a line equal to text
    bool ContainsPart(std::string_view part) const;              // a line containing part
    int Count(std::string_view text) const;                      // lines equal to text
    int IndexOf(std::string_view text) const;                    // first line equal, -1 if none
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sinkId_ = -1;
};

}  // namespace platform
