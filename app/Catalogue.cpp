#include "app/Catalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "convert/attr/AttrLoader.h"
#include "convert/core/CatalogueRules.h"
#include "convert/point/CsvItemLayout.h"
#include "convert/point/ItemLayoutReading.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace velmora::catalogue {

namespace {

const std::string kFormName = "frmDataSelect";
constexpr const char* kDataFile = "DataDBF.csv";
constexpr const char* kItemFile = "DataDBFItem.csv";

std::string errorTitle(const char* procedure) { return "Error: " + kFormName + " (" + procedure + ")"; }

// The catalogue line being read, for the messages of its faults: the file's name and the line's number.
// Row procedures called without a file (tests, one line on its own) name what is wrong alone.
struct LineAt {
    const char* file = nullptr;
    long number = 0;
};
LineAt currentLine;

struct ReadingLine {
    ReadingLine(const char* file, long number) { currentLine = {file, number}; }
    ~ReadingLine() { currentLine = {}; }
};

// A fault of the line being read: "DataDBFItem.csv の 57行目: 項目の幅「x」が数値ではありません。"
[[noreturn]] void lineFault(const std::string& what) {
    const std::string at =
        currentLine.file ? std::string(currentLine.file) + " の " + std::to_string(currentLine.number) + "行目: " : "";
    throw RunTimeError(err::InputRefused, at + what + "。");
}

// Column i of a line, named for the message when the line is cut short before it.
std::string_view field(const Fields& fields, std::size_t i, const char* what) {
    if (i >= fields.size())
        lineFault("行が途中で切れています（" + std::to_string(fields.size()) + "列しかなく、" + what + "の列がありません）");
    return fields[i];
}

// A column read by one of the classic conversions; its failure names the column and the value.
template <class Convert>
auto converted(const Fields& fields, std::size_t i, const char* what, const char* notThat, Convert&& convert) {
    const std::string_view value = field(fields, i, what);
    try {
        return convert(value);
    } catch (const RunTimeError& e) {
        const std::string shown = std::string(what) + "「" + text::fromCp932(value) + "」";
        if (e.number() == err::Overflow) lineFault(shown + "が範囲を超えています");
        lineFault(shown + notThat);
    }
}
constexpr const char* kNoNumber = "が数値ではありません";
std::int32_t longField(const Fields& f, std::size_t i, const char* what) {
    return converted(f, i, what, kNoNumber, [](std::string_view v) { return text::cLng(v); });
}
// A count, width or start: a whole number as written (19.5 or 2E1 would be taken as some other number).
long wholeField(const Fields& f, std::size_t i, const char* what) {
    const std::string_view value = field(f, i, what);
    if (const std::optional<long> n = wholeNumber(value)) return *n;
    lineFault(std::string(what) + "「" + text::fromCp932(value) + "」" + (text::isNumeric(value) ? "が整数ではありません" : kNoNumber));
}
bool boolField(const Fields& f, std::size_t i, const char* what) {
    return converted(f, i, what, "が数値でも True、False でもありません", [](std::string_view v) { return text::cBool(v); });
}

// Row number of a catalogue line within its table.
template <class Table>
auto& tableRow(Table& table, const Fields& fields) {
    const std::int32_t row = longField(fields, 1, "行");
    if (row < 0 || static_cast<std::size_t>(row) >= table.size())
        lineFault("行「" + std::to_string(row) + "」が範囲（0～" + std::to_string(table.size() - 1) + "）にありません");
    return table[static_cast<std::size_t>(row)];
}

template <class Row>
void storeHead(const Fields& fields, Row& row) {
    if (const std::string surplus = surplusColumnsFault(fields, 13); !surplus.empty()) lineFault(surplus);
    row.Defined = true;
    row.Name = std::string(field(fields, 2, "名称"));
    row.Flag1 = boolField(fields, 3, "フラグ1");
    row.AllowNationwide = boolField(fields, 4, "全国ファイルの可否");
    row.Flag3 = boolField(fields, 5, "フラグ3");
    row.Flag4 = boolField(fields, 6, "フラグ4");
    row.Flag5 = boolField(fields, 7, "フラグ5");
    row.Flag6 = boolField(fields, 8, "フラグ6");
    row.HeaderKey = std::string(field(fields, 9, "ヘッダキー"));
    const long count = wholeField(fields, 10, "項目数");
    if (count < 0 || static_cast<std::size_t>(count) > Row::MaxItem)
        lineFault("項目数「" + std::to_string(count) + "」が範囲（0～" + std::to_string(Row::MaxItem) + "）にありません");
    row.ItemCount = static_cast<std::int16_t>(count);
}

// The attribute-table row of the river table, which joins its "DT" ledger.
constexpr std::int32_t kRiverTableRow = 10;

// The river table's ledger title is its last item, and item 46 names its field whatever the item count.
bool isLedgerTitleItem(const Fields& fields, long n) {
    return n == ModAttr::kTitleItem && text::toDouble(fields[0]) == number(CatalogKind::Attr) &&
           text::cLng(fields[1]) == kRiverTableRow;
}

template <class Row>
void storeItem(const Fields& fields, Row& row) {
    if (const std::string surplus = surplusColumnsFault(fields, 10); !surplus.empty()) lineFault(surplus);
    const std::string_view number = field(fields, 3, "項目番号");
    if (number.empty()) return;
    const long n = longField(fields, 3, "項目番号");
    const long last = std::min<long>(row.ItemCount, static_cast<long>(Row::MaxItem));
    if ((n < 1 || n > last) && !isLedgerTitleItem(fields, n))
        lineFault("項目番号「" + std::to_string(n) + "」が範囲（1～" + std::to_string(last) + "、DataDBF.csv の項目数まで）にありません");
    const auto i = static_cast<std::size_t>(n);
    row.ItemLine[i] = static_cast<std::int32_t>(currentLine.number);
    // Stored column by column, as read: a refused row keeps what its line gave up to the fault.
    row.ItemName[i] = std::string(field(fields, 5, "項目名"));
    const std::string_view type = field(fields, 6, "項目の型");
    if (!isItemTypeName(type))
        lineFault("項目の型「" + text::fromCp932(type) + "」は使えません（使える型は " + kItemTypeNames + "）");
    row.ItemType[i] = std::string(type);
    const long width = wholeField(fields, 7, "項目の幅");
    row.ItemWidth[i] = static_cast<std::int16_t>(std::clamp<long>(width, INT16_MIN, INT16_MAX));
    row.ItemOutput[i] = boolField(fields, 8, "項目の出力");
    const long start = wholeField(fields, 9, "項目の開始位置");
    row.ItemStart[i] = static_cast<std::int16_t>(std::clamp<long>(start, INT16_MIN, INT16_MAX));
    const std::optional<long> kindNumber = wholeNumber(fields[0]);
    const std::optional<CatalogKind> kind = kindNumber ? catalogKindFromNumber(*kindNumber) : std::nullopt;
    if (const std::string fault = itemDefinitionFault(kind, row.ItemName[i], type, width, start); !fault.empty())
        lineFault(fault);
}

// A row refused for a fault of one of its lines: the first fault is kept for its jobs and shown.
template <class Row>
void refuseRow(Row& row, const std::string& fault, const std::string& title) {
    if (row.Unreadable.empty()) row.Unreadable = fault;
    ui::showError(RunTimeError(err::InputRefused, fault), title);
}

// Runs one row procedure; its run-time error abandons the line, refuses the row and shows the procedure's
// box: a job of its item is refused rather than converting with the fields the line could not give.
template <class Row, class F>
void guarded(const char* procedure, Row& row, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        const auto* r = dynamic_cast<const RunTimeError*>(&e);
        if (row.Unreadable.empty()) row.Unreadable = r && r->number() == err::InputRefused ? r->description() : e.what();
        ui::showError(e, errorTitle(procedure));
    }
}

