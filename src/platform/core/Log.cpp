/*
 * Sends each log line to standard error, an optional file and the registered sinks. All of it
 * shares one LogState, and each function that touches that state takes its mutex, so lines from
 * different threads do not mix. LogCapture is a sink with a lifetime: it registers itself when
 * built, copies each line, and removes itself when destroyed.
 */
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    // Reached only by a value outside the enum.
    return "INFO";
}

namespace {
// The app-services continuation may log from its worker thread, so the log
// is the one place that takes a lock.
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const char* name = LogLevelName(level);
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    if (s.echo) std::fprintf(stderr, "%s %.*s\n", name, static_cast<int>(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s %.*s\n", name, static_cast<int>(text.size()), text.data());
        // Flushed line by line, so that a crash does not take the last lines with it.
        std::fflush(s.file);
    }
    // Sinks run with the mutex held, and it is not recursive: a sink must not log, nor add or
    // remove sinks.
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

bool SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

std::string SetPlainFile(const std::string& path) {
    // Closes the old file first, so after a refusal no file is in use. SetFile takes the mutex
    // itself, so it must not be held here.
    SetFile("");
    if (path.empty()) return {};
    // Opened as the save's temporary file is: no link followed, no wait for
    // a FIFO's reader, and only then truncated.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // O_NOFOLLOW turns a link into ELOOP, and opening a FIFO that nobody reads gives ENXIO. A
        // FIFO with a reader does open, and is caught by the type check below.
        if (errno == ELOOP) return "a symbolic link";
        if (errno == ENXIO) return "a FIFO";
        return std::strerror(errno);
    }
    struct stat st {};
    // The checks look at the open descriptor, not the path, and truncation comes last, so a
    // refused file keeps its contents. One with a second hard link is refused because emptying it
    // would empty it under the other name too.
    std::string problem;
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        problem = S_ISFIFO(st.st_mode) ? "a FIFO" : S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    else if (st.st_nlink > 1)
        problem = "a file with other names";
    else if (::ftruncate(fd, 0) != 0)
        problem = std::strerror(errno);
    std::FILE* file = nullptr;
    if (problem.empty()) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // Mode "w" does not truncate through fdopen, hence the ftruncate above. On success the
        // stream owns the descriptor; on failure it is still closed by hand.
        file = ::fdopen(fd, "w");
        if (!file) problem = std::strerror(errno);
    }
    if (!file) {
        ::close(fd);
        return problem;
    }
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file = file;
    return {};
}

void SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

int AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids only count up, so an old id can never remove a newer sink.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

}  // namespace Log

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why a capture cannot be copied. Lines are
    // added under the log's mutex but read without it, so read them while no other thread is
    // logging.
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

// Waits for the mutex, so once it returns no Write is still using lines_.
LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

bool LogCapture::ContainsPart(std::string_view part) const {
    for (const Line& l : lines_)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const Line& l : lines_)
        if (l.text == text) ++n;
    return n;
}

int LogCapture::IndexOf(std::string_view text) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].text == text) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
