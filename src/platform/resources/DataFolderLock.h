#pragma once
// One running game per data folder. Two games on one save would both write
// it and delete each other's temporary files, and the last to quit would
// wipe the other's progress; so the game holds an exclusive lock on the
// folder (flock on "vosket.lock" in it) for as long as it runs, and a
// second copy that finds it held quits without writing anything.
//
// The lock goes with the process: a game that crashes or is killed leaves
// the file, never a stale lock.
#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "vosket.lock";

    enum class State {
        None,           // not tried, or released
        Held,           // this process holds the folder
        HeldElsewhere,  // another running game holds it
        Unavailable,    // the folder cannot be locked at all (why())
    };

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries once, without waiting. In a folder where the lock file cannot
    // be made (a read-only folder) the folder itself is locked.
    State Acquire(const std::filesystem::path& directory);
    void Release();
    State state() const { return state_; }
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    State state_ = State::None;
    std::string why_;
};

}  // namespace platform
