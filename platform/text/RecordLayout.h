#pragma once
// A record kind of a file format, declared once as a table, and the one reading of a record against it.
//
// A layout gives the record's kind text and the columns it stands in, the record's length as its format
// states it, and its fields (start, width, kind of value). Reading a record cuts every field once and
// judges the record whole; the fields it gives are the ones the reader stores, so nothing is cut twice
// and no reader keeps a column table of its own. A record matches its layout when:
//
//   - its kind stands in the kind columns exactly as the layout writes it, left-aligned, blanks after it
//     (a kind in lower case or after a blank is another line, not this kind);
//   - nothing stands beyond its length but blanks, and nothing at all beyond the file's line width (the
//     header's 1行の桁数 where the file keeps within it): a byte more shifts every later field;
//   - a number, code or coordinate field holds ASCII alone (a double-byte or half-width katakana
//     character there is a shifted or mistyped record, never a value) and reads as its kind reads
//     (text::readField): a number right-aligned, a code digits filling its width and within its domain,
//     a coordinate a number that must be there; a catalogue's code item digits as a number without sign
//     holds them, or, holding no ASCII digit at all, a name read as a text;
//   - a text holds no control byte (0x00-0x1F but the tab, 0x7F; the end mark 0x1A among them), and where
//     columns count bytes no double-byte character runs across its edges (a byte put in or taken out
//     before it shifted the record: cut there, the character would be lost and the rest read as values);
//   - where the line ends early, only padding is missing: a blank text or a number not yet begun. A line
//     that ends inside a number or code that has begun, or before a coordinate, was cut;
//   - a record shorter than its kind's full length (the length of a kind's layout, or the length the
//     file's other records of the kind keep: RecordReading::setFullLength) ends in a non-blank: trimming
//     an editor's trailing blanks leaves one there, so a short record that ends in a blank lost bytes
//     inside, and is told as that rather than as a field it moved (a field the line ends inside is
//     told cut). A record's further lines (no kind) are as long as the entries they hold. A kind whose
//     every record holds its last number (RecordLayout::reachesLength) is never shorter than its length;
//   - the file's last line, without its line end, may have been cut where it ends as well as trimmed: one
//     that stops before the last column every whole record reaches (RecordReading::reach), that ends
//     inside a field, or that is short and ends in a blank is cut at the file's end
//     (RecordReading::cutAtFileEnd), to be passed over and told, never written with what it lacks.
//
// The first fault found is told as the project's refusals name a place (text::FieldReading's texts, and
// the few below for what a single field does not tell).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"

namespace velmora::text {

class SjisColumns;

// What a field of a layout holds.
enum class ValueKind : std::uint8_t {
    Number,      // right-aligned digits (a leading minus sign where the field allows one); blank, or a mark
                 // without digits ("*****"), stands for no value
    Code,        // digits filling the width, within the field's domain; blank for none
    Coordinate,  // a number a geometry rests on: blank or no number is damage
    Text,        // bytes as they stand
    CodeOrName,  // a catalogue's code item: digits right-aligned or filling the width, kept as their text
                 // (leading zeros matter); without any ASCII digit a name, read as a text (cut as one too)
};

// Whether a record's columns count bytes (the catalogue's items, the polygon library) or characters (a
// double-byte character counting once: the records of line and area-structure files as the main program
// reads them).
enum class LayoutCut : std::uint8_t { Byte, Character };

// The digits a code may hold (its whole field, digits only): a mesh code's digits at each level, a count's
// range. Null: any digits.
using CodeDomain = bool (*)(std::string_view digits);

// The domain of a standard regional mesh code of any level: a first-level mesh of latitude digits 30-68 and
// longitude digits 22-54 (20° to 46° north, 122° to 155° east, the range the polygon library's mesh
// selection keeps too), second-level row and column digits 0-7, any
// digits after them. A code outside it names no mesh: a second-level digit 8 would put what it places into
// the next first-level mesh, a first level 0000 far outside the country.
bool isMeshCode(std::string_view digits);

struct LayoutField {
    std::string_view name;       // as the reader's tables name it (UTF-8)
    long start = 0;              // 1-based column; a separated layout: 1-based item
    long width = 0;              // columns
    ValueKind kind = ValueKind::Text;
    bool sign = false;           // Number: a minus sign may lead the digits
    CodeDomain domain = nullptr; // Code: the digits it may hold
    // The field follows the one before it whole: a line that holds data in the field before it and ends
    // inside or before this one was cut between them, even where this one would read as blank (a reference's
    // right-aligned link number after its mesh code is never trimmed padding).
    bool whole = false;
    // Number: digits or blank alone; a mark without digits is damage, not a value left out (a flag, where
    // a garbled digit read as none would change what the record says).
    bool noMark = false;
    // Number: every whole record reaches the field's last column, its trailing blanks trimmed or not
    // (RecordReading::reach), as a signed number's or a coordinate's: a figure standing right-aligned where
    // the record holds it, never a code that may hold a name.
    bool reached = false;

