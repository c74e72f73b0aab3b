// The area ledger reader: the character cursor over "DA" records, row by row of its rules.
#include "convert/area/PolygonLoader.h"
#include "tests/convert/area/AreaJobFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Items = std::vector<datagen::AreaLedgerItemDef>;

// A text padded with half-width blanks to `bytes` bytes of CP932 (UTF-8 in, UTF-8 out).
std::string padded(const std::string& utf8, int bytes) {
    // The resize both pads and cuts, in bytes and not characters. For example, "地区名称" is four
    // double-byte characters, 8 bytes, so padding it to 20 adds 12 half-width blanks. Item widths
    // in the cases below are therefore byte counts.
    std::string s = text::toCp932(utf8);
    s.resize(static_cast<std::size_t>(bytes), ' ');
    return text::fromCp932(s);
}

// Adds nothing of its own; the row setup, database, loader, dump and message-box recorder all come
// from AreaJobFixture.
class PolygonLedgerTest : public AreaJobFixture {};

TEST_F(PolygonLedgerTest, CursorCases) {
    // Fills a 50-byte item exactly, so the resort cases show that a text with no padding still
    // hands the next item its first column.
    const std::string concept25 = "構想名称構想名称構想名称構想名称構想名称構想名称構";  // 25 characters, 50 bytes
    const std::string district25 = "地区名称地区名称地区名称地区名称地区名称地区名称地";
    struct Case {
        const char* what;
        int row;
        Items items;  // empty: the row's own items
        std::vector<std::string> records;
        // One dumped row per stored ledger record: its fields joined by "|", with NULL where the
        // column is empty.
        Dump expected;
    };
    const std::vector<Case> cases = {
        {"double-byte text, the next item 16 characters on", 3, {{"名称", "Text", 20}, {"種別", "Integer", 2}},
         {daRecord(1, 1, padded("地区名称", 20) + "42")}, {"DA |1|1|地区名称|42"}},
        {"half-width characters in a text take a column each", 3, {{"名称", "Text", 20}, {"種別", "Integer", 2}},
         {daRecord(1, 1, padded("第2地区", 20) + "42")}, {"DA |1|1|第2地区|42"}},
        {"a half-width text longer than half the width stays whole", 3, {{"名称", "Text", 20}, {"種別", "Integer", 2}},
         {daRecord(1, 1, padded("ABCDEFGHIJKL", 20) + "42")}, {"DA |1|1|ABCDEFGHIJKL|42"}},
        {"a blank text steps its whole width", 3, {{"名称", "Text", 20}, {"種別", "Integer", 2}},
         {daRecord(1, 1, std::string(20, ' ') + "42")}, {"DA |1|1|NULL|42"}},
        {"Text1 letters read like a number stay empty", 3, {{"記号", "Text1", 2}, {"種別", "Integer", 2}},
         {daRecord(1, 1, "AB42")}, {"DA |1|1|NULL|42"}},
        {"Text2 digits keep their blanks", 3, {{"記号", "Text2", 4}}, {daRecord(1, 1, "  42")}, {"DA |1|1|  42"}},
        {"resort row, one line: the fifth item ends the record", 7, {},
         {daRecord(1234, 1, "13" "19900401" + concept25)},
         {"DA |1234|1|34|1|13|19900401|" + concept25 + "|NULL|NULL"}},
        {"resort row, two lines: items 6 on from column 1 of the second", 7, {},
         {daRecord(1234, 2, "13" "19900401" + concept25), district25 + "  99"},
         {"DA |1234|2|34|2|13|19900401|" + concept25 + "|" + district25 + "|99"}},
        {"resort row: a text of odd width steps the bytes it covers", 7, {{"名", "Text", 5}, {"面積", "Long", 2}},
         {daRecord(5, 1, padded("地区", 5) + "42")}, {"DA |5|1|地区|42"}},
        {"resort row: a short district name of both widths still leads to the area", 7, {},
         {daRecord(1234, 2, "13" "19900401" + padded("構想", 50)), padded("第2地区", 50) + "  99"},
         {"DA |1234|2|34|2|13|19900401|構想|第2地区|99"}},
        {"boundary row: codes from the attribute number, no columns taken", 8, {},
         {daRecord(13101, 1, padded("東京都", 16) + std::string(32, ' ') + padded("千代田区", 16))},
         {"DA |13101|1|13|101|東京都|NULL|NULL|千代田区"}},
        {"ideographic spaces after a text are padding, those inside it stay", 8, {},
         {daRecord(1101, 1, "北海道　　　　　" + padded("石狩　支庁　", 16) + padded("　", 16) + "札幌市　　　　　")},
         {"DA |1101|1|1|101|北海道|石狩　支庁|NULL|札幌市"}},
        {"a repeated attribute number keeps the first record", 3, {{"種別", "Integer", 2}},
         {daRecord(1, 1, " 7"), daRecord(1, 1, " 8"), daRecord(2, 1, " 9")}, {"DA |1|1|7", "DA |2|1|9"}},
    };
    // Each case expects only its own rows in the dump, so the table must start empty after openDb
    // for every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same key goes into the row's definition and into the file's header line, so the
        // loader takes the file as this row's.
        const std::string key = datagen::area_row_header_key(c.row);
        // An empty item list means the generator's standard items for the row; other lists
        // redefine the row for this case only.
        setAreaRow(c.row, areaRowName(c.row), key, c.items.empty() ? datagen::area_ledger_items(c.row) : c.items);
        openDb(c.row);
        std::string bytes = text::toCp932(headerLine("H", key) + "\r\n" + areaCounts() + "\r\n");
        for (const std::string& r : c.records) bytes += text::toCp932(r) + "\r\n";
        // ASSERT stops the loop at the first case whose load fails, so later cases never run on a
        // half-loaded table.
        ASSERT_TRUE(load(writeFile("ledger.txt", bytes)));
        EXPECT_EQ(dump("エリア台帳データ"), c.expected);
        // Every case here is a success, and a success shows no box.
        EXPECT_TRUE(ui_.boxes().empty());
    }
}

