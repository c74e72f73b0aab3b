#include "platform/files/SameFile.h"

#include <sys/stat.h>

#include <set>
#include <utility>

namespace velmora::files {

namespace {

// The files of a list, each by its text and, where it can be looked at, by its device and inode: one
// look-up per path, so that lists of thousands of files are told apart in a moment.
class Seen {
public:
    // False when the path names a file seen already; otherwise it is seen from now on.
    bool add(const std::string& path) {
        if (!texts_.insert(path).second) return false;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return true;
        return ids_.insert({st.st_dev, st.st_ino}).second;
    }

private:
    std::set<std::string> texts_;
    std::set<std::pair<dev_t, ino_t>> ids_;
};

}  // namespace

std::optional<std::string> repeatedFile(const std::vector<std::string>& paths) {
    Seen seen;
    for (const std::string& p : paths)
        if (!seen.add(p)) return p;
    return std::nullopt;
}

std::vector<std::string> unlistedFiles(const std::vector<std::string>& listed, const std::vector<std::string>& adding) {
    Seen seen;
    for (const std::string& p : listed) seen.add(p);
    std::vector<std::string> added;
    for (const std::string& p : adding)
        if (seen.add(p)) added.push_back(p);
    return added;
}

}  // namespace velmora::files
