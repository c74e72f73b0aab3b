/*
 * Writes one line shape's record block into the header file, and looks up the ledger values that
 * fill its DBFITEM line. LineLedger picks its ledger table by whether the road item is selected.
 * It reads all rows once into one text buffer with end offsets, keyed by attribute number, and
 * falls back to a prepared look-up by number when that read failed or a flagged field is missing.
 * OutPutLineHedFile calls valuesOf after writing the other block lines. passesOver and
 * tellPassedOver log, through the shared RecordOrigins, records whose ledger row may have been
 * lost.
 */
#include "convert/line/LineRecordBlock.h"

#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/line/LineDb.h"
#include "convert/line/LineRecords.h"
#include "convert/line/LineWriterSteps.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/db/Database.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

namespace ModLine {

using velmora::conversionState;
namespace sd = velmora::shapedesc;

namespace {
// Read afresh at each call and not stored, so the query, kind and table names all follow the
// current SelectedIndex.
bool roadLedger() { return conversionState().SelectedIndex == kRoadRow; }
// The kind of the ledger records the writers join: the road item's link ledger, else the line ledger.
const char* ledgerKind() { return roadLedger() ? "DL" : "DS"; }
const char* ledgerQuery() {
    return roadLedger() ? "SELECT * FROM リンク台帳データ WHERE 属性番号 = ? ORDER BY rowid"
                        : "SELECT * FROM 台帳データ WHERE 属性番号 = ? ORDER BY rowid";
}
const char* ledgerRowsQuery() {
    return roadLedger() ? "SELECT * FROM リンク台帳データ ORDER BY rowid" : "SELECT * FROM 台帳データ ORDER BY rowid";
}
}  // namespace

LineLedger::LineLedger(velmora::db::Database& db) : query_(db.query(ledgerQuery())), origins_(recordOrigins(db)) {
    auto& s = conversionState();
    const velmora::LayerDef& layer = velmora::layerRow(s.LineLayers, s.SelectedIndex);
    // Item positions start at 1, and only items with their output flag set become fields; their
    // Cp932 names are converted to UTF-8 for the column look-ups.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i)
        if (layer.ItemOutput.at(i)) flaggedItems_.push_back(velmora::text::fromCp932(layer.ItemName.at(i)));
    // Needs flaggedItems_ filled first, since its columns are found by those names.
    readRows(db);
}

// Gives the same values as the look-up by number: a Null number matches no row, numbers compare as
// numbers (a whole-number field's 5 is the double 5), and the first row by rowid wins. Anything out of
// the ordinary while reading leaves the work to the look-up by number.
void LineLedger::readRows(velmora::db::Database& db) {
    try {
        velmora::db::Query rows = db.query(ledgerRowsQuery());
        std::vector<int> columns = {rows.column("属性番号")};
        try {
            for (const std::string& item : flaggedItems_) columns.push_back(rows.column(item));
        } catch (const velmora::RunTimeError&) {
            // A missing flagged column keeps only the number column: numbers are still indexed so
            // that valuesOf knows which ones have a row, but no text is stored.
            missingField_ = true;
            columns.resize(1);
        }
        std::string value;
        std::uint32_t count = 0;
        while (rows.next()) {
            // A row with a Null number is skipped. A repeated number fails the emplace and is
            // skipped without advancing count, so count stays the index of the row's block in
            // ends_.
            if (rows.isNull(columns[0])) continue;
            if (!rowOf_.emplace(rows.asDouble(columns[0]), count).second) continue;
            ++count;
            if (missingField_) continue;
            // Each kept row appends its number and then its flagged values; with two flagged
            // items, row 2's values end at ends_[6], ends_[7] and ends_[8].
            for (int c : columns) {
                rows.readText(c, value);
                text_ += value;
                ends_.push_back(text_.size());
            }
        }
        if (!missingField_) columns_ = std::move(columns);
        read_ = true;
    } catch (const velmora::RunTimeError&) {
        // Any failure discards the partial data and leaves read_ false, so every look-up goes to
        // the query.
        rowOf_.clear();
        text_.clear();
        ends_.clear();
        missingField_ = false;
    }
}

void LineLedger::valuesOf(std::string_view attributeNumber, std::vector<std::string_view>& values) {
    values.assign(flaggedItems_.size() + 1, std::string_view());
    if (velmora::text::trimBlanks(attributeNumber).empty()) return;
    const double key = velmora::text::toDouble(attributeNumber);
    if (!read_ || missingField_) {
        // With a missing field, only a number that has a row reaches the query, where the missing
        // column fails; a number without a row keeps its empty values.
        if (!read_ || rowOf_.count(key)) valuesFromQuery(key, values);
        return;
    }
    const auto row = rowOf_.find(key);
    if (row == rowOf_.end()) return;
    // For example, with values.size() 3 and row 2, first is 6 and from is ends_[5]; for row 0,
    // from is 0.
    const std::size_t first = static_cast<std::size_t>(row->second) * values.size();
    std::uint64_t from = first ? ends_[first - 1] : 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = std::string_view(text_).substr(from, ends_[first + i] - from);
        from = ends_[first + i];
    }
}

