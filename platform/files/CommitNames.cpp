/*
 * Builds and reads back the names a run writes under before its output is put in place. The
 * constructor fingerprints the base's file name once into prefix_, and temporary() and
 * movedAside() add the process id and extension to it. anyLeftover() takes a found name apart from
 * the right, and leftover() keeps only those of this base.
 */
#include "platform/files/CommitNames.h"

#include <charconv>
#include <cstdint>

namespace velmora::files {

namespace {

// An extension a run may write: a dot and a few letters or digits.
bool isExtension(std::string_view s) {
    // At most seven letters or digits after the dot, so ".commit" (six) fits; a bare "." does not.
    if (s.size() < 2 || s.size() > 8 || s.front() != '.') return false;
    for (char c : s.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// FNV-1a: stable across runs and builds, which a later run needs to find an earlier run's names.
std::uint64_t fingerprint(std::string_view s) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::string hex16(std::uint64_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the right, four bits a digit, so a small value keeps its leading zeros: 0xab
    // gives fourteen zeros then "ab".
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 0xF];
    return s;
}

}  // namespace

std::string fingerprintHex(std::string_view text) { return hex16(fingerprint(text)); }

CommitNames::CommitNames(const std::string& finalBase, const std::string& tag, long pid)
    : finalBase_(finalBase), tag_(tag), pid_(pid) {
    const std::size_t slash = finalBase.rfind('/');
    if (slash != std::string::npos) folderPrefix_ = finalBase.substr(0, slash + 1);
    // Only the file name is fingerprinted, so the prefix matches names as the folder lists them:
    // base "out/roads", tag "ostrand-", pid 4711 gives the ".shp" temporary
    // "out/.ostrand-<hex>-4711.shp".
    const std::string_view name = std::string_view(finalBase).substr(folderPrefix_.size());
    prefix_ = "." + tag + fingerprintHex(name);
}

std::string CommitNames::temporary(std::string_view ext) const {
    return folderPrefix_ + prefix_ + "-" + std::to_string(pid_) + std::string(ext);
}

std::string CommitNames::movedAside(std::string_view ext) const {
    return folderPrefix_ + prefix_ + "-" + std::to_string(pid_) + "-old" + std::string(ext);
}

std::string CommitNames::folder() const { return folderPrefix_.empty() ? std::string(".") : folderPrefix_; }

std::optional<CommitNames::Leftover> CommitNames::leftover(std::string_view name) const {
    const auto left = anyLeftover(name);
    if (!left || !sameRun(*left)) return std::nullopt;
    // Slices the match down to the fields a caller of one base needs.
    return static_cast<const Leftover&>(*left);
}

// Read from the right: the extension, "-old", "-" and the process id, the sixteen hex digits; what lies
// between the leading dot and the digits is the tag ("" or ending in "-").
std::optional<CommitNames::AnyLeftover> CommitNames::anyLeftover(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return std::nullopt;
    AnyLeftover l;
    const std::size_t dot = name.rfind('.');
    // A dot at 0 is the leading one, so a name with no other dot has no extension.
    if (dot == 0 || !isExtension(name.substr(dot))) return std::nullopt;
    l.ext = std::string(name.substr(dot));
    name = name.substr(0, dot);
    if (name.ends_with("-old")) {
        l.movedAside = true;
        name.remove_suffix(4);
        // A journal is never moved aside, so "-old.commit" belongs to no run.
        if (l.ext == JournalExtension) return std::nullopt;
    }
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
    const std::string_view digits = name.substr(dash + 1);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), l.pid);
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || l.pid <= 0) return std::nullopt;
    // Drops the leading dot and everything from the dash on: ".ostrand-<hex>-4711-old.dbf" leaves
    // "ostrand-<hex>", split into tag "ostrand-" and the sixteen digits.
    name = name.substr(1, dash - 1);
    if (name.size() < 16) return std::nullopt;
    l.hex = std::string(name.substr(name.size() - 16));
    for (char c : l.hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    l.tag = std::string(name.substr(0, name.size() - 16));
    if (!l.tag.empty() && l.tag.back() != '-') return std::nullopt;
    return l;
}

}  // namespace velmora::files
