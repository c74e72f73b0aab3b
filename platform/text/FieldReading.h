#pragma once
// One way to read a field of a record, whatever the reader: a field has the kind its layout gives it, and
// its bytes either hold what that kind holds or tell how the record was damaged.
//
//   Number  right-aligned: blanks before it, digits, a minus sign before the digits or one decimal point
//           among them only where the layout has one, and blanks after it (some layouts leave the last
//           digit blank). A field of blanks is blank; a field without any digit (a mark such as "*****")
//           is no number, which layouts that allow a blank read as a blank. Digits with anything else
//           (a sign or point the layout has not, a blank between digits, a letter) are damage, and so is
//           any byte above 0x7F, digits or none beside it: a double-byte or half-width katakana character
//           ("１９４７", a kanji) is never a mark that stands for none.
//   Code    digits filling its width (a mesh code, an area code); blank, or damage.
//   Text    left-aligned bytes, taken as they stand; a text that the line end cuts short is padding
//           trimmed (the reader's cut gives the bytes there are).
//
// A record that ends inside a number or a code that has begun (a digit stands in the field and its last
// column lies beyond the line end) was cut there. A NUL byte anywhere in a record is damage: readers test
// the record once (nulOffset) rather than every field.
//
// The messages name the input file and line the way every refusal of a damaged input does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/LineReader.h"

namespace velmora::text {

enum class FieldKind : std::uint8_t { Number, Code, Text };

// What a layout says of a field's bytes.
struct FieldForm {
    FieldKind kind = FieldKind::Text;
    bool sign = false;          // Number: a minus sign may lead the digits
    bool decimalPoint = false;  // Number: one decimal point may stand among the digits
};
inline constexpr FieldForm kNumberField{FieldKind::Number, false, false};
inline constexpr FieldForm kCodeField{FieldKind::Code, false, false};
inline constexpr FieldForm kTextField{FieldKind::Text, false, false};

enum class FieldState : std::uint8_t {
    Value,      // a number or code in its form; any text
    Blank,      // nothing but blanks and tabs, or nothing (the line ended before the field)
    NotNumber,  // Number: single-byte text without a single digit
    Cut,        // Number, Code: the line ends inside the field after a digit
    Damaged,    // Number, Code: digits with what no such field holds, or a byte above 0x7F; any kind: a NUL
};

struct FieldRead {
    FieldState state = FieldState::Blank;
    // Value: a number's text without its blanks, a code's digits, a text's bytes as cut. NotNumber,
    // Cut, Damaged: the field's bytes trimmed of blanks (what messages show).
    std::string_view value;
    // Damaged: the 0-based offset within the field's bytes of the first byte that is wrong.
    std::size_t offset = 0;
    // The field's bytes as the reader cut them.
    std::string_view bytes;

    bool sound() const { return state == FieldState::Value || state == FieldState::Blank; }
};

// Reads a field from its bytes as the reader cut them. `endsInside`: the record ends before the field's
// last column (the bytes are fewer than the layout gives the field).
FieldRead readField(std::string_view bytes, FieldForm form, bool endsInside = false);

// The digits of a number or code field that holds nothing but them, a number with blanks before and after
// them (a code has none): what nearly every such field of a sound file holds, told in one pass without the
// rest of readField's reading. Empty for anything else, which readField then reads. With `value`, the
// digits' value read in the same pass (modulo 2^64: beyond 19 digits no meaningful figure).
inline std::string_view plainDigits(std::string_view bytes, FieldKind kind, std::uint64_t& value) {
    const std::size_t n = bytes.size();
    std::size_t first = 0;
    if (kind == FieldKind::Number)
        while (first < n && bytes[first] == ' ') ++first;
    std::size_t last = first;
    std::uint64_t v = 0;
    for (; last < n && bytes[last] >= '0' && bytes[last] <= '9'; ++last) v = v * 10 + static_cast<std::uint64_t>(bytes[last] - '0');
    if (last == first) return {};
    std::size_t end = last;
    if (kind == FieldKind::Number)
        while (end < n && bytes[end] == ' ') ++end;
    if (end != n) return {};
    value = v;
    return bytes.substr(first, last - first);
}
inline std::string_view plainDigits(std::string_view bytes, FieldKind kind) {
    std::uint64_t value;
    return plainDigits(bytes, kind, value);
}

// The field of byte columns start .. start+width-1 (1-based) of a fixed-column record, the cut's end told
// from the record's length: a text cut by Shift-JIS byte (text::sjisByteCut), a number or code as its
// bytes stand (half a double-byte character in it is damage).
FieldRead readFieldAt(std::string_view record, long start, long width, FieldForm form);

// The 0-based offset of the first NUL byte of a record; npos when it holds none.
std::size_t nulOffset(std::string_view record);
// The 0-based offset of the first control byte of a text: 0x00-0x1F but the tab (padding), and 0x7F, the end
// mark 0x1A among them. No byte of a CP932 character's second half is one, so a scan by byte is exact.
// npos when it holds none.
std::size_t controlOffset(std::string_view text);

// Refusal texts, each "入力ファイル <path> の N行目の..." as positionText names a place:
//   the value of a damaged field at 1-based `column`: "…のC桁目からの値「V」が数値ではありません。"
//   a NUL byte at `column`: "…のC桁目にNUL文字があります。"
//   a record cut inside a field that ends at `layoutEnd`: "…のレコードが途中で切れています（長さL、項目の
//   配置はE桁目まで）。"
// Values that are no CP932 text show "?" for each byte other than printable ASCII. Texts are UTF-8.
std::string notNumberText(const ReadPosition& at, long column, std::string_view value);
// A value as these texts show it (UTF-8): CP932 text decoded, else "?" for each byte other than printable ASCII.
std::string shownValue(std::string_view value);
std::string nulText(const ReadPosition& at, long column);
// The value of item `item` (1-based) of a delimited record: "…のK番目の項目の値「V」が数値ではありません。"
std::string notNumberItemText(const ReadPosition& at, long item, std::string_view value);
// A double-byte character across byte `byte` (1-based), an edge of a piece cut from the value of item `item`
// of a delimited record: "…のK番目の項目の値「V」のB桁目で2バイト文字が切り出しの境目をまたいでいます（値の桁が
// ずれています）。"
std::string straddleItemText(const ReadPosition& at, long item, std::string_view value, long byte);

// The value of number item `item` of a delimited record that is no whole number where the item holds one:
// "…のK番目の項目の値「V」が整数ではありません。"
std::string notWholeItemText(const ReadPosition& at, long item, std::string_view value);

std::string cutRecordText(const ReadPosition& at, std::size_t length, long layoutEnd);
// The one of these a field read tells (Damaged: a NUL or a value; Cut: the record), `start` the field's
// first column and `layoutEnd` its last; `length` the record's. Empty for a sound field and NotNumber.
std::string fieldFaultText(const ReadPosition& at, const FieldRead& field, std::string_view bytes, long start,
                           long layoutEnd, std::size_t length);
inline std::string fieldFaultText(const ReadPosition& at, const FieldRead& field, long start, long layoutEnd,
                                  std::size_t length) {
    return fieldFaultText(at, field, field.bytes, start, layoutEnd, length);
}

}  // namespace velmora::text
