#pragma once
// The further lines of an area file's link and area records (vertex and reference lines), read line by
// line against their layouts (AreaRecordLayouts.h) for the entries their record states, and its ledger
// records; the counts line, the first lines of node, link, area and ledger records and the ledger
// records' further lines are read whole against their layouts too (LedgerReading,
// AreaLineSource::read_fields). A line that does not match its layout fails the file naming its line and
// column: a coordinate garbled, blank or cut by the line's end, a reference cut before the end of its
// number, a mesh code outside the mesh domain, an entry after the last one its record states.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "polygon/core/base/AttrNo.h"
#include "polygon/core/base/DataItems.h"
#include "platform/text/StructureRecords.h"
#include "polygon/core/read/AreaLineSource.h"
#include "polygon/core/read/AreaSections.h"

namespace ostrand {

// The columns of the records, as the converters read them too.
namespace structure = velmora::text::structure;

// The further lines of a record of n entries, five a line (none for n <= 0), each read once against
// `reading` (area_layout::kVertexLine or kReferenceLine) for the entries it states; `take(k)` for each
// entry k (0-4) of the line, its fields in `reading` from k * per_entry. Returns `digest` with the lines
// added (their padding aside), to compare repeated records by.
template <class Take>
std::size_t read_entry_lines(AreaLineSource& in, int n, velmora::text::RecordReading& reading, int per_entry,
                             std::size_t digest, Take&& take) {
    for (int left = n; left > 0; left -= 5) {
        const std::string_view line = in.read_limited();
        if (in.failed()) in.refuse_failed();
        const int entries = left < 5 ? left : 5;
        in.read_fields(reading, line, static_cast<std::size_t>(entries * per_entry));
        digest = add_digest(digest, line);
        for (int k = 0; k < entries; ++k) take(k);
    }
    return digest;
}

// One area-ledger ("DA") record: its first line and the further lines its line count gives, joined
// without separator; `lines` the lines it took (at least 1). Where the data item's field table gives a
// first_line_width, the first line of a record of several lines is made that long before the next is
// joined, so that the next line's fields begin at its own column 1 whatever the padding: bytes beyond are
// padding and go, a shorter line is filled with blanks. Each line is read once against its layout
// (LedgerReading): the leading columns and the table's number items on the line they stand on. A number
// cut by its line's end after a digit fails the file as a cut record, one holding what no number holds
// (a letter, a blank among digits, a double-byte character) as no number; blank, or a mark without
// digits, is left to the writer as ever. A record the file ends inside, or a line of no ledger record,
// fails the file naming its line (AreaLineSource::ended_inside, not_a_record).
struct LedgerRecord {
    std::string text;
    AttrNo attr_no = 0;
    int lines = 1;
    long line = 0;  // the record's first line
};

// The layouts of a data item's ledger lines, built from its field table (AttrFieldTable) and kept for a
// file's ledger section: the first line (the leading columns, area_layout::kLedger, and the number items
// within first_line_width, or all of them where the table gives none), the items beyond that width where
// a record takes one line, and the line after the first, whose items count from its own column 1.
class LedgerReading {
public:
    explicit LedgerReading(const AttrFieldTable* table);
    // The first lines of the file at `path` keep the length its records' first lines keep
    // (text::keptLength): one shorter yet ending in a blank lost bytes inside (a name's half character, a
    // code's digit), every later item moved into its neighbour.
    void keep_length_of(const std::string& path);
    // The item `name` of the field table (its source name, CP932) on the first line of the record read last, as
    // that line's reading read it: a number's digits, empty for a blank or where the line holds no such
    // item. Valid until the next record is read.
    std::string_view first_line_item(std::string_view name) const;

private:
    friend LedgerRecord read_ledger_record(AreaLineSource& in, LedgerReading& reading);
    std::string first_line_;  // the first line of the record read last, which first_'s reads point into
    std::size_t first_line_width_;
    velmora::text::RecordReading first_, rest_of_one_line_, continuation_;
};

LedgerRecord read_ledger_record(AreaLineSource& in, LedgerReading& reading);

// The ledger records of one file, held against line_count as AreaSections.h says (a record given twice
// under its attribute number with other content fails the file, one repeated byte for byte is read once
// and told in `notices`), each read once handed to `take`. A line of no ledger record in their place, or
// after them, fails the file naming its line. `take` gets the reading too, for the items of the record's
// first line (LedgerReading::first_line_item).
// Returns whether the section came short of its stated lines (SectionReading::cut); `read` gets the
// attribute number of every record read, taken or not.
bool read_ledger_section(AreaLineSource& in, int line_count, const AttrFieldTable* table,
                         std::vector<std::string>& notices, std::set<AttrNo>& read,
                         const std::function<void(LedgerRecord&, const LedgerReading&)>& take);

// Continuation lines of a record with n entries, five per line; none for n <= 0.
int continuation_lines(int n);

}  // namespace ostrand
