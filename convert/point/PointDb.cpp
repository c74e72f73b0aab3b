#include "convert/core/CatalogueRules.h"
#include "convert/point/PointDb.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "convert/attr/AttrRecords.h"
#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "convert/core/ConversionState.h"
#include "convert/point/PointDistinctRows.h"
#include "convert/point/PointHeader.h"
#include "convert/point/PointLoading.h"
#include "convert/point/PointRecords.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/FieldRules.h"
#include "platform/db/Transaction.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModPoint {

using namespace velmora;

namespace {

// Runs one procedure: a run-time error shows its box under the procedure's name and gives false.
template <class F>
bool guarded(const char* procedure, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        ui::showError(e, std::string("Error: ModPoint (ModPoint ") + procedure + ")");
        return false;
    }
}

// Fields for items first .. last of the layer (items beyond ItemCount are left out).
void addItemFields(db::TableDef& table, const LayerDef& layer, int first, int last) {
    for (int i = first; i <= std::min<int>(last, layer.ItemCount); ++i) {
        const auto k = static_cast<std::size_t>(i);
        table.field(text::fromCp932(layer.ItemName.at(k)), catalogue::workFieldType(layer.ItemType.at(k), layer.ItemWidth.at(k)),
                    layer.ItemWidth.at(k));
    }
}

// ポイントデータ with items first .. last; with indexes on X and Y unless they are omitted.
db::FieldType coordinateType(Coordinates coordinates) {
    return coordinates == Coordinates::Real ? db::FieldType::Double : db::FieldType::Long;
}

void createPointTable(db::Database& database, int last, IndexTiming indexes, Coordinates coordinates) {
    db::TableDef table(kPointTable);
    table.field(kLayerCodeField, db::FieldType::Text, 3)
        .field(kMeshCodeField, db::FieldType::Long)
        .field(kXField, coordinateType(coordinates))
        .field(kYField, coordinateType(coordinates));
    addItemFields(table, selectedPointLayer(), 1, last);
    if (indexes == IndexTiming::WithTable) table.index(kXField, kXField).index(kYField, kYField);
    database.createTable(table);
}

// The items of one table row cut from a record and stored as the loaders store them: a text as cut, a
// number (converted once, by the field's own rule) only when the cut reads as one. With `bytes`, the
// stored values are also appended in the form rows are compared in (PointDistinctRows.h).
class ItemStore {
public:
    // The appender's fields from `firstField` on hold items first .. last of the layer.
    ItemStore(db::Appender& table, std::size_t firstField, const LayerDef& layer, int first, int last) : table_(table) {
        for (int i = first; i <= std::min<int>(last, layer.ItemCount); ++i)
            items_.push_back({&table.fields().at(firstField + static_cast<std::size_t>(i - first)), i,
                              modCommon::ItemKindOf(layer.ItemType.at(static_cast<std::size_t>(i)))});
    }
    void number(const db::FieldDef& f, std::string_view value, std::string* bytes) {
        const std::int64_t n = db::wholeNumberFor(f, value);
        table_.set(f.name, n);
        if (bytes) appendValue(*bytes, std::to_string(n));
    }
    // Starts the row with X and Y in the appender's fields xField and xField + 1.
    void coordinates(std::size_t xField, const PointRecordCheck& record, std::string* bytes) {
        number(table_.fields().at(xField), record.x(), bytes);
        number(table_.fields().at(xField + 1), record.y(), bytes);
    }
    void items(const PointRecordCheck& record, std::string* bytes) {
        for (const Item& f : items_) {
            const std::string_view cut = record.itemValue(f.item);
            if (f.kind != modCommon::ItemKind::Number) {
                table_.set(f.field->name, cut);
                if (bytes) appendValue(*bytes, cut);
            } else if (!cut.empty()) {
                number(*f.field, cut, bytes);
            } else if (bytes) {
                appendNull(*bytes);
            }
        }
    }

private:
    struct Item {
        const db::FieldDef* field;
        int item;
        modCommon::ItemKind kind;  // a text or a code is stored as its text
    };
    db::Appender& table_;
    std::vector<Item> items_;
};

// The fixed-column loaders' loop: records of blank or "9999999" coordinates are logged with the line's
// position after the header and not stored; `store` stores every other record. A file read to its end
// is checked against the count of its header, as the single-file writers check it.
template <class Store>
bool loadLines(db::Database& database, const char* procedure, Store&& store) {
    ConversionState& s = conversionState();
    const std::string path = s.InFileNo.file().path();
    long lines = s.InFileNo.file().lineNumber();
    const PointFileShape& shape = openedPointFileShape();
    DamagedPointRecords damaged;
    PointRecordCheck check(selectedPointLayer(), shape, PointItems::All);
    const bool loaded = loadRemainingLines(database, procedure, s.RecHedCount,
                                           [&](std::string_view line, long lineNumber) {
                                               // Empty lines after the last record are padding.
                                               if (!line.empty()) lines = lineNumber;
                                               if (!isPointRecord(line)) {
                                                   if (shape.stray(lineNumber))
                                                       damaged.note(path, lineNumber, StrayLineReason(line));
                                                   return;
                                               }
                                               if (const std::string fault = check.fault(line, lineNumber);
                                                   !fault.empty()) {
                                                   damaged.note(path, lineNumber, fault);
                                                   return;
                                               }
                                               if (check.use() == PointRecordUse::Logged)
                                                   modCommon::PutLogFileMsg(check.logCode(), "LINE:" + std::to_string(lineNumber - 1));
                                               else if (check.use() == PointRecordUse::Write)
                                                   store(line, check);
                                           });
    if (loaded) {
        modCommon::ChkStatedRecordCount(path, s.RecHedCount, lines - check.repetitions());
        damaged.tell(path);
    }
    return loaded;
}

}  // namespace

