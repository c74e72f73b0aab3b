#pragma once
// The fields of a record of a comma- or tab-separated file, quoted as spreadsheets quote them (RFC 4180): a
// field that begins with a quotation mark runs to the mark that closes it and may hold the separator and
// line ends; a doubled mark inside it stands for one mark; the enclosing marks are no part of the value. A
// mark inside a field that does not begin with one is damage: no spreadsheet writes one there, and a value
// whose opening mark was lost would keep its closing one (a field of blanks and a quoted value, the blanks
// a tool put after the separator, is the one unquoted field that holds marks: its readers take the value
// out of them).
//
// The split works on bytes: no second byte of a CP932 double-byte character is a quotation mark, a comma, a
// tab, CR or LF, so every such byte is the character it looks like.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"

namespace velmora::text {

enum class Quoting : std::uint8_t {
    Closed,  // every quoted field closed within the record
    Open,    // a quoted field runs on past the end of the record: the line end is part of it
    Stray,   // after a closing mark stands something other than the separator (blanks aside)
    Inside,  // a mark inside a field that does not begin with one (its opening mark lost)
};

class SeparatedFields {
public:
    // Splits a record at `separator`. The views point into `record`, or into the fields' own copy of a
    // quoted value that held a doubled mark; they stay valid until the next split and while `record`
    // does. Blanks after a closing mark and before the separator or the record's end are padding.
    Quoting split(std::string_view record, char separator);

    std::size_t size() const { return fields_.size(); }
    // 0-based.
    std::string_view operator[](std::size_t i) const { return fields_[i]; }
    const std::vector<std::string_view>& all() const { return fields_; }
    std::vector<std::string_view>& all() { return fields_; }

private:
    std::vector<std::string_view> fields_;
    std::string unescaped_;
};

// The record that begins with `record`, a line just read from `in`: while a quoted field runs past the end
// of what has been read, the next line is joined on after a line end (LF), and the record split again. Every
// line joined on is refused, naming file, line and column, when it holds a NUL byte (as a record line is).
// Gives Open when the file ends inside a quoted field, or when the record would grow past
// LineReader::kLongestLine (a stray opening mark would otherwise take the rest of the file in).
Quoting readSeparatedRecord(LineReader& in, std::string& record, char separator, SeparatedFields& fields);

// The lines, from `fromLine` on, that begin a record of a single value (no separator outside quotes), blank
// lines aside, read as readSeparatedRecord reads them. In a file whose records hold several values such a
// line is a piece of a record a line end split, and the record line just before or after it may be the
// other piece: split in its first value, the piece and the line after it hold the record's values between
// them; split in its last value, the line before it and the piece. Ascending. A fault the readers refuse (a
// NUL) ends the look: they refuse the file where they reach it. The position error boxes name stays the
// reader's (ReadPositionKept).
// Lines the reader passes over without reading them as records (`passedOver`) are no pieces, nor is a last
// line without a line end (a record cut there).
std::vector<long> singleValueLines(const std::string& path, char separator, long fromLine,
                                   bool (*passedOver)(std::string_view line) = nullptr);

// A number field of a separated file: readField's reading of a number that may hold a sign and a decimal
// point (a double-byte or half-width katakana character, "１９４７", is damage there as in every number).
FieldRead readSeparatedNumber(std::string_view value);

}  // namespace velmora::text
