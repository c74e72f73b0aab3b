/*
 * Flushes written files and folders to the device, and derives a path's folder for the folder
 * flush.
 */
#include "platform/files/Flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::files {

namespace {

bool flushOpened(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    // Kept across close so the caller sees fsync's error rather than close's.
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

}  // namespace

void startWriteback(int fd) {
    // Only a hint: where the system cannot do it, the commit's flush still writes everything.
    const int error = errno;
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // Restored so a failed hint leaves errno as the caller had it.
    errno = error;
}

bool flushFile(const std::string& path) { return flushOpened(path, O_RDONLY); }

bool flushFolder(const std::string& folder) {
    return flushOpened(folder.empty() ? std::string(".") : folder, O_RDONLY | O_DIRECTORY);
}

std::string folderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "a/b/c" gives "a/b", "/x" gives "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace velmora::files
