// dBASE tables: kind 6 alone, cell rules, names stored whole, projection files kept in step.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <ctime>
#include <filesystem>

#include "tests/brunhale/BrunhaleFolder.h"
#include "tests/brunhale/Readback.h"

using namespace velmora::testsupport;
using ::testing::HasSubstr;

namespace {

using Tables = BrunhaleTest;

TEST_F(Tables, TableWithoutShapesIsADbaseFileAlone) {
    std::string base = b.file("out/表_S53");
    writeLines(base + ".prj", {"a shapefile's"});
    // The coordinate file of a table holds only row numbers; here it is missing altogether.
    b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,6,2000", "DBFITEM_COUNT,3", "DBFITEM_NAME,名称,C,10,0",
                   "DBFITEM_NAME,面積,N,8,0", "DBFITEM_NAME,LinkKey,N,6,0", "DBFITEM,港区役所,20,1",
                   "DBFITEM,ｱｲｳ,,2"});
    runOk();
    EXPECT_EQ(b.folder().list("out"), (std::vector<std::string>{"表_S53.dbf", "表_S53.prj"}))
        << "a table gets neither shapes nor a projection file";
    EXPECT_EQ(readFile(base + ".prj"), "a shapefile's\r\n") << "a table job touches its .dbf alone";
    TableRead t = readTable(base + ".dbf");
    // The table carries its language driver byte in its header and has no .cpg, so ogrinfo below
    // can read the Japanese names from that byte alone.
    EXPECT_EQ(t.languageDriver, 0x13);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0], (std::vector<std::optional<std::string>>{"港区役所", "20", "1"}));
    // In the second row the number cell was given empty, so it reads back as NULL rather than as
    // blanks or zero.
    EXPECT_EQ(t.rows[1], (std::vector<std::optional<std::string>>{"ｱｲｳ", std::nullopt, "2"}));

    std::string info = ogrinfo(base + ".dbf");
    EXPECT_THAT(info, HasSubstr("Feature Count: 2"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = 港区役所"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = ｱｲｳ"));
}

// Runs a table job with no coordinate file and an earlier .prj already in place; the listing and
// the unchanged .prj show that a kind 6 job writes only its .dbf and leaves other files of the
// same name alone.
TEST_F(Tables, CellsAndFieldNames) {
    std::string base = b.file("out/cells");
    b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,6,-1", "DBFITEM_COUNT,4",
                   "DBFITEM_NAME,都道府県名,C,5,0",  // 10 bytes: a whole name
                   "DBFITEM_NAME,数値,N,5,0", "DBFITEM_NAME,空,N,6,0", "DBFITEM_NAME,Text,C,3,0",
                   "DBFITEM,東京,  012,,abc  "});
    runOk();
    TableRead t = readTable(base + ".dbf");
    ASSERT_EQ(t.fields.size(), 4u);
    // The name 都道府県名 fills all ten bytes that a dBASE field name may have, yet it reads back
    // unshortened.
    EXPECT_EQ(t.fields[0], (FieldRead{"都道府県名", 'C', 5, 0}));
    // Raw cells are indexed row by row, then field by field, so one row of four fields gives four
    // cells.
    ASSERT_EQ(t.rawCells.size(), 4u);
    EXPECT_EQ(t.rawCells[0], std::string("\x93\x8c\x8b\x9e ", 5)) << "東京 and a blank";
    // The value "  012" is exactly five bytes wide and keeps its leading blanks and zero; nothing
    // is reformatted.
    EXPECT_EQ(t.rawCells[1], "  012") << "numbers are written as given, right-aligned";
    EXPECT_EQ(t.rows[0][2], std::nullopt) << "an empty number is NULL";
    // The value "abc  " has five bytes for a field three wide; the cut falls on the trailing
    // blanks, so the text is whole.
    EXPECT_EQ(t.rows[0][3], "abc") << "blanks beyond the width are no part of the text";
}

