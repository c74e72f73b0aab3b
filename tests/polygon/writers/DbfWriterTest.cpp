/*
 * Checks write_attr_table, which writes the dBASE table beside a .shp path for one data id, from
 * ledger lines keyed by attribute number. The tests fix the byte layout of header and rows and the
 * trimming of text fields. They also check that shapelib and ogrinfo read the result, and that a
 * failure throws a text naming the step and the file while any earlier table and the folder stay
 * as they were.
 */
#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <map>

#include "platform/text/Cp932.h"
#include "platform/files/OutputFailure.h"
#include "polygon/core/base/TextUtil.h"
#include "polygon/core/write/DbfHeader.h"
#include "tests/polygon/support/FileSizeLimit.h"
#include "tests/polygon/support/TempFolder.h"

using namespace ostrand;
using namespace velmora::files;
using polygontest::read_file;
using polygontest::TempFolder;
using velmora::text::fromCp932;
using velmora::text::toCp932;

namespace {

class DbfWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed clock makes the header's date bytes known: 2026 less 1900 gives 126, then
        // month 3 and day 9.
        set_clock([] { return LocalTime{2026, 3, 9, 12, 0, 0}; });
    }
    void TearDown() override { set_clock({}); }
    TempFolder dir{"dbf"};
};

// Widths count bytes, so a CP932 name is padded by its byte length; cp932 must not be longer than
// width.
std::string pad(const std::string& cp932, std::size_t width) { return cp932 + std::string(width - cp932.size(), ' '); }

// Area-ledger text of the administrative item: attribute number, line count, four names of 16 bytes.
std::string admin_record(const std::string& attr, const char* pref, const char* branch, const char* county,
                         const char* city) {
    // "DA " and the ten-digit number fill bytes 0 to 12 and "  1" fills bytes 13 to 15. Each name
    // then takes 16 bytes from byte 16 on.
    return "DA " + attr + "  1" + pad(toCp932(pref), 16) + pad(toCp932(branch), 16) + pad(toCp932(county), 16) +
           pad(toCp932(city), 16);
}

}  // namespace

TEST_F(DbfWriter, HeaderAndRecordsOfTheRuralItem) {
    // The map sorts its keys, so rows come out as -3, 5, 7, 12. The attribute number written is
    // read from the line itself, so the row keyed 5 holds 0.
    std::map<AttrNo, std::string> records = {
        {12, "DA 0000000012  11"},
        {7, "DA 0000000007"},          // ends before the designation field: blanks
        {-3, "DA -000000003  1 x"},    // a negative attribute number keeps its sign
        {5, "DA 000000000B  1x"},      // letters read as 0
    };
    const std::string path = dir.file("rural.shp");
    write_attr_table(path, 3, records);
    const std::string b = read_file(dir.file("rural.dbf"));
    // The 97 header bytes are 32 fixed bytes, 32 for each of the two fields and the 0x0D end mark.
    // Each 25-byte row is a deletion flag and two 12-wide fields, and the last byte is the 0x1A
    // end of file.
    ASSERT_EQ(b.size(), 97u + 4 * 25u + 1u);
    EXPECT_EQ(std::uint8_t(b[0]), 3);
    EXPECT_EQ(std::uint8_t(b[1]), 126);
    EXPECT_EQ(std::uint8_t(b[2]), 3);
    EXPECT_EQ(std::uint8_t(b[3]), 9);
    EXPECT_EQ(std::uint8_t(b[4]), 4);  // record count
    EXPECT_EQ(std::uint8_t(b[8]) | (std::uint8_t(b[9]) << 8), 97);
    EXPECT_EQ(std::uint8_t(b[10]) | (std::uint8_t(b[11]) << 8), 25);
    // Among bytes 12 to 31, only byte 29, the language-driver byte, is set.
    for (int i = 12; i < 32; ++i) EXPECT_EQ(std::uint8_t(b[i]), i == 29 ? 0x13 : 0) << i;
    EXPECT_EQ(fromCp932(b.substr(32, 8)), "属性番号");
    EXPECT_EQ(b[32 + 8], '\0');
    EXPECT_EQ(b[32 + 11], 'N');
    // Byte 16 of a field descriptor is its width and byte 17 its count of decimals.
    EXPECT_EQ(std::uint8_t(b[32 + 16]), 12);
    EXPECT_EQ(std::uint8_t(b[32 + 17]), 0);
    EXPECT_EQ(std::uint8_t(b[96]), 0x0D);
    EXPECT_EQ(b.substr(97, 25), std::string(" ") + "          -3" + "           0");
    EXPECT_EQ(b.substr(97 + 25, 25), std::string(" ") + "           0" + "           0");
    EXPECT_EQ(b.substr(97 + 50, 25), std::string(" ") + "           7" + std::string(12, ' '));
    // The second field comes from byte 16 of the line: "1" in the row keyed 12, while the space of
    // row -3 and the "x" of row 5 read as 0.
    EXPECT_EQ(b.substr(97 + 75, 25), std::string(" ") + "          12" + "           1");
    EXPECT_EQ(std::uint8_t(b.back()), 0x1A);
}

