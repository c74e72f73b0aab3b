#include "convert/core/RecordFields.h"

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/LineReader.h"

namespace velmora::modCommon {

namespace {

// A catalogue item's number: digits, a minus sign before them where a value falls below zero.
constexpr text::FieldForm kItemNumber{text::FieldKind::Number, true, false};

// The form an item's bytes are checked in. A code is a number without sign or point: right-aligned or
// filling its width, as the layouts' integer codes stand.
text::FieldForm itemForm(ItemKind kind) {
    switch (kind) {
        case ItemKind::Number: return kItemNumber;
        case ItemKind::Code: return text::kNumberField;
        case ItemKind::Text: break;
    }
    return text::kTextField;
}

// A catalogue code may hold a name as well as digits: one without an ASCII digit is a text, whatever bytes
// it holds (a full-width digit, a kanji, a mark); one with digits is checked as a number.
bool isName(std::string_view codeBytes) { return codeBytes.find_first_of("0123456789") == std::string_view::npos; }

// The form a code or number item's bytes are read in.
text::FieldForm itemForm(ItemKind kind, std::string_view bytes) {
    return kind == ItemKind::Code && isName(bytes) ? text::kTextField : itemForm(kind);
}

text::ReadPosition readPosition() {
    if (auto at = text::lastReadPosition()) return *at;
    return {};
}

}  // namespace

text::FieldRead ReadItemBytes(std::string_view bytes, ItemKind kind, bool endsInside) {
    return text::readField(bytes, itemForm(kind, bytes), endsInside);
}

void RefuseField(const text::FieldRead& field, long start, long width, std::size_t recordLength) {
    std::string reason = text::fieldFaultText(readPosition(), field, start, start + width - 1, recordLength);
    // A field refused for holding no number (a mark without digits where a value must stand) is told as
    // one that is not a number: a refusal always says why.
    if (reason.empty()) reason = text::notNumberText(readPosition(), start, field.value);
    throw RunTimeError(err::InputRefused, reason);
}

void ChkRecordNul(std::string_view record) {
    const std::size_t at = text::nulOffset(record);
    if (at == std::string_view::npos) return;
    throw RunTimeError(err::InputRefused, text::nulText(readPosition(), static_cast<long>(at) + 1));
}

namespace {

// A field that holds no value the file states (cut, damaged) refuses; the others are sound or blank.
void refuseUnlessSound(const text::FieldRead& f, long start, long width, std::size_t recordLength) {
    if (f.state == text::FieldState::Cut || f.state == text::FieldState::Damaged)
        RefuseField(f, start, width, recordLength);
}

}  // namespace

std::string_view TrimmedItemValue(std::string_view bytes, long start, long width, ItemKind kind,
                                  std::size_t recordLength) {
    if (kind != ItemKind::Text)
        refuseUnlessSound(ReadItemBytes(bytes, kind, static_cast<long>(recordLength) < start + width - 1),
                          start, width, recordLength);
    return text::trimBlanks(bytes);
}

}  // namespace velmora::modCommon
