/*
 * Reads the item layout of delimited point files. It splits lines at a separator, parses an item's
 * sub-field spec, picks the layout file for a row and data year, and builds each item's source
 * column and spec from the catalogue's lines for a row. Faults of the layout file are thrown as
 * InputRefused errors whose text names the file by its name alone and the line.
 */
#include "convert/point/CsvItemLayout.h"

#include <filesystem>
#include <string_view>

#include "convert/core/ConversionState.h"
#include "convert/core/LayerDef.h"
#include "convert/point/ItemLayoutReading.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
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
    // An index past the pieces throws the out-of-range error, as indexing an array out of range
    // would.
    if (i >= pieces.size()) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
    return pieces[i];
}

}  // namespace

void splitAt(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    // Each separator ends a field, so n separators give n+1 fields: "a,,b" at ',' gives "a", "",
    // "b", and an empty line gives one empty field.
    for (std::size_t at; (at = line.find(separator)) != std::string_view::npos; line.remove_prefix(at + 1))
        fields.push_back(line.substr(0, at));
    fields.push_back(line);
}

std::string_view layoutField(const std::vector<std::string_view>& fields, std::size_t n) { return piece(fields, n); }

SubFieldSpec parseSubFieldSpec(const std::string& spec) {
    SubFieldSpec result;
    // An empty spec keeps the default form, the whole column.
    if (spec.empty()) return result;
    // splitAt always yields at least one piece, so pieces[0] exists.
    const std::vector<std::string_view> pieces = split(spec, 'x');
    if (pieces[0] == "M") {
        result.form = SubFieldSpec::Form::Bytes;
        // piece throws when start or length is missing: "Mx3" has no length.
        result.start = text::cLng(piece(pieces, 1));
        result.length = text::cLng(piece(pieces, 2));
        // "Mx0x2" is refused for its start; a negative length is refused too.
        if (result.start < 1 || result.length < 0)
            throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument");
    } else if (pieces[0] == "A") {
        result.form = SubFieldSpec::Form::Joined;
        // Every piece after "A" is a column; "A" alone gives no columns.
        for (std::size_t i = 1; i < pieces.size(); ++i) result.columns.push_back(text::cLng(pieces[i]));
    } else {
        result.form = SubFieldSpec::Form::None;
    }
    return result;
}

bool isLandPriceRow(int row) { return row == 8 || row == 9; }

std::string csvItemLayoutFile(int row, int dataYear) {
    // Row 8 from 2006 and row 9 from 2005 take the newer file; any other row takes the older one.
    const bool newer = (row == 8 && dataYear >= 2006) || (row == 9 && dataYear >= 2005);
    return newer ? kNewerCsvItemLayoutFile : kCsvItemLayoutFile;
}

void refuseLayoutWithoutItem(const LayerDef& layer, const std::string& path) {
    const std::int16_t year = conversionState().DataYear;
    // The data year appears in the text only when it is above 0.
    throw RunTimeError(err::InputRefused, "項目定義ファイル " + path + " に「" + text::fromCp932(layer.Name) + "」" +
                                              (year > 0 ? "（データ年度 " + std::to_string(year) + "）" : std::string()) +
                                              "の項目がありません。このデータは変換できません。");
}

std::string layoutLineRefusal(const std::string& file, long line, const std::string& what) {
    // Only the file's name is shown, whatever path is passed.
    return "項目定義ファイル " + std::filesystem::path(file).filename().string() + " の " + std::to_string(line) + "行目: " + what +
           "。このデータは変換できません。";
}

void refuseLayoutLine(const std::string& file, long line, const std::string& what) {
    throw RunTimeError(err::InputRefused, layoutLineRefusal(file, line, what));
}

CsvItemLayout readCsvItemLayout(int row) {
    const LayerDef& layer = layerRow(conversionState().PointLayers, row);
    CsvItemLayout layout;
    // A negative item count gives no items.
    const auto items = static_cast<std::size_t>(layer.ItemCount < 0 ? 0 : layer.ItemCount);
    layout.SourceColumns.assign(items, 0);
    layout.SubFieldSpecs.assign(items, std::string());
    // Lines beyond the item count are ignored; items without a line keep column 0 and an empty
    // spec.
    const std::vector<LayoutItemLine> lines = layerLayoutLines(row, kCsvItemLayoutFile);
    for (std::size_t n = 0; n < lines.size() && n < items; ++n) {
        const std::vector<std::string>& f = lines[n].fields;
        std::int32_t column = 0;
        try {
            // A field 4 that is no number refuses the job, naming the layout file and the line.
            column = text::cLng(f[4]);
        } catch (const RunTimeError&) {
            refuseLayoutLine(kCsvItemLayoutFile, lines[n].line, "入力列「" + text::fromCp932(f[4]) + "」が数値ではありません");
        }
        layout.SourceColumns[n] = column;
        layout.SubFieldSpecs[n] = f[10];
        // A 1 in field 11 or 12 sets the X or Y column; a later marked item replaces an earlier
        // one.
        if (f[11] == "1") layout.XColumn = column;
        if (f[12] == "1") layout.YColumn = column;
    }
    return layout;
}

}  // namespace ModPoint
