#include "convert/point/CsvItemLayout.h"

#include <string_view>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionState.h"
#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"

namespace ModPoint {

using namespace velmora;

namespace {

std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> pieces;
    splitAt(s, separator, pieces);
    return pieces;
}

std::string_view piece(const std::vector<std::string_view>& pieces, std::size_t i) {
    if (i >= pieces.size()) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
    return pieces[i];
}

}  // namespace

void splitAt(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    for (std::size_t at; (at = line.find(separator)) != std::string_view::npos; line.remove_prefix(at + 1))
        fields.push_back(line.substr(0, at));
    fields.push_back(line);
}

void splitRecord(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    // A NUL would cut a text where the writer meets it, or make a number of what is left.
    modCommon::ChkRecordNul(line);
    splitAt(line, separator, fields);
    std::string_view& last = fields.back();
    last = last.substr(0, last.find_last_not_of(" \t") + 1);
}

bool skipCutRecord(std::size_t fields, std::int32_t needed) {
    if (needed < 1 || fields >= static_cast<std::size_t>(needed)) return false;
    const auto at = text::lastReadPosition();
    if (!at) return false;
    modCommon::NoteCutRecord(at->path, at->line, at->lineEnded);
    return true;
}

namespace {

constexpr text::FieldForm kDelimitedNumber{text::FieldKind::Number, true, true};

[[noreturn]] void refuseItem(std::int32_t column, std::string_view value) {
    const auto at = text::lastReadPosition();
    throw RunTimeError(err::InputRefused, text::notNumberItemText(at ? *at : text::ReadPosition{}, column, value));
}

}  // namespace

std::string_view csvCoordinate(const std::vector<std::string_view>& fields, std::int32_t column) {
    std::string_view value = text::trimBlanks(piece(fields, static_cast<std::size_t>(column) - 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const text::FieldRead read = text::readField(value, kDelimitedNumber);
    if (read.state != text::FieldState::Value) refuseItem(column, value);
    return read.value;
}

std::string_view csvNumberValue(std::string_view value, std::int32_t column) {
    const text::FieldRead read = text::readField(value, kDelimitedNumber);
    if (read.state == text::FieldState::Value) return value;
    if (read.state == text::FieldState::Blank || read.state == text::FieldState::NotNumber) return {};
    refuseItem(column, value);
}

std::string csvItemLayoutFile(int row, int dataYear) {
    const bool newer = (row == 8 && dataYear >= 2006) || (row == 9 && dataYear >= 2005);
    return newer ? "DataDBFItemCS2.csv" : kCsvItemLayoutFile;
}

std::vector<std::string_view> layoutFields(std::string_view line) { return split(line, ','); }

std::string_view layoutField(const std::vector<std::string_view>& fields, std::size_t n) { return piece(fields, n); }

SubFieldSpec parseSubFieldSpec(const std::string& spec) {
    SubFieldSpec result;
    if (spec.empty()) return result;
    const std::vector<std::string_view> pieces = split(spec, 'x');
    if (pieces[0] == "M") {
        result.form = SubFieldSpec::Form::Bytes;
        result.start = text::cLng(piece(pieces, 1));
        result.length = text::cLng(piece(pieces, 2));
        if (result.start < 1 || result.length < 0)
            throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument");
    } else if (pieces[0] == "A") {
        result.form = SubFieldSpec::Form::Joined;
        for (std::size_t i = 1; i < pieces.size(); ++i) result.columns.push_back(text::cLng(pieces[i]));
    } else {
        result.form = SubFieldSpec::Form::None;
    }
    return result;
}

void refuseLayoutWithoutItem(const LayerDef& layer, const std::string& path) {
    const std::int16_t year = conversionState().DataYear;
    throw RunTimeError(err::InputRefused, "項目定義ファイル " + path + " に「" + text::fromCp932(layer.Name) + "」" +
                                              (year > 0 ? "（データ年度 " + std::to_string(year) + "）" : std::string()) +
                                              "の項目がありません。このデータは変換できません。");
}

CsvItemLayout readCsvItemLayout(const LayerDef& layer, const std::string& path) {
    CsvItemLayout layout;
    const auto items = static_cast<std::size_t>(layer.ItemCount < 0 ? 0 : layer.ItemCount);
    layout.SourceColumns.assign(items, 0);
    layout.SubFieldSpecs.assign(items, std::string());
    text::LineReader in(path);
    std::string line;
    std::size_t n = 0;
    while (in.next(line)) {
        const std::vector<std::string_view> fields = split(line, ',');
        if (text::toDouble(fields[0]) != 0 || piece(fields, 2) != layer.Name) continue;
        if (n >= items) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
        const std::int32_t column = text::cLng(piece(fields, 4));
        layout.SourceColumns[n] = column;
        layout.SubFieldSpecs[n] = std::string(piece(fields, 10));
        if (piece(fields, 11) == "1") layout.XColumn = column;
        if (piece(fields, 12) == "1") layout.YColumn = column;
        ++n;
    }
    if (n == 0) refuseLayoutWithoutItem(layer, path);
    return layout;
}

}  // namespace ModPoint
