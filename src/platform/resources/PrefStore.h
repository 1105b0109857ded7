#pragma once
// The preference store: integers, floats and strings by key, kept in one
// file in the user's data directory.
//
// A set lands in memory at once. The disk is written by the frame loop's
// Tick at most once per flush interval (one second by default) while
// anything changed, and by Flush, which the engine calls at pause, when the
// window goes to the background and at teardown. So the game may save keys
// every frame without touching the disk every frame, and a crash loses at
// most one interval of play.
//
// Every write is atomic and keeps the previous good file as a backup, so a
// crash at any moment leaves a store that loads. A store that cannot be
// read (damaged, not a regular file, larger than kMaxFileBytes) falls back
// to the backup; with neither it starts empty. Both cases log a warning.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PrefStore {
public:
    static constexpr const char* kFileName = "prefs.dat";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr double kDefaultFlushInterval = 1.0;
    // A store file larger than this is not read at all: it is not one the
    // game wrote (a full store is a few hundred bytes).
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // The running game's store. It is memory-only until the app gives it a
    // directory with SetDirectory. It lives to the end of the process and is
    // not flushed by a destructor: the engine's teardown calls Flush.
    static PrefStore& Main();

    // "$XDG_DATA_HOME/vosket" when that variable holds an absolute path,
    // else "$HOME/.local/share/vosket". Not created here.
    static std::filesystem::path DefaultDirectory();

    PrefStore() = default;  // memory-only
    explicit PrefStore(const std::filesystem::path& directory) { SetDirectory(directory); }
    ~PrefStore();           // writes what is still unwritten
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Writes pending changes to the current directory, if any, then creates
    // the new one if needed and loads the store kept there, replacing what
    // is in memory; the app calls it before the game touches any key. False
    // (with a log line) when the directory cannot be created; the store then
    // stays memory-only.
    bool SetDirectory(const std::filesystem::path& directory);
    std::filesystem::path FilePath() const;  // empty when memory-only

    // A value stored under another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting the value a key already holds changes nothing and dirties
    // nothing.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    size_t KeyCount() const { return values_.size(); }
    // Every key with its value as text, in key order (for state dumps).
    template <class Fn>
    void ForEachAsText(Fn&& fn) const {
        for (const auto& [key, value] : values_) fn(key, ValueText(value));
    }

    // The frame loop calls this once per frame (after deferred destruction)
    // with the real, unscaled time since start in seconds. It writes when
    // something changed and at least FlushInterval has passed since the
    // last write. Returns true when it wrote.
    bool Tick(double realTimeSeconds);
    // Writes now when something changed. True when the disk holds what
    // memory holds afterwards (also when there was nothing to write); false
    // when memory-only or when the write failed.
    bool Flush();

    // The owner of the values found what was loaded readable but not sane
    // and repairs it: the file it came from must not become the backup. The
    // next write replaces that file and leaves the backup as it was, so the
    // last good copy stays until a write made from repaired values.
    void DistrustLoadedFile() { mainFileGood_ = false; }

    // False while progress is not reaching the disk: the folder could not be
    // made, or the last write failed (full, read-only). The changes stay in
    // memory and are written once a write succeeds again.
    bool Keeps() const { return !directoryRefused_ && !writeFailing_; }

    // Called after every write that reached the disk, with the whole file
    // as written (the browser keeps its own copy of each).
    using WrittenFn = std::function<void(std::string_view file)>;
    void OnWritten(WrittenFn fn) { onWritten_ = std::move(fn); }

    void SetFlushInterval(double seconds) { flushInterval_ = seconds; }
    double FlushInterval() const { return flushInterval_; }
    bool IsDirty() const { return dirty_; }

    // Disk traffic since construction, for benchmarks and tests.
    uint64_t WriteCount() const { return writeCount_; }
    uint64_t BytesWritten() const { return bytesWritten_; }

private:
    using Value = std::variant<int, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    static std::string ValueText(const std::variant<int, float, std::string>& v);
    template <class T>
    void Set(std::string_view key, T&& value);
    template <class T>
    const T* Find(std::string_view key) const;

    void Load();
    bool Write(double now);

    std::filesystem::path directory_;
    Map values_;
    bool dirty_ = false;
    bool mainFileGood_ = false;  // the main file on disk is known to load
    bool writeFailing_ = false;  // logs a failing disk once, not every tick
    bool directoryRefused_ = false;
    double flushInterval_ = kDefaultFlushInterval;
    std::optional<double> lastWriteTime_;
    double lastTickTime_ = 0.0;
    uint64_t writeCount_ = 0;
    uint64_t bytesWritten_ = 0;
    std::string buffer_;  // reused serialisation buffer
    WrittenFn onWritten_;
};

}  // namespace platform
