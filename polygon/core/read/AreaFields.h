#pragma once
// The fields of an area file's vertex and reference lines, cut from the entries an AreaLineSource joins
// (a field beyond the end of its line fails the file as AreaLineSource::field says), and its ledger
// records; the counts line, the first lines of node, link, area and ledger records and the ledger
// records' further lines are read whole against their layouts (AreaRecordLayouts.h, LedgerReading,
// AreaLineSource::read_fields). Each number here is read
// as its layout has it (text::readField): a count of digits right-aligned, a reference's link number with
// a minus sign where it walks the link backwards, a mesh code of digits filling its width, a coordinate
// of digits. A blank count or number reads as 0, as it always has; a field that holds anything else (a
// letter, a sign or point the layout has not, a blank among its digits) fails the file naming its line
// and column (AreaLineSource::not_a_number), and one its line ends inside, a digit begun, fails it as cut
// short: read as far as its digits go ("4A55167" as 4, "46575" of a cut "4657533", "+665633" as 665633)
// it would move a vertex or change a reference in silence.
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

namespace ostrand {

// The columns of the records, as the converters read them too.
namespace structure = velmora::text::structure;

// A field's bytes from a 0-based offset, for the readers below.
struct FieldAt {
    std::size_t pos, len;
};
constexpr FieldAt at(const velmora::text::LayoutField& f) { return {structure::offset(f), structure::width(f)}; }

// A whole number field; the value saturates at +-kIntegerLimit (TextUtil.h).
long long number_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len);

// A count or number field, clamped into int (counts are 8 digits at most, so only garbage is clamped).
int int_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len);
// A reference's link number (6 columns), a minus sign where the link is walked backwards: blank reads as
// 0 as ever, but not where the line ends inside or before it (the reference's code comes after it).
int reference_number_field(const AreaLineSource& in, std::string_view s, std::size_t pos);

// A mesh code that keys a link (a link's start node, a reference's link): a code field within the mesh
// domain (velmora::text::isMeshCode). One outside every mesh (a second-level digit 8, a first level 0000)
// names no link the file holds under its own code: keyed or referenced so, a link would build other rings.
// Fails the file naming its line and column (AreaLineSource::out_of_domain).
std::string_view link_mesh_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len);

// A coordinate of 8 columns in degrees: blanks and digits, whose value the digits give exactly (the data
// set's coordinates are whole units: a point among the digits is damage, "4657.53" of "4657533"). A blank one (or one the line's end left out) is no vertex:
// it fails the file like a garbled one.
double coordinate_field(const AreaLineSource& in, std::string_view s, std::size_t pos);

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
};

// The layouts of a data item's ledger lines, built from its field table (AttrFieldTable) and kept for a
// file's ledger section: the first line (the leading columns, area_layout::kLedger, and the number items
// within first_line_width, or all of them where the table gives none), the items beyond that width where
// a record takes one line, and the line after the first, whose items count from its own column 1.
class LedgerReading {
public:
    explicit LedgerReading(const AttrFieldTable* table);

private:
    friend LedgerRecord read_ledger_record(AreaLineSource& in, LedgerReading& reading);
    std::size_t first_line_width_;
    velmora::text::RecordReading first_, rest_of_one_line_, continuation_;
};

LedgerRecord read_ledger_record(AreaLineSource& in, LedgerReading& reading);

// The ledger records of one file, held against line_count as AreaSections.h says (a record given twice
// under its attribute number with other content fails the file, one repeated byte for byte is read once
// and told in `notices`), each read once handed to `take`. A line of no ledger record in their place, or
// after them, fails the file naming its line.
// Returns whether the section came short of its stated lines (SectionReading::cut); `read` gets the
// attribute number of every record read, taken or not.
bool read_ledger_section(AreaLineSource& in, int line_count, const AttrFieldTable* table,
                         std::vector<std::string>& notices, std::set<AttrNo>& read,
                         const std::function<void(LedgerRecord&)>& take);

// Continuation lines of a record with n entries, five per line; none for n <= 0.
int continuation_lines(int n);

}  // namespace ostrand