// What the load has seen of a row beyond its fields: where its DataDBF.csv line stood and which item
// numbers its item lines gave, for the faults that only two lines together make.
struct RowLines {
    long dataLine = 0;
    std::map<long, long> itemLines;  // item number → DataDBFItem.csv line
    bool orphanTold = false;
};

struct Load {
    ConversionState& state;
    std::array<std::vector<RowLines>, 5> rows{};
    bool dataLines = false;  // DataDBF.csv holds a line after its heading
    RowLines& of(CatalogKind kind, std::int32_t row) {
        auto& table = rows[static_cast<std::size_t>(kind)];
        if (table.size() <= static_cast<std::size_t>(row)) table.resize(static_cast<std::size_t>(row) + 1);
        return table[static_cast<std::size_t>(row)];
    }
};

std::string lineText(const char* file, long number) { return std::string(file) + " の " + std::to_string(number) + "行目"; }

// The item number a line gives, when it gives one.
std::optional<long> itemNumber(const Fields& fields) {
    if (fields.size() <= 3 || fields[3].empty()) return std::nullopt;
    try {
        return text::cLng(fields[3]);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

// DataDBF.csv: one line per row.
struct DataLine {
    static constexpr const char* file = kDataFile;
    template <class Row>
    static void take(Load& load, CatalogKind kind, std::int32_t index, Row& row, const CatalogueLine& line,
                     const Fields& fields) {
        RowLines& seen = load.of(kind, index);
        const char* procedure = kind == CatalogKind::Mesh ? "SetCsvFile1ToTableMesh" : "SetCsvFile1ToTable";
        if (seen.dataLine != 0) {
            // Which line is meant is not for the program to guess: neither converts.
            refuseRow(row,
                      lineText(file, line.number) + ": 種別" + std::to_string(number(kind)) + "・行" + std::to_string(index) +
                          "のデータ項目の行が二つあります（" + std::to_string(seen.dataLine) + "行目にもあります）。",
                      errorTitle(procedure));
            return;
        }
        seen.dataLine = line.number;
        if (!line.codingFault.empty()) {
            // Told with the file's other lines of its coding.
            row.Defined = true;
            if (row.Unreadable.empty()) row.Unreadable = lineText(file, line.number) + ": " + line.codingFault + "。";
            return;
        }
        if constexpr (std::is_same_v<Row, MeshLayerDef>) SetCsvFile1ToTableMesh(fields, row);
        else SetCsvFile1ToTable(fields, row);
    }
};

// DataDBFItem.csv: one line per item of a row.
struct ItemLine {
    static constexpr const char* file = kItemFile;
    template <class Row>
    static void take(Load& load, CatalogKind kind, std::int32_t index, Row& row, const CatalogueLine& line,
                     const Fields& fields) {
        RowLines& seen = load.of(kind, index);
        const char* procedure = kind == CatalogKind::Mesh ? "SetCsvFile2ToTableMesh" : "SetCsvFile2ToTable";
        if (!row.Defined) {
            // Items of a data item that DataDBF.csv does not name describe nothing: told once per row, and
            // not at all when DataDBF.csv names no item (its own box says so).
            if (load.dataLines && !seen.orphanTold)
                ui::showError(RunTimeError(err::InputRefused,
                                           lineText(file, line.number) + ": 種別" + std::to_string(number(kind)) + "・行" +
                                               std::to_string(index) + "のデータ項目の行がDataDBF.csvにありません。この行は読みません。"),
                              errorTitle(procedure));
            seen.orphanTold = true;
            return;
        }
        // A refused row has had its box: its other lines are not read.
        if (!row.Unreadable.empty()) return;
        if (!line.codingFault.empty()) {
            row.Unreadable = lineText(file, line.number) + ": " + line.codingFault + "。";
            return;
        }
        const std::optional<long> n = itemNumber(fields);
        if (n) {
            if (const auto earlier = seen.itemLines.find(*n); earlier != seen.itemLines.end()) {
                refuseRow(row,
                          lineText(file, line.number) + ": 項目番号「" + std::to_string(*n) + "」の行が二つあります（" +
                              std::to_string(earlier->second) + "行目にもあります）。",
                          errorTitle(procedure));
                return;
            }
        }
        if constexpr (std::is_same_v<Row, MeshLayerDef>) SetCsvFile2ToTableMesh(fields, row);
        else SetCsvFile2ToTable(fields, row);
        if (!n || !row.Unreadable.empty()) return;
        // Two items of one name would be one dBASE field. The river table's title item beyond the count
        // names its last item's field, and so shares that name.
        if (*n <= row.ItemCount) {
            const std::string name = text::fromCp932(row.ItemName[static_cast<std::size_t>(*n)]);
            for (const auto& [other, otherLine] : seen.itemLines)
                if (other <= row.ItemCount && sameFieldName(name, text::fromCp932(row.ItemName[static_cast<std::size_t>(other)]))) {
                    refuseRow(row, lineText(file, line.number) + ": " + sameNameFault(row.ItemName[static_cast<std::size_t>(*n)], otherLine) + "。",
                              errorTitle(procedure));
                    return;
                }
        }
        seen.itemLines[*n] = line.number;
    }
};

// Hands one line to the procedure of its kind and row.
template <class Line, class Table>
void takeLine(Load& load, CatalogKind kind, Table& table, const CatalogueLine& line, const Fields& fields) {
    auto& row = tableRow(table, fields);
    const std::int32_t index = static_cast<std::int32_t>(&row - table.data());
    Line::take(load, kind, index, row, line, fields);
}

// The lines of a file in another coding than CP932: one box for each kind of fault.
void tellCodingFaults(const char* file, const std::vector<CatalogueLine>& lines) {
    for (const std::string& text : codingFaultTexts(file, lines, 1, "この行のデータ項目は変換できません。",
                                                    "これらの行のデータ項目は変換できません。"))
        ui::showError(RunTimeError(err::InputRefused, text), errorTitle("SetKisoJyoho"));
}

// Reads one catalogue file and hands each line to the row procedure of its kind (Line: DataLine or
// ItemLine). Errors of the file itself, of column 0 and of column 1 end the load; they name the file
// (and the line). Gives whether the file holds a line after its heading.
template <class Line>
bool loadFile(Load& load, const std::string& path) {
    ConversionState& s = load.state;
    std::vector<CatalogueLine> lines;
    try {
        lines = readCatalogueLines(path);
    } catch (const RunTimeError& e) {
        if (e.number() == err::InputRefused) throw;
        // The file itself: missing, unreadable.
        std::string cause = e.description();
        if (cause.ends_with("。")) cause.resize(cause.size() - std::string_view("。").size());
        throw RunTimeError(err::InputRefused,
                           "カタログファイル " + path + " を読み込めません（" + std::to_string(e.number()) + " " + cause + "）。");
    }
    if (lines.empty()) lineFault(std::string(Line::file) + " に見出しの行がありません");
    tellCodingFaults(Line::file, lines);
    bool any = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const CatalogueLine& line = lines[i];
        const ReadingLine reading(Line::file, line.number);
        if (line.bytes.empty()) continue;
        any = true;
        const Fields fields = splitFields(line.bytes);
        try {
            // Column 0 is compared as a number.
            const double kind = converted(fields, 0, "種別", kNoNumber, [](std::string_view v) { return text::toDouble(v); });
            if (kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 4) {
                if (line.codingFault.empty())
                    ui::showError(RunTimeError(err::InputRefused,
                                               lineText(Line::file, line.number) + ": 種別「" + text::fromCp932(fields[0]) +
                                                   "」が0～4のどれでもありません（0 点、1 線、2 面、3 属性表、4 メッシュ）。この行は読みません。"),
                                  errorTitle("SetKisoJyoho"));
                continue;
            }
            switch (static_cast<int>(kind)) {
                case 0: takeLine<Line>(load, CatalogKind::Point, s.PointLayers, line, fields); break;
                case 1: takeLine<Line>(load, CatalogKind::Line, s.LineLayers, line, fields); break;
                case 2: takeLine<Line>(load, CatalogKind::Area, s.PolygonLayers, line, fields); break;
                case 3: takeLine<Line>(load, CatalogKind::Attr, s.AttrLayers, line, fields); break;
                default: takeLine<Line>(load, CatalogKind::Mesh, s.MeshLayers, line, fields); break;
            }
        } catch (const RunTimeError&) {
            // A line in another coding whose kind or row cannot be read belongs to no row; its box has
            // named it.
            if (line.codingFault.empty()) throw;
        }
    }
    return any;
}

// The rows whose item lines leave some of their numbers without a line: the items after the gap would
// take the places of others.
template <class Table>
void refuseGaps(Load& load, CatalogKind kind, Table& table) {
    for (std::size_t index = 0; index < table.size(); ++index) {
        auto& row = table[index];
        if (!row.Defined || !row.Unreadable.empty() || row.ItemCount <= 0) continue;
        const RowLines& seen = load.of(kind, static_cast<std::int32_t>(index));
        // A row without any item line is refused by its jobs, naming DataDBFItem.csv.
        if (seen.itemLines.empty()) continue;
        std::vector<long> missing;
        for (long n = 1; n <= row.ItemCount; ++n)
            if (!seen.itemLines.contains(n)) missing.push_back(n);
        if (missing.empty()) continue;
        std::string numbers;
        for (std::size_t i = 0; i < missing.size() && i < 5; ++i) numbers += (i ? "、" : "") + std::to_string(missing[i]);
        if (missing.size() > 5) numbers += "ほか" + std::to_string(missing.size() - 5) + "項目";
        refuseRow(row,
                  std::string(kItemFile) + ": 「" + text::fromCp932(row.Name) + "」の項目番号 " + numbers + " の行がありません（" +
                      lineText(kDataFile, seen.dataLine) + "で項目数 " + std::to_string(row.ItemCount) + "）。",
                  errorTitle("SetKisoJyoho"));
    }
}

// The river table's ledger title is its last item: item 46, beyond the count, names it, and the item
// before the title is a column of the "T" records. An item added after the title would take the title's
// place, and the title that of a column.
void refuseRiverTitleNotLast(Load& load, AttrLayerTable& table) {
    if (table.size() <= static_cast<std::size_t>(kRiverTableRow)) return;
    LayerDef& row = table[kRiverTableRow];
    if (!row.Defined || !row.Unreadable.empty() || row.ItemCount <= 0 || row.ItemCount == ModAttr::kTitleItem) return;
    const RowLines& seen = load.of(CatalogKind::Attr, kRiverTableRow);
    if (seen.itemLines.empty()) return;
    const auto last = static_cast<std::size_t>(row.ItemCount);
    const auto title = seen.itemLines.find(ModAttr::kTitleItem);
    const std::string where = title == seen.itemLines.end() ? std::string(kItemFile) : lineText(kItemFile, seen.itemLines.at(static_cast<long>(last)));
    if (title != seen.itemLines.end() &&
        sameFieldName(text::fromCp932(row.ItemName[last]), text::fromCp932(row.ItemName[ModAttr::kTitleItem])) &&
        row.ItemType[last] == "Text")
        return;
    refuseRow(row,
              where + ": 「" + text::fromCp932(row.Name) + "」の最後の項目（項目番号 " + std::to_string(last) +
                  "）が台帳の名称の項目ではありません（最後の項目は項目番号 " + std::to_string(ModAttr::kTitleItem) +
                  " の行と同じ名前の Text にしてください）。",
              errorTitle("SetKisoJyoho"));
}

// The item layout files of delimited points hold each item's definition too (columns 6-9; the land-price
// items take theirs from there): read and judged with the rest, a line whose definition breaks a rule
// refusing its point item alone. What only the item's job tells (the numbering, a line cut short or in
// UTF-8, a file missing) the reading keeps for it.
void loadItemLayoutFiles(ConversionState& state) {
    ModPoint::readItemLayoutFiles(state);
    for (const char* file : {ModPoint::kCsvItemLayoutFile, ModPoint::kNewerCsvItemLayoutFile}) {
        const ItemLayoutFile& judged = state.ItemLayoutFiles.at(file);
        for (std::size_t r = 0; r < state.PointLayers.size(); ++r) {
            LayerDef& row = state.PointLayers[r];
            const std::string& fault = judged.layers[r].definitionFault;
            if (row.Defined && row.Unreadable.empty() && !fault.empty()) refuseRow(row, fault, errorTitle("SetKisoJyoho"));
        }
    }
}

}  // namespace

