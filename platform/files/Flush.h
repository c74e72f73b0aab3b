#pragma once
// Putting what was written on the device. A rename is only as lasting as the folder entry it changed and
// the data of the file it names: a power cut after an unflushed rename over a file can leave the new name
// on an empty file and the earlier one gone. Every commit therefore flushes each new file before anything
// earlier is moved aside and the folder after the renames (ReplaceTogether::commit).
#include <string>

namespace velmora::files {

// Asks the system to start putting what was written to the open file on the device, without waiting for
// it. A writer that calls this as it goes leaves the commit's flush only the last part to wait for, where
// a file of tens of megabytes would otherwise be written out while the commit waits.
void startWriteback(int fd);
// Flushes the data and size of the file at path; false (errno set) when it cannot be opened or flushed.
bool flushFile(const std::string& path);
// Flushes the entries of a folder ("" or "." for the current one); false (errno set) as above.
bool flushFolder(const std::string& folder);
// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string folderOfPath(const std::string& path);

}  // namespace velmora::files
