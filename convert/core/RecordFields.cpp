#include "convert/core/RecordFields.h"

#include "platform/errors/RunTimeError.h"
#include "platform/text/LineReader.h"

namespace velmora::modCommon {

namespace {

text::ReadPosition readPosition() {
    if (auto at = text::lastReadPosition()) return *at;
    return {};
}

}  // namespace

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

}  // namespace velmora::modCommon