    long end() const { return start + width - 1; }
};

struct RecordLayout {
    std::string_view kind;  // the kind text ("N", "DS"); empty for lines of no kind (vertex lines)
    long kindStart = 1;
    long kindWidth = 3;
    // The record's length as its format states it: beyond it blanks alone, up to the file's line width.
    // 0: as long as the file's line width.
    long length = 0;
    std::span<const LayoutField> fields;
    LayoutCut cut = LayoutCut::Byte;
    // Every record holds its last field, a number right-aligned that closes it at `length`: a line that
    // ends sooner was cut there, its line end kept or not, and would read the numbers it lacks as none.
    bool reachesLength = false;
};

// Whether a line holds a layout's kind exactly where the layout puts it: the kind text from kindStart,
// blanks (or the line's end) after it to the kind columns' end. Kinds are single-byte text, so columns
// and bytes agree up to them.
bool hasKind(std::string_view line, const RecordLayout& layout);

// What is wrong with a record, where.
enum class RecordFaultKind : std::uint8_t {
    None,
    Kind,        // the kind columns hold no kind of this layout
    TooLong,     // a byte beyond the file's line width, or other than a blank beyond the record's length
    NotNumber,   // a number, code or coordinate field holding what no such field holds
    Cut,         // the line ends inside a number or code begun, before a coordinate or a field held whole, or
                 // before the length of a kind that reaches it
    Nul,         // a NUL byte
    Control,     // a control byte in a text
    Domain,      // a code outside its domain
    Straddle,    // a double-byte character across the edge of a text counted in bytes: the record shifted
    Short,       // shorter than the kind's full length yet ending in a blank: bytes lost inside it
};

struct RecordFault {
    RecordFaultKind kind = RecordFaultKind::None;
    long column = 0;           // 1-based column of the fault (a field's first column for NotNumber/Domain)
    std::string_view value;    // the field's bytes trimmed (NotNumber, Domain), the kind columns (Kind)
    std::size_t length = 0;    // the record's length in its layout's columns
    long layoutEnd = 0;        // Cut: the last column of the field cut; TooLong: the limit passed; Short: the
                               // full length
};

// "入力ファイル <path> の N行目…" for a fault, in the wording every refusal of a damaged input uses.
std::string recordFaultText(const ReadPosition& at, const RecordFault& fault);
// A line that is no record of its file (a kind it does not have, a kind in lower case or moved, the rest of
// a record split by a line end): "…はこのファイルのレコードではありません（1桁目からの種別「V」）。"
std::string notRecordText(const ReadPosition& at, std::string_view kindColumns);
// A text holding a control byte at `column`: "…のC桁目に制御文字があります。"
std::string controlText(const ReadPosition& at, long column);
// A code outside its domain: "…のC桁目からのコード「V」はありえない値です。"
std::string domainText(const ReadPosition& at, long column, std::string_view value);
// A record longer than its limit: "…のレコードが長すぎます（長さL、レコードはE桁目まで）。"
std::string tooLongText(const ReadPosition& at, std::size_t length, long limit);
// A double-byte character across column C, the edge of a text: "…のC桁目で2バイト文字が項目の境目をまたいでいます
// （レコードの桁がずれています）。"
std::string straddleText(const ReadPosition& at, long column);
// A record shorter than its kind's full length yet ending in a blank: "…のレコードが短すぎます（長さL、この
// ファイルのレコードはE桁）。途中の文字が抜けています。"
std::string shortText(const ReadPosition& at, std::size_t length, long fullLength);

// The length a file's records of one kind keep, from a look over the file before it is read: the commonest
// length among its records that end in a blank (padded to their full length; a record an editor trimmed
// ends in a non-blank and tells nothing of it), the longer of two as common. 0 when no record ends in one.
class KeptLength {
public:
    // `record` in the columns of its layout: bytes (LayoutCut::Byte) or characters.
    void note(std::string_view record, LayoutCut cut = LayoutCut::Byte);
    long length() const;

private:
    std::vector<std::pair<long, long>> counts_;  // length, records; few lengths in any file
};

// The header's 1行の桁数 as the records' length limit (RecordReading::read's lineWidth): it holds where the
// file's records keep within it, as its first record tells. A first record past it with a later one within
// it was the damage (a byte put into it), not a file that holds another figure there: the later one's
// limitFor refuses the file naming the first one's line (RunTimeError InputRefused, tooLongText).
class StatedLineWidth {
public:
    explicit StatedLineWidth(long stated) : stated_(stated) {}
    // The limit for the record at `at` whose data (trailing blanks left out) is `dataLength` long; 0 for none.
    long limitFor(const ReadPosition& at, long dataLength);
    // Whether a record has fixed the limit (the file's first one read through limitFor).
    bool fixed() const { return limit_ >= 0; }

private:
    long stated_;
    long limit_ = -1;  // -1: no record yet
    ReadPosition firstPast_;
    long firstPastLength_ = 0;
};

// The kept length of the records of `layout`'s kind in the file at `path` (KeptLength), looked over before
// its reader opens it or reads the first of them (the position refusals name stays the reader's); a fault
// the reader refuses ends the look, as the reader refuses the file where it reaches it. `from`: the start
// of the first record of the kind (LineReader::lineStart), where no line before it is one: the look reads
// only the rest of the file.
long keptLength(const std::string& path, const RecordLayout& layout, std::uint64_t from = 0);

// The one reading of a record against its layout. Kept by a reader for the whole file: the fields' reads
// live in it and are reused from record to record (no allocation per record).
class RecordReading {
public:
    explicit RecordReading(const RecordLayout& layout)
        : layout_(layout), fields_(layout.fields.size()), numbers_(layout.fields.size()), reach_(reachOf(layout)) {}
    // A layout of fields the reader built (the catalogue's items), kept for as long as the reading.
    RecordReading(const RecordLayout& layout, std::vector<LayoutField> fields);
    RecordReading(const RecordReading&) = delete;
    RecordReading& operator=(const RecordReading&) = delete;