TEST_F(DbfWriter, TextFieldsAreTrimmedAndPadded) {
    // 16-byte prefecture field whose last bytes are ideographic and ASCII spaces: trimmed then padded to 20.
    std::string rec = "DA 0000001101  1" + toCp932("北海道") + "\x81\x40\x81\x40" + "      ";
    rec += std::string(16, ' ');                   // branch: all blanks
    rec += pad(toCp932("石狩郡"), 16);
    rec += toCp932("　当別町") + std::string(8, ' ');  // a leading ideographic space becomes two spaces, trimmed
    write_attr_table(dir.file("admin.shp"), 8, {{1101, rec}});
    const std::string b = read_file(dir.file("admin.dbf"));
    // There are seven fields: 32 fixed bytes, 32 for each field and the end mark. A row is the
    // flag, three 12-wide numbers and four 20-wide texts.
    const std::size_t header = 32 * 7 + 33;
    ASSERT_EQ(b.size(), header + 1 + 36 + 80 + 1);
    const std::string r = b.substr(header, 1 + 36 + 80);
    EXPECT_EQ(r.substr(1, 12), "        1101");
    EXPECT_EQ(r.substr(13, 12), "           1");
    // 101 is the last three digits of the attribute number 0000001101.
    EXPECT_EQ(r.substr(25, 12), "         101");
    EXPECT_EQ(r.substr(37, 20), pad(toCp932("北海道"), 20));
    EXPECT_EQ(r.substr(57, 20), std::string(20, ' '));
    EXPECT_EQ(r.substr(77, 20), pad(toCp932("石狩郡"), 20));
    // The leading ideographic space is blanked to two spaces and then trimmed, so the six bytes of
    // the name come first, followed by padding.
    EXPECT_EQ(r.substr(97, 8), toCp932("当別町") + "  ");
}

