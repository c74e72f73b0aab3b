/*
 * Reads and checks the records of a census mesh file. separatorOf picks the separator from the
 * file's format, and readRecord splits one record at it. cellCode and itemValue then check the
 * code and each item. Any fault throws RunTimeError(InputRefused) naming the position.
 */
#include "convert/mesh/MeshCensus.h"

#include "convert/core/ConversionRoutines.h"
#include "convert/mesh/MeshGeometry.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"

namespace ModMesh::census {

Separator separatorOf(std::int16_t format) {
    namespace F = velmora::modCommon::FileFormat;
    if (format == F::Comma) return {true, ','};
    if (format == F::Tab) return {true, '\t'};
    // Any other format, fixed columns included, gives found false, so readRecord keeps the whole
    // line as one field.
    return {};
}

bool readRecord(velmora::text::LineReader& in, std::string& line, Separator separator,
                velmora::text::SeparatedFields& fields) {
    namespace text = velmora::text;
    if (!separator.found) {
        fields.all().assign(1, line);
        return true;
    }
    const long first = in.lineNumber();
    // Anything but a closed quoting state rejects the record.
    if (text::readSeparatedRecord(in, line, separator.c, fields) != text::Quoting::Closed) return false;
    // A record that stayed on its first line cannot hold a line end, so the field scan below runs
    // only when it spanned more lines.
    if (in.lineNumber() == first) return true;
    for (std::string_view f : fields.all())
        if (f.find('\n') != std::string_view::npos) return false;
    return true;
}

std::string_view cellCode(std::string_view field, int level, const velmora::text::ReadPosition& at) {
    namespace text = velmora::text;
    const std::string_view code = text::trimBlanks(field);
    // Digits per level: 2 gives 6, 3 gives 8, and any other level 9.
    const std::size_t digits = level == 2 ? 6 : level == 3 ? 8 : 9;
    // The fault of the code's first digits, or of a digit beyond the level's: a byte put in shifted it.
    std::string fault = MeshCodeFault(code, level);
    // Length is checked only once MeshCodeFault passes: a 10-digit code at level 3 is refused as
    // too long for 8 digits.
    if (fault.empty() && code.size() > digits) fault = "の桁数が多すぎます（" + std::to_string(digits) + "桁）";
    if (fault.empty()) return code;
    throw velmora::RunTimeError(velmora::err::InputRefused, "入力ファイル " + text::positionText(at) +
                                                                "の1番目の項目のメッシュコード「" + text::shownValue(code) +
                                                                "」" + fault + "。");
}

std::string_view itemValue(std::string_view field, long item, bool textItem, const velmora::text::ReadPosition& at) {
    namespace text = velmora::text;
    // Trimmed first: padding after the last field belongs to no value, "-" included.
    const std::string_view value = text::trimBlanks(field);
    if (textItem) return value;
    // Returns a literal rather than part of the field.
    if (value == "-") return "0";
    const text::FieldRead read = text::readSeparatedNumber(value);
    // Only Cut and Damaged refuse; any other state returns the trimmed value as written.
    if (read.state == text::FieldState::Cut || read.state == text::FieldState::Damaged)
        throw velmora::RunTimeError(velmora::err::InputRefused, text::notNumberItemText(at, item, value));
    return value;
}

}  // namespace ModMesh::census
