#include "viewer/TableCopies.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/errors/RunTimeError.h"
#include "platform/files/AdvisoryLock.h"

namespace velmora::viewer {

namespace {

// The copies this instance holds: path, open descriptor carrying the lock.
std::map<std::string, int>& held() {
    static std::map<std::string, int> copies;
    return copies;
}

std::error_code lastError() { return {errno, std::generic_category()}; }

}  // namespace

bool claimTableCopy(const std::string& path) {
    // A few tries cover an instance that removes the new, not yet locked file as one left behind.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) return false;
            throw RunTimeError(err::PathFileAccessError, "Path/File access error: " + path + " (" +
                                                             lastError().message() + ")");
        }
        if (!files::lockExclusiveNow(fd)) {
            ::close(fd);
            return false;
        }
        if (files::stillNamed(fd, path)) {
            held()[path] = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool removeTableCopy(const std::string& path, std::error_code& ec) {
    ec.clear();
    // Removed while still locked, so that no other instance takes the name for a new copy in between.
    if (const auto own = held().find(path); own != held().end()) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) ec = lastError();
        ::close(own->second);
        held().erase(own);
        return !ec;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        ec = lastError();
        return false;
    }
    if (!files::lockExclusiveNow(fd)) {
        if (errno != EWOULDBLOCK) ec = lastError();
        ::close(fd);
        return false;
    }
    if (files::stillNamed(fd, path) && ::unlink(path.c_str()) != 0 && errno != ENOENT) ec = lastError();
    ::close(fd);
    return !ec;
}

}  // namespace velmora::viewer
