#pragma once
// Sharing a file, behind the interface a phone's share sheet implements.
//
// A desktop has no share sheet and nothing on it that really shares, so the
// desktop reports Unknown (nothing to share with) and opens no program: a
// viewer popping up over the game was no share. A phone build puts its share
// sheet behind the same call. Headless runs can script the next outcome;
// unscripted they report Unknown too. Reports reach the game on the main
// thread, from Pump().
//
// Also here: running the desktop's helper programs without a shell, which
// the gallery's picker uses as well.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };
const char* ShareResultName(ShareResult result);

class Share {
public:
    using Callback = std::function<void(ShareResult result, const std::string& shareTarget)>;

    // Shares the file at path; the callback runs later, on the main thread.
    static void ShareFile(const std::string& path, const std::string& subject, const std::string& text,
                          Callback callback);
    // Delivers the reports that have arrived (once per frame).
    static void Pump();
    // Headless: the outcome of the next share (Shared or NotShared).
    static void ScriptNext(ShareResult result);
    // Drops pending reports and scripted outcomes.
    static void Reset();
};

namespace Desktop {

// The full path of a program found on PATH, or empty.
std::string FindProgram(const std::string& name);

struct ProgramRun {
    bool started = false;  // false: the program could not be run at all
    int exitCode = -1;
    std::string output;    // what it wrote on standard output
};

// Runs argv[0] from PATH with these arguments (no shell), waits for it and
// collects its standard output. Blocks: call it from a worker thread when
// the program may wait for the player.
ProgramRun RunProgram(const std::vector<std::string>& argv);

// Runs a function on the main thread at the next Pump of the service that
// owns the queue.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    void Run();
    void Clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace Desktop

}  // namespace platform
