#pragma once
// Putting what was written on the device. A rename is only as lasting as the folder entry it changed and
// the data of the file it names: a power cut after an unflushed rename over a file can leave the new name
// on an empty file and the earlier one gone. Every commit therefore flushes each new file before anything
// earlier is moved aside and the folder after the renames (ReplaceTogether::commit).
#include <string>

namespace velmora::files {

// Flushes the data and size of the file at path; false (errno set) when it cannot be opened or flushed.
bool flushFile(const std::string& path);
// Flushes the entries of a folder ("" or "." for the current one); false (errno set) as above.
bool flushFolder(const std::string& folder);
// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string folderOfPath(const std::string& path);

}  // namespace velmora::files
