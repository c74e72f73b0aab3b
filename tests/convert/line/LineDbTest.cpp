// The line database: tables per line item, the ledger's fields from the catalogue, refused definitions.
#include "convert/line/LineDb.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFiles.h"
#include "tests/convert/line/LineJobFixture.h"
#include "tests/support/TableColumns.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using LineDbTest = LineJobFixture;

// Each case selects a row and builds the database again at the same path. All three rows get the
// six base tables. Only the road row adds the link-ledger table, and only the railway row adds the
// node-ledger table. Only the railway row gives the node table a twelfth column, the start mesh
// code, after the pair-number column that ends the node table of the other rows.
TEST_F(LineDbTest, TablesDependOnTheSelectedRow) {
    const std::vector<std::string> base = {"ノードデータ", "リンクデータ", "リンクデータ中間点", "ラインデータ",
                                           "ラインリンクデータ", "台帳データ"};
    struct Case { int row; bool road, station; } cases[] = {{kOrdinaryRow, false, false}, {kRoadRow, true, false},
                                                            {kRailwayRow, false, true}};
    for (const Case& c : cases) {
        select(c.row);
        ASSERT_TRUE(ModLine::MakeLineDb());
        db::Database d = db::Database::open(ModLine::LineDbPath());
        for (const std::string& t : base) EXPECT_TRUE(d.hasTable(t)) << t;
        EXPECT_EQ(d.hasTable("リンク台帳データ"), c.road);
        EXPECT_EQ(d.hasTable("ノード台帳データ"), c.station);
        const auto nodeColumns = tableColumns(d, "ノードデータ");
        EXPECT_EQ(nodeColumns.size(), c.station ? 12u : 11u);
        EXPECT_EQ(nodeColumns.back(), c.station ? "起点メッシュコード" : "対応点番号");
    }
}

TEST_F(LineDbTest, LeftoverDatabaseIsReplacedByAnEmptyOne) {
    ASSERT_TRUE(ModLine::MakeLineDb());
    {
        db::Database d = db::Database::open(ModLine::LineDbPath());
        d.createTable(db::TableDef("leftover").field("x", db::FieldType::Long));
    }
    // The hand-made table stands for a database left by an earlier run: the rebuild must drop it
    // and still hold the ledger table.
    ASSERT_TRUE(ModLine::MakeLineDb());
    db::Database d = db::Database::open(ModLine::LineDbPath());
    EXPECT_FALSE(d.hasTable("leftover"));
    EXPECT_TRUE(d.hasTable("台帳データ"));
}

// B and C are not flagged for output, yet they still become columns, in catalogue order after the
// three fixed columns.
TEST_F(LineDbTest, LedgerTakesEveryItemWhetherFlaggedOrNot) {
    setLineRow(kOrdinaryRow, "海岸線", kOrdinaryKey,
               {{"A", "Text", 17, 20, true}, {"B", "Long", 37, 5, false}, {"C", "Integer", 42, 3, false}});
    ASSERT_TRUE(ModLine::MakeLineDb());
    db::Database d = db::Database::open(ModLine::LineDbPath());
    EXPECT_EQ(tableColumns(d, "台帳データ"), (std::vector<std::string>{"レイヤコード", "属性番号", "行数", "A", "B", "C"}));
    // The types show in what the fields accept.
    db::Appender& a = d.appender("台帳データ");
    a.newRow();
    a.set("属性番号", 1);
    a.set("A", std::string(20, 'x'));
    // A is a Text of width 20, so 20 characters fit and 21 are refused.
    EXPECT_THROW(a.set("A", std::string(21, 'x')), RunTimeError);
    EXPECT_THROW(a.set("C", "40000"), RunTimeError);  // Integer: 16-bit
    // B is a Long, so the value that C refused fits here, and save() then stores the row.
    a.set("B", "40000");
    a.save();
}

// The engine refuses two items of one name and an item named like a fixed field. The build then
// returns false and shows one box titled by the table builder, and only the first five characters
// of its text are compared.
TEST_F(LineDbTest, FieldTheEngineRefusesShowsTheBuildersBox) {
    struct Case { std::vector<gen::LedgerItemDef> items; } cases[] = {
        {{{"A", "Text", 17, 2, true}, {"A", "Long", 19, 2, true}}},  // two items of one name
        {{{"属性番号", "Long", 17, 2, true}}},                        // named like a fixed field
    };
    for (const Case& c : cases) {
        setLineRow(kOrdinaryRow, "海岸線", kOrdinaryKey, c.items);
        // Records are cleared for each case so that the size check sees only this case's box, and
        // the queued Ok answers it.
        ui_.clearRecords();
        ui_.answer(ui::Answer::Ok);
        EXPECT_FALSE(ModLine::MakeLineDb());
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, "Error: ModLine (ModLine makeTable_Line)");
        EXPECT_EQ(ui_.boxes()[0].text.substr(0, 5), "3367 ");
    }
}

TEST_F(LineDbTest, DatabaseStillOpenCannotBeReplaced) {
    ASSERT_TRUE(ModLine::MakeLineDb());
    db::Database held = db::Database::open(ModLine::LineDbPath());
    ui_.answer(ui::Answer::Ok);
    EXPECT_FALSE(ModLine::MakeLineDb());
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The title names MakeLineDb rather than the table builder: the failure comes while replacing
    // the file, before any table is made.
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModLine (ModLine MakeLineDb)");
}

}  // namespace
