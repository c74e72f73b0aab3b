/*
 * Finds which letter case an output file's extension is written in, from a folder listing or, when
 * there is none, the exact name; sameIgnoringCase compares the extensions and presentFiles turns
 * the result into paths.
 */
#include "platform/files/ExtensionCase.h"

#include <dirent.h>
#include <sys/stat.h>

namespace velmora::files {

namespace {

// lstat, so a symbolic link counts as standing even when what it points at is gone.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Only ASCII letters fold; other bytes, such as those of UTF-8, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::vector<std::string> presentExtensions(const std::string& base, const std::string& ext,
                                           const std::vector<std::string>* listed) {
    const std::size_t slash = base.rfind('/');
    const std::string folderPrefix = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
    const std::string name = base.substr(folderPrefix.size());
    std::vector<std::string> own;
    if (!listed) {
        own = folderEntries(folderPrefix);
        listed = &own;
    }
    std::vector<std::string> found;
    for (const std::string& entry : *listed) {
        // The base must match in its own case and only the extension is compared loosely: for base
        // "X" and ".shp", "X.SHP" and "X.shp" are found, "x.shp" is not.
        if (entry.size() != name.size() + ext.size() || entry.compare(0, name.size(), name) != 0) continue;
        const std::string_view tail = std::string_view(entry).substr(name.size());
        // The exists check drops an entry removed since the folder was listed.
        if (sameIgnoringCase(tail, ext) && exists(folderPrefix + entry)) found.emplace_back(tail);
    }
    // A folder that cannot be listed (no read permission) still answers for the exact name.
    if (found.empty() && exists(base + ext)) found.push_back(ext);
    return found;
}

std::vector<std::string> presentFiles(const std::string& base, const std::string& ext) {
    std::vector<std::string> paths;
    for (const std::string& e : presentExtensions(base, ext)) paths.push_back(base + e);
    return paths;
}

}  // namespace velmora::files
