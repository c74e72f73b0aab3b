#pragma once
// The fields of a catalogue item's fixed-column record, read as their kind says (text::FieldReading.h):
// a text item a text, every other item a number (digits, a minus sign before them for a value below zero;
// no decimal point, no exponent). A field that is damaged or cut never becomes a value:
// the readers refuse the job naming the input file and line, or skip the record and tell it.
#include <cstddef>
#include <string_view>

#include "platform/text/FieldReading.h"

namespace velmora::modCommon {

// A catalogue item type that holds a text ("Text", "Text1", ...); every other type holds a number.
inline bool IsTextType(std::string_view typeName) { return typeName.find("Text") != std::string_view::npos; }

// The field of byte columns start .. start+width-1, cut as MidByteSjis cuts it (a record ending in a tab
// without its padding).
text::FieldRead ReadItemField(std::string_view record, long start, long width, bool textItem);

// RunTimeError(InputRefused) naming the input file and line last read (text::lastReadPosition), the
// column of a damaged field and its value, or the record cut inside it (text::fieldFaultText).
[[noreturn]] void RefuseField(const text::FieldRead& field, long start, long width, std::size_t recordLength);

// A record holding a NUL byte is refused as RefuseField refuses, naming its column.
void ChkRecordNul(std::string_view record);

// The value an item's field gives a table: a text as cut, a number in its form as cut (blanks and all), a
// blank or no number (a mark without digits) nothing; a cut or damaged field is refused (RefuseField).
std::string_view ItemValue(std::string_view record, long start, long width, bool textItem);

// The value of an item whose field the reader cut already (`bytes`, byte columns start .. start+width-1
// of a record of `recordLength` bytes), trimmed of blanks: a text, a number, or a field without digits as
// it stands (the mesh writers pass such a field on unchanged). A number field cut after a digit or with
// garbled digits refuses (RefuseField).
std::string_view TrimmedItemValue(std::string_view bytes, long start, long width, bool textItem,
                                  std::size_t recordLength);

// The number field of character columns start .. start+width-1 (as ModLine::CharColumns cuts them): the
// number's text without blanks; nothing when blank or without a digit. A cut or damaged field refuses
// (RefuseField, naming the field's first column).
std::string_view CharColumnsNumber(std::string_view record, long start, long width);

// Whether the record ends inside a number field of the items first..last that has begun (a cut record).
// Types are the catalogue's: isText tells a text item by its type name.
template <class Layer, class IsText>
bool RecordCutInsideItems(std::string_view record, const Layer& layer, int first, int last, IsText&& isText) {
    for (int i = first; i <= last && i < static_cast<int>(layer.ItemStart.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!layer.ItemOutput[k] || layer.ItemWidth[k] <= 0) continue;
        const long end = layer.ItemStart[k] + layer.ItemWidth[k] - 1;
        if (static_cast<long>(record.size()) >= end || isText(layer.ItemType[k])) continue;
        if (ReadItemField(record, layer.ItemStart[k], layer.ItemWidth[k], false).state == text::FieldState::Cut)
            return true;
    }
    return false;
}

}  // namespace velmora::modCommon
