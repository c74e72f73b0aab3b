/*
 * Builds the area job's work database afresh at PolygonDbPath: any earlier file is removed, a new
 * one is created, and the node, link, link-vertex, area, area-link-reference and area-ledger
 * tables are made in that order. Each step runs inside guardedProcedure and reports through its
 * bool, and makeTable chains them with && so the first failure stops the rest. The ledger's item
 * fields come from the catalogue row chosen by conversionState().SelectedIndex, so that index must
 * be set before MakePolygonDb runs.
 */
#include "convert/core/CatalogueRules.h"
#include "convert/area/PolygonDb.h"

#include "convert/area/PolygonErrors.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/line/LineDb.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/text/Cp932.h"

namespace velmora::ModPolygon {

using db::Database;
using db::TableDef;
using DbType = db::FieldType;

namespace {

// Appends each name as a Long field in the order given and hands the definition back by value, so
// callers move it in and assign the result back.
TableDef longFields(TableDef t, std::initializer_list<const char*> names) {
    for (const char* f : names) t.field(f, DbType::Long);
    return t;
}

}  // namespace

// A plain concatenation with no separator inserted: AppFolder's own ending decides the path.
std::string PolygonDbPath() { return conversionState().AppFolder + kPolygonDbFileName; }

bool makeTable_NodeData(Database& db) {
    return guardedProcedure("makeTable_NodeData", [&] {
        TableDef t("ノードデータ");
        t.field("レイヤコード", DbType::Text, 3);
        t = longFields(std::move(t), {"メッシュコード", "ノード一連番号", "Ｘ座標", "Ｙ座標", "ノード台帳の有無"});
        // The attribute numbers of nodes, links, areas and ledger rows all take
        // ModLine::AttributeNumberType, so they share one type.
        t.field("ノード属性番号", ModLine::AttributeNumberType());
        t = longFields(std::move(t), {"接続リンク数", "図郭情報", "対応点メッシュコード", "対応点番号"});
        // No writer reads the nodes back by a field: indexes would only cost their building.
        db.createTable(t);
        return true;
    });
}

bool makeTable_LinkData(Database& db) {
    return guardedProcedure("makeTable_LinkData", [&] {
        TableDef links("リンクデータ");
        links.field("レイヤコード", DbType::Text, 3);
        links = longFields(std::move(links), {"起点メッシュコード", "起点番号", "終点メッシュコード", "終点番号",
                                              "リンク一連番号", "リンク台帳の有無"});
        links.field("リンク属性番号", ModLine::AttributeNumberType());
        links = longFields(std::move(links), {"リンク構成中間点数", "LinkIdx", "使用フラグ1", "使用フラグ2"});
        links.index("LinkIdx", "LinkIdx", true);
        db.createTable(links);

        // The points are kept by the database's LinkVertexStore: the table stays, empty and without indexes.
        db.createTable(longFields(TableDef("リンクデータ中間点"), {"LinkIdx", "中間点番号", "Ｘ座標", "Ｙ座標"}));
        return true;
    });
}

bool makeTable_Polygon(Database& db) {
    return guardedProcedure("makeTable_Polygon", [&] {
        TableDef areas("ポリゴンデータ");
        areas.field("レイヤコード", DbType::Text, 3);
        areas = longFields(std::move(areas), {"代表点メッシュコード", "代表点Ｘ座標", "代表点Ｙ座標", "エリア一連番号",
                                              "エリア台帳の有無"});
        areas.field("エリア属性番号", ModLine::AttributeNumberType());
        areas = longFields(std::move(areas), {"エリア構成リンク数", "LinkIdx"});
        areas.index("LinkIdx", "LinkIdx", true);
        db.createTable(areas);

        // The writers make no polygons and never read the references back: no indexes to build.
        db.createTable(longFields(TableDef("ポリゴンリンクデータ"), {"LinkIdx", "リンク番号", "メッシュコード", "番号", "フラグ"}));

        // Every item of the selected row has its field, flagged for output or not.
        auto& s = conversionState();
        // The selected catalogue row supplies the ledger items, so a ledger built here matches
        // only that row's files.
        const LayerDef& layer = layerRow(s.PolygonLayers, s.SelectedIndex);
        TableDef ledger("エリア台帳データ");
        ledger.field("レイヤコード", DbType::Text, 3).field("属性番号", ModLine::AttributeNumberType()).field("行数", DbType::Long);
        // Items run from 1 to ItemCount. Each CP932 name becomes a UTF-8 field name, and its type
        // comes from the catalogue type and width. With ItemCount 0 the ledger keeps only its
        // three leading fields.
        for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i) {
            ledger.field(text::fromCp932(layer.ItemName.at(i)), catalogue::workFieldType(layer.ItemType.at(i), layer.ItemWidth.at(i)),
                         layer.ItemWidth.at(i));
        }
        // The loader's ledger appender drops repeated attribute numbers, keeping the first record
        // of each, and this field carries that key.
        ledger.index("属性番号", "属性番号", true);
        db.createTable(ledger);
        return true;
    });
}

// With && a failed node table leaves the link and area tables unmade, and makeTable gives false.
bool makeTable(Database& db) {
    return guardedProcedure("makeTable",
                            [&] { return makeTable_NodeData(db) && makeTable_LinkData(db) && makeTable_Polygon(db); });
}

bool MakePolygonDb() {
    return guardedProcedure("MakePolygonDb", [&] {
        const std::string path = PolygonDbPath();
        // The old file is removed first, so creating with IfExists::Fail meets an existing file
        // only if that removal left it in place.
        db::removeFile(path);
        Database db = Database::create(path, Database::IfExists::Fail);
        if (!makeTable(db)) return false;  // the half-built file stays until the next area job
        db.close();
        return true;
    });
}

}  // namespace velmora::ModPolygon
