#pragma once
// The small routines every converter shares: cutting a field out of a record, typing the fields of work
// tables and dBASE files, turning coordinates into degrees, telling input formats apart.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/core/LayerDef.h"

namespace velmora::text {
class RecordReading;
}

namespace velmora {

namespace modCommon {

// The bytes start .. start+length-1 (1-based) of a raw CP932 record: fewer when the record ends, none when
// start lies past its end. The result points into `record` (nothing is allocated or decoded).
// A cut never yields half a character: a double-byte character split at either end of the cut is left out
// (text::sjisByteCut). start < 1 or length < 0 throws RunTimeError(5). Blanks and tabs that end a record
// ending in a tab are its padding, as trimmed blanks are: a cut reaching into them ends where they begin.
std::string_view MidByteSjis(std::string_view record, long start, long length);

// Whether the record `reading` read last is the file's last line, without its line end, cut at the file's
// end (text::RecordReading::cutAtFileEnd): then told (NoteUnendedShortLine: the log and the job's closing
// question), and the reader passes it over rather than write it with what it lacks left empty. A short
// last line with its line end is whole: its trailing blanks were trimmed away.
bool PassedOverAtFileEnd(const text::RecordReading& reading);

// The data item of a kind and row without a line of DataDBF.csv, or one of whose catalogue lines could
// not be read whole (LayerDef::Unreadable), converts nothing whatever its input: RunTimeError(InputRefused)
// naming it and the catalogue file (and line). The data-kind dialog asks it when the item is chosen,
// before any file is asked for.
void ChkItemDefined(DataKind kind, int row);

// The selected data item (row SelectedIndex of the table of SelectedKind) without a line of DataDBF.csv,
// or whose declared items have no rows in the catalogue, would convert into outputs without attribute
// fields: RunTimeError(InputRefused) naming it and the catalogue file. So would an item one of whose
// catalogue lines could not be read whole (LayerDef::Unreadable): refused naming that file and line.
// A line that declares no items, or that has an empty header key, is a definition.
void ChkSelectedItemRows();

// What a job narrowed to chosen meshes (or prefectures) says when none of them holds a record.
inline constexpr const char* kNoDataOfChosenMeshes = "選択されたメッシュコードに該当するデータがありませんでした。";

// An input file without a single line: "入力ファイル path にデータがありません。", as a message text and as
// RunTimeError(InputRefused) for a reader that expects the file's first line.
std::string EmptyInputText(const std::string& path);
[[noreturn]] void RefuseEmptyInput(const std::string& path);

// Reads a whole input file through the line reader's checks (a regular file, no line too long, CP932
// text) and the converters' NUL check (ChkRecordNul) for a reader that does not make them (the polygon
// library, which would take a header whose data code holds a NUL for one of another item): a refusal is
// thrown as the reader throws it; a file without any line is refused as empty (RefuseEmptyInput).
void ChkInputText(const std::string& path);

// File format codes of ChkFileFormat.
namespace FileFormat {
inline constexpr std::int16_t Unknown = 0;  // missing or unreadable file
inline constexpr std::int16_t Fixed = 1;
inline constexpr std::int16_t Comma = 2;
inline constexpr std::int16_t Tab = 3;
inline constexpr std::int16_t Mixed = 9;
}  // namespace FileFormat

// Tells the format of an input file by its first line that does not begin with "H" (or its last line
// when all do): a comma gives Comma, a tab Tab, both Mixed, neither Fixed. A missing file shows
// "指定されたファイルが存在しません" and gives Unknown; an empty file shows that it holds no data and gives
// Unknown; a read error or refusal (no regular file, a line that is no CP932 text) shows its error box and
// gives Unknown.
std::int16_t ChkFileFormat(const std::string& path);

}  // namespace modCommon

namespace ModPolygon {

// Degrees of a coordinate in 1/36000 degree: value / 36000 rounded to six decimals, half away from zero,
// computed exactly. A text is read as the number it reads as; a text that is not a number (the empty text
// included) shows the run-time error box and gives false, leaving degrees as it was.
bool XYtoData(std::string_view value, double& degrees);
bool XYtoData(double value, double& degrees);
// XYtoData of a whole number of units in millionths of a degree: its degrees are exactly this over 10^6.
// Writers of stored coordinates format it with text::appendMillionths (the same text as the degrees).
std::int64_t XYtoMillionths(std::int64_t units);  // units within the range of a Long field

}  // namespace ModPolygon

}  // namespace velmora
