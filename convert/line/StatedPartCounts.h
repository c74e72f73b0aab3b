#pragma once
// What the counts line (line 2) of a line or area-structure file states against what the file holds.
// Its counts are lines, record lines and their continuation lines together, of the file's parts: nodes
// (count 2), links (count 3), lines or areas (count 4), and the ledgers of nodes, links and lines or areas
// (counts 5 to 7, taken together: a part holds whatever ledger kinds the item has). A file cut short holds
// fewer lines of a part than stated; the loaders tally each record with the lines its reader took and,
// once the file has been read to its end, note every part that fell short (modCommon::ChkStatedLineCount).
// A part holding more records than its count states holds more than either reading of the count (lines, or
// records only, as some files give) allows: the file is refused. More lines alone still pass.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/line/LineLoaderSteps.h"

namespace ModLine {

class StatedPartCounts {
public:
    // The seven counts of the counts line as they stand (HedCountsStated).
    explicit StatedPartCounts(const std::array<std::int32_t, 7>& stated);

    // Dispatch through `record`, tallying each line with the lines its reader took from the input file.
    RecordDispatch counting(RecordDispatch record);

    // Adds the lines of one record to its part. A line of no record kind (a further line of a ledger
    // record) belongs to the part of the record before it.
    void add(std::string_view kind, long lines);

    // A record of kind `kind` holding data after its fields at `line`, `column`, where its part holds fewer
    // lines than stated: the line end after it was taken out and the next record joined to it (read as
    // bytes after its fields, the joined record would be lost in silence). Throws RunTimeError(InputRefused)
    // naming the file, the line and the column; a part of its count keeps such a record.
    void checkJoined(const std::string& path, std::string_view kind, long line, long column) const;

    // Notes every part of `path` that holds fewer lines than stated; a part of more records than stated
    // throws RunTimeError(InputRefused) naming the file and the part.
    void check(const std::string& path) const;

    // Whether the ledgers (counts 5 to 7) hold fewer lines than stated: a ledger record may have been lost.
    bool ledgerLinesShort() const { return stated_[Ledgers] > 0 && read_[Ledgers] < stated_[Ledgers]; }

private:
    enum Part { Nodes, Links, LinesOrAreas, Ledgers, None };
    static Part partOf(std::string_view kind);

    std::array<long, 4> stated_{};
    std::array<long, 4> read_{};
    std::array<long, 4> records_{};
    Part last_ = None;
};

}  // namespace ModLine