TEST_F(Tables, ProjectionFileFollowsTheDatum) {
    std::string base = b.file("out/p");
    // The datum is the third value of the SHAPE_TYPE line; each call rewrites both pair files for
    // the same output name, so each run below replaces the previous one.
    auto pair = [&](const std::string& datum) {
        b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,1," + datum, "DBFITEM_COUNT,1", "DBFITEM_NAME,ID,N,4,0",
                       "LINKNO,1", "DBFITEM,1"});
        b.writeCoordinates({"LINKIDX,1", "LINKDATA,135,35"});
    };
    pair("2000");
    runOk();
    EXPECT_THAT(readFile(base + ".prj"), HasSubstr("JGD_2000"));
    pair("0");
    runOk();
    EXPECT_THAT(readFile(base + ".prj"), HasSubstr("Tokyo"));
    EXPECT_THAT(ogrinfo(base + ".shp"), HasSubstr("ID[\"EPSG\",4301]"));
    // A datum of -1 gives no projection, so the .prj written by the previous run has to be
    // removed.
    pair("-1");
    runOk();
    EXPECT_FALSE(fileExists(base + ".prj")) << "the .prj of an earlier run would give the new output a wrong datum";
    EXPECT_EQ(b.folder().list("out"), (std::vector<std::string>{"p.dbf", "p.shp", "p.shx"}));
}

// A comma of a value arrives as 0x1F and is written as a comma: the table holds the converter's bytes,
// and a text that fills its field with a comma fits it.
TEST_F(Tables, CommasOfValuesAreWrittenByteForByte) {
    std::string base = b.file("out/commas");
    b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,1,2000", "DBFITEM_COUNT,2", "DBFITEM_NAME,名称,C,9,0",
                   "DBFITEM_NAME,ID,N,3,0", "LINKNO,1", "DBFITEM,逗子\x1F葉山,1", "LINKNO,2", "DBFITEM,\x1F" "a\x1F,2",
                   "LINKNO,3", "DBFITEM,\x1F\x1F\x1F,3", "LINKNO,4", "DBFITEM,東，京,4"});
    b.writeCoordinates({"LINKIDX,1", "LINKDATA,135,35", "LINKIDX,2", "LINKDATA,136,36", "LINKIDX,3", "LINKDATA,137,37",
                        "LINKIDX,4", "LINKDATA,138,38"});
    runOk();
    TableRead t = readTable(base + ".dbf");
    // Two fields and four rows give eight cells; the even indices 0, 2, 4 and 6 hold the 名称
    // column.
    ASSERT_EQ(t.rawCells.size(), 8u);
    // Each kanji pair is four bytes, so two pairs with one comma between them make nine bytes,
    // exactly the field width, with no padding.
    EXPECT_EQ(t.rawCells[0], "\x90\x80\x8E\x71,\x97\x74\x8E\x52") << "逗子,葉山 fills its 9 bytes";
    // Here 0x1F "a" 0x1F becomes ",a,", three bytes, padded with six blanks to fill the nine.
    EXPECT_EQ(t.rawCells[2], ",a,      ");
    EXPECT_EQ(t.rawCells[4], ",,,      ");
    // 東，京 is three double-byte characters, six bytes in all, followed by three blanks.
    EXPECT_EQ(t.rawCells[6], "\x93\x8C\x81\x43\x8B\x9E   ") << "a full-width comma stays full-width";
    std::string info = ogrinfo(base + ".dbf");
    EXPECT_THAT(info, HasSubstr("名称 (String) = 逗子,葉山"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = 東，京"));
}

// Names that differ only in a second byte that reads as a letter of another case (ア 0x83 0x41, ヂ 0x83
// 0x61) are two fields, each stored whole.
TEST_F(Tables, NamesDifferingInASecondByteAreTwoColumns) {
    std::string base = b.file("out/行政区域");
    b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,6,-1", "DBFITEM_COUNT,3", "DBFITEM_NAME,行政区域ア,C,5,0",
                   "DBFITEM_NAME,行政区域ヂ,C,8,0", "DBFITEM_NAME,ID,N,3,0", "DBFITEM,13101,千代田区,1"});
    runOk();
    TableRead t = readTable(base + ".dbf");
    // Both names keep their own second byte, so neither one is merged into the other or renamed.
    EXPECT_EQ(t.fields, (std::vector<FieldRead>{{"行政区域ア", 'C', 5, 0}, {"行政区域ヂ", 'C', 8, 0}, {"ID", 'N', 3, 0}}));
    std::string info = ogrinfo(base + ".dbf");
    EXPECT_THAT(info, HasSubstr("行政区域ア (String) = 13101"));
    EXPECT_THAT(info, HasSubstr("行政区域ヂ (String) = 千代田区"));
}

