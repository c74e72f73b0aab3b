/*
 * Judges the lines of an item layout file for every point row and turns each row's sound lines
 * into its items in number order, or into a refusal. judgedFile hands each line whose column 2
 * names a row to that row's RowJudging through judgeLine, then placeItems orders the items and
 * looks for gaps. readItemLayoutFiles keeps both files' results in the conversion state, and
 * layerLayoutLines serves a row from that kept result, or judges the file afresh when none is
 * kept. Within a row only the first refusal and the first definition fault are kept, so later
 * lines never replace the message that names the earliest bad line.
 */
#include "convert/point/ItemLayoutReading.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "convert/core/CatalogueLines.h"
#include "convert/core/CatalogueRules.h"
#include "convert/point/CsvItemLayout.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"

namespace ModPoint {

using namespace velmora;
using catalogue::CatalogueLine;
using catalogue::Fields;

namespace {

// The full width of a line: more fields than this means a separator slipped into a field, and
// every stored item line is padded to it.
constexpr std::size_t kColumns = 14;
// Columns 0-9 hold a line's item number and field definition.
constexpr std::size_t kDefinitionColumns = 10;

// One row's lines being judged in file order.
struct RowJudging {
    std::string name;     // the row's Name, for the gap's words
    std::size_t columns;  // the columns its reader takes
    std::int32_t count;   // the highest item number it may give; negative: up to 600, the items running to the highest given
    std::map<long, long> numberLines;  // item number → the first line giving it
    std::map<long, LayoutItemLine> byNumber;
    std::vector<std::pair<std::string, long>> names;  // names judged sound, UTF-8, and their lines
};

void judgeLine(RowJudging& j, LayerLayoutLines& out, const std::string& file, const CatalogueLine& line, const Fields& f) {
    // Keeps only the first refusal, so the message names the row's earliest faulty line.
    const auto refuse = [&](const std::string& what) {
        if (out.refusal.empty()) out.refusal = layoutLineRefusal(file, line.number, what);
    };
    // Both texts keep their first value, so after an earlier job fault the refusal may name a
    // different line than definitionFault does.
    const auto refuseDefinition = [&](const std::string& what) {
        refuse(what);
        if (out.definitionFault.empty()) out.definitionFault = file + " の " + std::to_string(line.number) + "行目: " + what + "。";
    };
    if (!line.codingFault.empty()) return refuse(line.codingFault);
    if (!text::isNumeric(f[0])) return refuse("種別「" + text::fromCp932(f[0]) + "」が数値ではありません");
    // Lines with any other number in column 0 are passed over without any further check.
    if (text::toDouble(f[0]) != 0) return;
    // A "," in the remark moves the type name out of its column, and every flag after it one column on.
    std::string surplus = catalogue::surplusColumnsFault(f, kColumns);
    // When surplusColumnsFault reports nothing, fields past the 14th are still a fault if column 7
    // then holds no item type name.
    if (surplus.empty() && f.size() > kColumns && !catalogue::isItemTypeName(f[7]))
        surplus = catalogue::surplusColumnsText(f.size(), kColumns);
    if (!surplus.empty()) return refuseDefinition(surplus);
    // A cut line is refused but is still judged for its definition when it reaches column 9, so a
    // definition fault can still be recorded; it never becomes an item.
    const bool cutShort = f.size() < j.columns;
    if (cutShort)
        refuse("行が途中で切れています（" + std::to_string(f.size()) + "列しかありません。" + std::to_string(j.columns) + "列必要です）");
    if (f.size() < kDefinitionColumns) return;

    const std::string shown = "項目番号「" + text::fromCp932(f[3]) + "」";
    std::optional<long> number;
    if (!text::isNumeric(f[3])) {
        refuse(shown + "が数値ではありません");
    } else {
        const double n = text::toDouble(f[3]);
        // Example: a row with count 13 and "14" in column 3 is refused as outside 1..13;
        // land-price rows (count -1) allow up to MaxItem, and "2.5" fails the floor test.
        const double last = j.count >= 0 ? j.count : static_cast<double>(LayerDef::MaxItem);
        if (n < 1 || n > last || n != std::floor(n))
            refuse(shown + "が範囲（1～" + std::to_string(static_cast<long>(last)) + "）にありません");
        else
            number = static_cast<long>(n);
    }
    if (number) {
        // The second line of a number is the numbering's fault; its definition is not the item's.
        const auto [earlier, first] = j.numberLines.try_emplace(*number, line.number);
        // try_emplace leaves the first line's entry in place, so the message can name that line;
        // the second line goes no further.
        if (!first) return refuse(shown + "の行が二つあります（" + std::to_string(earlier->second) + "行目にもあります）");
    }

    const std::optional<long> width = catalogue::wholeNumber(f[8]);
    // wholeNumber gives nothing for both "2.5" and "abc"; isNumeric chooses the wording, "not an
    // integer" for the first and "not a number" for the second.
    if (!width)
        return refuseDefinition("項目の幅「" + text::fromCp932(f[8]) + "」" +
                                (text::isNumeric(f[8]) ? "が整数ではありません" : "が数値ではありません"));
    if (const std::string fault = catalogue::itemDefinitionFault(CatalogKind::Point, f[6], f[7], *width, 1); !fault.empty())
        return refuseDefinition(fault);
    const std::string name = text::fromCp932(f[6]);
    // The name is compared with every earlier sound name of the row, including the names of lines
    // whose item number was refused.
    const auto same = std::find_if(j.names.begin(), j.names.end(),
                                   [&](const auto& n) { return catalogue::sameFieldName(n.first, name); });
    if (same != j.names.end()) return refuseDefinition(catalogue::sameNameFault(f[6], same->second));
    // A name is recorded only after its definition passes, so a faulty name cannot cause a second
    // fault on a later line.
    j.names.emplace_back(name, line.number);

    if (!number || cutShort) return;
    LayoutItemLine& item = j.byNumber[*number];
    item.line = line.number;
    item.fields.assign(f.begin(), f.end());
    // Padded to 14 fields, so the lines of rows whose reader takes 13 columns still carry a blank
    // column 13.
    item.fields.resize(std::max(item.fields.size(), kColumns));
    item.number = static_cast<std::int32_t>(*number);
    item.width = static_cast<std::int16_t>(*width);
}

// The row's items in order, or the first number without a line.
void placeItems(RowJudging& j, LayerLayoutLines& out, const std::string& file) {
    // An empty byNumber leaves items empty, which layerLayoutLines turns into
    // refuseLayoutWithoutItem.
    if (!out.refusal.empty() || j.byNumber.empty()) return;
    // Land-price rows run to their highest given number: items 1, 2 and 4 give last 4, and placing
    // fails at 3.
    const long last = j.count >= 0 ? j.count : j.byNumber.rbegin()->first;
    for (long n = 1; n <= last; ++n) {
        const auto it = j.byNumber.find(n);
        if (it == j.byNumber.end()) {
            // A gap drops every item placed so far, leaving only the refusal.
            out.items.clear();
            out.refusal = "項目定義ファイル " + file + ": 「" + text::fromCp932(j.name) + "」の項目番号 " + std::to_string(n) +
                          " の行がありません（項目は1～" + std::to_string(last) + "）。このデータは変換できません。";
            return;
        }
        out.items.push_back(std::move(it->second));
    }
}

ItemLayoutFile judgedFile(const std::string& folder, const std::string& file, const PointLayerTable& table) {
    ItemLayoutFile judged;
    std::vector<CatalogueLine> lines;
    try {
        lines = catalogue::readCatalogueLines(folder + file);
    } catch (const RunTimeError& e) {
        const std::string path = folder + file;
        const std::string said = e.description();
        // The path appears in the failure exactly once: a description that already holds it is
        // kept as it is, otherwise the path is appended and the error number is kept.
        judged.failure = said.find(path) != std::string::npos ? e : RunTimeError(e.number(), said + "（" + path + "）");
        return judged;
    }
    std::vector<RowJudging> rows;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const bool landPrice = isLandPriceRow(static_cast<int>(r));
        // Land-price rows need all 14 columns and have no fixed count; other rows take 13 columns
        // and their ItemCount, where a negative count becomes 0 and so puts every number out of
        // range.
        rows.push_back({table[r].Name, landPrice ? kColumns : kColumns - 1,
                        landPrice ? -1 : std::max<std::int32_t>(table[r].ItemCount, 0), {}, {}, {}});
    }
    // The heading is no item line, whatever it holds.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const CatalogueLine& line = lines[i];
        if (line.bytes.empty()) continue;
        const Fields f = catalogue::splitFields(line.bytes);
        if (f.size() < 3) continue;
        const std::string key = catalogue::keyBytes(line, f[2]);
        for (std::size_t r = 0; r < table.size(); ++r)
            if (table[r].Name == key) judgeLine(rows[r], judged.layers[r], file, line, f);
    }
    for (std::size_t r = 0; r < table.size(); ++r) placeItems(rows[r], judged.layers[r], file);
    return judged;
}

}  // namespace

