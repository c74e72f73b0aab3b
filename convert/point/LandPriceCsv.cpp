/*
 * Turns delimited land-price point files into shape output in two ways. convertFile reads one file
 * record by record through DelimitedRecords and writes each point's link records and its item
 * lines, either spread over three item files keyed by a running number, or all in one file
 * followed by a run of the shape writer. mergeFiles instead loads every file into a database
 * through SetPointTextToTblCSV, one row per record in the point table and in each attribute table,
 * and leaves the merging to mergeLandPriceFiles. Coordinates arrive as arc-seconds, and
 * XYtoDataCSV turns them into degrees rounded to seven decimals.
 */
#include "convert/core/CatalogueRules.h"
#include "convert/point/LandPriceCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>
#include <tuple>

#include "convert/attr/AttrRecords.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RunningNumber.h"
#include "convert/point/CsvRecords.h"
#include "convert/point/LandPriceFixed.h"
#include "convert/point/LandPriceMerge.h"
#include "convert/point/PointDb.h"
#include "convert/point/LandPriceYear.h"
#include "convert/point/PointHeader.h"
#include "convert/core/ValueFit.h"
#include "convert/point/PointLoading.h"
#include "convert/point/PointProgress.h"
#include "convert/point/PointWriters.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/db/Database.h"
#include "platform/db/FieldType.h"
#include "platform/db/Transaction.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/Conversions.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModPoint {

using namespace velmora;

namespace {

// The columns a record's values are taken from: the mesh code, the coordinates and the items' sources.
std::vector<std::int32_t> columnsRead(const CsvItemLayout& layout) {
    // Column 1 is read for the mesh code; a negative ItemCount reads no item source, and items
    // beyond SourceColumns are left out.
    std::vector<std::int32_t> columns = {1, layout.XColumn, layout.YColumn};
    const auto items = std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(0, selectedPointLayer().ItemCount)),
                                             layout.SourceColumns.size());
    columns.insert(columns.end(), layout.SourceColumns.begin(), layout.SourceColumns.begin() + static_cast<long>(items));
    return columns;
}

// Room for the used layout rows: the layer's items and the yearly rows a newer layout may add.
std::size_t layoutCapacity() {
    const ConversionState& s = conversionState();
    const int items = selectedPointLayer().ItemCount;
    // Example: ItemCount 100 with SelectedIndex 8 and DataYear 2010 gives 100 + 65 + 1 = 166
    // slots; a negative sum is raised to 0 before the 1 is added.
    const int extra = s.SelectedIndex == 8 && s.DataYear >= 2006 ? 65 : s.SelectedIndex == 9 && s.DataYear >= 2005 ? 53 : 50;
    return static_cast<std::size_t>(std::max(0, items + extra) + 1);
}

// A coordinate's column written as an item too keeps its fraction (csvNumberValue).
Fraction fractionOf(const CsvItemLayout& layout, std::int32_t source) {
    return source == layout.XColumn || source == layout.YColumn ? Fraction::Kept : Fraction::Refused;
}

// The values of items first .. last (written items only) joined into one line, with the number when given.
void writeValues(text::LineWriter& out, const std::vector<std::string_view>& fields, const CsvItemLayout& layout,
                 int first, int last, const std::string* number) {
    const LayerDef& layer = selectedPointLayer();
    std::vector<std::string_view> values;
    // Items past ItemCount are never written, even when last is larger; SourceColumns and
    // SubFieldSpecs are 0-based, so item k sits at k-1.
    for (int k = first; k <= std::min<int>(last, layer.ItemCount); ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Items not marked for output give no value, so they take no place in the line.
        if (!layer.ItemOutput.at(i)) continue;
        // An item without a source slot throws, and the catch of the MakeShapeDbfData function
        // that called this shows it as an error.
        if (i > layout.SourceColumns.size()) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
        values.push_back(landPriceValue(fields, layout.SourceColumns[i - 1], layout.SubFieldSpecs[i - 1],
                                        ModAttr::isTextItem(layer.ItemType.at(i)), fractionOf(layout, layout.SourceColumns[i - 1])));
    }
    // The values are fitted against the layer's definitions of items first..last before the key is
    // appended, so the running number is never fitted.
    modCommon::FitItemValues(layer, first, last, values, modCommon::InputRecord);
    if (number) values.push_back(*number);
    shapedesc::writeDbfItem(out, std::span<const std::string_view>(values));
}

