// Hand-written line files for the loader's edge cases and failures: each case states the records it
// holds and the rows (or the box) they must give.
#include <gmock/gmock.h>

#include "tests/convert/line/HandRecords.h"
#include "tests/convert/line/LineLoaderFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class LineLoaderEdgeTest : public LineLoaderFixture {
protected:
    bool loadLines(const char* key, const std::vector<std::string>& records, const std::string& name = "in.txt") {
        std::string bytes = crlf({header(key), kCounts});
        for (const std::string& record : records) bytes += crlf({record});
        return load(writeFile(name, bytes));
    }
};

TEST_F(LineLoaderEdgeTest, NodesAreStoredForTheRailwayStationsAloneWithBlankOptionalColumnsNull) {
    openDb(kRailwayRow);
    ASSERT_TRUE(loadLines(kRailwayKey, {node(533945, 12, blanks(10), blanks(12)),
                                        node(533945, 13, "       777", "533946    13")}));
    EXPECT_EQ(dump("ノードデータ"), (Dump{"N  |533945|12|5040000|1272000|1|NULL|2|0|NULL|NULL|533945",
                                          "N  |533945|13|5040000|1272000|1|777|2|0|533946|13|533945"}));

    // Nothing else reads them: read and judged, not written.
    openDb(kOrdinaryRow);
    ASSERT_TRUE(loadLines(kOrdinaryKey, {node(533945, 12, blanks(10), blanks(12))}));
    EXPECT_TRUE(dump("ノードデータ").empty());
    EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(LineLoaderEdgeTest, LinkVerticesFollowTheCountNotTheLines) {
    openDb(kOrdinaryRow);
    ASSERT_TRUE(loadLines(kOrdinaryKey, {
        link(533945, 1, "         5", "     0"),  // n = 0: no continuation line
        link(533945, 2, "         6", "     7"),  // n = 7: five and two
        vertex(1, 1) + vertex(2, 2) + vertex(3, 3) + vertex(4, 4) + vertex(5, 5),
        vertex(6, 6) + vertex(7, 7),
        link(533945, 5, blanks(10), "     0"),  // and the loop goes on with the next record
    }));
    EXPECT_EQ(dump("リンクデータ"), (Dump{
        "L  |533945|1|533945|2|1|1|5|0|1|0|0",
        "L  |533945|2|533945|3|2|1|6|7|2|0|0",
        "L  |533945|5|533945|6|5|1|NULL|0|3|0|0",
    }));
    EXPECT_EQ(points(), (Dump{"2|1|1", "2|2|2", "2|3|3", "2|4|4", "2|5|5", "2|6|6", "2|7|7"}));
    EXPECT_TRUE(dump("リンクデータ中間点").empty());
    EXPECT_EQ(conversionState().LinkIdxCounter[0], 3);
}

// A record that does not match its layout would become a link of the wrong shape, lose points or values,
// or be passed over, without a word: a coordinate or count garbled (a letter, a point, a sign, a blank
// among the digits), a vertex line cut inside or before a point the count states (an empty line among them
// too), a point after those it states, a NUL byte, a vertex line that belongs to no record, a byte more or
// less, a double-byte character in a number, a line end inside a record, a kind in lower case or moved, a
// ledger number or text damaged. Each refuses the file, naming it, the line and the column or the cut.
TEST_F(LineLoaderEdgeTest, DamagedGeometryIsRefusedNamingFileLineAndColumn) {
    const std::string full = vertex(1, 1) + vertex(2, 2) + vertex(3, 3) + vertex(4, 4) + vertex(5, 5);
    const std::string count7 = "     7";
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::string box;  // after "入力ファイル <path> の "
    } cases[] = {
        {"X with a letter", {link(533945, 1, blanks(10), count7), " 46A6491" + full.substr(8), vertex(6, 6) + vertex(7, 7)},
         "4行目の1桁目からの値「46A6491」が数値ではありません。"},
        {"Y with a letter on the second line", {link(533945, 1, blanks(10), count7), full, vertex(6, 6) + rightAligned(7, 8) + "  12B456"},
         "5行目の25桁目からの値「12B456」が数値ではありません。"},
        {"X with a decimal point", {link(533945, 1, blanks(10), count7), full.substr(0, 16) + " 4657.53" + full.substr(24), vertex(6, 6) + vertex(7, 7)},
         "4行目の17桁目からの値「4657.53」が数値ではありません。"},
        {"X led by a plus", {link(533945, 1, blanks(10), count7), full.substr(0, 16) + " +665633" + full.substr(24), vertex(6, 6) + vertex(7, 7)},
         "4行目の17桁目からの値「+665633」が数値ではありません。"},
        {"X with a minus among its digits", {link(533945, 1, blanks(10), count7), full.substr(0, 16) + " 46-5633" + full.substr(24), vertex(6, 6) + vertex(7, 7)},
         "4行目の17桁目からの値「46-5633」が数値ではありません。"},
        {"X with a blank among its digits", {link(533945, 1, blanks(10), count7), full.substr(0, 16) + " 46 5633" + full.substr(24), vertex(6, 6) + vertex(7, 7)},
         "4行目の17桁目からの値「46 5633」が数値ではありません。"},
        {"a stated point blank", {link(533945, 1, blanks(10), count7), full.substr(0, 16) + blanks(16) + full.substr(32), vertex(6, 6) + vertex(7, 7)},
         "4行目の17桁目からの値「」が数値ではありません。"},
        {"cut inside X", {link(533945, 1, blanks(10), count7), full.substr(0, 20), vertex(6, 6) + vertex(7, 7)},
         "4行目のレコードが途中で切れています（長さ20、項目の配置は24桁目まで）。"},
        {"cut after X", {link(533945, 1, blanks(10), count7), full.substr(0, 24), vertex(6, 6) + vertex(7, 7)},
         "4行目のレコードが途中で切れています（長さ24、項目の配置は32桁目まで）。"},
        {"cut inside Y of the last line", {link(533945, 1, blanks(10), count7), full, vertex(6, 6) + vertex(7, 7).substr(0, 12)},
         "5行目のレコードが途中で切れています（長さ28、項目の配置は32桁目まで）。"},
        {"cut before a stated point", {link(533945, 1, blanks(10), count7), full, vertex(6, 6)},
         "5行目のレコードが途中で切れています（長さ16、項目の配置は24桁目まで）。"},
        {"an empty line among the vertex lines", {link(533945, 1, blanks(10), count7), full, "", vertex(6, 6) + vertex(7, 7)},
         "5行目のレコードが途中で切れています（長さ0、項目の配置は8桁目まで）。"},
        {"a NUL byte in a vertex", {link(533945, 1, blanks(10), count7), full.substr(0, 20) + std::string(1, '\0') + full.substr(21), vertex(6, 6) + vertex(7, 7)},
         "4行目の21桁目にNUL文字があります。"},
        {"count with a letter", {link(533945, 1, blanks(10), "     A"), full}, "3行目の46桁目からの値「A」が数値ではありません。"},
        {"count with a point", {link(533945, 1, blanks(10), "    .7"), full}, "3行目の46桁目からの値「.7」が数値ではありません。"},
        {"count led by a minus", {link(533945, 1, blanks(10), "    -2"), full}, "3行目の46桁目からの値「-2」が数値ではありません。"},
        {"count blank", {link(533945, 1, blanks(10), blanks(6)), full}, "3行目の46桁目からの値「」が数値ではありません。"},
        {"count cut", {link(533945, 1, blanks(10), "    1"), full}, "3行目のレコードが途中で切れています（長さ50、項目の配置は51桁目まで）。"},
        {"a vertex line no record's count states", {link(533945, 1, blanks(10), "     5"), full, vertex(6, 6) + vertex(7, 7)},
         "5行目はどのレコードにも属さない継続行です（前のレコードに記載の中間点または参照の数が、続く行と合いません）。"},
        {"line record's reference count garbled", {lineRecord(1, "  ", "       100", 0).substr(0, 47) + "    1.", ref(533945, 1, 0)},
         "3行目の48桁目からの値「1.」が数値ではありません。"},
        {"reference cut inside its link number", {lineRecord(1, "  ", "       100", 2), ref(533945, 1, 0) + ref(533945, 12, 0).substr(0, 11)},
         "4行目のレコードが途中で切れています（長さ25、項目の配置は26桁目まで）。"},
        {"reference mesh code garbled", {lineRecord(1, "  ", "       100", 2), ref(533945, 1, 0) + "53A945" + ref(533945, 2, 0).substr(6)},
         "4行目の15桁目からの値「53A945」が数値ではありません。"},
        // Counts held: a point or reference after the last the count states is a count the file does not hold.
        {"a point after the stated ones", {link(533945, 1, blanks(10), count7), full, vertex(6, 6) + vertex(7, 7) + vertex(8, 8)},
         "5行目のレコードが長すぎます（長さ48、レコードは32桁目まで）。"},
        {"a point after a blank beyond the stated ones", {link(533945, 1, blanks(10), count7), full, vertex(6, 6) + vertex(7, 7) + blanks(16) + vertex(9, 9)},
         "5行目のレコードが長すぎます（長さ64、レコードは32桁目まで）。"},
        {"a reference after the stated ones", {lineRecord(1, "  ", "       100", 1), ref(533945, 1, 0) + ref(533945, 2, 0)},
         "4行目のレコードが長すぎます（長さ28、レコードは14桁目まで）。"},
        // The shape of a record: a byte more or less, a double-byte character in a number, a line end inside.
        {"a byte inserted in a link", {"L   533945     1533945     2     1 1" + blanks(10) + "     0"},
         "3行目の4桁目からの値「53394」が数値ではありません。"},
        {"a byte lost from a link", {"L  53394     1533945     2     1 1" + blanks(10) + "     0"},
         "3行目の4桁目からの値「53394」が数値ではありません。"},
        {"a byte inserted at a link's end", {link(533945, 1, blanks(10), "     0") + "0"},
         "3行目のレコードが長すぎます（長さ52、レコードは51桁目まで）。"},
        {"a full-width digit in a node", {"N  533945    １２" + node(533945, 12, blanks(10), blanks(12)).substr(15)},
         "3行目の10桁目からの値「１２」が数値ではありません。"},
        {"half-width katakana in a coordinate", {link(533945, 1, blanks(10), count7), full.substr(0, 16) + " 4657ｱ33" + full.substr(24), vertex(6, 6) + vertex(7, 7)},
         "4行目の17桁目からの値「4657ｱ33」が数値ではありません。"},
        {"a line end inside a node", {node(533945, 12, blanks(10), blanks(12)).substr(0, 20), node(533945, 12, blanks(10), blanks(12)).substr(20)},
         "3行目のレコードが途中で切れています（長さ20、項目の配置は23桁目まで）。"},
        {"a line end inside a link", {link(533945, 1, blanks(10), count7).substr(0, 40), link(533945, 1, blanks(10), count7).substr(40), full},
         "3行目のレコードが途中で切れています（長さ40、項目の配置は51桁目まで）。"},
        {"a node too long", {node(533945, 12, blanks(10), "533946    13") + "X"},
         "3行目のレコードが長すぎます（長さ61、レコードは60桁目まで）。"},
        // Kinds exactly as written; the rest of a split record is no record.
        {"a kind in lower case", {"n" + node(533945, 12, blanks(10), blanks(12)).substr(1)},
         "3行目はこのファイルのレコードではありません（1桁目からの種別「n  」）。"},
        {"a kind moved", {" N " + node(533945, 12, blanks(10), blanks(12)).substr(3)},
         "3行目はこのファイルのレコードではありません（1桁目からの種別「 N 」）。"},
        {"an area record in a line file", {"A  533945"}, "3行目はこのファイルのレコードではありません（1桁目からの種別「A  」）。"},
        {"a second header line", {header(kOrdinaryKey)}, "3行目はこのファイルのレコードではありません（1桁目からの種別「H  」）。"},
        {"the rest of a ledger record split inside its text", {ds(100, "名"), "前" + blanks(18) + " 7"},
         "4行目はこのファイルのレコードではありません（1桁目からの種別「前 」）。"},
        // Ledger numbers: damage refused as the other readers refuse it, never a null in silence.
        {"half-width katakana in a ledger number", {ds(100, padCp932("名前", 20) + "ｱ7")},
         "3行目の37桁目からの値「ｱ7」が数値ではありません。"},
        {"a full-width digit in a ledger number", {ds(100, padCp932("名前", 20) + "７")},
         "3行目の37桁目からの値「７」が数値ではありません。"},
        {"a control byte in a ledger text", {ds(100, "名\x1A前")}, "3行目の19桁目に制御文字があります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDb(kOrdinaryRow);
        ui_.clearRecords();
        ui_.answer(ui::Answer::Ok);
        std::string bytes = crlf({header(kOrdinaryKey), kCounts});
        for (const std::string& r : c.records) bytes += text::toCp932(r) + "\r\n";
        EXPECT_FALSE(load(writeFile("in.txt", bytes)));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + program_.file("in.txt") + " の " + c.box);
        conversionState().InFileNo.closeQuietly();
    }
}

