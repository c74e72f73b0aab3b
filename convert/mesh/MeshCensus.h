#pragma once
// The lines of a census mesh file: one third-level cell per line, the code in field 0 and the layer's
// items in the fields after it, separated by commas or by tabs as the file's format check decided.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/LineReader.h"
#include "platform/text/SeparatedFields.h"

namespace ModMesh::census {

struct Separator {
    bool found = false;  // false: the file holds neither separator and no line of it splits
    char c = ',';
};

// The separator of a format of modCommon::ChkFileFormat: comma or tab, none for fixed columns.
Separator separatorOf(std::int16_t format);

// The record that begins with `line`, just read from `in`: read to its end and split at the separator as
// spreadsheets quote fields (text::readSeparatedRecord). False when it is not whole: a quoted field that
// never closes, something other than the separator after a closing mark, or a line end inside a field
// (every field of a census line is written). A file of neither separator splits into the line alone.
bool readRecord(velmora::text::LineReader& in, std::string& line, Separator separator,
                velmora::text::SeparatedFields& fields);

// The cell's code, field 0 of a record at `at`, trimmed of blanks and tabs: the digits of a cell of `level`
// (2 second-level, 3 third-level, 4 half mesh), as many as the level's code has, within the range of some
// mesh. A code of another length, of other characters or of no mesh refuses the job naming the input file,
// line and field (RunTimeError(InputRefused)), rather than a cell drawn from part of it or a bare error box.
std::string_view cellCode(std::string_view field, int level, const velmora::text::ReadPosition& at);

// Item `item`'s value (the 1-based field of line `at`) as written, trimmed of blanks and tabs: "-" stands
// for 0. A number item whose digits are garbled or mixed with what no number holds, or that holds a
// double-byte or half-width katakana character ("１９４７"), refuses the job naming the input file, line and
// field (RunTimeError(InputRefused)); a text, a blank, or a mark without a digit stands as it is.
std::string_view itemValue(std::string_view field, long item, bool textItem, const velmora::text::ReadPosition& at);

}  // namespace ModMesh::census