bool LineLedger::holds(double key) {
    if (read_) return rowOf_.count(key) != 0;
    query_.bind(1, key);
    return query_.next();
}

bool LineLedger::passesOver(std::int32_t linkIdx, std::string_view attributeNumber) {
    // Records are passed over only when a file of the job lost ledger lines.
    if (!origins_.ledgerLinesLost()) return false;
    const std::string_view number = velmora::text::trimBlanks(attributeNumber);
    if (number.empty() || holds(velmora::text::toDouble(number))) return false;
    const bool road = roadLedger();
    const velmora::text::LayoutField& field = (road ? LinkRecord() : LineRecord()).layout.fields[kRecordAttributeField];
    origins_.passOver(road ? RecordOrigins::Kind::Link : RecordOrigins::Kind::Line, linkIdx,
                      std::to_string(field.start) + "桁目の" + std::string(field.name) + "「" + std::string(number) +
                          "」に当たる台帳レコード（" + ledgerKind() + "）の欠落");
    return true;
}

void LineLedger::tellPassedOver() {
    origins_.tell(std::string("属性番号に当たる台帳レコード（") + ledgerKind() + "）の欠落");
}

void LineLedger::valuesFromQuery(double key, std::vector<std::string_view>& values) {
    query_.bind(1, key);
    if (!query_.next()) return;
    // The columns are found once, on the first matching row, and the missing field throws here.
    if (columns_.empty()) {
        std::vector<int> columns = {query_.column("属性番号")};
        for (const std::string& item : flaggedItems_) columns.push_back(query_.column(item));
        columns_ = std::move(columns);
    }
    // queried_ owns the texts, so the views in values stay valid until the next call.
    queried_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        query_.readText(columns_[i], queried_[i]);
        values[i] = queried_[i];
    }
}

bool OutPutLineHedFile(LineLedger& ledger, std::string_view id, std::int16_t pointCount, std::string_view attributeNumber,
                       std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY, std::int16_t partCount,
                       std::string_view partIndexText) {
    try {
        velmora::text::LineWriter& h = conversionState().FilHFileNo.file();
        sd::writeLinkNo(h, id);
        WriteBox(h, RunningBox{minX, minY, maxX, maxY});
        sd::writePartsPoints(h, partCount, pointCount);
        sd::writePartIdx(h, partIndexText);
        // Reused across shapes so that it keeps its capacity; its views point into the ledger's
        // storage.
        static thread_local std::vector<std::string_view> values;
        ledger.valuesOf(attributeNumber, values);
        sd::writeDbfItem(h, std::span<const std::string_view>(values));
        return true;
    } catch (const velmora::RunTimeError& e) {
        velmora::ui::showRunTimeError(e, "Error: ModLine (ModLine OutPutLineHedFile)");
        return false;
    }
}

}  // namespace ModLine
