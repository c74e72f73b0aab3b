#include "convert/point/CsvItemLayout.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>

#include "convert/core/CatalogueLines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/LayerDef.h"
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

std::string csvItemLayoutFile(int row, int dataYear) {
    const bool newer = (row == 8 && dataYear >= 2006) || (row == 9 && dataYear >= 2005);
    return newer ? kNewerCsvItemLayoutFile : kCsvItemLayoutFile;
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

void refuseLayoutLine(const std::string& path, long line, const std::string& what) {
    throw RunTimeError(err::InputRefused, "項目定義ファイル " + std::filesystem::path(path).filename().string() + " の " +
                                              std::to_string(line) + "行目: " + what + "。このデータは変換できません。");
}

std::vector<LayoutItemLine> layoutItemLines(const LayerDef& layer, const std::string& path, std::int32_t count,
                                            std::size_t columns) {
    constexpr std::size_t kColumns = 14;
    const std::vector<catalogue::CatalogueLine> lines =
        catalogue::catalogueFileLines(path);
    std::map<long, LayoutItemLine> byNumber;
    long highest = 0;
    // The heading is no item line, whatever it holds.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const catalogue::CatalogueLine& line = lines[i];
        if (line.bytes.empty()) continue;
        const catalogue::Fields f = catalogue::splitFields(line.bytes);
        if (f.size() < 3 || catalogue::keyBytes(line, f[2]) != layer.Name) continue;
        const auto fault = [&](const std::string& what) { refuseLayoutLine(path, line.number, what); };
        if (!line.codingFault.empty()) fault(line.codingFault);
        if (!text::isNumeric(f[0])) fault("種別「" + text::fromCp932(f[0]) + "」が数値ではありません");
        if (text::toDouble(f[0]) != 0) continue;
        if (const std::string surplus = catalogue::surplusColumnsFault(f, kColumns); !surplus.empty()) fault(surplus);
        if (f.size() < columns)
            fault("行が途中で切れています（" + std::to_string(f.size()) + "列しかありません。" + std::to_string(columns) + "列必要です）");
        // The type column holds a type name on every item line (the generic reader takes its items'
        // types from DataDBFItem.csv, but the line is the same item's): one column too many before it, a
        // "," in the remark, moves the name there and every flag after it one column on.
        if (!catalogue::isItemTypeName(f[7]))
            fault(f.size() > kColumns ? catalogue::surplusColumnsText(f.size(), kColumns)
                                      : "項目の型「" + text::fromCp932(f[7]) + "」は使えません（使える型は " +
                                            catalogue::kItemTypeNames + "）");
        const std::string shown = "項目番号「" + text::fromCp932(f[3]) + "」";
        if (!text::isNumeric(f[3])) fault(shown + "が数値ではありません");
        const double n = text::toDouble(f[3]);
        if (n != static_cast<double>(static_cast<long>(n)) || n < 1 || n > static_cast<double>(LayerDef::MaxItem) ||
            (count >= 0 && n > count))
            fault(shown + "が範囲（1～" + std::to_string(count >= 0 ? count : static_cast<std::int32_t>(LayerDef::MaxItem)) +
                  "）にありません");
        const long number = static_cast<long>(n);
        if (const auto earlier = byNumber.find(number); earlier != byNumber.end())
            fault(shown + "の行が二つあります（" + std::to_string(earlier->second.line) + "行目にもあります）");
        LayoutItemLine& item = byNumber[number];
        item.line = line.number;
        item.fields.assign(f.begin(), f.end());
        item.fields.resize(std::max(item.fields.size(), kColumns));
        highest = std::max(highest, number);
    }
    if (byNumber.empty()) refuseLayoutWithoutItem(layer, path);
    const long last = count >= 0 ? count : highest;
    std::vector<LayoutItemLine> items;
    for (long n = 1; n <= last; ++n) {
        const auto it = byNumber.find(n);
        if (it == byNumber.end())
            throw RunTimeError(err::InputRefused, "項目定義ファイル " + std::filesystem::path(path).filename().string() +
                                                      ": 「" + text::fromCp932(layer.Name) + "」の項目番号 " +
                                                      std::to_string(n) + " の行がありません（項目は1～" +
                                                      std::to_string(last) + "）。このデータは変換できません。");
        items.push_back(std::move(it->second));
    }
    return items;
}

CsvItemLayout readCsvItemLayout(const LayerDef& layer, const std::string& path) {
    CsvItemLayout layout;
    const auto items = static_cast<std::size_t>(layer.ItemCount < 0 ? 0 : layer.ItemCount);
    layout.SourceColumns.assign(items, 0);
    layout.SubFieldSpecs.assign(items, std::string());
    // Fields 0 to 12: the generic reader reads no first year.
    const std::vector<LayoutItemLine> lines = layoutItemLines(layer, path, std::max<std::int32_t>(layer.ItemCount, 0), 13);
    for (std::size_t n = 0; n < lines.size() && n < items; ++n) {
        const std::vector<std::string>& f = lines[n].fields;
        std::int32_t column = 0;
        try {
            column = text::cLng(f[4]);
        } catch (const RunTimeError&) {
            refuseLayoutLine(path, lines[n].line, "入力列「" + text::fromCp932(f[4]) + "」が数値ではありません");
        }
        layout.SourceColumns[n] = column;
        layout.SubFieldSpecs[n] = f[10];
        if (f[11] == "1") layout.XColumn = column;
        if (f[12] == "1") layout.YColumn = column;
    }
    return layout;
}

}  // namespace ModPoint
