// The area-structure loader: generated files against the generator's model, files of other items, and
// every way a file is refused.
#include "convert/area/PolygonLoader.h"
#include "tests/convert/area/AreaJobFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Tables = std::map<std::string, Dump>;

// What loading the model's files in order must have stored, LinkIdx counted on across the files.
Tables expectedTables(const datagen::AreaStructureModel& m) {
    Tables t;
    // Both counters run on across files and are never reset, matching the loader, which numbers
    // the second file's links and areas after the first's.
    long linkIdx = 0, areaIdx = 0;
    for (const datagen::AreaStructureFile& f : m.files) {
        for (const auto& n : f.nodes)
            t["ノードデータ"].push_back(RowText().t("N  ").t(n.mesh).v(n.serial).v(n.x).v(n.y).v(0).opt(n.attribute).v(2)
                                            .v(0).opt(n.pair_mesh).opt(n.pair_number));
        for (const auto& l : f.links) {
            // Pre-increment makes the first link 1, the same number its vertex rows and the loader
            // use.
            ++linkIdx;
            t["リンクデータ"].push_back(RowText().t("L  ").t(l.start_mesh).v(l.start_number).t(l.end_mesh).v(l.end_number)
                                            .v(l.serial).v(0).opt(l.attribute).v(static_cast<long long>(l.vertices.size()))
                                            .v(linkIdx).v(0).v(0));
            // Each vertex row is keyed by its link's number, so a link without vertices adds a
            // link row and no point rows.
            for (const auto& [x, y] : l.vertices) t[kLinkPoints].push_back(RowText().v(linkIdx).v(x).v(y));
        }
        for (const auto& a : f.areas) {
            ++areaIdx;
            t["ポリゴンデータ"].push_back(RowText().t("A  ").t(a.mesh).v(a.x).v(a.y).v(a.serial).v(1).v(a.attribute)
                                              .v(static_cast<long long>(a.refs.size())).v(areaIdx));
            // Restarts for each area: a reference's number counts within its own area, from 1.
            long k = 0;
            for (const auto& r : a.refs)
                t["ポリゴンリンクデータ"].push_back(RowText().v(areaIdx).v(++k).t(r.mesh).v(r.number).v(r.code));
        }
        for (const auto& d : f.ledgers) {
            RowText row;
            row.t("DA ").v(d.attribute).v(d.line_count);
            // An empty model value is expected as NULL, not as an empty text.
            for (const std::string& v : d.values) v.empty() ? row.null() : row.t(v);
            t["エリア台帳データ"].push_back(row);
        }
    }
    return t;
}

class PolygonLoaderTest : public AreaJobFixture {
protected:
    // The link point table goes through dumpLinkPoints, not dump. It is stored under kLinkPoints
    // so it lines up with the expected map.
    Tables dumpAll() {
        Tables all;
        for (const char* name : {"ノードデータ", "リンクデータ", "リンクデータ中間点", "ポリゴンデータ", "ポリゴンリンクデータ",
                                 "エリア台帳データ"})
            all[name] = dump(name);
        all[kLinkPoints] = dumpLinkPoints(db_);
        return all;
    }
    // Generates files of a row, loads them all and compares every table with the model.
    void loadAndCompare(datagen::AreaStructureOptions o) {
        // Without items of its own, the row keeps the generator's standard definition.
        if (!o.items.empty()) setAreaRow(o.row, areaRowName(o.row), datagen::area_row_header_key(o.row), o.items);
        openDb(o.row);
        const datagen::AreaStructureModel m = datagen::generate_area_structure_files(program_.file("gen"), o);
        // Files load in the model's order, because expectedTables numbers links and areas in that
        // same order.
        for (const auto& f : m.files) ASSERT_TRUE(load(f.path)) << f.path;
        const Tables expected = expectedTables(m);
        const Tables actual = dumpAll();
        // Loops over the actual tables, so a table the model gave no rows must be empty.
        for (const auto& [name, rows] : actual) EXPECT_EQ(rows, expected.count(name) ? expected.at(name) : Dump{}) << name;
        EXPECT_TRUE(ui_.boxes().empty());
    }
};

