#include "convert/core/RecordFields.h"

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"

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

// A record that ends in a tab without its padding: the part MidByteSjis cuts from.
std::string_view unpadded(std::string_view record) {
    if (!record.empty() && record.back() == '\t') record = record.substr(0, record.find_last_not_of(" \t") + 1);
    return record;
}

text::ReadPosition readPosition() {
    if (auto at = text::lastReadPosition()) return *at;
    return {};
}

}  // namespace

text::FieldRead ReadItemField(std::string_view record, long start, long width, ItemKind kind) {
    record = unpadded(record);
    if (kind == ItemKind::Code && start >= 1) {
        // The bytes a number's cut takes, as they stand.
        const std::string_view bytes =
            text::singleByteCut(record, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width));
        if (isName(bytes)) return text::readField(bytes, text::kTextField);
    }
    return text::readFieldAt(record, start, width, itemForm(kind));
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

std::string_view ItemValue(std::string_view record, long start, long width, ItemKind kind) {
    const text::FieldRead f = ReadItemField(record, start, width, kind);
    refuseUnlessSound(f, start, width, unpadded(record).size());
    // A code keeps the bytes a text keeps: its leading zeros, blanks and a mark without digits.
    return f.state == text::FieldState::Value || kind == ItemKind::Code ? f.bytes : std::string_view();
}

std::string_view TrimmedItemValue(std::string_view bytes, long start, long width, ItemKind kind,
                                  std::size_t recordLength) {
    if (kind != ItemKind::Text)
        refuseUnlessSound(text::readField(bytes, itemForm(kind, bytes), static_cast<long>(recordLength) < start + width - 1),
                          start, width, recordLength);
    return text::trimBlanks(bytes);
}

std::string_view CharColumnsNumber(std::string_view record, long start, long width) {
    const std::string_view cut = text::sjisCharCut(record, start, width);
    const text::FieldRead f =
        text::readField(cut, text::kNumberField, static_cast<long>(text::sjisCharCount(cut)) < width);
    // The record's length in characters only for the refusal's text: counting it costs a walk of the record.
    if (f.state == text::FieldState::Cut || f.state == text::FieldState::Damaged)
        RefuseField(f, start, width, text::sjisCharCount(record));
    return f.state == text::FieldState::Value ? f.value : std::string_view();
}

}  // namespace velmora::modCommon