    // Cuts `record` into the layout's fields and judges it whole (the kind included). `lineWidth`: the
    // file's line width (0, or a figure short of the layout's fields: the layout's length alone). With `fieldCount` only the first fields count as the
    // record's (a vertex line's stated points): the record ends with the last of them, and anything but
    // blanks after it is a byte too many. True when the record matches; else fault() tells why.
    bool read(std::string_view record, long lineWidth = 0, std::size_t fieldCount = kAllFields);
    static constexpr std::size_t kAllFields = static_cast<std::size_t>(-1);

    // The read of field i (the layout's order): a number's digits, a code's digits, a text's bytes as cut,
    // or Blank. Valid until the next read and while the record's bytes live.
    const FieldRead& field(std::size_t i) const { return fields_[i]; }
    // A number, code or coordinate as a whole number (Value only; 0 for a blank), read in the same pass as
    // the field was judged. A field of more than 18 digits gives no meaningful figure.
    std::int64_t wholeNumber(std::size_t i) const { return numbers_[i]; }
    const RecordFault& fault() const { return fault_; }
    // The fault's refusal text at the position last read (text::lastReadPosition).
    std::string faultText() const;
    const RecordLayout& layout() const { return layout_; }
    // The full length of the file's records of this kind where the layout states none (KeptLength); 0 for
    // not known. Set per file.
    void setFullLength(long length) { fullLength_ = length; }

    // The record's length in its layout's columns (bytes, or characters).
    std::size_t length() const { return length_; }
    // The last column every whole record of the layout reaches, its trailing blanks trimmed or not: the
    // end of the number, signed, reached or a coordinate, that ends last (numbers stand right-aligned, so
    // trimming keeps their last digit; another number without sign may be a code that holds a name,
    // left-aligned). 0 for none.
    long reach() const { return reach_; }
    // Whether the record last read, sound or not, is the file's last line without its line end
    // (text::lastLineUnended) and was cut at the file's end rather than trimmed: it stops before reach(),
    // or its fault is a field cut (Cut) or a short record ending in a blank (Short). The reader passes it
    // over and tells it.
    bool cutAtFileEnd() const;
    // The bytes of field i of `record` as read() cuts them, nothing judged: what a reader asks of one
    // field (a record's code) before it decides to read the record at all.
    std::string_view cut(std::string_view record, std::size_t i) const;
    // How many of the layout's fields, from the first, the last read found sound: all of them for a record
    // that matched; those before the faulty one (none for a fault of the whole record found first, such as
    // its kind) for one that did not. Only these fields hold the last record's reads.
    std::size_t fieldsRead() const { return fieldsRead_; }

private:
    static long reachOf(const RecordLayout& layout);
    // Field f of `record` as the layout cuts it: by character, or by byte (a number's or code's bytes as
    // they stand, a text's without half a character at either edge; `singleBytes`: the record holds no
    // double-byte character, so bytes are characters).
    std::string_view cutField(std::string_view record, const SjisColumns& columns, bool singleBytes,
                              const LayoutField& f) const;
    bool fail(RecordFaultKind kind, long column, std::string_view value = {}, long layoutEnd = 0);
    bool readField(std::size_t i, std::string_view cut, bool endsInside);

    // Where columns count bytes: the record's bytes that are the second half of a double-byte character.
    std::vector<char> trail_;
    std::vector<LayoutField> ownFields_;
    RecordLayout layout_;
    std::vector<FieldRead> fields_;
    std::vector<std::int64_t> numbers_;  // wholeNumber of each field
    RecordFault fault_;
    std::size_t length_ = 0;
    std::size_t fieldsRead_ = 0;
    long fullLength_ = 0;
    long lostFrom_ = 0;  // the full length the record last read falls short of, ending in a blank; 0: none
    long reach_ = 0;
};

}  // namespace velmora::text