TEST_F(PolygonLoaderTest, GeneratedFilesAreStoredAsTheirModelSays) {
    datagen::AreaStructureOptions o;
    o.row = 3;
    o.items = {{"名称", "Text", 20}, {"種別", "Integer", 2}, {"備考", "Text2", 6}, {"管理番号", "Long", 8, false}};
    o.grid.cols = 4;
    o.grid.rows = 2;
    o.grid.vertices_per_link = 7;
    o.grid.files = 2;
    o.blank_optional_fields = true;
    o.links_without_vertices = 2;
    o.areas_without_ledger = 1;
    o.repeated_ledgers = 2;
    loadAndCompare(o);
    // The second file's links and areas were numbered after the first file's.
    EXPECT_EQ(conversionState().LinkIdxCounter[0], static_cast<std::int32_t>(dump("リンクデータ").size()));
    EXPECT_EQ(conversionState().LinkIdxCounter[1], 8);
}

TEST_F(PolygonLoaderTest, ResortAndBoundaryLedgersFollowTheirRowsRules) {
    for (int row : {7, 8}) {
        SCOPED_TRACE(row);
        datagen::AreaStructureOptions o;
        o.row = row;
        o.grid.cols = 3;
        o.grid.rows = 1;
        // Row 8 starts at 13101 so its codes come out as 13 and 101; row 7 starts at 101.
        o.first_attribute = row == 8 ? 13101 : 101;
        loadAndCompare(o);
    }
}

TEST_F(PolygonLoaderTest, AttributeNumbersOfAllTenDigitsAreStoredWhole) {
    // The administrative-boundary item keeps its codes in the number's last five digits: sound numbers
    // stand beyond 2^31, and 都道府県CD and 市区町村CD (13 and 101 to 104 here) are those digits.
    for (const auto& [row, first] : {std::pair{3, 2147483646LL}, std::pair{8, 9999913101LL}}) {
        SCOPED_TRACE(row);
        datagen::AreaStructureOptions o;
        o.row = row;
        o.grid.cols = 2;
        o.grid.rows = 2;
        // Blank optional fields are used on the boundary row only.
        o.blank_optional_fields = row == 8;
        o.first_attribute = first;
        loadAndCompare(o);
    }
}