bool SetKisoJyoho(ConversionState& state) {
    // Each reading describes the files as they are now: a row or item removed since the last reading
    // must not convert with what that reading left.
    state.PointLayers = {};
    state.LineLayers = {};
    state.PolygonLayers = {};
    state.AttrLayers = {};
    state.MeshLayers = {};
    state.ItemLayoutFiles.clear();
    try {
        Load load{state};
        load.dataLines = loadFile<DataLine>(load, state.AppFolder + kDataFile);
        if (!load.dataLines)
            ui::showError(RunTimeError(err::InputRefused, std::string(kDataFile) +
                                                              " には1行目の見出しのほかに行がありません。データ項目がひとつも"
                                                              "定義されていないので、どのデータも変換できません。"),
                          errorTitle("SetKisoJyoho"));
        // An item file of its heading alone is no fault of a line: the items that declare items are
        // refused at their jobs, naming DataDBFItem.csv.
        loadFile<ItemLine>(load, state.AppFolder + kItemFile);
        refuseGaps(load, CatalogKind::Point, state.PointLayers);
        refuseGaps(load, CatalogKind::Line, state.LineLayers);
        refuseGaps(load, CatalogKind::Area, state.PolygonLayers);
        refuseGaps(load, CatalogKind::Attr, state.AttrLayers);
        refuseGaps(load, CatalogKind::Mesh, state.MeshLayers);
        refuseRiverTitleNotLast(load, state.AttrLayers);
        // The item layout files of delimited points are read now too: a job works from this one reading.
        loadItemLayoutFiles(state);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, errorTitle("SetKisoJyoho"));
        return false;
    }
}