void readItemLayoutFiles(ConversionState& state) {
    state.ItemLayoutFiles.clear();
    for (const char* file : {kCsvItemLayoutFile, kNewerCsvItemLayoutFile})
        state.ItemLayoutFiles[file] = judgedFile(state.AppFolder, file, state.PointLayers);
}

std::vector<LayoutItemLine> layerLayoutLines(int row, const std::string& file) {
    ConversionState& s = conversionState();
    const auto kept = s.ItemLayoutFiles.find(file);
    std::optional<ItemLayoutFile> judgedNow;
    // judgedNow owns a fresh reading, so the reference stays valid until the function returns;
    // that reading is never stored in the state.
    const ItemLayoutFile& judged =
        kept != s.ItemLayoutFiles.end() ? kept->second : judgedNow.emplace(judgedFile(s.AppFolder, file, s.PointLayers));
    // The failure is thrown first, because a file that could not be read has no row results.
    if (judged.failure) throw *judged.failure;
    const LayerLayoutLines& lines = layerRow(judged.layers, row);
    if (!lines.refusal.empty()) throw RunTimeError(err::InputRefused, lines.refusal);
    if (lines.items.empty()) refuseLayoutWithoutItem(layerRow(s.PointLayers, row), s.AppFolder + file);
    return lines.items;
}

}  // namespace ModPoint
