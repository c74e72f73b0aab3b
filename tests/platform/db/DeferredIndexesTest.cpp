// Plain indexes of empty tables are taken off when a database opens, and each table gets its own back
// before a query reads it; the rest come back at the close, unless the file is closed to be deleted.
#include "DbTestFolder.h"

using namespace velmora::db;

namespace {

// Fixture whose every test starts from a newly written file holding two empty tables, each defined
// with one plain index on its only field.
class DeferredIndexes : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        path_ = file("xxtmpLineDabaDB.mdb");
        // The Database made in create() is closed when that function returns, so each test's own
        // open is the first one to meet the empty tables.
        create();
    }
    // Both tables defined with one index each, and empty.
    void create() {
        Database db = Database::create(path_, Database::IfExists::Replace);
        db.createTable(TableDef("リンクデータ").field("起点メッシュコード", FieldType::Long).index("起点", "起点メッシュコード"));
        db.createTable(TableDef("ノードデータ").field("メッシュコード", FieldType::Long).index("メッシュ", "メッシュコード"));
    }
    // Appends 100 rows to each table, with the values 0 to 99 going into the one indexed field;
    // the field name is picked from the table name.
    static void fill(Database& db) {
        for (const char* table : {"リンクデータ", "ノードデータ"}) {
            Appender& a = db.appender(table);
            for (int i = 0; i < 100; ++i) {
                a.newRow();
                a.set(std::string(table) == "リンクデータ" ? "起点メッシュコード" : "メッシュコード", i);
                a.save();
            }
        }
    }
    static long indexes(const Database& db, const std::string& table) {
        Query q = db.query("SELECT count(*) AS n FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
        q.bind(1, table);
        q.next();
        return q.asLong("n");
    }
    // Joins the detail column of every plan row with ";". SQLite writes "USING" in a row's detail
    // when the planner goes through an index.
    static std::string plan(const Database& db, const std::string& sql) {
        Query q = db.query("EXPLAIN QUERY PLAN " + sql);
        std::string steps;
        while (q.next()) steps += q.asText("detail") + ";";
        return steps;
    }
    std::string path_;
};

TEST_F(DeferredIndexes, AQueryFindsTheIndexesOfTheTablesItReadsAndNoOthersAreBuilt) {
    Database db = Database::open(path_);
    EXPECT_EQ(indexes(db, "リンクデータ"), 0);
    fill(db);
    // Even EXPLAIN QUERY PLAN makes the table read get its index first, so the plan already shows
    // the index in use.
    EXPECT_NE(plan(db, "SELECT * FROM リンクデータ WHERE 起点メッシュコード = 5").find("USING"), std::string::npos);
    EXPECT_EQ(indexes(db, "リンクデータ"), 1);
    EXPECT_EQ(indexes(db, "ノードデータ"), 0);
    // A read through a subquery counts as a read of the table.
    EXPECT_NE(plan(db, "SELECT 1 WHERE EXISTS (SELECT 1 FROM ノードデータ WHERE メッシュコード = 5)").find("USING"),
              std::string::npos);
    EXPECT_EQ(indexes(db, "ノードデータ"), 1);
}

// The unique index is left on at the open, since a repeated key must be refused while rows go in;
// only the plain index is deferred.
TEST_F(DeferredIndexes, AUniqueIndexStaysForTheKeyCheckWhileThePlainOnesOfItsTableWait) {
    {
        Database db = Database::create(path_, Database::IfExists::Replace);
        db.createTable(TableDef("ラインデータ")
                           .field("LinkIdx", FieldType::Long)
                           .field("起点メッシュコード", FieldType::Long)
                           .index("LinkIdx", "LinkIdx", true)
                           .index("起点メッシュコード", "起点メッシュコード"));
    }
    Database db = Database::open(path_);
    EXPECT_EQ(indexes(db, "ラインデータ"), 1);
    Appender& a = db.appender("ラインデータ");
    std::vector<int> refused;
    // The keys are 1, 2 and 1, so only the third save repeats a key, and exactly one error number
    // is expected.
    for (int i : {1, 2, 1}) {
        a.newRow();
        a.set("LinkIdx", i);
        a.set("起点メッシュコード", 533945);
        try {
            a.save();
        } catch (const velmora::RunTimeError& e) {
            refused.push_back(e.number());
        }
    }
    EXPECT_EQ(refused, std::vector<int>{3022});
    EXPECT_NE(plan(db, "SELECT * FROM ラインデータ WHERE 起点メッシュコード = 5").find("起点メッシュコード"),
              std::string::npos);
    EXPECT_EQ(indexes(db, "ラインデータ"), 2);
}

TEST_F(DeferredIndexes, TheCloseBuildsTheRestButNotForAFileToBeDeleted) {
    {
        Database db = Database::open(path_);
        fill(db);
        // No query reads either table before this close, so both indexes come back through the
        // close alone.
        db.close();
    }
    Database db = Database::open(path_);
    EXPECT_EQ(indexes(db, "ノードデータ"), 1);
    db.close();

    // Replaces the file, so the second half starts again from two empty tables with their indexes.
    create();
    db = Database::open(path_);
    fill(db);
    db.closeToDelete();
    // The tables now hold rows, and sqlite_master is the only thing read, so these counts show
    // what closeToDelete left in the file.
    db = Database::open(path_);
    EXPECT_EQ(indexes(db, "ノードデータ"), 0);
    EXPECT_EQ(indexes(db, "リンクデータ"), 0);
}

}  // namespace