TEST_F(DbfWriter, ReadBackWithShapelibAndOgrinfo) {
    std::map<AttrNo, std::string> records = {
        {1101, admin_record("0000001101", "北海道", "石狩支庁", "", "札幌市")},
        {13101, admin_record("0000013101", "東京都", "", "", "千代田区")},
    };
    const std::string path = dir.file("行政界.shp");
    write_attr_table(path, 8, records);
    const std::string dbf = dir.file("行政界.dbf");

    DBFHandle h = DBFOpen(dbf.c_str(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DBFGetRecordCount(h), 2);
    EXPECT_EQ(DBFGetFieldCount(h), 7);
    // Rows follow key order, so row 1 is the one keyed 13101.
    EXPECT_EQ(DBFReadIntegerAttribute(h, 1, 1), 13);
    EXPECT_EQ(fromCp932(DBFReadStringAttribute(h, 1, 6)), "千代田区");
    DBFClose(h);

    // The ogrinfo output is matched as UTF-8 text. That holds only if the CP932 names and values
    // in the table are converted on reading.
    const std::string out = polygontest::run_command("ogrinfo -ro -al -q '" + dbf + "'");
    EXPECT_NE(out.find("都道府県名 (String) = 北海道"), std::string::npos) << out;
    EXPECT_NE(out.find("市区町村名 (String) = 千代田区"), std::string::npos) << out;
    EXPECT_NE(out.find("属性番号 (Integer64) = 13101"), std::string::npos) << out;
}

TEST_F(DbfWriter, FailuresThrowTheWriterTexts) {
    const std::string gone = (dir.path() / "vanished" / "a.shp").string();
    try {
        write_attr_table(gone, 3, {});
        FAIL();
    } catch (const OutputFailure& e) {
        EXPECT_EQ(e.what(), outputFailureText(OutputStep::Create, (dir.path() / "vanished" / "a.dbf").string(),
                                              "No such file or directory"));
    }
    try {
        // Data id 11 has no field table. This failure is thrown as a plain string and leaves no
        // file behind.
        write_attr_table(dir.file("b.shp"), 11, {});
        FAIL();
    } catch (const std::string& t) {
        EXPECT_EQ(t, "Invalid data id. KsPolygonMaker::save_dbf()");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.dbf")));

    std::map<AttrNo, std::string> many;
    for (int i = 0; i < 1000; ++i) many[i] = "DA " + std::to_string(1000000000 + i) + "  11";
    polygontest::write_file(dir.file("full.dbf"), "earlier table");
    std::string thrown;
    try {
        // 1000 rows of 25 bytes come to 25000 bytes, well past the 4096-byte limit set within this
        // block.
        polygontest::FileSizeLimit full(4096);
        write_attr_table(dir.file("full.shp"), 3, many);
    } catch (const OutputFailure& e) {
        thrown = e.what();
    }
    EXPECT_EQ(thrown, outputFailureText(OutputStep::Write, dir.file("full.dbf"), "File too large"));
    EXPECT_EQ(read_file(dir.file("full.dbf")), "earlier table");
    EXPECT_EQ(polygontest::folder_entries(dir.path()), (std::vector<std::string>{"full.dbf"}));
}

// An earlier table is replaced whole, and only when it may be: never one marked read-only, never a folder.
TEST_F(DbfWriter, ReplacesOnlyWhatMayBeReplaced) {
    const std::map<AttrNo, std::string> records = {{1, "DA 0000000001  11"}};
    polygontest::write_file(dir.file("a.dbf"), "earlier table");
    write_attr_table(dir.file("a.shp"), 3, records);
    // The 13-byte earlier table is replaced whole by a header and one row: 97 + 25 + 1 bytes.
    EXPECT_EQ(read_file(dir.file("a.dbf")).size(), 97u + 25u + 1u);

    polygontest::write_file(dir.file("ro.dbf"), "kept");
    std::filesystem::permissions(dir.file("ro.dbf"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    std::filesystem::create_directory(dir.file("folder.dbf"));
    const struct {
        const char* name;
        const char* table;
        const char* reason;
    } refused[] = {{"ro.shp", "ro.dbf", "Permission denied"}, {"folder.shp", "folder.dbf", "Is a directory"}};
    // Both refusals come at the Create step, each with the system's reason text, and neither file
    // nor folder changes.
    for (const auto& r : refused) {
        try {
            write_attr_table(dir.file(r.name), 3, records);
            ADD_FAILURE() << r.name;
        } catch (const OutputFailure& e) {
            EXPECT_EQ(e.what(), outputFailureText(OutputStep::Create, dir.file(r.table), r.reason)) << r.name;
        }
    }
    EXPECT_EQ(read_file(dir.file("ro.dbf")), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.dbf")));
    EXPECT_EQ(polygontest::folder_entries(dir.path()), (std::vector<std::string>{"a.dbf", "folder.dbf", "ro.dbf"}));
}
