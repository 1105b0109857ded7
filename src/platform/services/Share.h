#pragma once
// Sharing a file, behind the interface a phone's share sheet implements.
// The game calls Share; each platform implements ShareService in a file of
// its own (services/desktop/, services/headless/, services/web/), the build
// choosing the desktop's or the browser's and a headless run the headless
// one. Reports reach the game on the main thread, from Pump().
//
// What every platform's ShareService does: report exactly one outcome for
// each file, from any thread; Shared only when the file really went
// somewhere, NotShared when the player turned it down or there is no file,
// Unknown when there is nothing to share with.
// - desktop: no share sheet and nothing that really shares, so Unknown, and
//   no program opens (a viewer popping up over the game was no share);
// - headless: the scripted outcomes in order, then Unknown;
// - browser: the page's share sheet where the browser shares files, its
//   answer the outcome; elsewhere the file downloads (Unknown).
//
// Also here: running the desktop's helper programs without a shell, which
// the gallery's picker uses as well.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };
// The share target that goes with Unknown where the file was downloaded
// instead (a browser without a share sheet for files).
inline constexpr const char* kShareTargetDownload = "download";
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

class ShareService {
public:
    using Report = std::function<void(ShareResult result, std::string shareTarget)>;
    virtual ~ShareService() = default;
    virtual void ShareFile(const std::string& path, const std::string& subject, const std::string& text,
                           Report report) = 0;
    // Scripted outcomes, where the platform takes them.
    virtual void ScriptNext(ShareResult result) { (void)result; }
    virtual void Reset() {}
};

// The build's own (the desktop's or the browser's) and the headless one.
ShareService& PlatformShare();
ShareService& HeadlessShare();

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