// One byte of a name's double-byte character lost in a copy: the name would read "北C道" and every later
// item shift one byte. The character the shift puts across the next item's edge tells it.
TEST_F(PolygonLedgerTest, ANameThatLostHalfACharacterIsRefusedNamingLineAndColumn) {
    // Row 8's four 16-byte name items start at column 17. That layout puts the broken character at
    // a known column.
    const std::string key = datagen::area_row_header_key(8);
    openDb(8);
    // Queues the Ok answer the error box will ask for.
    ui_.answer(ui::Answer::Ok);
    std::string record = text::toCp932(daRecord(1101, 1, "北海道　　　　　" + padded("石狩支庁", 16) + padded("　", 16) +
                                                             "札幌市　　　　　"));
    // Erasing one byte shifts every later byte left. The first item, columns 17 to 32, then ends
    // on the lead byte of its last ideographic space, and that space's trail byte falls into
    // column 33. Column 33 is where the box says the character crosses the edge.
    record.erase(16 + 2, 1);  // the lead byte of 海 (columns 19-20)
    // The record is already bytes, so it is appended as it stands. Only the header and counts go
    // through the CP932 conversion.
    const std::string bytes = text::toCp932(headerLine("H", key) + "\r\n" + areaCounts() + "\r\n") + record + "\r\n";
    EXPECT_FALSE(load(writeFile("lost.txt", bytes)));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModPolygon (SetTextToTbl_Area)");
    EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + program_.file("lost.txt") +
                                       " の 3行目の33桁目で2バイト文字が項目の境目をまたいでいます（レコードの桁がずれています）。");
    // A refused record stores nothing, not even the items before the break.
    EXPECT_TRUE(dump("エリア台帳データ").empty());
}

TEST_F(PolygonLedgerTest, ResortRecordWithoutItsSecondLineFailsWithTheReadersBox) {
    const std::string key = datagen::area_row_header_key(7);
    openDb(7);
    ui_.answer(ui::Answer::Ok);
    // The record's second number, 2, declares two lines, but the file ends after the first one.
    EXPECT_FALSE(load(writeFile("cut.txt", crlf({headerLine("H", key), areaCounts(), daRecord(1, 2, "13")}))));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModPolygon (SetTextToTbl_Area)");
    // Only the leading code of the reader's box is checked, not its wording.
    EXPECT_EQ(ui_.boxes()[0].text.substr(0, 3), "62 ");
    EXPECT_TRUE(dump("エリア台帳データ").empty());
}

}  // namespace
