#pragma once
// The fixed-column records shared by line files and area-structure files: the header line, the counts
// line, node records "N", link records "L" with their vertex lines, and the records only line files have
// (line records "S" with their reference lines, ledger records "DS", "DL", "DP") and area-structure files
// alone (area records "A" with their reference lines).
//
// Each record kind is declared once, as a layout (platform/text/RecordLayout.h) with the rule each field is
// stored by, so that every loader reads and stores it the same way. Positions are 1-based character
// columns (a double-byte character counts once), except where a layout cuts by byte.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "convert/core/LayerDef.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/Sjis.h"
#include "platform/text/StructureRecords.h"

namespace ModLine {

// How a column text reaches its field.
enum class StoreRule {
    AsRead,           // the text unchanged; the database converts it to the field's type
    WhenNumeric,      // the text when it reads as a number, else the field stays empty
    NumericElseZero,  // the text when it reads as a number, else 0
};

// The kind of a record line of line and area-structure files ("H", "N", "L", "S", "DS", "DL", "DP", "A",
// "DA"): the kind of the layout whose kind the line holds exactly where it puts it (text::hasKind); empty
// for any other line (a kind in lower case or after a blank is none). A line of a kind is a record of its
// own, never a continuation line of another.
std::string_view KindOf(std::string_view line);
// A line whose first byte other than a blank or tab is a digit, a sign or a decimal point: the start of a
// vertex or reference line, never of a record line, nor blank padding.
bool StartsLikeContinuationLine(std::string_view line);
// A line that begins, after blanks, with one or two letters and then a blank or its end: a record kind in
// lower case or moved, rather than the rest of a record a line end was put inside.
bool StartsLikeAKind(std::string_view line);

// The cut of `width` characters from character column `start`; shorter or empty past the end of the line.
std::string_view CharColumns(std::string_view line, int start, int width);

// The header-key test of the selected row: the key occurs anywhere in line 1, exactly (case matters); an
// empty key occurs in every line, so its row takes every file of a header line. Both texts are CP932.
bool HasHeaderKey(std::string_view line1, std::string_view headerKeyCp932);
// The kind-name search ("ファイル種別：…") asks whether a row's key names the file: an empty key names
// none, or a row without one would claim every file of another kind.
bool KeyNamesFile(std::string_view line1, std::string_view headerKeyCp932);

// The counts line (line 2), read against CountsLine, into the seven places of HedCounts: counts 1, 2, 4,
// 5, 7 in places 1, 2, 4, 5, 7, count 6 in place 3 (count 3 is given first and then replaced); place 6
// is never set and keeps what `places` held. Index 0 of the array is place 1. `stated` gets the seven
// counts as they stand.
void PlaceCounts(const velmora::text::RecordReading& counts, std::array<std::int32_t, 7>& places,
                 std::array<std::int32_t, 7>& stated);

// Continuation lines of a record of n vertices or references: n / 5 plus one for a remainder; none for
// n <= 0.
std::int32_t ContinuationLineCount(std::int32_t n);

// A record of line and area-structure files: its layout, read through velmora::text::RecordReading (kind,
// length, fields), and per field, in the layout's order, the rule its text is stored by.
struct RecordTable {
    velmora::text::RecordLayout layout;
    std::span<const StoreRule> rules;
    // The field holding the count of the record's continuation entries (vertices, references); -1: none.
    int countField = -1;
};

// Node record "N" (60 columns) into ノードデータ, in the table's field order; stored for the railway item
// alone, which stores the node's mesh code (kNodeMeshField) again as 起点メッシュコード.
const RecordTable& NodeRecord();
inline constexpr std::size_t kNodeMeshField = 1;
inline constexpr std::size_t kNodeSerialField = 2;  // its serial within its mesh
inline constexpr std::string_view kNodeStartMeshField = "起点メッシュコード";
// Link record "L" (51 columns) into リンクデータ; the last field holds the vertex count. A link is known by
// its start node's mesh code and its serial within that mesh.
const RecordTable& LinkRecord();
inline constexpr std::size_t kLinkMeshField = 1, kLinkSerialField = 5;
// Line record "S" (53 columns) into ラインデータ; the last field holds the reference count. A line is
// known by its start node's mesh code and its serial.
const RecordTable& LineRecord();
inline constexpr std::size_t kLineStartMeshField = 1, kLineSerialField = 5;
// The attribute number of a link or a line record, which names its ledger record.
inline constexpr std::size_t kRecordAttributeField = 7;
// Area record "A" (51 columns) of area-structure files into ポリゴンデータ; the last field holds the number of
// link references. The attribute number is stored as read, so a blank one is refused. An area is known by
// its serial.
const RecordTable& AreaRecord();
inline constexpr std::size_t kAreaSerialField = velmora::text::structure::kAreaSerial;

// A vertex line of a link: five points of X (16k+1, 8) and Y (16k+9, 8), k = 0-4; the points the count
// states make the line (RecordReading::read's fieldCount: two fields a point).
const velmora::text::RecordLayout& VertexLine();
// A reference line of a line or an area: five references of mesh code (14k+1, 6), signed link number
// (14k+7, 6) and flag (14k+13, 2); three fields a reference.
const velmora::text::RecordLayout& ReferenceLine();
using velmora::text::structure::kFieldsPerReference;
using velmora::text::structure::kFieldsPerVertex;

// The ledger records: "DS" of line files (its leading columns; the catalogue's items follow by Shift-JIS
// byte, LineLedgerLayout), "DL" of the road item (leading columns, 道路種別CD and three names by Shift-JIS
// byte), "DP" of the railway item (leading columns and 駅名, characters 17-44), "DA" of area-structure
// files (leading columns by byte; the items, by byte too, are the area ledger reader's: AreaLedgerLayout's
// kind, cut and length, fields per file). Their leading columns: layer code (1, 3),
// attribute number (4, 10), row count (14, 3: 行数 in 台帳データ, 属性の行数 in the road and station ledgers),
// the lines of the record including the first.
const RecordTable& RoadLedgerRecord();
const RecordTable& StationLedgerRecord();
const velmora::text::RecordLayout& AreaLedgerLayout();
inline constexpr std::size_t kLedgerAttributeField = 1, kLedgerLineCountField = 2;
// The "DS" fields: the leading columns, then the selected row's items by Shift-JIS byte (a type name
// holding "Text" a text, any other a number), each stored by the rule of LedgerItemRule.
std::vector<velmora::text::LayoutField> LineLedgerFields(const velmora::LayerDef& layer);
const velmora::text::RecordLayout& LineLedgerLayout();  // its kind, cut and length; fields per file
std::span<const StoreRule> LineLedgerRules();           // the leading columns' rules

// The counts line: seven counts of 8 columns, digits right-aligned.
const velmora::text::RecordLayout& CountsLine();

}  // namespace ModLine
