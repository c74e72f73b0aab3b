/*
 * Wraps flock-based exclusive locks on open files and folders, retrying calls cut short by a
 * signal.
 */
#include "platform/files/AdvisoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::files {

bool lockExclusiveNow(int fd) {
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

bool stillNamed(int fd, const std::string& path) {
    struct stat open, named;
    // The same device and inode mean the path still names the open file; a file renamed or
    // replaced since opening fails.
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

FolderTurn::FolderTurn(const std::string& folder, Waiting waiting) {
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int locked;
    do locked = ::flock(fd_, waiting == Waiting::Wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // errno is read before close can change it; EWOULDBLOCK marks a lock held elsewhere, other
        // failures do not.
        busy_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

FolderTurn::~FolderTurn() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velmora::files
