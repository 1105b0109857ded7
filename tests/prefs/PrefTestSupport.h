#pragma once
// A fresh, private directory per test, removed afterwards; a feeder for
// FIFOs planted where the game reads a file.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace prefs_test {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vosket-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same directory twice, the first time while still in use.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Writes bytes to whoever opens the FIFO for reading, over and over until
// destroyed: code that reads a FIFO it should have refused gets the bytes
// (and does not hang), so a test sees the fault.
class FifoFeeder {
public:
    FifoFeeder(std::filesystem::path fifo, std::string bytes) : fifo_(std::move(fifo)), bytes_(std::move(bytes)) {
        previous_ = ::signal(SIGPIPE, SIG_IGN);
        thread_ = std::thread([this] {
            while (!stop_) {
                int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    (void)!::write(fd, bytes_.data(), bytes_.size());
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~FifoFeeder() {
        stop_ = true;
        thread_.join();
        ::signal(SIGPIPE, previous_);
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

private:
    std::filesystem::path fifo_;
    std::string bytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    void (*previous_)(int) = nullptr;
};

}  // namespace prefs_test
