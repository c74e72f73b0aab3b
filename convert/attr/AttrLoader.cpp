/*
 * Builds the temporary attribute database and fills it from attribute-table input files.
 * MakeAttrDb replaces any earlier database file and creates both tables through makeTable, data
 * table first and ledger second, then closes it. SetAttrTextToTbl reads one file whose header has
 * been checked. It sends each "T" record through SetAttrTextToTbl_T into the data table and each
 * "DT" row through SetAttrTextToTbl_DT into the ledger, inside one transaction that is committed
 * only after the last line. It then checks the counted lines against the header's stated counts.
 */
#include "convert/core/CatalogueRules.h"
#include "convert/attr/AttrLoader.h"

#include <array>

#include <cstdint>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "convert/core/ConversionState.h"
#include "convert/core/ValueFit.h"
#include "convert/attr/AttrHeaderCheck.h"
#include "convert/attr/AttrRecords.h"
#include "convert/core/ConversionProgress.h"
#include "convert/line/LineRecords.h"
#include "platform/db/Database.h"
#include "platform/db/DbErrors.h"
#include "platform/db/FieldType.h"
#include "platform/db/Transaction.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModAttr {

using namespace velmora;

bool MakeAttrDb() {
    try {
        db::Database database =
            db::Database::create(conversionState().AppFolder + kAttrDbName, db::Database::IfExists::Replace);
        // The database is closed whether or not the tables were made; only the result tells the
        // caller.
        bool ok = makeTable(database);
        database.close();
        return ok;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr MakeAttrDb)");
        return false;
    }
}

bool makeTable(db::Database& database) {
    try {
        // The && stops early: the ledger table is created only when the data table was.
        return makeTable_AttrTData(database) && makeTable_AttrDTData(database);
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (makeTable)");
        return false;
    }
}

bool makeTable_AttrTData(db::Database& database) {
    try {
        const LayerDef& layer = selectedAttrLayer();
        db::TableDef table(kTableData);
        table.field(kLayerCode, db::FieldType::Text, 3);
        // Item ItemCount, the last one, gets no column here; items 1 to ItemCount − 1 become the
        // fields, in item order.
        for (int i = 1; i <= layer.ItemCount - 1; ++i) {
            table.field(text::fromCp932(layer.ItemName.at(i)), catalogue::workFieldType(layer.ItemType.at(i), layer.ItemWidth.at(i)),
                        layer.ItemWidth.at(i));
        }
        const std::string item1 = text::fromCp932(layer.ItemName.at(1));
        const std::string item2 = text::fromCp932(layer.ItemName.at(2));
        // Each index takes its field's own name.
        table.index(item1, item1).index(item2, item2);
        database.createTable(table);
        return true;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr makeTable_AttrTData)");
        return false;
    }
}

bool makeTable_AttrDTData(db::Database& database) {
    try {
        db::TableDef ledger(kLedgerData);
        ledger.field(kLayerCode, db::FieldType::Text, 3)
            .field(kAttributeNumber, db::FieldType::Double)
            .field(kLineCount, db::FieldType::Long)
            .field(text::fromCp932(selectedAttrLayer().ItemName.at(kTitleItem)), db::FieldType::Text, 40)
            .index(kAttributeNumber, kAttributeNumber);
        database.createTable(ledger);
        return true;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr makeTable_AttrDTData)");
        return false;
    }
}

// Entry i − 1 of the result belongs to item i, which is how SetAttrTextToTbl_T pairs columns with
// record.value(i + 1).
std::vector<TableColumn> tableColumns() {
    const LayerDef& layer = selectedAttrLayer();
    std::vector<TableColumn> columns;
    for (int i = 1; i <= layer.ItemCount - 1; ++i)
        columns.push_back({text::fromCp932(layer.ItemName.at(i)), modCommon::ItemKindOf(layer.ItemType.at(i))});
    return columns;
}

