#pragma once
// The records of an attribute-table file, read against their layouts (platform/text/RecordLayout.h): the
// "T" record of the selected row, the "DT" ledger row, and the ledger key that joins a table row to its
// ledger rows. The header line is read against its layout (platform/text/HeaderLine.h), which every
// fixed-column file shares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/core/CatalogueRules.h"
#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/RecordOnce.h"

namespace ModAttr {

// An item type name that holds "Text" (case-sensitive) names a text item; every other item is numeric.
bool isTextItem(std::string_view typeName);

// One "DT" ledger row. Character positions: the layer code 1-3 as it stands, the attribute number 4-13
// and the line count 14-16 (both must read as numbers), the title 17-36 with its blanks removed (no
// title when that leaves nothing).
struct LedgerRow {
    std::string layerCode;
    double attributeNumber = 0;
    std::int32_t lineCount = 0;
    std::optional<std::string> title;
};
// The record kinds of an attribute-table file: a table record "T" (its items the catalogue's, TableRecord)
// and a ledger row "DT" (parseLedgerRow), each left-aligned in columns 1-3 with blanks after it; a line is
// told to be one by text::hasKind (a kind in lower case or after a blank is none).
extern const velmora::text::RecordLayout kTableLayout;
extern const velmora::text::RecordLayout kLedgerLayout;

// A line of an attribute-table file that is no record of it: an empty line is padding; any other (the rest
// of a record split by a line end, a kind in lower case or moved, a second header line) throws
// RunTimeError(InputRefused) naming the file and line.
void RefuseNonRecordLine(std::string_view line);

// Read against the "DT" layout (kind, the two numbers, the title; as long as the file's lines): a record
// that does not match throws RunTimeError(InputRefused) naming file, line and column. Throws
// velmora::RunTimeError (13 Type mismatch, 6 Overflow) for a number that does not convert.
LedgerRow parseLedgerRow(std::string_view line, long lineWidth = 0);

// The "T" record of the selected attribute-table row, read against its layout: kind "T" in columns 1-3,
// the items `first` .. `last` (those flagged for output only, where `flaggedOnly`) by Shift-JIS byte and
// their kind (ItemKindOf), as long as the file's lines: the header's 1行の桁数 where the file's records
// keep within it (text::StatedLineWidth), and as long as the file's other "T" records where it ends in a
// blank (text::KeptLength: a shorter one lost bytes inside). A record repeated byte for byte is one row.
class TableRecord {
public:
    // `path`: the file whose records are read, looked over for their kept length.
    TableRecord(const velmora::LayerDef& layer, int last, bool flaggedOnly, long statedLineWidth,
                const std::string& path);
    // A record that does not match its layout throws RunTimeError(InputRefused) naming file, line and
    // column (text::RecordReading's refusals). False for a record repeating an earlier one byte for byte
    // (logged, to be left out, and told by tell) and for the file's last line cut at the file's end (told:
    // modCommon::PassedOverAtFileEnd).
    bool read(std::string_view line);
    // Tells the file's repeated records for the job's closing question.
    void tell() const;
    // The records left out as repetitions: no lines of the file its header counts.
    long repeated() const { return once_.repeated(); }
    // Item i's value as read: a text or a code as cut, a number in its form as cut (blanks and all), or
    // nothing for a blank number or one without digits (a mark).
    std::string_view value(int item) const;

private:
    const velmora::LayerDef& layer_;
    // Filled by the fields' making, before the reading over them.
    std::vector<int> fieldOf_;  // per item, its field in the layout; -1 for none
    std::vector<velmora::modCommon::ItemKind> kinds_;
    velmora::catalogue::ItemReach reach_;  // weighed against the header's line width where the records keep it
    bool itemsWeighed_ = false;            // reach_ weighed, at the file's first record
    velmora::text::RecordReading reading_;
    velmora::text::StatedLineWidth lineWidth_;
    velmora::text::RecordOnce once_;
    std::string path_;
};

// The ledger key of a table row: item 1's value as text directly followed by item 2's value with at
// least three digits, zero-filled on the left (12 and 5 give 12005). A key that does not read as a number
// throws RunTimeError 13: it is never handed to the database as text.
double ledgerKey(std::string_view item1, std::string_view item2);

}  // namespace ModAttr
