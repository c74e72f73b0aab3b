/*
 * Records, per kind, the file and line where each numbered record began, and per file which
 * records the writers passed over. add ignores records until startFile has named a file. Each
 * file's first LinkIdx is kept in order, so originOf can search it. passOver logs a record at once
 * and adds it to its file's tally, which tell reports and then resets.
 */
#include "convert/line/RecordOrigins.h"

#include <algorithm>

#include "convert/core/ConversionLog.h"
#include "platform/db/Database.h"

namespace ModLine {

void RecordOrigins::startFile(const std::string& path) {
    paths_.push_back(path);
    passedOver_.emplace_back();
}

void RecordOrigins::add(Kind kind, std::int32_t linkIdx, long line) {
    Numbered& n = numbered_[static_cast<std::size_t>(kind)];
    if (linkIdx < 1 || paths_.empty()) return;
    const std::size_t file = paths_.size() - 1;
    // A pair is added only when the file changes, so files holds each file's first LinkIdx. The
    // upper_bound in originOf needs these in ascending order.
    if (n.files.empty() || n.files.back().second != file) n.files.emplace_back(linkIdx, file);
    const auto slot = static_cast<std::size_t>(linkIdx) - 1;
    if (n.lines.size() <= slot) n.lines.resize(slot + 1, 0);
    n.lines[slot] = static_cast<std::uint32_t>(line);
}

RecordOrigins::Origin RecordOrigins::originOf(Kind kind, std::int32_t linkIdx) const {
    const Numbered& n = numbered_[static_cast<std::size_t>(kind)];
    // The last file whose first LinkIdx is at most linkIdx.
    const auto after = std::upper_bound(n.files.begin(), n.files.end(), linkIdx,
                                        [](std::int32_t idx, const auto& f) { return idx < f.first; });
    if (after == n.files.begin()) return {};
    const auto slot = static_cast<std::size_t>(linkIdx) - 1;
    // Example: files {(1,0),(40,1)} and linkIdx 52 give file 1 and the line stored in slot 51, or
    // 0 past the end of lines.
    return {std::prev(after)->second, slot < n.lines.size() ? static_cast<long>(n.lines[slot]) : 0};
}

void RecordOrigins::passOver(Kind kind, std::int32_t linkIdx, const std::string& reason) {
    if (paths_.empty()) return;
    const Origin o = originOf(kind, linkIdx);
    velmora::modCommon::LogSkippedRecord(paths_[o.file], o.line, reason);
    PassedOver& p = passedOver_[o.file];
    // Keeps the smallest line of the file as first, with its reason. count rises on every call,
    // repeats of one record included.
    if (p.count++ == 0 || o.line < p.first) {
        p.first = o.line;
        p.firstReason = reason;
    }
}

void RecordOrigins::tell(const std::string& reasons) {
    for (std::size_t f = 0; f < passedOver_.size(); ++f) {
        PassedOver& p = passedOver_[f];
        velmora::modCommon::TellSkippedRecords(paths_[f], p.first, p.count, p.count == 1 ? p.firstReason : reasons);
        // Reset after telling, so a later tell reports only the records passed over since.
        p = PassedOver{};
    }
}

RecordOrigins& recordOrigins(velmora::db::Database& db) { return db.companion<RecordOrigins>(); }

}  // namespace ModLine