std::string PointDbPath() { return conversionState().AppFolder + kPointDbName; }

bool MakePointDb(IndexTiming indexes, Coordinates coordinates) {
    return guarded("MakePointDb", [&] {
        const std::string path = PointDbPath();
        db::removeFile(path);
        db::Database database = db::Database::create(path, db::Database::IfExists::Fail);
        if (!makePointTable(database, indexes, coordinates)) return false;
        database.close();
        return true;
    });
}

bool makePointTable(db::Database& database, IndexTiming indexes, Coordinates coordinates) {
    return guarded("makePointTable", [&] {
        const std::int16_t row = conversionState().SelectedIndex;
        if (row == 8 || row == 9)
            return makeTable_PointData1(database, indexes, coordinates) && makeTable_Zoku(database, indexes, coordinates);
        return makeTable_PointData2(database, indexes);
    });
}

bool makeTable_PointData1(db::Database& database, IndexTiming indexes, Coordinates coordinates) {
    return guarded("makeTable_PointData1", [&] {
        createPointTable(database, kLastPointTableItem, indexes, coordinates);
        return true;
    });
}

bool makeTable_Zoku(db::Database& database, IndexTiming indexes, Coordinates coordinates) {
    return guarded("makeTable_Zoku", [&] {
        const LayerDef& layer = selectedPointLayer();
        for (auto [name, first, last] : {std::tuple{kAttrTable1, kLastPointTableItem + 1, kLastAttrTable1Item},
                                         std::tuple{kAttrTable2, kLastAttrTable1Item + 1, static_cast<int>(LayerDef::MaxItem)}}) {
            db::TableDef table(name);
            table.field(kXField, coordinateType(coordinates)).field(kYField, coordinateType(coordinates));
            addItemFields(table, layer, first, last);
            if (indexes == IndexTiming::WithTable) table.index(kXField, kXField).index(kYField, kYField);
            database.createTable(table);
        }
        return true;
    });
}

bool makeTable_PointData2(db::Database& database, IndexTiming indexes) {
    return guarded("makeTable_PointData2", [&] {
        createPointTable(database, LayerDef::MaxItem, indexes, Coordinates::Whole);
        return true;
    });
}

namespace {

// One row of ポイントデータ: layer code, mesh code, X and Y (fields 2 and 3), the items of `items`.
void addPointRow(db::Appender& table, ItemStore& items, std::string_view line, const PointRecordCheck& record,
                 std::string* bytes) {
    table.newRow();
    table.set(kLayerCodeField, text::sjisCharCut(line, 1, 3));
    table.set(kMeshCodeField, record.mesh());
    items.coordinates(2, record, bytes);
    items.items(record, bytes);
    table.save();
}

}  // namespace

bool SetPointTextToTbl2(db::Database& database, const std::string&, DistinctRows* distinct) {
    const LayerDef& layer = selectedPointLayer();
    db::Appender& table = database.appender(kPointTable);
    // Fields: layer code, mesh code, X, Y, items.
    ItemStore store(table, 4, layer, 1, layer.ItemCount);
    std::string bytes;
    std::string* compared = distinct ? &bytes : nullptr;
    return loadLines(database, "SetPointTextToTbl2", [&](std::string_view line, const PointRecordCheck& record) {
        bytes.clear();
        addPointRow(table, store, line, record, compared);
        if (distinct) distinct->add(bytes);
    });
}

bool SetPointTextToTbl1(db::Database& database, const std::string&) {
    const LayerDef& layer = selectedPointLayer();
    db::Appender& points = database.appender(kPointTable);
    db::Appender& attr1 = database.appender(kAttrTable1);
    db::Appender& attr2 = database.appender(kAttrTable2);
    ItemStore pointItems(points, 4, layer, 1, kLastPointTableItem);
    ItemStore attr1Items(attr1, 2, layer, kLastPointTableItem + 1, kLastAttrTable1Item);
    ItemStore attr2Items(attr2, 2, layer, kLastAttrTable1Item + 1, layer.ItemCount);
    return loadLines(database, "SetPointTextToTbl1", [&](std::string_view line, const PointRecordCheck& record) {
        addPointRow(points, pointItems, line, record, nullptr);
        for (auto [table, items] : {std::pair{&attr1, &attr1Items}, std::pair{&attr2, &attr2Items}}) {
            table->newRow();
            items->coordinates(0, record, nullptr);
            items->items(record, nullptr);
            table->save();
        }
    });
}

}  // namespace ModPoint
