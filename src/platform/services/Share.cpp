/*
 * Routes a share to the headless or the build's own service and brings the outcome back through a
 * locked queue, so the game's callback runs inside Pump() even when the service answers at once.
 * Each report holds its own reference to the queue. The helper-program half is separate:
 * FindProgram resolves a name and RunProgram starts it, drains its output and then reaps it.
 */
#include "platform/services/Share.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace platform {

const char* ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        default: return "Unknown";
    }
}

namespace Desktop {

// Empty PATH entries are skipped, not read as the current folder. With "/a::/b" the pieces are
// "/a", "" and "/b"; start then becomes 7, past the size of 6, and the loop ends.
std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string file = dir + "/" + name;
            struct stat st {};
            if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0) return file;
        }
        start = end + 1;
    }
    return {};
}

ProgramRun RunProgram(const std::vector<std::string>& argv) {
    ProgramRun run;
    if (argv.empty()) return run;
    const std::string program = FindProgram(argv[0]);
    if (program.empty()) return run;

    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 copy on standard output loses
    // the flag and survives.
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or read() below would never see end of file.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    run.started = true;
    char buf[4096];
    // Drained before waitpid: a child blocked on a full pipe would never exit.
    for (;;) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) run.output.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit code and reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(fn));
}

void MainThreadQueue::Run() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so the functions run unlocked: one that calls Post doesn't deadlock, and its
        // addition waits for the next Run.
        due.swap(queued_);
    }
    for (auto& fn : due)
        if (fn) fn();
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
}

}  // namespace Desktop

namespace {

// Shared with the worker threads, which may outlive a run.
std::shared_ptr<Desktop::MainThreadQueue>& Queue() {
    static auto queue = std::make_shared<Desktop::MainThreadQueue>();
    return queue;
}

}  // namespace

void Share::ShareFile(const std::string& path, const std::string& subject, const std::string& text,
                      Callback callback) {
    auto queue = Queue();
    auto report = [queue, callback](ShareResult result, std::string target) {
        queue->Post([callback, result, target] {
            if (callback) callback(result, target);
        });
    };
    ShareService& service = Application::isHeadless() ? HeadlessShare() : PlatformShare();
    service.ShareFile(path, subject, text, std::move(report));
}

void Share::Pump() { Queue()->Run(); }

void Share::ScriptNext(ShareResult result) { HeadlessShare().ScriptNext(result); }

void Share::Reset() {
    Queue()->Clear();
    HeadlessShare().Reset();
}

}  // namespace platform