TEST_F(PolygonLoaderTest, FilesOfOtherItemsAreLoggedAndSkipped) {
    openDb(3);
    datagen::AreaStructureOptions o;
    o.row = 3;
    // A header naming row 5 is loaded while row 3 is open. It must be logged and skipped, not
    // refused.
    o.header_row = 5;
    const auto other = datagen::generate_area_structure_files(program_.file("other"), o);
    // A header key that no row has: the log names its kind as unknown.
    const std::string unknown = writeFile("unknown.txt", crlf({headerLine("H", "Z99-99Z"), areaCounts()}));
    // With header_row at -1 the file counts as row 3's own, as the later load into the link table
    // shows.
    o.header_row = -1;
    const auto own = datagen::generate_area_structure_files(program_.file("own"), o);

    // A skipped file still returns true, which lets a job carry on to its next file.
    EXPECT_TRUE(load(other.files[0].path));
    EXPECT_TRUE(load(unknown));
    EXPECT_TRUE(dump("リンクデータ").empty());
    // Skipping closes the input file, so no handle is left over for the next load.
    EXPECT_FALSE(conversionState().InFileNo.isOpen());
    EXPECT_TRUE(load(own.files[0].path));
    EXPECT_FALSE(dump("リンクデータ").empty());
    EXPECT_EQ(logLines(), (std::vector<std::string>{"ファイルの種別が「面3」ではありません。 ファイル種別：面5",
                                                    "ファイルの種別が「面3」ではありません。 ファイル種別：不明"}));
    EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(PolygonLoaderTest, EachRefusalShowsItsBoxAndStopsTheFile) {
    const std::string key = datagen::area_row_header_key(3);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string title;
        std::string textStart;
        int linksKept;
    };
    const std::vector<Case> cases = {
        {"not a header", {"HX" + std::string(12, ' ') + key, areaCounts()}, "ｴﾗｰﾒｯｾｰｼﾞ", "ファイルの形式が正しくありません。", 0},
        {"blank number in the header", {headerLine("H", key, "    "), areaCounts()}, "Error: ModPolygon (SetTextToTbl_Hed)", "入力ファイル", 0},
        {"a file of one line", {headerLine("H", key)}, "Error: ModPolygon (SetTextToTbl_Hed)", "62 ", 0},
        {"a count that is no number", {headerLine("H", key), "      20       x"}, "Error: ModPolygon (SetTextToTbl_Hed)", "入力ファイル", 0},
        {"node without a mesh code",
         {headerLine("H", key), areaCounts(), "N        " + num(1, 6) + num(5040000, 8) + num(1260000, 8)},
         "Error: ModPolygon (SetTextToTbl_Node)", "3421 ", 0},
        {"link whose vertex line is missing",
         {headerLine("H", key), areaCounts(), linkRecord(533945, 1, 533945, 2, 1, "     7"),
          vertexSlot(1, 2) + vertexSlot(3, 4) + vertexSlot(5, 6) + vertexSlot(7, 8) + vertexSlot(9, 10)},
         "Error: ModPolygon (SetTextToTbl_Link)", "62 ", 0},
        {"an area record where the link's second vertex line should stand",
         {headerLine("H", key), areaCounts(), linkRecord(533945, 1, 533945, 2, 1, "     7"),
          vertexSlot(1, 2) + vertexSlot(3, 4) + vertexSlot(5, 6) + vertexSlot(7, 8) + vertexSlot(9, 10), areaRecord(533945, 1, 2, 1, num(5, 10), 0)},
         "ｴﾗｰﾒｯｾｰｼﾞ", "ファイルの形式が正しくありません。", 0},
        {"area with a blank attribute number",
         {headerLine("H", key), areaCounts(), linkRecord(533945, 1, 533945, 2, 1, "     0"),
          areaRecord(533945, 1, 2, 1, std::string(10, ' '), 0)},
         "Error: ModPolygon (SetTextToTbl_Pliy)", "3421 ", 1},
        {"area with a letter in its attribute number",
         {headerLine("H", key), areaCounts(), areaRecord(533945, 1, 2, 1, "99999X9999", 0)},
         "Error: ModPolygon (SetTextToTbl_Pliy)", "入力ファイル", 0},
        {"area with an eleventh digit run into its link count",
         {headerLine("H", key), areaCounts(), areaRecord(533945, 1, 2, 1, "99999999999", 0)},
         "Error: ModPolygon (SetTextToTbl_Pliy)", "入力ファイル", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDb(3);
        // Clears the recorded boxes so that each case checks exactly one box of its own.
        ui_.clearRecords();
        std::string bytes;
        for (const std::string& l : c.lines) bytes += text::toCp932(l) + "\r\n";
        ui_.answer(ui::Answer::Ok);
        EXPECT_FALSE(load(writeFile("bad.txt", bytes)));
        // Closes any input handle a refused load left open, so it can't reach the next case.
        conversionState().InFileNo.closeQuietly();
        // Rows stored before the refusal stay. In the blank-attribute case the link ahead of the
        // bad area is kept, so linksKept is 1.
        EXPECT_EQ(dump("リンクデータ").size(), static_cast<std::size_t>(c.linksKept));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, c.title);
        EXPECT_EQ(ui_.boxes()[0].text.substr(0, c.textStart.size()), c.textStart);
    }
    // The link counter at its largest value: the next link cannot be numbered.
    openDb(3);
    ui_.clearRecords();
    // 2147483647 is the largest 32-bit value, so the next link number has nowhere to go.
    conversionState().LinkIdxCounter[0] = 2147483647;
    ui_.answer(ui::Answer::Ok);
    EXPECT_FALSE(load(writeFile("full.txt", crlf({headerLine("H", key), areaCounts(),
                                                  linkRecord(533945, 1, 533945, 2, 1, "     0")}))));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModPolygon (SetTextToTbl_Link)");
    EXPECT_EQ(ui_.boxes()[0].text.substr(0, 2), "6 ");
    conversionState().InFileNo.closeQuietly();

    // A database without the ledger table: the loop's own box, and the input file closed.
    openDb(3);
    // The fixture's connection is closed before another one drops the table, then reopened on the
    // changed file.
    db_.close();
    {
        db::Database d = db::Database::open(ModPolygon::PolygonDbPath());
        // The statement runs when next() is called.
        d.query("DROP TABLE エリア台帳データ").next();
    }
    db_ = db::Database::open(ModPolygon::PolygonDbPath());
    ui_.clearRecords();
    ui_.answer(ui::Answer::Ok);
    EXPECT_FALSE(load(writeFile("table.txt", crlf({headerLine("H", key), areaCounts()}))));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModPolygon (PolySetTextToTbl)");
    EXPECT_FALSE(conversionState().InFileNo.isOpen());

    // A full-width digit or half-width katakana character alone in a ledger number: no digit for the
    // number's reading, never a number, never a blank.
    setAreaRow(3, areaRowName(3), key, {{"指定区分", "Long", 6}});
    // Both values are six bytes: four blanks plus a two-byte full-width digit, or five blanks plus
    // a one-byte half-width katakana. Either way the item ends in a character that is neither a
    // digit nor a blank.
    for (const char* item : {"    １", "     ｱ"}) {
        openDb(3);
        ui_.clearRecords();
        ui_.answer(ui::Answer::Ok);
        EXPECT_FALSE(load(writeFile("wide.txt", crlf({headerLine("H", key), areaCounts(), daRecord(1, 1, item)}))));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, "Error: ModPolygon (SetTextToTbl_Area)");
        EXPECT_NE(ui_.boxes()[0].text.find("3行目の17桁目からの値「"), std::string::npos) << ui_.boxes()[0].text;
        EXPECT_TRUE(dump("エリア台帳データ").empty());
        conversionState().InFileNo.closeQuietly();
    }
}

