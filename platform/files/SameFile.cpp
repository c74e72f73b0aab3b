#include "platform/files/SameFile.h"

#include <sys/stat.h>

namespace velmora::files {

namespace {

struct Identity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

Identity identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino};
}

bool same(const std::string& a, const Identity& ia, const std::string& b, const Identity& ib) {
    if (a == b) return true;
    return ia.known && ib.known && ia.device == ib.device && ia.inode == ib.inode;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) { return same(a, identity(a), b, identity(b)); }

std::optional<std::string> repeatedFile(const std::vector<std::string>& paths) {
    std::vector<Identity> ids;
    ids.reserve(paths.size());
    for (const std::string& p : paths) ids.push_back(identity(p));
    for (std::size_t k = 1; k < paths.size(); ++k)
        for (std::size_t i = 0; i < k; ++i)
            if (same(paths[i], ids[i], paths[k], ids[k])) return paths[k];
    return std::nullopt;
}

}  // namespace velmora::files
