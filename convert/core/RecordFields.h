#pragma once
// The fields of a catalogue item's fixed-column record, read as their kind says (text::FieldReading.h):
// a text item a text, a code item a number without sign or point whose value is kept as a text (or, where
// it holds no ASCII digit, a name taken as a text stands), every
// other item a number (digits, a minus sign before them for a value below zero; no decimal point, no
// exponent). A field that is damaged or cut never becomes a value: the readers refuse the job naming the
// input file and line, or skip the record and tell it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/FieldReading.h"

namespace velmora::modCommon {

// How an item's field is read and kept.
enum class ItemKind : std::uint8_t {
    Number,  // a number, stored as one
    Code,    // digits (a code whose leading zeros matter), checked as a number, stored as its text
    Text,    // a text, taken as it stands
};

// The kind of a catalogue item type: "Text1" and "Text2" (exactly) name a code, any other name holding
// "Text" a text, every other name a number.
inline ItemKind ItemKindOf(std::string_view typeName) {
    if (typeName == "Text1" || typeName == "Text2") return ItemKind::Code;
    return typeName.find("Text") != std::string_view::npos ? ItemKind::Text : ItemKind::Number;
}

// A catalogue item type whose value is stored as a text (a text or a code: a dBASE field C); every other
// type holds a number.
inline bool IsTextType(std::string_view typeName) { return ItemKindOf(typeName) != ItemKind::Number; }

// An item's field as the reader cut it (`bytes`), read as its kind says; `endsInside`: the record ends
// before the field's last column. A code holding no ASCII digit is a name, read as a text.
text::FieldRead ReadItemBytes(std::string_view bytes, ItemKind kind, bool endsInside);

// RunTimeError(InputRefused) naming the input file and line last read (text::lastReadPosition), the
// column of a damaged field and its value, or the record cut inside it (text::fieldFaultText); a field
// holding no number, as not a number.
[[noreturn]] void RefuseField(const text::FieldRead& field, long start, long width, std::size_t recordLength);

// A record holding a NUL byte is refused as RefuseField refuses, naming its column.
void ChkRecordNul(std::string_view record);

// The value of an item whose field the reader cut already (`bytes`, byte columns start .. start+width-1
// of a record of `recordLength` bytes), trimmed of blanks: a text, a number, a code, or a field without
// digits as it stands (the mesh writers pass such a field on unchanged). A number or code field cut after
// a digit or with garbled digits refuses (RefuseField).
std::string_view TrimmedItemValue(std::string_view bytes, long start, long width, ItemKind kind,
                                  std::size_t recordLength);

}  // namespace velmora::modCommon
