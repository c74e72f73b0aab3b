#include "app/Catalogue.h"

#include <exception>
#include <string>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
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
std::int16_t intField(const Fields& f, std::size_t i, const char* what) {
    return converted(f, i, what, kNoNumber, [](std::string_view v) { return text::cInt(v); });
}
std::int32_t longField(const Fields& f, std::size_t i, const char* what) {
    return converted(f, i, what, kNoNumber, [](std::string_view v) { return text::cLng(v); });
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
    row.Defined = true;
    row.Name = std::string(field(fields, 2, "名称"));
    row.Flag1 = boolField(fields, 3, "フラグ1");
    row.AllowNationwide = boolField(fields, 4, "全国ファイルの可否");
    row.Flag3 = boolField(fields, 5, "フラグ3");
    row.Flag4 = boolField(fields, 6, "フラグ4");
    row.Flag5 = boolField(fields, 7, "フラグ5");
    row.Flag6 = boolField(fields, 8, "フラグ6");
    row.HeaderKey = std::string(field(fields, 9, "ヘッダキー"));
    row.ItemCount = intField(fields, 10, "項目数");
}

template <class Row>
void storeItem(const Fields& fields, Row& row) {
    const std::string_view number = field(fields, 3, "項目番号");
    if (number.empty()) return;
    const long n = longField(fields, 3, "項目番号");
    if (n < 0 || n > static_cast<long>(Row::MaxItem))
        lineFault("項目番号「" + std::to_string(n) + "」が範囲（0～" + std::to_string(Row::MaxItem) + "）にありません");
    const auto i = static_cast<std::size_t>(n);
    row.ItemName[i] = std::string(field(fields, 5, "項目名"));
    row.ItemType[i] = std::string(field(fields, 6, "項目の型"));
    row.ItemWidth[i] = intField(fields, 7, "項目の幅");
    row.ItemOutput[i] = boolField(fields, 8, "項目の出力");
    row.ItemStart[i] = intField(fields, 9, "項目の開始位置");
}

void showKeyMismatch() {
    ui::message("CSVファイルの情報が不正です。\rCSVファイルを確認後、再度変換処理を行ってください。",
                "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::None, ui::Buttons::Ok);
}

// Runs one row procedure; its run-time error abandons the line and shows the procedure's box. The row
// keeps what it was told (its first fault): a job of its item is refused rather than converting with the
// fields the line could not give.
template <class Row, class F>
void guarded(const char* procedure, Row& row, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        if (row.Unreadable.empty()) {
            const auto* r = dynamic_cast<const RunTimeError*>(&e);
            row.Unreadable = r && r->number() == err::InputRefused ? r->description() : e.what();
        }
        ui::showError(e, errorTitle(procedure));
    }
}

// The row procedures of each file.
struct DataLine {
    static constexpr const char* file = kDataFile;
    static void plain(const Fields& f, LayerDef& row) { SetCsvFile1ToTable(f, row); }
    static void mesh(const Fields& f, MeshLayerDef& row) { SetCsvFile1ToTableMesh(f, row); }
};
struct ItemLine {
    static constexpr const char* file = kItemFile;
    static void plain(const Fields& f, LayerDef& row) { SetCsvFile2ToTable(f, row); }
    static void mesh(const Fields& f, MeshLayerDef& row) { SetCsvFile2ToTableMesh(f, row); }
};

// Reads one catalogue file and hands each line to the row procedure of its kind (Line: DataLine or
// ItemLine). Errors of the file itself, of column 0 and of column 1 end the load; they name the file
// (and the line).
template <class Line>
void loadFile(ConversionState& s, const std::string& path) {
    try {
        text::LineReader in(path);
        std::string line;
        long number = 1;
        if (!in.next(line)) lineFault(std::string(Line::file) + " に見出しの行がありません");
        while (in.next(line)) {
            const ReadingLine reading(Line::file, ++number);
            if (line.empty()) continue;
            const Fields fields = splitFields(line);
            // Column 0 is compared as a number; a kind outside 0-4 (or a fraction) leaves the line ignored.
            const double kind = converted(fields, 0, "種別", kNoNumber, [](std::string_view v) { return text::toDouble(v); });
            if (kind == 0) {
                Line::plain(fields, tableRow(s.PointLayers, fields));
            } else if (kind == 1) {
                Line::plain(fields, tableRow(s.LineLayers, fields));
            } else if (kind == 2) {
                Line::plain(fields, tableRow(s.PolygonLayers, fields));
            } else if (kind == 3) {
                Line::plain(fields, tableRow(s.AttrLayers, fields));
            } else if (kind == 4) {
                Line::mesh(fields, tableRow(s.MeshLayers, fields));
            }
        }
    } catch (const RunTimeError& e) {
        if (e.number() == err::InputRefused) throw;
        // The file itself: missing, unreadable.
        std::string cause = e.description();
        if (cause.ends_with("。")) cause.resize(cause.size() - std::string_view("。").size());
        throw RunTimeError(err::InputRefused,
                           "カタログファイル " + path + " を読み込めません（" + std::to_string(e.number()) + " " + cause + "）。");
    }
}

}  // namespace

Fields splitFields(std::string_view line) {
    Fields fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

bool SetKisoJyoho(ConversionState& state) {
    // Each reading describes the files as they are now: a row or item removed since the last reading
    // must not convert with what that reading left.
    state.PointLayers = {};
    state.LineLayers = {};
    state.PolygonLayers = {};
    state.AttrLayers = {};
    state.MeshLayers = {};
    try {
        loadFile<DataLine>(state, state.AppFolder + kDataFile);
        loadFile<ItemLine>(state, state.AppFolder + kItemFile);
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
        row.MeshLevel = intField(fields, 11, "メッシュ階層");
        row.Subdivision = intField(fields, 12, "細分区画");
    });
}

void SetCsvFile2ToTable(const Fields& fields, LayerDef& row) {
    bool keyed = true;
    guarded("SetCsvFile2ToTable", row, [&] {
        // Containment at character boundaries, as a search in the decoded text finds it; an empty Name is
        // contained in every key.
        keyed = text::sjisContains(field(fields, 2, "レイヤキー"), row.Name);
        if (keyed) storeItem(fields, row);
    });
    if (!keyed) showKeyMismatch();
}

void SetCsvFile2ToTableMesh(const Fields& fields, MeshLayerDef& row) {
    bool keyed = true;
    guarded("SetCsvFile2ToTableMesh", row, [&] {
        keyed = field(fields, 2, "レイヤキー") == row.Name;
        if (keyed) storeItem(fields, row);
    });
    if (!keyed) showKeyMismatch();
}

}  // namespace velmora::catalogue
