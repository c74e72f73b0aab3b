// Attribute tables through the real Brunhale: the writers' description becomes a dBASE table, read back
// with shapelib and with ogrinfo.
#include <gmock/gmock.h>

#include <filesystem>

#include "convert/attr/AttrLoader.h"
#include "convert/attr/AttrWriters.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "platform/db/Database.h"
#include "tests/brunhale/BrunhaleFolder.h"
#include "tests/brunhale/Readback.h"
#include "tests/convert/attr/AttrTestSupport.h"

using namespace velmora;
using namespace velmora::attrtest;
using testsupport::FieldRead;
using testsupport::readTable;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

using Cells = std::vector<std::optional<std::string>>;

class AttrEndToEnd : public AttrJobFixture {
protected:
    void SetUp() override {
        AttrJobFixture::SetUp();
        // The writer program is copied next to the job's files and run from there; its output goes
        // under out.
        fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/Brunhale", folder.file("Brunhale"));
        fs::create_directory(folder.file("out"));
    }
    // Closes the pair and runs the writer as the job does; the pair goes after a success.
    void runWriter() {
        closePair();
        ASSERT_TRUE(shapedesc::runShapeWriterOnPair(shapedesc::PairDeletion::AfterSuccess,
                                                    "DBFﾌｧｲﾙの作成に失敗しました。"));
        EXPECT_FALSE(fs::exists(shapedesc::headerFilePath()));
    }
};

// Builds a header whose only varying parts are the item key and the line count.
gen::AttrHeader header(const std::string& key, long count) { return {"", key, "", "2008", "1", count}; }

}  // namespace

