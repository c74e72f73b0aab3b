#include "platform/text/HeaderLine.h"

#include "platform/errors/RunTimeError.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"

namespace velmora::text {

namespace header {

void HeaderReading::read(std::string_view line) {
    at_ = lastReadPosition().value_or(ReadPosition{});
    if (!reading_.read(line)) throw RunTimeError(err::InputRefused, reading_.faultText());
}

std::int32_t HeaderReading::number(Field f) const {
    const LayoutField& field = reading_.layout().fields[f];
    // Fields the layout types as figures come from RecordReading; Text-kind counts are read here
    // as number fields.
    if (field.kind != ValueKind::Text) return static_cast<std::int32_t>(reading_.wholeNumber(f));
    const std::string_view bytes = reading_.field(f).bytes;
    // The line counts as ending inside the field when it is shorter than the field's last column,
    // so a count the line end cuts reads as Cut, not as its first digits.
    const FieldRead r = readField(bytes, kNumberField, static_cast<long>(reading_.length()) < field.end());
    std::uint64_t value = 0;
    switch (r.state) {
        case FieldState::Blank: return 0;
        case FieldState::Value:
            // Eight digits at most: a count fits 32 bits.
            for (const char c : r.value) value = value * 10 + static_cast<std::uint64_t>(c - '0');
            return static_cast<std::int32_t>(value);
        case FieldState::Cut:
            throw RunTimeError(err::InputRefused, cutRecordText(at_, reading_.length(), field.end()));
        default: throw RunTimeError(err::InputRefused, notNumberText(at_, field.start, r.value));
    }
}

}  // namespace header

long statedLineWidth(std::string_view headerLine) {
    const LayoutField& f = header::kFields[header::kLineWidth];
    // plainDigits is empty unless the columns hold only blanks and digits, so anything else gives
    // 0; " 120" gives 120.
    const std::string_view digits = plainDigits(sjisCharCut(headerLine, f.start, f.width), FieldKind::Number);
    long width = 0;
    for (const char c : digits) width = width * 10 + (c - '0');
    return width;
}

}  // namespace velmora::text
