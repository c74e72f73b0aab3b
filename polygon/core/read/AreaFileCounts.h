#pragma once
// The counts line of an area file (its second line) as the job's checks read it.
#include <optional>
#include <string>

namespace ostrand {

struct AreaFileCounts {
    long long nodes = 0;    // node lines to skip
    long long links = 0;    // link lines
    long long areas = 0;    // area lines
    long long ledgers = 0;  // area-ledger lines

    // The file's count: the lines the makers read.
    long long records() const { return links + areas + ledgers; }
};

// The counts the makers would use, read against the counts line's layout (area_layout::kCounts), or
// nothing when the line cannot be such a line: a count that is missing or not a number (a sign, a letter,
// a double-byte character), or areas without a ledger, which the makers would read as areas to drop. A
// count the line's end cuts after a digit gives its digits: the makers refuse the file naming the line.
std::optional<AreaFileCounts> read_area_file_counts(const std::string& line);

}  // namespace ostrand