TEST_F(AttrEndToEnd, StreamedTableHasItsRowsFieldsAndJapaneseValues) {
    // The last flag decides which items become fields: 区分 has false, so it is absent from the
    // table below.
    const std::vector<Item> items = {
        {"コード", "Text", 4, 5, true},   {"名称", "Text1", 9, 20, true}, {"人数", "Long", 29, 8, true},
        {"区分", "Integer", 37, 2, false}, {"評価", "Integer", 39, 3, true},
    };
    fillAttrTable(items);
    select(3, makeLayer("海水浴台帳", "W07", items));
    conversionState().OutputPath = folder.file("out/海水浴.dbf");
    openLogAndPair();
    auto cols = columnsOf(items, 5);
    // foreign.txt names another item, W12, so it is skipped. The three rows come from a.txt and
    // b.txt, in that order.
    std::vector<std::string> files = {
        input("a.txt", {gen::attrHeaderLine(header("W07", 2)), gen::attrTRow(cols, {"A0001", "由比ヶ浜", "120", "1", "3"}),
                        gen::attrTRow(cols, {"A0002", "ｶﾀｶﾅ浜", "x", "2", ""})}),
        input("foreign.txt", {gen::attrHeaderLine(header("W12", 1)), gen::attrTRow(cols, {"X", "他", "1", "1", "1"})}),
        input("b.txt", {gen::attrHeaderLine(header("W07", 1)), gen::attrTRow(cols, {"B0001", "逗子,葉山", "7", "", "12"})}),
    };
    // The streamed output has to be started before any file is added to it.
    ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
    for (const auto& f : files) ASSERT_TRUE(ModAttr::MakeAttrFileData(f));
    runWriter();

    const std::string dbf = folder.file("out/海水浴.dbf");
    testsupport::TableRead t = readTable(dbf);
    EXPECT_EQ(t.languageDriver, 0x13);
    // Four declared fields: the row number after them is no field of the table.
    EXPECT_EQ(t.fields, (std::vector<FieldRead>{{"コード", 'C', 5, 0}, {"名称", 'C', 20, 0}, {"人数", 'N', 8, 0},
                                                 {"評価", 'N', 3, 0}}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (Cells{"A0001", "由比ヶ浜", "120", "3"}));
    // "x" is no number and "" is blank, and both reach the table as empty cells.
    EXPECT_EQ(t.rows[1], (Cells{"A0002", "ｶﾀｶﾅ浜", std::nullopt, std::nullopt}));
    EXPECT_EQ(t.rows[2], (Cells{"B0001", "逗子,葉山", "7", "12"}));
    // Only a table is written: no projection file appears.
    EXPECT_EQ(fs::exists(folder.file("out/海水浴.prj")), false);

    std::string info = testsupport::ogrinfo(dbf);
    EXPECT_THAT(info, HasSubstr("Feature Count: 3"));
    EXPECT_THAT(info, HasSubstr("名称: String (20.0)"));
    EXPECT_THAT(info, HasSubstr("人数: Integer (8.0)"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = 由比ヶ浜"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = ｶﾀｶﾅ浜"));
}

// A half-width comma in a text reaches the table byte for byte, and a text that fills its field with a
// comma in it fits there as it fitted the converter's check.
TEST_F(AttrEndToEnd, CommasInTextsArriveByteForByte) {
    // 名称 is nine bytes wide, exactly the width of "逗子,葉山".
    const std::vector<Item> items = {{"コード", "Text", 4, 5, true}, {"名称", "Text1", 9, 9, true}};
    fillAttrTable(items);
    select(3, makeLayer("海水浴台帳", "W07", items));
    conversionState().OutputPath = folder.file("out/海岸.dbf");
    openLogAndPair();
    auto cols = columnsOf(items, 2);
    // 逗子,葉山 is nine bytes, as wide as its field.
    const std::vector<std::string> names = {"逗子,葉山", ",a", "b,", ",,,", "東，京"};
    std::vector<std::string> lines = {gen::attrHeaderLine(header("W07", static_cast<long>(names.size())))};
    for (std::size_t i = 0; i < names.size(); ++i) lines.push_back(gen::attrTRow(cols, {"C" + std::to_string(i), names[i]}));
    const std::string file = input("c.txt", lines);
    ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
    ASSERT_TRUE(ModAttr::MakeAttrFileData(file));
    runWriter();

    const std::string dbf = folder.file("out/海岸.dbf");
    testsupport::TableRead t = readTable(dbf);
    // Two cells per row, so a comma splitting a text into extra cells would change this count.
    ASSERT_EQ(t.rawCells.size(), 2 * names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string cell = text::toCp932(names[i]);
        // The expected cell is the CP932 text padded with blanks to the field width.
        cell.resize(9, ' ');
        EXPECT_EQ(t.rawCells[2 * i + 1], cell) << names[i];
    }
    const std::string info = testsupport::ogrinfo(dbf);
    // The trailing newline makes each match cover the whole value, not a prefix.
    for (const std::string& name : names) EXPECT_THAT(info, HasSubstr("名称 (String) = " + name + "\n"));
}

TEST_F(AttrEndToEnd, JoinedTableIsSortedAndCarriesLedgerTitles) {
    std::vector<Item> items = {
        {"水系コード", "Long", 4, 6, true}, {"河川コード", "Integer", 10, 3, true}, {"河川名", "Text", 13, 20, true}};
    // Fillers 4 to 45 are not fields; the title item that follows lands as item 46.
    for (int i = 4; i <= 45; ++i) items.push_back({"予備" + std::to_string(i), "Integer", 33, 1, false});
    items.push_back({"水系名", "Text2", 0, 20, true});
    fillAttrTable(items);
    select(10, makeLayer("河川・水系域テーブル", "W10", items));
    conversionState().OutputPath = folder.file("out/河川");  // no ".dbf": the whole path is the base
    openLogAndPair();
    auto cols = columnsOf(items, 3);
    // A ledger number is item 1 followed by item 2 in three digits. 1001 and 5 give 1001005, and 2
    // and 10 give 2010. 浅川 (1001 and 3) has no ledger row.
    std::string f = input("a.txt", {gen::attrHeaderLine(header("W10", 5)), gen::attrTRow(cols, {"1001", "5", "多摩川"}),
                                    gen::attrTRow(cols, {"2", "10", "荒川"}), gen::attrTRow(cols, {"1001", "3", "浅川"}),
                                    gen::attrDtRow("1001005", "1", "多摩川水系"), gen::attrDtRow("2010", "1", "荒川水系")});
    ASSERT_TRUE(ModAttr::MakeAttrDb());
    {
        db::Database database = db::Database::open(folder.file(ModAttr::kAttrDbName));
        ASSERT_TRUE(ModAttr::SetAttrTextToTbl(database, f));
        ASSERT_TRUE(ModAttr::MakeAttrFileData_Toku(database));
    }
    runWriter();

    const std::string dbf = folder.file("out/河川.dbf");
    testsupport::TableRead t = readTable(dbf);
    EXPECT_EQ(t.fields, (std::vector<FieldRead>{{"水系コード", 'N', 6, 0}, {"河川コード", 'N', 3, 0},
                                                 {"河川名", 'C', 20, 0}, {"水系名", 'C', 20, 0}}));
    ASSERT_EQ(t.rows.size(), 3u);
    // Sorted by item 1 as a number: 2 comes before 1001, and within 1001, 3 comes before 5.
    EXPECT_EQ(t.rows[0], (Cells{"2", "10", "荒川", "荒川水系"}));
    // No ledger row, so the title cell is empty.
    EXPECT_EQ(t.rows[1], (Cells{"1001", "3", "浅川", std::nullopt}));
    EXPECT_EQ(t.rows[2], (Cells{"1001", "5", "多摩川", "多摩川水系"}));

    std::string info = testsupport::ogrinfo(dbf);
    EXPECT_THAT(info, HasSubstr("Feature Count: 3"));
    EXPECT_THAT(info, HasSubstr("水系名: String (20.0)"));
    EXPECT_THAT(info, HasSubstr("水系名 (String) = 多摩川水系"));
    EXPECT_THAT(info, HasSubstr("河川名 (String) = 荒川"));
}

// A number the item's columns allow is stored and written as it stands, whatever the type its catalogue
// row declares: the joined table's work database holds a 10-digit number above 2^31 in a "Long" item and
// a 5-digit one above 32767 in an "Integer" item (both were refused as overflows), and ogrinfo reads them
// back.
TEST_F(AttrEndToEnd, JoinedTableHoldsEveryNumberItsColumnsAllow) {
    struct Case {
        const char* type;
        int width;
        const char* value;
    };
    const Case cases[] = {{"Long", 10, "3000000000"}, {"Long", 10, "9999999999"}, {"Long", 10, "-999999999"},
                          {"Integer", 5, "40000"},     {"Integer", 5, "-9999"},      {"Integer", 4, "9999"}};
    std::vector<Item> items = {{"水系コード", "Long", 4, 6, true}, {"河川コード", "Integer", 10, 3, true}};
    // Values start at column 13, after 水系コード (columns 4 to 9) and 河川コード (columns 10 to 12).
    int start = 13;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        items.push_back({"値" + std::to_string(i + 1), cases[i].type, start, cases[i].width, true});
        start += cases[i].width;
    }
    // The ledger title is item 46.
    for (int i = static_cast<int>(items.size()) + 1; i <= 45; ++i) items.push_back({"予備" + std::to_string(i), "Integer", start, 1, false});
    items.push_back({"水系名", "Text2", 0, 20, true});
    fillAttrTable(items);
    select(10, makeLayer("河川・水系域テーブル", "W10", items));
    conversionState().OutputPath = folder.file("out/桁");
    openLogAndPair();
    std::vector<std::string> values = {"1001", "5"};
    for (const Case& c : cases) values.push_back(c.value);
    // Each case's value sits in its own columns, after item 1 and item 2.
    const std::string f = input("a.txt", {gen::attrHeaderLine(header("W10", 2)),
                                          gen::attrTRow(columnsOf(items, values.size()), values)});
    ASSERT_TRUE(ModAttr::MakeAttrDb());
    {
        db::Database database = db::Database::open(folder.file(ModAttr::kAttrDbName));
        ASSERT_TRUE(ModAttr::SetAttrTextToTbl(database, f));
        ASSERT_TRUE(ModAttr::MakeAttrFileData_Toku(database));
    }
    runWriter();

    const std::string info = testsupport::ogrinfo(folder.file("out/桁.dbf"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 1"));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THAT(info, HasSubstr("値" + std::to_string(i + 1) + " (" +
                                    (cases[i].width > 9 ? std::string("Integer64") : std::string("Integer")) + ") = " +
                                    cases[i].value));
}