// A count larger than the continuation lines present: the next record is never read as coordinates (a
// link of the wrong shape, the next record lost, and a success reported). The file fails with the format
// message instead.
TEST_F(LineLoaderEdgeTest, ARecordAmongTheContinuationLinesIsAFormatFault) {
    const struct {
        const char* what;
        std::vector<std::string> records;
    } cases[] = {
        {"node after a link",
         {link(533945, 1, blanks(10), "     6"), vertex(1, 1) + vertex(2, 2) + vertex(3, 3) + vertex(4, 4) + vertex(5, 5),
          node(533945, 9, blanks(10), blanks(12))}},
        {"link after a link", {link(533945, 1, blanks(10), "     2"), link(533945, 2, blanks(10), "     0")}},
        {"line record after a link", {link(533945, 1, blanks(10), "     1"), lineRecord(1, "  ", "       100", 0)}},
        {"ledger record after a link", {link(533945, 1, blanks(10), "     1"), "DS        42  1"}},
        {"road ledger after a link", {link(533945, 1, blanks(10), "     1"), "DL        42  1"}},
        {"station ledger after a link", {link(533945, 1, blanks(10), "     1"), "DP        42  1"}},
        {"link after a line record's references", {lineRecord(1, "  ", "       100", 2), link(533945, 1, blanks(10), "     0")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openDb(kOrdinaryRow);
        ui_.clearRecords();
        ui_.answer(ui::Answer::Ok);
        std::string bytes = crlf({header(kOrdinaryKey), kCounts});
        for (const std::string& r : c.records) bytes += crlf({r});
        EXPECT_FALSE(load(writeFile("in.txt", bytes)));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].text, "ファイルの形式が正しくありません。");
        EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
        EXPECT_EQ(ui_.boxes()[0].icon, ui::Icon::Critical);
        EXPECT_FALSE(ui_.boxes()[0].systemModal);
        // Nothing of the broken record is stored: a link's points are read whole before its row.
        EXPECT_TRUE(dump("リンクデータ").empty());
        EXPECT_TRUE(points().empty());
        EXPECT_TRUE(dump("ノードデータ").empty());
        EXPECT_TRUE(dump("ラインリンクデータ").empty());
        conversionState().InFileNo.close();
    }
}