void SetCsvFile1ToTable(const Fields& fields, LayerDef& row) {
    guarded("SetCsvFile1ToTable", row, [&] { storeHead(fields, row); });
}

void SetCsvFile1ToTableMesh(const Fields& fields, MeshLayerDef& row) {
    guarded("SetCsvFile1ToTableMesh", row, [&] {
        storeHead(fields, row);
        const long level = wholeField(fields, 11, "メッシュ階層");
        row.MeshLevel = static_cast<std::int16_t>(std::clamp<long>(level, INT16_MIN, INT16_MAX));
        const long subdivision = wholeField(fields, 12, "細分区画");
        row.Subdivision = static_cast<std::int16_t>(std::clamp<long>(subdivision, INT16_MIN, INT16_MAX));
        if (const std::string fault = meshLevelFault(level, subdivision); !fault.empty()) lineFault(fault);
    });
}

namespace {

// The key column names the row's item (kinds 0-3: contains its Name; mesh: equals it). A line keyed to
// another name is no line of this item: the item is refused, as its numbers would no longer tell.
template <class Row>
void storeKeyedItem(const char* procedure, const Fields& fields, Row& row, bool mesh) {
    std::string mismatch;
    guarded(procedure, row, [&] {
        const std::string_view key = field(fields, 2, "レイヤキー");
        // Containment at character boundaries, as a search in the decoded text finds it; an empty Name is
        // contained in every key.
        if (mesh ? key == row.Name : text::sjisContains(key, row.Name)) {
            storeItem(fields, row);
            return;
        }
        const std::string at = currentLine.file ? lineText(currentLine.file, currentLine.number) + ": " : "";
        mismatch = at + "レイヤキー「" + text::fromCp932(key) + "」" +
                   (mesh ? "が名称「" + text::fromCp932(row.Name) + "」と違います。"
                         : "に名称「" + text::fromCp932(row.Name) + "」がありません。");
    });
    if (mismatch.empty()) return;
    if (row.Unreadable.empty()) row.Unreadable = mismatch;
    ui::message("CSVファイルの情報が不正です。\r" + mismatch + "\rCSVファイルを確認後、再度変換処理を行ってください。",
                "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::None, ui::Buttons::Ok);
}

}  // namespace

void SetCsvFile2ToTable(const Fields& fields, LayerDef& row) {
    storeKeyedItem("SetCsvFile2ToTable", fields, row, false);
}

void SetCsvFile2ToTableMesh(const Fields& fields, MeshLayerDef& row) {
    storeKeyedItem("SetCsvFile2ToTableMesh", fields, row, true);
}

}  // namespace velmora::catalogue
