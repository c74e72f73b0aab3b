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

// An exclusive lock on a folder for the life of the object, waited for. The commits of an output folder,
// and the settling of what killed ones left there, take it, so that they come one at a time whichever
// process makes them (two windows, or two jobs converting into one folder at once): one commit moving
// aside the files another has just put in place, while the other settles its own run, left files of two
// sets under the names of one. A folder that cannot be opened or locked (a file system without locks)
// goes unlocked: the commit still runs, only without the guard.
class FolderTurn {
public:
    // NotNow: taken at once or not at all (busy() then tells that another process has it).
    enum class Waiting { Wait, NotNow };
    explicit FolderTurn(const std::string& folder, Waiting waiting = Waiting::Wait);
    ~FolderTurn();
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;
    // The folder is ours until the object goes: no commit of another process is under way in it.
    bool held() const { return fd_ >= 0; }
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace velmora::files