TEST_F(PolygonLoaderTest, ProgressCountsTheLinesOfTheLoopAndHidesAtTheEnd) {
    openDb(3);
    const std::string key = datagen::area_row_header_key(3);
    // The counts line's first value, 4, sets the progress maximum. The link's six vertices take
    // two lines, five slots and then one. The empty line before the DA record does not stop the
    // load.
    ASSERT_TRUE(load(writeFile("p.txt", crlf({headerLine("H", key), "       4       0       0       0       0       0       0",
                                              linkRecord(533945, 1, 533945, 2, 1, "     6"),
                                              vertexSlot(1, 1) + vertexSlot(2, 2) + vertexSlot(3, 3) + vertexSlot(4, 4) + vertexSlot(5, 5),
                                              vertexSlot(6, 6), "", daRecord(1, 1, "2")}))));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0], (ProgressNotingUi::Shown{"初期処理中・・・", 4, 0, true}));
    // The bar ends full at the count, 4, and is hidden after the loop.
    EXPECT_EQ(bar_->value(), 4);
    EXPECT_TRUE(bar_->isHidden());
    EXPECT_EQ(dumpLinkPoints(db_).size(), 6u);
    EXPECT_EQ(dump("エリア台帳データ"), (Dump{"DA |1|1|2"}));
}

}  // namespace
