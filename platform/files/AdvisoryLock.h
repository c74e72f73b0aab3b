#pragma once
// The advisory locks by which processes tell each other that a file is in use: the system drops them when
// the holder ends, however it ends.
#include <string>

namespace velmora::files {

// An exclusive lock on the open file, taken at once or not at all (a signal does not break it off). False
// when another process holds one; errno then tells (EWOULDBLOCK).
bool lockExclusiveNow(int fd);

// Whether the open file is still the one the path names. A lock counts only on the file that still has the
// name: a holder that deletes the file before it lets go leaves whoever opened it just before with a lock
// on a file nobody else can find.
bool stillNamed(int fd, const std::string& path);

}  // namespace velmora::files
