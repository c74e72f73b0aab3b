#pragma once
// The records of a delimited point file (comma or tab separated, a heading line first), read as
// spreadsheets quote them (text::SeparatedFields: a quoted field may hold the separator, a doubled mark and
// a line end, and loses its enclosing marks) and judged whole before any value of them is taken:
//   - a record holds the columns of the heading line: fewer, and it was cut (or lost a column); more, and
//     two records were joined by a lost line end (blank columns after the last are padding, as blanks are);
//     a heading that names fewer columns than the layout reads tells nothing, and a record then needs only
//     the columns read;
//   - every quoted field closes, and nothing but the separator follows its closing mark; no mark stands
//     inside a field that does not begin with one (its opening mark lost);
//   - no column a value is taken from holds a line end (the value could not be written as it stands), nor
//     any other control byte (an end mark 0x1A, a DEL 0x7F);
//   - it stands once: a record repeated byte for byte is passed over and told (text::RecordOnce);
//   - no line end stands inside it outside quotes: a line of a single value in a file of several columns
//     is a piece of a record a line end split, and the record line just before or after it may be the
//     other piece (its values as read would not be the record's: the first or last of them is cut);
//     both neighbours are passed over.
// A record that fails is passed over: logged, and the file's told once for the job's closing question
// (modCommon::LogSkippedRecord, TellSkippedRecords); one cut short is told as a cut record
// (modCommon::NoteCutRecord), a last line without its line end as maybe cut.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/LineReader.h"
#include "platform/text/RecordOnce.h"
#include "platform/text/SeparatedFields.h"

namespace ModPoint {

class DelimitedRecords {
public:
    // `columnsRead`: the 1-based columns any value of a record is taken from.
    DelimitedRecords(char separator, std::vector<std::int32_t> columnsRead);

    // The heading line, the first line of the file just read from `in` (quoted line ends read on).
    void readHeading(velmora::text::LineReader& in, std::string_view line);
    // The record that begins with `line`, just read from `in` and not blank: read to its end, split and
    // judged. False: the record is damaged and passed over (logged; told by tellSkipped).
    bool read(velmora::text::LineReader& in, std::string_view line);
    // The fields of the record last read (0-based), without their quotation marks.
    const std::vector<std::string_view>& fields() const { return fields_.all(); }
    // After the file's last record: the records passed over, for the job's closing question.
    void tellSkipped(const std::string& path) const;

private:
    void skip(const velmora::text::LineReader& in, std::string reason);
    // Looks over the file's records once, as read() reads them, for the lines of a single value.
    void findPieces(const std::string& path);
    bool piece(long line) const;

    char separator_;
    std::vector<std::int32_t> columnsRead_;
    std::int32_t lastRead_ = 0;
    std::size_t columns_ = 0;        // the heading's columns (0: no exact count)
    std::size_t namedColumns_ = 0;   // of them, up to the last that is not blank
    std::string record_;
    velmora::text::SeparatedFields fields_;
    long firstLine_ = 0;
    long skipped_ = 0, firstSkipped_ = 0;
    std::string firstReason_;
    std::vector<long> pieces_;  // 1-based first lines of the records of a single value, ascending
    velmora::text::RecordOnce once_;
};

// Field `column` (1-based) of a record; a column beyond the fields is RunTimeError(9).
std::string_view csvField(const std::vector<std::string_view>& fields, std::int32_t column);
// The coordinate of field `column` (1-based) of a record: its number's text (a sign and a decimal point
// allowed; blanks and enclosing quotation marks not part of it). A coordinate that is blank or no number
// refuses the job naming the input file, line and field (RunTimeError(InputRefused)); a column beyond the
// fields is RunTimeError(9).
std::string_view csvCoordinate(const std::vector<std::string_view>& fields, std::int32_t column);
// The value of a number item taken from field `column` of a record: the value as it stands when it is a
// whole number (a sign allowed; zeros after a decimal point, as a spreadsheet writes, left out), nothing
// when blank or a mark without a digit; a part after the point other than zeros, digits with anything else
// ("1.947E+03"), and double-byte or half-width katakana characters ("１９４７") refuse the job naming the
// input file, line and field (text::readSeparatedNumber). `fraction` Kept: the column of a coordinate written
// as an item too, whose fraction the writer rounds as the layout means.
enum class Fraction : std::uint8_t { Refused, Kept };
std::string_view csvNumberValue(std::string_view value, std::int32_t column, Fraction fraction = Fraction::Refused);
// The piece of bytes start .. start+length-1 (1-based) of field `column`'s value, a column packed of pieces
// of fixed width: nothing when the value ends before the piece does. A byte put into the value or taken out
// of it shifts its pieces: a double-byte character across an edge of the piece (cut there, it would be
// lost) or cut off by the value's end refuses the job naming the input file, line and field.
std::string_view csvPiece(std::string_view value, std::int32_t start, std::int32_t length, std::int32_t column);

}  // namespace ModPoint