TEST_F(LineLoaderEdgeTest, LineReferencesAndTheLedgerFlag) {
    openDb(kOrdinaryRow);
    ASSERT_TRUE(loadLines(kOrdinaryKey, {
        lineRecord(1, "  ", "       100", 0),
        lineRecord(2, " x", "       101", 6),
        ref(533945, 1, 0) + ref(533945, -12, 1) + blanks(14),  // a blank mesh code ends the line
        ref(533946, 4, 0),
        lineRecord(3, " 1", "       102", 1),
        ref(533945, 7, 0),
    }));
    EXPECT_EQ(dump("ラインデータ"), (Dump{
        "S  |533945|1|533945|2|1|0|100|0|1",
        "S  |533945|1|533945|2|2|0|101|6|2",
        "S  |533945|1|533945|2|3|1|102|1|3",
    }));
    EXPECT_EQ(dump("ラインリンクデータ"), (Dump{
        "2|1|533945|1|0", "2|2|533945|-12|1", "2|4|533946|4|0", "3|1|533945|7|0",
    }));
}

// A line is known by its start mesh and serial once a file: given again byte for byte with its reference
// lines it is one feature, told; given again with a reference or a flag changed it is two geometries under
// one id, and the file is refused naming both lines.
TEST_F(LineLoaderEdgeTest, ALineGivenTwiceIsOneFeatureOrRefusedNamingBothLines) {
    const std::string first = lineRecord(2, "  ", "       101", 2), refs = ref(533945, 1, 0) + ref(533945, -12, 1);
    struct Case {
        const char* what;
        std::string again;  // the record and its reference line given a second time (lines 5 and 6)
        const char* refused;
    } cases[] = {
        {"byte for byte", first + "\r\n" + refs, nullptr},
        {"a reference changed", first + "\r\n" + ref(533945, 1, 0) + ref(533945, -13, 1), "ライン（533945 2）"},
        {"a flag changed", first + "\r\n" + ref(533945, 1, 0) + ref(533945, -12, 0), "ライン（533945 2）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDb(kOrdinaryRow);
        ui_.clearRecords();
        if (c.refused) ui_.answer(ui::Answer::Ok);
        conversionState().FewerRecordNotices.clear();
        const bool loaded = loadLines(kOrdinaryKey, {first, refs, c.again});
        if (!c.refused) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(dump("ラインデータ"), Dump{"S  |533945|1|533945|2|2|0|101|2|1"});
            EXPECT_EQ(dump("ラインリンクデータ"), (Dump{"1|1|533945|1|0", "1|2|533945|-12|1"}));
            EXPECT_THAT(conversionState().FewerRecordNotices,
                        ::testing::Contains(::testing::HasSubstr(" の 5行目は前の行と同じ内容のレコード（重複）")));
            continue;
        }
        EXPECT_FALSE(loaded);
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + program_.file("in.txt") + " の 5行目のレコードは3行目と同じ" +
                                           c.refused + "で内容が異なります。");
        conversionState().InFileNo.closeQuietly();
    }
}