bool SetAttrTextToTbl(db::Database& database, const std::string& path) {
    ConversionState& s = conversionState();
    try {
        InputStart start = openAttrInput(path);
        // A file of another data item counts as success (true); any other start that is not Ready
        // is a failure.
        if (start != InputStart::Ready) return start == InputStart::Skipped;
        const std::array<long, 2> statedParts = {s.RecHedPartCounts[0], s.RecHedPartCounts[1]};
        text::LineReader& in = s.InFileNo.file();
        progress::setMaximum(s.RecHedCount);
        progress::setCaption("初期処理中・・・");
        progress::setVisible(true);
        ui::service().yield();

        const std::vector<TableColumn> columns = tableColumns();
        // All items 1 to ItemCount − 1 are read, flagged for output or not (flaggedOnly false), so
        // each data-table column gets its value.
        TableRecord record(selectedAttrLayer(), selectedAttrLayer().ItemCount - 1, false, s.RecHedFields.Number, path);
        const std::string titleField = text::fromCp932(selectedAttrLayer().ItemName.at(kTitleItem));
        db::Appender& table = database.appender(kTableData);
        db::Appender& ledger = database.appender(kLedgerData);
        // The first record of a key is the one kept; the later ones go without a word.
        table.dropRepeatedKeys();
        ledger.dropRepeatedKeys();
        db::Transaction transaction(database);
        std::string line;
        // Lines of other kinds are not counted here.
        std::array<long, 2> partLines{};  // "T" and "DT" lines, as the header states them apart
        while (in.next(line)) {
            const bool tableRecord = text::hasKind(line, kTableLayout);
            // A line is tested as "T" first, so it is never counted as both kinds.
            const bool ledgerRow = !tableRecord && text::hasKind(line, kLedgerLayout);
            if (tableRecord || ledgerRow) ++partLines[tableRecord ? 0 : 1];
            if (tableRecord) {
                if (!SetAttrTextToTbl_T(line, table, columns, record)) {
                    s.InFileNo.closeQuietly();
                    // Returning here leaves the transaction uncommitted, so no row of this file is
                    // committed.
                    return false;
                }
            } else if (ledgerRow) {
                if (!SetAttrTextToTbl_DT(line, ledger, titleField)) {
                    s.InFileNo.closeQuietly();
                    return false;
                }
            } else {
                // An empty line passes; any other throws, and the catch below closes the file and
                // shows the box.
                RefuseNonRecordLine(line);
            }
            progress::step();
        }
        transaction.commit();
        // Taken before close, while the reader still holds it.
        const long lines = in.lastDataLine();
        s.InFileNo.close();
        // Repeated "T" records are left out, because the header counts no such lines. Example: 100
        // data lines with 2 repeats are checked against a stated 98.
        modCommon::ChkStatedRecordCount(path, s.RecHedCount, lines - record.repeated());
        modCommon::ChkHeaderPartCount(path, "表データ", statedParts[0], partLines[0] - record.repeated());
        // Ledger rows whose key repeats are dropped by the appender but still counted, so no
        // repeat count is subtracted here.
        modCommon::ChkHeaderPartCount(path, "表台帳", statedParts[1], partLines[1]);
        record.tell();
        progress::fill();
        progress::setVisible(false);
        return true;
    } catch (const std::exception& e) {
        s.InFileNo.closeQuietly();
        ui::showStepError(e, "Error: ModAttr (ModAttr SetAttrTextToTbl)");
        return false;
    }
}

namespace {

// Saves the row; a key the table already holds drops the row without a word, as the loaders always did.
void saveIgnoringDuplicate(db::Appender& appender) {
    try {
        appender.save();
    } catch (const RunTimeError& e) {
        // Only a duplicate key is swallowed; any other database error is rethrown to the caller's
        // error box.
        if (e.number() != db::err::DuplicateKey) throw;
    }
}

}  // namespace

bool SetAttrTextToTbl_T(std::string_view line, db::Appender& table, const std::vector<TableColumn>& columns,
                        TableRecord& record) {
    try {
        // Columns past the end of a whole line are blank: their fields stay Null.
        if (!record.read(line)) return true;
        table.newRow();
        // The layer code is cut by Shift-JIS character, not byte, from columns 1 to 3.
        table.set(kLayerCode, text::sjisCharCut(line, 1, 3));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const TableColumn& c = columns[i];
            const std::string_view cut = record.value(static_cast<int>(i) + 1);
            if (c.kind != modCommon::ItemKind::Number) {
                // A blank text value sets nothing, so the field stays Null rather than holding
                // blanks.
                if (!text::trimBlanks(cut).empty()) table.set(c.field, cut);
            } else {
                // Refused here, naming its line, rather than by the writer, which reads the table.
                modCommon::FitItemValue(selectedAttrLayer(), static_cast<int>(i) + 1, cut, modCommon::InputRecord);
                // record.value returns nothing for a blank or digitless number, so such a field
                // stays Null.
                table.setIfNumeric(c.field, cut);
            }
        }
        saveIgnoringDuplicate(table);
        return true;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr SetAttrTextToTbl_T)");
        return false;
    }
}

bool SetAttrTextToTbl_DT(std::string_view line, db::Appender& ledger, const std::string& titleField) {
    try {
        // The header's line width bounds the ledger row's reading, as it does for the "T" records.
        LedgerRow row = parseLedgerRow(line, conversionState().RecHedFields.Number);
        ledger.newRow();
        ledger.set(kLayerCode, row.layerCode);
        ledger.set(kAttributeNumber, row.attributeNumber);
        ledger.set(kLineCount, row.lineCount);
        // With no title, the title field is left Null.
        if (row.title) ledger.set(titleField, *row.title);
        saveIgnoringDuplicate(ledger);
        return true;
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr SetAttrTextToTbl_DT)");
        return false;
    }
}

}  // namespace ModAttr