// The row estimate of the progress bar: the file's bytes over the characters of its first data line;
// 0 when there is none.
double estimatedRows(const std::string& path) {
    text::LineReader in(path);
    std::string line;
    // The first line is the heading; the second, the first data line, gives the length of one row.
    // Example: a 120000-byte file whose first data line has 60 characters is estimated at 2000
    // rows.
    if (!in.next(line) || !in.next(line) || text::trimBlanks(line).empty()) return 0;
    return std::round(static_cast<double>(std::filesystem::file_size(path)) / static_cast<double>(text::sjisCharCount(line)));
}

// The layout of the job's year and the header blocks, as every delimited land-price procedure starts.
bool prepareLayout(CsvItemLayout& layout, bool split) {
    // Every slot starts empty (source 0, no spec) and both coordinates start at column 1 until the
    // settings fill them.
    layout.SourceColumns.assign(layoutCapacity(), 0);
    layout.SubFieldSpecs.assign(layoutCapacity(), std::string());
    layout.XColumn = layout.YColumn = 1;
    if (!MakePoint_ChkaCSV_SetIniData(layout)) return false;
    return split ? MakeShapePointFileData_ini_Chika() : MakeShapePointFileData_ini();
}

// Any input format other than comma is read as tab-separated.
char separator() { return conversionState().InputFileFormat == modCommon::FileFormat::Comma ? ',' : '\t'; }

bool convertFile(const std::string& path, bool split, const char* procedure) {
    ConversionState& s = conversionState();
    try {
        CsvItemLayout layout;
        if (!prepareLayout(layout, split)) return false;
        const double rows = estimatedRows(path);
        // The estimate only drives the progress display; it sets no limit on the rows read.
        s.RecHedCount = static_cast<std::int32_t>(rows);
        showWriterProgress(rows);

        text::LineReader& in = s.InFileNo.open(path);
        s.ItemInputFiles.push_back(path);
        text::LineWriter& h = s.FilHFileNo.file();
        text::LineWriter& d = s.FilDFileNo.file();
        std::string line;
        DelimitedRecords records(separator(), columnsRead(layout));
        if (in.next(line)) records.readHeading(in, line);
        // The running number starts at 1 and grows only after a point is fully written, so blank
        // and skipped records leave no gap in it.
        std::int32_t number = 1;
        while (in.next(line)) {
            // Blank lines are not records; damaged records are passed over and counted by
            // DelimitedRecords.
            if (text::trimBlanks(line).empty() || !records.read(in, line)) continue;
            const std::vector<std::string_view>& fields = records.fields();
            double x = 0, y = 0;
            // csvCoordinate throws on a blank or non-numeric coordinate, which the catch below
            // handles; a false from XYtoDataCSV has already shown its own error.
            if (!XYtoDataCSV(csvCoordinate(fields, layout.XColumn), x) || !XYtoDataCSV(csvCoordinate(fields, layout.YColumn), y)) {
                s.InFileNo.closeQuietly();
                return false;
            }
            // The link number goes to h before the item values, so each item line in h follows its
            // point's link number.
            shapedesc::writeLinkIdx(d, number);
            shapedesc::writeLinkData(d, x, y);
            shapedesc::writeLinkNo(h, number);
            if (!(split ? MakeShapeDbfData_ChikaCSV(fields, number, layout) : MakeShapeDbfData_ChikaCSV3(fields, layout))) {
                s.InFileNo.closeQuietly();
                return false;
            }
            ModLine::incremented(number);
            progress::step();
        }
        // Skipped records are reported only when the whole file has been read.
        records.tellSkipped(path);
        s.InFileNo.close();
        // The split form ends here, without closing the pair or running the shape writer.
        if (split) return true;
        shapedesc::closePair();
        progress::setCaption("Shapeﾌｧｲﾙ出力中・・・");
        ui::service().yield();
        return shapedesc::runShapeWriterOnPair(shapedesc::PairDeletion::Never);
    } catch (const std::exception& e) {
        ui::showError(e, std::string("Error: ModPoint (ModPoint ") + procedure + ")");
        s.InFileNo.closeQuietly();
        return false;
    }
}

}  // namespace

bool XYtoDataCSV(std::string_view arcSeconds, double& degrees) {
    try {
        // Example: 486000.5 arc-seconds / 3600 = 135.00013888..., which the seven-decimal text
        // "135.0001389" turns into 135.0001389.
        const double quotient = text::toDouble(arcSeconds) / 3600;
        // Seven decimals as the formatted text gives them, read back.
        char buf[64];
        // to_chars in fixed form with precision 7 rounds at the seventh decimal without depending
        // on the locale, and from_chars reads that text straight back.
        const auto written = std::to_chars(buf, buf + sizeof buf, quotient, std::chars_format::fixed, 7);
        double result = 0;
        std::from_chars(buf, written.ptr, result);
        degrees = result;
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint XYtoDataCSV)");
        return false;
    }
}