TEST_F(LineLoaderEdgeTest, LedgerRecords) {
    openDb(kOrdinaryRow);
    // Items: 名称 Text bytes 17-36, 種別 Integer 37-38, 備考 Text2 39-58, 管理番号 Long 59-66.
    ASSERT_TRUE(loadLines(kOrdinaryKey, {
        ds(100, padCp932("名前", 20) + " 7" + padCp932("備考", 20) + "      42"),
        ds(100, padCp932("二番目", 20)),                         // same number: dropped silently
        ds(101, padCp932("短い", 20) + " x"),                    // items beyond the line: text empty, number Null
        "DS        102  2" + padCp932("二行", 20),               // its second line is read with it
        "　続きの行",
        link(533945, 5, blanks(10), "     0"),
        dl(1, "国道", "", ""),                                   // a DL of another row: read, not kept
    }));
    EXPECT_EQ(dump("台帳データ"), (Dump{
        "DS |100|1|名前                |7|備考                |42",
        "DS |101|1|短い                |NULL||NULL",
        "DS |102|2|二行                |NULL||NULL",
    }));
    EXPECT_EQ(dump("リンクデータ").size(), 1u);
    EXPECT_TRUE(ui_.boxes().empty());
}

// A ledger record shorter than the file's others yet ending in a blank lost bytes inside (a blank of 管理番号,
// read as 42 all the same with the record's end moved): refused naming its line, the first ledger record
// of the file as a later one, after records of other kinds too. Trimmed of its trailing blanks it is sound.
TEST_F(LineLoaderEdgeTest, LedgerRecordsThatLostBytesInsideAreRefused) {
    // 80 bytes of UTF-8: 76 of CP932 as the file holds them.
    const auto padded = [](std::string r) { return r + std::string(80 - r.size(), ' '); };
    const std::string items = padCp932("名前", 20) + " 7" + padCp932("備考", 20) + "      42";
    std::string lost = padded(ds(101, items));
    lost.erase(lost.find("      42"), 1);
    const std::string node1 = node(533945, 12, blanks(10), blanks(12));
    const struct {
        std::vector<std::string> records;
        const char* line;
    } cases[] = {
        {{padded(ds(100, items)), lost, padded(ds(102, items))}, "4"},
        {{lost, padded(ds(100, items)), padded(ds(102, items))}, "3"},
        {{node1, lost, padded(ds(100, items)), padded(ds(102, items))}, "4"},
        {{node1, padded(ds(100, items)), padded(ds(102, items)), lost}, "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        openDb(kOrdinaryRow);
        ui_.clearRecords();
        ui_.answer(ui::Answer::Ok);
        EXPECT_FALSE(loadLines(kOrdinaryKey, c.records));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_THAT(ui_.boxes()[0].text, ::testing::HasSubstr(std::string(" の ") + c.line +
                                                              "行目のレコードが短すぎます（長さ75、このファイルのレコードは76桁）。"));
        conversionState().InFileNo.closeQuietly();
    }

    openDb(kOrdinaryRow);
    ui_.clearRecords();
    ASSERT_TRUE(loadLines(kOrdinaryKey, {padded(ds(100, items)), ds(101, items), padded(ds(102, items))}));
    EXPECT_EQ(dump("台帳データ").size(), 3u);
    EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(LineLoaderEdgeTest, RoadLedgerNamesAreTrimmedAndBlankNamesStayNull) {
    openDb(kRoadRow);
    ASSERT_TRUE(loadLines(kRoadKey, {
        dl(5, "  国道１号", "", "  通称  "),
        dl(5, "", "線", "　全角"),  // same number twice: both rows stay
        "DP          1  1駅",
    }));
    EXPECT_EQ(dump("リンク台帳データ"), (Dump{"DL |5|1|3|国道１号|NULL|通称", "DL |5|1|3|NULL|線|　全角"}));
}

TEST_F(LineLoaderEdgeTest, StationLedgerNameIsCharactersSeventeenToFortyFour) {
    openDb(kRailwayRow);
    ASSERT_TRUE(loadLines(kRailwayKey, {
        "DP     900001  1 東京駅" + blanks(24) + "tail",
        "DP     900002  1" + blanks(28),
        "DL          1  1 3国道",
    }));
    EXPECT_EQ(dump("ノード台帳データ"), (Dump{"DP |900001|1|東京駅", "DP |900002|1|"}));
}

TEST_F(LineLoaderEdgeTest, EmptyLinesArePaddingAndCounted) {
    openDb(kRailwayRow);
    ASSERT_TRUE(loadLines(kRailwayKey, {"", node(533945, 5, blanks(10), blanks(12)), ""}));
    EXPECT_EQ(dump("ノードデータ").size(), 1u);
    EXPECT_EQ(bar_->maximum(), 20);
    EXPECT_EQ(bar_->value(), 20);
}

// The counts line holds what follows: more records of a part than its count states is damage (fewer is a
// cut file, noted as before); a second header line where the counts stand is refused clearly.
TEST_F(LineLoaderEdgeTest, CountsAreHeldAgainstTheRecords) {
    openDb(kOrdinaryRow);
    ui_.answer(ui::Answer::Ok);
    const std::string counts = "      20       1       1       0       0       5       0";
    std::string bytes = crlf({header(kOrdinaryKey), counts, node(533945, 1, blanks(10), blanks(12)),
                              node(533945, 2, blanks(10), blanks(12)), link(533945, 1, blanks(10), "     0")});
    EXPECT_FALSE(load(writeFile("in.txt", bytes)));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + program_.file("in.txt") +
                                       " のノードのレコード数（2）が2行目に記載の行数（1）を超えています。");
    conversionState().InFileNo.closeQuietly();

    ui_.clearRecords();
    ui_.answer(ui::Answer::Ok);
    openDb(kOrdinaryRow);
    bytes = crlf({header(kOrdinaryKey), header(kOrdinaryKey), kCounts});
    EXPECT_FALSE(load(writeFile("in.txt", bytes)));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModLine (ModLine SetLineTextToTbl_Hed)");
    EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + program_.file("in.txt") +
                                       " の 2行目はこのファイルのレコードではありません（1桁目からの種別「H  」）。");
    conversionState().InFileNo.closeQuietly();
}

