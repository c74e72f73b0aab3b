#pragma once
// The sections of an area file after its counts line (node, link, area and area-ledger records, in that
// order), each read as far as its records go and held against the lines its count on the counts line
// states, continuation lines included. A section that holds more lines than stated fails the file naming
// the record that goes beyond (read by the count alone, the records after it were dropped in silence: a
// ledger count one short lost a polygon); one that holds fewer was cut short and is told, the records it
// holds read. A line that is no record of the section and begins none of a later one (a kind in lower
// case, a record out of its place, the rest of a split record) fails the file as the reader of the
// section whose records belong there fails on a record of the wrong kind; so does any line after the
// ledger records.
//
// Ids once: within one file a record given twice under its id (a link's mesh code and number, an area's
// serial, a ledger record's attribute number) with other content fails the file naming both lines; given
// again byte for byte it is read once and told, and its lines are not held against the count (a ledger
// line copied twice would otherwise push the last record out).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "polygon/core/read/AreaLineSource.h"

namespace ostrand {

enum class AreaSection { Nodes, Links, Areas, Ledgers };

// Whether a record line begins a record of the section: its kind ("N", "L", "A", "DA") exactly in columns
// 1-3, blanks after it (AreaRecordLayouts.h).
bool begins_section_record(std::string_view line, AreaSection section);

class SectionReading {
public:
    SectionReading(AreaLineSource& in, AreaSection section, long stated);

    // Whether a record of the section comes next (looked at, not read); its first line is then
    // record_line().
    bool next_record();
    long record_line() const { return record_line_; }
    // The record just read took `lines` lines; `repeated`: it repeats an earlier one byte for byte.
    // Throws when the section's records, repeats aside, now go beyond the stated lines.
    void took(long lines, bool repeated = false);
    // Where the section ends: a line of no later section fails the file (AreaLineSource::not_a_record);
    // fewer lines than stated, and
    // repeated records, are told in `notices` (UTF-8).
    void end(std::vector<std::string>& notices);
    long lines() const { return lines_; }
    // Whether the section's records took fewer lines than stated: the file was cut, or lines taken out.
    bool cut() const { return lines_ < stated_; }

    // The record at record_line() given under `id` (its text in messages) with content `digest`: 0 for
    // the first record of the id in the section, which is noted; else the line of the earlier one, and
    // `same` whether their digests agree. The caller then holds the two as repeat() or conflict().
    long earlier_record(const std::string& id, std::size_t digest, bool& same);
    // The record repeats the one at `earlier` byte for byte: told at end(); call took with repeated.
    void repeat(long earlier);
    // Fails the file: the record and the one at `earlier` share `id` (named as `what`, e.g. "リンク") with
    // other content.
    [[noreturn]] void conflict(long earlier, const std::string& what, const std::string& id) const;

private:
    struct Seen {
        long line;
        std::size_t digest;
    };
    AreaLineSource& in_;
    AreaSection section_;
    long stated_;
    long lines_ = 0;       // every line the section's records took
    long own_lines_ = 0;   // the same without the repeats
    long record_line_ = 0;
    std::unordered_map<std::string, Seen> seen_;
    long repeats_ = 0, first_repeat_ = 0, first_repeated_ = 0;
};

// The digest of a record's bytes, compared for repeats: of its first line, then with its continuation
// lines added (the padding after each line's last field aside).
std::size_t line_digest(std::string_view line);
std::size_t add_digest(std::size_t digest, std::string_view more);

}  // namespace ostrand
