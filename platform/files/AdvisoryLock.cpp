#include "platform/files/AdvisoryLock.h"

#include <sys/file.h>
#include <sys/stat.h>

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
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace velmora::files
