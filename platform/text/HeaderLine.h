#pragma once
// The header line (line 1) of every fixed-column file of the data set, declared once for every reader:
// point, line, area-structure, mesh and table files and the polygon library. Its columns count characters,
// as the converters have always cut it; the figures in it are ASCII, so byte and character columns agree
// up to them in every sound header.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/RecordLayout.h"

namespace velmora::text::header {

// 1-3 kind "H", 4-13 the maker, 14-23 the data code (the item's key), 24-25 the kind of data, 26-29 the
// year, 30-33 the line width (1行の桁数); point, mesh and table files go on with the file's lines
// (34-41), a ledger-joined table with its table lines (42-49) and ledger lines (50-57). Line and area
// files state their counts on line 2 (StructureRecords.h) and leave 34-57 blank.
inline constexpr std::array<LayoutField, 9> kFields{{
    {"レイヤコード", 1, 3, ValueKind::Text},
    {"作成機関", 4, 10, ValueKind::Text},
    {"データコード", 14, 10, ValueKind::Text},
    {"データの種類", 24, 2, ValueKind::Text},
    {"作成年度", 26, 4, ValueKind::Text},
    {"1行の桁数", 30, 4, ValueKind::Coordinate},  // every header states it
    // Read as figures only by the readers of the files that state them (HeaderReading::number): a line
    // file's header may hold anything there, its item's key among it.
    {"データ全体の行数", 34, 8, ValueKind::Text},
    {"表データの行数", 42, 8, ValueKind::Text},
    {"表台帳の行数", 50, 8, ValueKind::Text},
}};
enum Field : std::size_t { kKind, kMaker, kDataCode, kDataKind, kYear, kLineWidth, kFileLines, kTableLines, kTableLedgerLines };
inline constexpr std::size_t kTextFields = 5;  // kKind .. kYear

// Whatever stands after its columns (padding up to the line width) belongs to no field.
inline constexpr RecordLayout kLayout{"H", 1, 3, 0, kFields, LayoutCut::Character};

// The header of a file whose reader holds the file to the lines it states (34-41): the count is a figure
// that must be there, whole after the line width, so a header that ends before it or inside it was cut
// (a count read from what is left would pass a file cut to match it), and one of letters is no count.
inline constexpr std::array<LayoutField, 9> kCountedFields = [] {
    std::array<LayoutField, 9> fields = kFields;
    fields[kFileLines] = {"データ全体の行数", 34, 8, ValueKind::Number, false, nullptr, true, true};
    return fields;
}();
inline constexpr RecordLayout kCountedLayout{"H", 1, 3, 0, kCountedFields, LayoutCut::Character};

// Line 1 read against the header layout once, for the job that keeps the file.
class HeaderReading {
public:
    // `layout`: kLayout, or kCountedLayout for a file held to the lines it states.
    explicit HeaderReading(const RecordLayout& layout = kLayout) : reading_(layout) {}
    // Reads `line` (the line just read, which refusals name); a header that does not match its layout
    // throws RunTimeError(InputRefused) naming file, line and column.
    void read(std::string_view line);
    // A text field's bytes as they stand (blanks kept); valid while the line lives.
    std::string_view text(Field f) const { return reading_.field(f).bytes; }
    // A figure of the header (the line width, or a count of lines): 0 where its columns are blank or past
    // the line's end (the line width is refused so by read); a figure that is no number, or that the
    // line's end cuts, throws RunTimeError(InputRefused) naming file, line and column, never a figure read
    // as 0 or as its first digits.
    std::int32_t number(Field f) const;

private:
    RecordReading reading_;
    ReadPosition at_;
};

}  // namespace velmora::text::header

namespace velmora::text {
// The line width a header line states (1行の桁数); 0 where its columns hold no number. For readers that
// take the figure alone, as the limit of text::StatedLineWidth.
long statedLineWidth(std::string_view headerLine);
}  // namespace velmora::text