TEST_F(LineLoaderEdgeTest, LedgerFilesTakeCountSixAsProgressMaximum) {
    openDb(kOrdinaryRow);
    std::filesystem::create_directories(program_.path() / "data_台帳");
    struct Case { std::string name; int maximum; } cases[] = {
        {"plain.txt", 20}, {"N03_台帳.txt", 5}, {"data_台帳/plain.txt", 5},
    };
    for (const Case& c : cases) {
        // Observe the maximum before the end fills the bar: a file with no records after the counts.
        bar_->setMaximum(1);
        ASSERT_TRUE(loadLines(kOrdinaryKey, {}, c.name));
        EXPECT_EQ(bar_->maximum(), c.maximum) << c.name;
    }
}

struct FailureCase {
    const char* what;
    std::vector<std::string> records;
    const char* title;
    const char* box;
    std::size_t linksStored;  // a link whose lines are missing ends the file
};

TEST_F(LineLoaderEdgeTest, ReaderFailuresShowTheReadersBoxAndStopTheFile) {
    const FailureCase cases[] = {
        {"blank line attribute number", {lineRecord(1, " 1", blanks(10), 0)},
         "Error: ModLine (ModLine SetLineTextToTbl_Line)", "3421", 0},
        {"blank ledger attribute number", {"DS " + blanks(10) + "  1"},
         "Error: ModLine (ModLine SetLineTextToTbl_Area)", "3421", 0},
        {"link whose vertex lines are missing",
         {link(533945, 1, blanks(10), "     6"), vertex(1, 1) + vertex(2, 2) + vertex(3, 3) + vertex(4, 4) + vertex(5, 5)},
         "Error: ModLine (ModLine SetLineTextToTbl_Link)", "62", 0},
        // Digits garbled: refused by the field reading, naming the file and line, before the database.
        {"node whose mesh code is no number", {"N  53A945"},
         "Error: ModLine (ModLine SetLineTextToTbl_Node)", "入力ファイル", 0},
        {"blank station ledger number", {"DP " + blanks(10) + "  1駅"},
         "Error: ModLine (ModLine SetLineTextToTbl_NodeD)", "3421", 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        openDb(std::string(c.title).find("NodeD") != std::string::npos ? kRailwayRow : kOrdinaryRow);
        ui_.clearRecords();
        ui_.answer(ui::Answer::Ok);
        std::string bytes = crlf({header(std::string(c.title).find("NodeD") != std::string::npos ? kRailwayKey
                                                                                                 : kOrdinaryKey),
                                  kCounts});
        for (const std::string& r : c.records) bytes += crlf({r});
        // Never reached; the link whose vertex lines are missing fails at the file's end (62).
        if (std::string(c.box) != "62") bytes += crlf({node(533945, 1, blanks(10), blanks(12))});
        EXPECT_FALSE(load(writeFile("in.txt", bytes)));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, c.title);
        EXPECT_EQ(ui_.boxes()[0].text.substr(0, ui_.boxes()[0].text.find(' ')), c.box);
        EXPECT_TRUE(ui_.boxes()[0].systemModal);
        EXPECT_EQ(dump("リンクデータ").size(), c.linksStored);  // rows saved before the failure stay, none of it
        // The input file stays open for the job procedure to close.
        EXPECT_TRUE(conversionState().InFileNo.isOpen());
        conversionState().InFileNo.close();
    }
}

