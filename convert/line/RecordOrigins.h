#pragma once
// Where the link and line records of a line job were read from (file and line, by LinkIdx), kept beside
// the work database while it is open, and whether a file of the job held fewer ledger lines than its
// counts line states. A record whose attribute number names no ledger row is written without attributes,
// as the layouts allow; but once a file has lost ledger lines, the row may have stood among them, and the
// shape would carry none of the values the file held for it. The writers then pass such a record over
// (LineLedger::passesOver), and the records passed over are logged and told per file, naming their lines.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora::db {
class Database;
}

namespace ModLine {

class RecordOrigins {
public:
    // Links ("L", LinkIdxCounter 0) and lines ("S", LinkIdxCounter 1) are numbered apart.
    enum class Kind : std::uint8_t { Link, Line };

    // The records added from now on come from `path`.
    void startFile(const std::string& path);
    // The record numbered `linkIdx` (the next of its kind) begins at `line` of the current file.
    void add(Kind kind, std::int32_t linkIdx, long line);
    // The current file held fewer ledger lines than it states.
    void noteLostLedgerLines() { ledgerLinesLost_ = true; }
    bool ledgerLinesLost() const { return ledgerLinesLost_; }

    // A record passed over for `reason`: logged at once, told with the others of its file by tell().
    void passOver(Kind kind, std::int32_t linkIdx, const std::string& reason);
    // The records passed over, once per file for the job's closing question: the first line and how many
    // more, under `reasons` (said of several records) or the one record's own reason.
    void tell(const std::string& reasons);

private:
    struct Origin {
        std::size_t file = 0;
        long line = 0;
    };
    Origin originOf(Kind kind, std::int32_t linkIdx) const;

    struct Numbered {
        std::vector<std::uint32_t> lines;                     // by LinkIdx - 1
        std::vector<std::pair<std::int32_t, std::size_t>> files;  // the first LinkIdx of each file, and the file
    };
    Numbered numbered_[2];
    std::vector<std::string> paths_;
    bool ledgerLinesLost_ = false;

    struct PassedOver {
        long first = 0, count = 0;
        std::string firstReason;
    };
    std::vector<PassedOver> passedOver_;  // by file
};

// The record origins of this database, for as long as it is open.
RecordOrigins& recordOrigins(velmora::db::Database& db);

}  // namespace ModLine
