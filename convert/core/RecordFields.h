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

// The field of byte columns start .. start+width-1, cut as MidByteSjis cuts it (a record ending in a tab
// without its padding), read as its kind says.
text::FieldRead ReadItemField(std::string_view record, long start, long width, ItemKind kind);

// RunTimeError(InputRefused) naming the input file and line last read (text::lastReadPosition), the
// column of a damaged field and its value, or the record cut inside it (text::fieldFaultText); a field
// holding no number, as not a number.
[[noreturn]] void RefuseField(const text::FieldRead& field, long start, long width, std::size_t recordLength);

// A record holding a NUL byte is refused as RefuseField refuses, naming its column.
void ChkRecordNul(std::string_view record);

// The value an item's field gives a table: a text as cut, a number in its form as cut (blanks and all), a
// blank or no number (a mark without digits) nothing; a code as a text is cut (so a mark without digits
// as it stands). A cut or damaged number or code is refused (RefuseField).
std::string_view ItemValue(std::string_view record, long start, long width, ItemKind kind);

// The value of an item whose field the reader cut already (`bytes`, byte columns start .. start+width-1
// of a record of `recordLength` bytes), trimmed of blanks: a text, a number, a code, or a field without
// digits as it stands (the mesh writers pass such a field on unchanged). A number or code field cut after
// a digit or with garbled digits refuses (RefuseField).
std::string_view TrimmedItemValue(std::string_view bytes, long start, long width, ItemKind kind,
                                  std::size_t recordLength);

// The number field of character columns start .. start+width-1 (as ModLine::CharColumns cuts them): the
// number's text without blanks; nothing when blank or without a digit. A cut or damaged field refuses
// (RefuseField, naming the field's first column).
std::string_view CharColumnsNumber(std::string_view record, long start, long width);

// Whether the record ends inside a number or code field of the items first..last that has begun (a cut
// record). Types are the catalogue's (ItemKindOf).
template <class Layer>
bool RecordCutInsideItems(std::string_view record, const Layer& layer, int first, int last) {
    for (int i = first; i <= last && i < static_cast<int>(layer.ItemStart.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!layer.ItemOutput[k] || layer.ItemWidth[k] <= 0) continue;
        const long end = layer.ItemStart[k] + layer.ItemWidth[k] - 1;
        const ItemKind kind = ItemKindOf(layer.ItemType[k]);
        if (static_cast<long>(record.size()) >= end || kind == ItemKind::Text) continue;
        if (ReadItemField(record, layer.ItemStart[k], layer.ItemWidth[k], kind).state == text::FieldState::Cut)
            return true;
    }
    return false;
}

}  // namespace velmora::modCommon
