/*
 * Takes a folder's lock file without waiting, and keeps it only while the locked file still has
 * its name.
 */
#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/AdvisoryLock.h"

namespace velmora::files {

FolderLock::FolderLock(const std::string& folder, const std::string& lockFileName)
    : path_(folder.empty() || folder.back() == '/' ? folder + lockFileName : folder + "/" + lockFileName) {
    // A few tries cover a holder that deletes the file between our open and our lock.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return;
        if (!lockExclusiveNow(fd)) {
            // Any other failure leaves busy_ false: the lock is not held, yet not reported as
            // taken by another.
            busy_ = errno == EWOULDBLOCK;
            ::close(fd);
            return;
        }
        if (stillNamed(fd, path_)) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace velmora::files
