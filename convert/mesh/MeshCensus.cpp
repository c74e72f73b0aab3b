#include "convert/mesh/MeshCensus.h"

#include "convert/core/ConversionRoutines.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"

namespace ModMesh::census {

namespace {

// A census value: a count or an area, a sign and a decimal point taken as the delimited readers take them.
constexpr velmora::text::FieldForm kCensusNumber{velmora::text::FieldKind::Number, true, true};

}  // namespace

Separator separatorOf(std::int16_t format) {
    namespace F = velmora::modCommon::FileFormat;
    if (format == F::Comma) return {true, ','};
    if (format == F::Tab) return {true, '\t'};
    return {};
}

const std::vector<std::string_view>& splitFields(std::string_view line, Separator separator,
                                                 std::vector<std::string_view>& fields) {
    fields.clear();
    if (!separator.found) {
        fields.push_back(line);
        return fields;
    }
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(separator.c, from);
        if (at == std::string_view::npos) {
            fields.push_back(line.substr(from));
            return fields;
        }
        fields.push_back(line.substr(from, at - from));
        from = at + 1;
    }
}

std::string_view itemValue(std::string_view field, long item, bool textItem, const velmora::text::ReadPosition& at) {
    namespace text = velmora::text;
    // Trimmed first: padding after the last field belongs to no value, "-" included.
    const std::string_view value = text::trimBlanks(field);
    if (textItem) return value;
    if (value == "-") return "0";
    const text::FieldRead read = text::readField(value, kCensusNumber);
    if (read.state == text::FieldState::Cut || read.state == text::FieldState::Damaged)
        throw velmora::RunTimeError(velmora::err::InputRefused, text::notNumberItemText(at, item, value));
    return value;
}

}  // namespace ModMesh::census