std::string_view landPriceValue(const std::vector<std::string_view>& fields, std::int32_t source, std::string_view spec,
                                bool textItem, Fraction fraction) {
    // csvField throws RunTimeError(9) for a source beyond the record's fields.
    const std::string_view value = csvField(fields, source);
    // A text without the blanks around it, as a point file's (itemValue).
    if (spec.empty()) return textItem ? text::trimBlanks(value) : csvNumberValue(value, source, fraction);
    // Only a spec that holds M and no A cuts a piece; any other non-empty spec gives a blank
    // value.
    if (spec.find('A') != std::string_view::npos || spec.find('M') == std::string_view::npos) return {};
    std::vector<std::string_view> pieces;
    // The spec is split at each 'x'; layoutField 2 and 3 give the piece's 1-based start and its
    // length.
    splitAt(spec, 'x', pieces);
    const std::int32_t start = text::cLng(layoutField(pieces, 2));
    const std::int32_t length = text::cLng(layoutField(pieces, 3));
    const std::string_view cut = csvPiece(value, start, length, source);
    // A text piece keeps its blanks, unlike a whole text field; a numeric piece is checked the
    // same way as a whole numeric field.
    return textItem ? cut : csvNumberValue(cut, source, fraction);
}

bool MakeShapeDbfData_ChikaCSV(const std::vector<std::string_view>& fields, std::int32_t number,
                               const CsvItemLayout& layout) {
    try {
        ConversionState& s = conversionState();
        const LayerDef& layer = selectedPointLayer();
        const std::string key = std::to_string(number);
        // Items 1..kLandPriceBasicItems go to H, the next ones up to kFirstTableLastItem go to Z,
        // and the rest go to Z2 only when the layer has them; each line ends with the running
        // number as its key.
        writeValues(s.FilHFileNo.file(), fields, layout, 1, kLandPriceBasicItems, &key);
        writeValues(s.FilZFileNo.file(), fields, layout, kLandPriceBasicItems + 1, kFirstTableLastItem, &key);
        if (layer.ItemCount > kFirstTableLastItem)
            writeValues(s.FilZ2FileNo.file(), fields, layout, kFirstTableLastItem + 1, layer.ItemCount, &key);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapeDbfData_ChikaCSV)");
        return false;
    }
}

bool MakeShapeDbfData_ChikaCSV3(const std::vector<std::string_view>& fields, const CsvItemLayout& layout) {
    try {
        // Every item goes into the one file, with no key appended.
        writeValues(conversionState().FilHFileNo.file(), fields, layout, 1, selectedPointLayer().ItemCount, nullptr);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapeDbfData_ChikaCSV3)");
        return false;
    }
}

namespace {

// Most values of these files are a few plain digits. Bound as whole numbers straight away they skip the
// conversion from text, which gives them the same stored value; anything else goes through it.
bool setPlainDigits(db::Appender& table, const std::string& name, db::FieldType type, std::string_view value) {
    // At most nine digits keep n below 10^9, so it cannot overflow int32_t; a sign, a point or a
    // blank sends the value to the text path. Example: "0042" is bound as 42.
    if ((type != db::FieldType::Long && type != db::FieldType::Integer) || value.empty() || value.size() > 9) return false;
    std::int32_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // Integer fields hold at most 32767, so larger values are left to the text conversion.
    if (type == db::FieldType::Integer && n > 32767) return false;
    table.set(name, n);
    return true;
}

}  // namespace