TEST_F(LineLoaderEdgeTest, LinkCounterBeyondItsRangeIsAnOverflow) {
    openDb(kOrdinaryRow);
    conversionState().LinkIdxCounter[0] = 2147483647;
    ui_.answer(ui::Answer::Ok);
    EXPECT_FALSE(loadLines(kOrdinaryKey, {link(533945, 1, blanks(10), "     0")}));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModLine (ModLine SetLineTextToTbl_Link)");
    EXPECT_EQ(ui_.boxes()[0].text, "6 オーバーフローしました。");
    EXPECT_TRUE(dump("リンクデータ").empty());
    conversionState().InFileNo.close();
}

TEST_F(LineLoaderEdgeTest, VertexNumberBeyondSixteenBitsIsAnOverflow) {
    openDb(kOrdinaryRow);
    std::string bytes = crlf({header(kOrdinaryKey), kCounts, link(533945, 1, blanks(10), " 32768")});
    const std::string five = vertex(1, 1) + vertex(2, 2) + vertex(3, 3) + vertex(4, 4) + vertex(5, 5);
    for (int i = 0; i < 32768 / 5; ++i) bytes += five + "\r\n";
    bytes += vertex(1, 1) + vertex(2, 2) + vertex(3, 3) + "\r\n";  // the last line: the three the count states
    ui_.answer(ui::Answer::Ok);
    EXPECT_FALSE(load(writeFile("in.txt", bytes)));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModLine (ModLine SetLineTextToTbl_Link)");
    EXPECT_EQ(ui_.boxes()[0].text, "6 オーバーフローしました。");
    // Nothing of the link is stored: its points are read whole before its row.
    EXPECT_TRUE(dump("リンクデータ").empty());
    EXPECT_TRUE(points().empty());
    conversionState().InFileNo.close();
}

