#pragma once
// The fields of a catalogue item's fixed-column record, read as their kind says in the record's layout
// (text::RecordLayout): a text item a text, a code item a number without sign or point whose value is kept
// as a text (or, where it holds no ASCII digit, a name taken as a text stands), every other item a number
// (digits, a minus sign before them for a value below zero; no decimal point, no exponent). A field that
// is damaged or cut never becomes a value: the readers refuse the job naming the input file and line, or
// skip the record and tell it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/FieldReading.h"
#include "platform/text/RecordLayout.h"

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

// The kind of a record layout's field that holds an item of a catalogue type: a number, a code that may
// hold a name (text::ValueKind::CodeOrName), a text.
inline text::ValueKind ItemValueKind(std::string_view typeName) {
    switch (ItemKindOf(typeName)) {
        case ItemKind::Number: return text::ValueKind::Number;
        case ItemKind::Code: return text::ValueKind::CodeOrName;
        case ItemKind::Text: break;
    }
    return text::ValueKind::Text;
}

// RunTimeError(InputRefused) naming the input file and line last read (text::lastReadPosition), the
// column of a damaged field and its value, or the record cut inside it (text::fieldFaultText); a field
// holding no number, as not a number.
[[noreturn]] void RefuseField(const text::FieldRead& field, long start, long width, std::size_t recordLength);

// A record holding a NUL byte is refused as RefuseField refuses, naming its column.
void ChkRecordNul(std::string_view record);

}  // namespace velmora::modCommon
