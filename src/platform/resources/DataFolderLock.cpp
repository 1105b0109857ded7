#include "platform/resources/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// The lock file is never written: it is opened as the save's temporary is
// (no link followed, no wait on a FIFO) and must be a plain file.
int OpenLockFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES))
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
}  // namespace

DataFolderLock::State DataFolderLock::Acquire(const std::filesystem::path& directory) {
    Release();
    int fd = OpenLockFile(directory / kFileName);
    if (fd < 0) fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why_ = std::strerror(errno);
        return state_ = State::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return state_ = State::HeldElsewhere;
        why_ = std::strerror(error);
        return state_ = State::Unavailable;
    }
    fd_ = fd;
    return state_ = State::Held;
}

void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::None;
    why_.clear();
}

}  // namespace platform