bool SetPointTextToTblCSV(db::Database& database, const std::string& path, const CsvItemLayout& layout) {
    ConversionState& s = conversionState();
    try {
        const double rows = estimatedRows(path);
        s.RecHedCount = static_cast<std::int32_t>(rows);
        const LayerDef& layer = selectedPointLayer();
        struct ItemField {
            std::string name;
            bool text;
            db::FieldType type = db::FieldType::Text;
        };
        // Slot 0 stays unused, so item k sits at index k.
        std::vector<ItemField> items(1);  // item k at k
        for (int k = 1; k <= layer.ItemCount; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (i > layout.SourceColumns.size()) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
            items.push_back({text::fromCp932(layer.ItemName.at(i)), ModAttr::isTextItem(layer.ItemType.at(i)),
                             catalogue::workFieldType(layer.ItemType.at(i), layer.ItemWidth.at(i))});
        }
        db::Appender& points = database.appender(kPointTable);
        db::Appender& attr1 = database.appender(kAttrTable1);
        db::Appender& attr2 = database.appender(kAttrTable2);
        DelimitedRecords records(separator(), columnsRead(layout));
        std::string heading;
        text::LineReader& in = s.InFileNo.open(path);
        if (in.next(heading)) records.readHeading(in, heading);
        // fields refers into records, and each read() refreshes it, so storeItems always sees the
        // current record.
        const std::vector<std::string_view>& fields = records.fields();
        // Items first .. last into a table; items 1 to 5 take their whole source field.
        auto storeItems = [&](db::Appender& table, int first, int last) {
            for (int k = first; k <= std::min<int>(last, layer.ItemCount); ++k) {
                const auto i = static_cast<std::size_t>(k);
                // Items up to kLastPointTableItem ignore their spec; later items may cut a piece.
                const std::string_view spec = k <= kLastPointTableItem ? std::string_view() : layout.SubFieldSpecs[i - 1];
                const std::string_view value = landPriceValue(fields, layout.SourceColumns[i - 1], spec, items[i].text,
                                                              fractionOf(layout, layout.SourceColumns[i - 1]));
                // Refused here, naming the input's line, rather than when the merged rows are written.
                if (layer.ItemOutput.at(i)) modCommon::FitItemValue(layer, k, value, modCommon::InputRecord);
                // A blank value leaves the field unset; plain digits in Long or Integer fields are
                // bound as numbers, and everything else as text.
                if (!value.empty() && !setPlainDigits(table, items[i].name, items[i].type, value))
                    table.set(items[i].name, value);
            }
        };
        const bool loaded = loadRemainingLines(database, "SetPointTextToTblCSV", rows, [&](std::string_view line, long) {
            // records.read may take further lines from in when a quoted field holds a line end; a
            // false skips the record, so no table gets a row for it.
            if (!records.read(in, line)) return;
            // The coordinates are stored as their arc-second text; the merge input's converter
            // turns them into degrees when the rows are read back.
            const std::string_view x = csvCoordinate(fields, layout.XColumn), y = csvCoordinate(fields, layout.YColumn);
            points.newRow();
            points.set(kMeshCodeField, csvField(fields, 1));
            points.set(kXField, x);
            points.set(kYField, y);
            storeItems(points, 1, kLastPointTableItem);
            points.save();
            // Each record also gives one row in each attribute table, holding its coordinates even
            // when no item falls in that table's range; attr2 runs to MaxItem, but storeItems
            // stops at ItemCount.
            for (auto [table, first, last] : {std::tuple{&attr1, kLastPointTableItem + 1, kLastAttrTable1Item},
                                              std::tuple{&attr2, kLastAttrTable1Item + 1, static_cast<int>(LayerDef::MaxItem)}}) {
                table->newRow();
                table->set(kXField, x);
                table->set(kYField, y);
                storeItems(*table, first, last);
                table->save();
            }
        });
        // Skipped records are reported only after a complete load.
        if (loaded) records.tellSkipped(path);
        return loaded;
    } catch (const std::exception& e) {
        s.InFileNo.closeQuietly();
        ui::showError(e, "Error: ModPoint (ModPoint SetPointTextToTblCSV)");
        return false;
    }
}

namespace {

bool mergeFiles(const std::vector<std::string>& files, bool split, const char* procedure) {
    CsvItemLayout layout;
    try {
        // A layout failure is shown before any file is read.
        if (!prepareLayout(layout, split)) return false;
    } catch (const std::exception& e) {
        ui::showError(e, std::string("Error: ModPoint (ModPoint ") + procedure + ")");
        return false;
    }
    // The layout is captured by reference; it stays alive through the mergeLandPriceFiles call
    // below.
    LandPriceMergeInput input{
        Coordinates::Real,
        [&layout](db::Database& database, const std::string& file) { return SetPointTextToTblCSV(database, file, layout); },
        [](const db::Query& row, int column, double& degrees) { return XYtoDataCSV(row.asText(column), degrees); }};
    return mergeLandPriceFiles(files, split, procedure, input);
}

}  // namespace

// ChikaCSV2 and ChikaCSV3 merge several files, while ChikaCSV and ChikaCSV4 convert one file; the
// first of each pair splits the items over three files.
bool MakePoint_ChikaCSV2(const std::vector<std::string>& files) { return mergeFiles(files, true, "MakePoint_ChikaCSV2"); }

bool MakePoint_ChikaCSV3(const std::vector<std::string>& files) { return mergeFiles(files, false, "MakePoint_ChikaCSV3"); }

bool MakePoint_ChikaCSV(const std::string& path) { return convertFile(path, true, "MakePoint_ChikaCSV"); }

bool MakePoint_ChikaCSV4(const std::string& path) { return convertFile(path, false, "MakePoint_ChikaCSV4"); }

}  // namespace ModPoint