// With no fields every shape still has its record: the deletion flag alone.
TEST_F(Tables, APointLayerWithoutFieldsKeepsItsRecords) {
    std::string base = b.file("out/nofields");
    // A bare "DBFITEM" and a "DBFITEM," with no value are both read as a row with no fields.
    b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,1,-1", "DBFITEM_COUNT,0", "LINKNO,1", "DBFITEM", "LINKNO,2",
                   "DBFITEM,", "LINKNO,3", "DBFITEM"});
    b.writeCoordinates({"LINKIDX,1", "LINKDATA,135,35", "LINKIDX,2", "LINKDATA,136,36", "LINKIDX,3", "LINKDATA,137,37"});
    runOk();
    const std::string dbf = readFile(base + ".dbf");
    // The 32-byte header is followed only by the one-byte descriptor terminator, since there are
    // no fields; this gives 33 bytes, then 3 one-byte records and the 0x1A end mark.
    ASSERT_EQ(dbf.size(), 33u + 3u + 1u) << "header, three records of one byte, end mark";
    // The record count is a little-endian 32-bit value at offset 4; the record length is a 16-bit
    // value at offset 10.
    EXPECT_EQ(dbf.substr(4, 4), std::string("\x03\0\0\0", 4)) << "record count";
    EXPECT_EQ(dbf.substr(10, 2), std::string("\x01\0", 2)) << "record length";
    // Each record is only its blank deletion flag, and the end mark follows straight after the
    // three flags.
    EXPECT_EQ(dbf.substr(33, 4), "   \x1a");
    EXPECT_THAT(ogrinfo(base + ".dbf"), HasSubstr("Feature Count: 3"));
    EXPECT_THAT(ogrinfo(base + ".shp"), HasSubstr("POINT (137 37)"));
    // Exported, every shape arrives: a reader that walks the table found none before.
    const std::string csv = b.file("out/export.csv");
    capture("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT '" + csv + "' '" + base + ".shp' 2>&1");
    const std::string exported = readFile(csv);
    for (const char* p : {"\"POINT (135 35)\"", "\"POINT (136 36)\"", "\"POINT (137 37)\""}) EXPECT_THAT(exported, HasSubstr(p));
}

TEST_F(Tables, LastUpdateIsTheDayOfTheRun) {
    std::string base = b.file("out/dated");
    b.writeHeader({"MAKEFILE_NAME," + base, "SHAPE_TYPE,6,-1", "DBFITEM_COUNT,1", "DBFITEM_NAME,ID,N,3,0", "DBFITEM,1"});
    auto today = [] {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        ::localtime_r(&now, &t);
        // Header bytes 1 to 3 hold the year since 1900, the month from 1, and the day, in the same
        // form as tm_year, tm_mon + 1 and tm_mday.
        return std::string{static_cast<char>(t.tm_year), static_cast<char>(t.tm_mon + 1), static_cast<char>(t.tm_mday)};
    };
    const std::string before = today();
    runOk();
    const std::string stamp = readFile(base + ".dbf").substr(1, 3);
    // The day is taken both before and after the run, so a run that crosses midnight still matches
    // one of the two.
    EXPECT_TRUE(stamp == before || stamp == today()) << "year " << int(stamp[0]) << " month " << int(stamp[1]) << " day " << int(stamp[2]);
}

}  // namespace
