/*
 * Reads a whole file into memory under a size cap. OpenChecked opens the path and judges the open
 * descriptor, and ReadRegularFile then reads from that same descriptor, so the file that was
 * checked is the file that is read, even if the path is replaced meanwhile. A failure on either
 * side ends up as text in the result's problem.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Call it before close or any other call that may change errno.
std::string Why() { return std::strerror(errno); }

// Opens path without waiting (a FIFO with no writer would block the open)
// and checks what it is. Returns the descriptor, or -1 with r.problem set.
int OpenChecked(const std::filesystem::path& path, size_t maxBytes, FileReadResult& r, size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.missing = true;
            r.problem = "missing";
        } else {
            r.problem = "cannot open (" + Why() + ")";
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.problem = "cannot open (" + Why() + ")";
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        r.problem = "not a regular file";
        ::close(fd);
        return -1;
    }
    // The cap is inclusive: a file of exactly maxBytes passes.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        r.problem = "too large (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes)";
        ::close(fd);
        return -1;
    }
    size = static_cast<size_t>(st.st_size);
    return fd;
}

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& out) {
    FileReadResult r;
    size_t size = 0;
    int fd = OpenChecked(path, maxBytes, r, size);
    if (fd < 0) return r;
    // The file may grow while it is read: one byte past the cap tells.
    std::string data;
    // The spare byte lets an unchanged file end without growing the buffer: for 10 bytes the
    // buffer is 11, one read can give 10 and the next gives 0.
    data.resize(size < maxBytes ? size + 1 : maxBytes + 1);
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            // A full buffer of maxBytes + 1 already proves the file too large, so reading stops
            // and the check after the loop reports it.
            if (data.size() > maxBytes) break;
            data.resize(std::min(maxBytes + 1, data.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost, so it is tried
            // again.
            if (errno == EINTR) continue;
            r.problem = "cannot read (" + Why() + ")";
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        r.problem = "too large (more than " + std::to_string(maxBytes) + " bytes)";
        return r;
    }
    data.resize(got);
    out = std::move(data);
    return r;
}

}  // namespace platform