TEST_F(LineLoaderEdgeTest, AttributeNumbersOfAllTenDigitsAreStoredWhole) {
    // Node, link, line, ledger and station ledger numbers: any value of the ten columns, 2^31 and beyond
    // included, as the administrative-boundary item's numbers stand.
    openDb(kOrdinaryRow);
    ASSERT_TRUE(loadLines(kOrdinaryKey, {link(533945, 1, "2147483648", "     0"), lineRecord(1, " 1", "3000000000", 0),
                                         ds(3000000000, "")}));
    EXPECT_EQ(dump("リンクデータ"), Dump{"L  |533945|1|533945|2|1|1|2147483648|0|1|0|0"});
    EXPECT_EQ(dump("ラインデータ"), Dump{"S  |533945|1|533945|2|1|1|3000000000|0|1"});
    EXPECT_EQ(dump("台帳データ"), Dump{"DS |3000000000|1||NULL||NULL"});

    openDb(kRailwayRow);
    ASSERT_TRUE(loadLines(kRailwayKey, {node(533945, 1, "9000000001", blanks(12)), "DP 9000000001  1駅"}));
    EXPECT_EQ(dump("ノードデータ"), Dump{"N  |533945|1|5040000|1272000|1|9000000001|2|0|NULL|NULL|533945"});
    EXPECT_EQ(dump("ノード台帳データ"), Dump{"DP |9000000001|1|駅"});

    openDb(kRoadRow);
    ASSERT_TRUE(loadLines(kRoadKey, {link(533945, 1, "9999999999", "     0"), dl(9999999999, "国道", "", "")}));
    EXPECT_EQ(dump("リンクデータ"), Dump{"L  |533945|1|533945|2|1|1|9999999999|0|1|0|0"});
    EXPECT_EQ(dump("リンク台帳データ"), Dump{"DL |9999999999|1|3|国道|NULL|NULL"});
    EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(LineLoaderEdgeTest, FileThatCannotBeOpenedShowsTheLoadersBox) {
    openDb(kOrdinaryRow);
    ui_.answer(ui::Answer::Ok);
    EXPECT_FALSE(load(program_.file("missing.txt")));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModLine (ModLine SetLineTextToTbl)");
    EXPECT_EQ(ui_.boxes()[0].text.substr(0, 3), "53 ");
    EXPECT_FALSE(conversionState().InFileNo.isOpen());
}

}  // namespace
