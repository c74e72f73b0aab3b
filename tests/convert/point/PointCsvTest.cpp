// Delimited point files: the format check of a job's files, the item layout file, the values each
// sub-field spec gives, quotation marks, numbering across files and the reader's failures.
#include "convert/core/ConversionRoutines.h"
#include "convert/point/PointCsv.h"
#include "tests/convert/point/PointTestSupport.h"

using namespace velmora;
using namespace velmora::pointtest;
using ui::Answer;

namespace {

// X and Y (not written) and one written value item whose type and spec the tests choose.
class PointCsv : public PointFixture {
protected:
    void SetUp() override {
        PointFixture::SetUp();
        fillPointTable({});
        layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, "", false, false}});
        openLogAndPair();
        conversionState().InputFileFormat = modCommon::FileFormat::Comma;
    }
    struct Row {
        std::string item;
        int source;
        std::string spec;
        bool x, y;
    };
    // The layer (row 15, "街区レベル") with one item per row, Long unless named 値 (typed by valueType),
    // and the item layout file: a heading line, a row of another layer, the layer's rows.
    void layout(const std::vector<Row>& rows, const std::string& valueType = "Text") {
        std::vector<Item> items;
        for (const Row& r : rows) items.push_back({r.item, r.item == "値" ? valueType : "Long", 1, 20, r.item == "値"});
        select(15, makeLayer("街区レベル", "ISJ", items));
        std::vector<std::string> lines = {text::toCp932("-1,行,レイヤ名,項目番号,入力列"),
                                          text::toCp932("0,1,発電所,1,9,,,,,,,1,1,")};
        int n = 0;
        for (const Row& r : rows) {
            ++n;
            lines.push_back(text::toCp932("0," + std::to_string(n) + ",街区レベル," + std::to_string(n) + "," +
                                          std::to_string(r.source) + ",," + r.item + ",Long,8,1," + r.spec + "," +
                                          (r.x ? "1" : "") + "," + (r.y ? "1" : "") + ","));
        }
        gen::writeLines(folder.file("DataDBFItemCS.csv"), lines);
    }
    std::string csv(const std::string& name, const std::vector<std::string>& utf8Lines) {
        std::vector<std::string> lines;
        for (const std::string& l : utf8Lines) lines.push_back(text::toCp932(l));
        return input(name, lines);
    }
    std::vector<std::string> dbfLines() {
        std::vector<std::string> r;
        for (const std::string& l : headerFile())
            if (l.rfind("DBFITEM,", 0) == 0) r.push_back(l.substr(8));
        return r;
    }
    bool read(const std::string& path) { return ModPoint::MakeShapePointFileCSV(path, number_); }
    std::int32_t number_ = 1;
};

TEST_F(PointCsv, FilesOfMixedFormatsAreRefused) {
    const std::string fixed = input("f.txt", {gen::pointHeaderLine("ISJ", 1), rec("533945", "1", "1")});
    const std::string comma = csv("c.csv", {"a,b", "1,2"});
    const std::string tab = csv("t.txt", {"a\tb", "1\t2"});
    ConversionState& s = conversionState();
    EXPECT_TRUE(ModPoint::ChkMakePoint_FileType({comma, comma}));
    EXPECT_EQ(s.InputFileFormat, modCommon::FileFormat::Comma);
    EXPECT_TRUE(ModPoint::ChkMakePoint_FileType({tab}));
    EXPECT_EQ(s.InputFileFormat, modCommon::FileFormat::Tab);
    for (const auto& files : {std::vector<std::string>{comma, comma, tab}, std::vector<std::string>{fixed, comma}}) {
        ui.clearRecords();
        ui.answer(Answer::Ok);
        EXPECT_FALSE(ModPoint::ChkMakePoint_FileType(files));
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, "Text形式のファイルとCSV形式のファイルが混在しています。\r"
                                      "フィールド情報が異なるので形式が同一のもののみ選択してください。");
        EXPECT_EQ(ui.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
        EXPECT_EQ(ui.boxes()[0].icon, ui::Icon::Exclamation);
    }
}

TEST_F(PointCsv, AHeadingOnlyFileWritesNothing) {
    EXPECT_TRUE(read(csv("h.csv", {"経度,緯度,値"})));
    EXPECT_TRUE(headerFile().empty());
    EXPECT_EQ(number_, 1);
}

TEST_F(PointCsv, ValuesBySpecItemTypeAndSource) {
    struct Case {
        const char* type;
        const char* spec;
        const char* source;
        const char* value;
    };
    // Column 4 holds " 東京 " for the joined form.
    const Case cases[] = {
        {"Text", "", "ABCDEFGH", "ABCDEFGH"},        {"Text", "", "AB", "AB"},
        {"Text", "", "東京都港区", "東京都港区"},    {"Text", "Mx3x4", "ABCDEFGH", "CDEF"},
        {"Text", "Mx3x4", "AB", ""},                 {"Text", "Mx3x4", "東京都港区", "京都"},
        {"Text", "Ax3x4", "ABCDEFGH", "ABCDEFGH東京"}, {"Text", "Ax3x4", "AB", "AB東京"},
        {"Text", "Ax3x4", "東京都港区", "東京都港区東京"}, {"Text", "Zx1", "ABCDEFGH", ""},
        {"Long", "", "ABCDEFGH", ""},                {"Long", "", " 12", "12"},
        {"Long", "Mx3x4", "12345678", "3456"},       {"Long", "Mx3x4", "12", ""},
        {"Long", "", "1947.00", "1947"},
        {"Long", "", "-0.0", "-0"},                  {"Long", "", ".00", "0"},
        {"Long", "Ax3x4", "12345678", ""},
        {"Long", "Zx1", "12345678", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.spec + " " + c.source);
        shapedesc::openPair();
        layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, c.spec, false, false}}, c.type);
        ASSERT_TRUE(read(csv("v.csv", {"h", std::string("135.5,35.25,") + c.source + ", 東京 "})));
        EXPECT_EQ(dbfLines(), std::vector<std::string>{c.value});
    }
}

// A number item whose value holds double-byte characters was typed as a number ("１９４７") or cut from a
// text, or one with a part after the point: each refuses the job naming the line and field rather than
// becoming null or rounded.
TEST_F(PointCsv, ValuesNoItemHoldsRefuseTheJob) {
    const struct {
        const char* spec;
        const char* source;
        const char* value;
        const char* fault;
    } cases[] = {{"", "１９４７", "１９４７", "が数値ではありません。"},
                 {"", "19４7", "19４7", "が数値ではありません。"},
                 {"Mx3x4", "東京都港区", "京都", "が数値ではありません。"},
                 {"", "1.947E+03", "1.947E+03", "が数値ではありません。"},
                 {"", "1947.50", "1947.50", "が整数ではありません。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ui.clearRecords();
        shapedesc::openPair();
        layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, c.spec, false, false}}, "Long");
        ui.answer(Answer::Ok);
        const std::string path = csv("w.csv", {"h", "135,35,12345678", std::string("136,36,") + c.source});
        EXPECT_FALSE(read(path));
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text,
                  "入力ファイル " + path + " の 3行目の3番目の項目の値「" + c.value + "」" + c.fault);
    }
}

TEST_F(PointCsv, QuotedFieldsAsSpreadsheetsWriteThem) {
    layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, "", false, false}});
    const std::string path = csv("q.csv", {"経度,緯度,値,備考", "\"135.5\", 35.25 ,\"名称\",x", "\" 136 \",36,ab,x",
                                           "137,37,\"岡花,四丁目\",x", "138,38,\"a\"\"b\"\"\",x",
                                           "139,39,c,\"二行の\r\n備考\"", "140,40,\"\",\"\""});
    ASSERT_TRUE(read(path));
    EXPECT_EQ(coordinateFile(),
              (std::vector<std::string>{"LINKIDX,1", "LINKDATA,135.5,35.25", "LINKIDX,2", "LINKDATA,136,36", "LINKIDX,3",
                                        "LINKDATA,137,37", "LINKIDX,4", "LINKDATA,138,38", "LINKIDX,5", "LINKDATA,139,39",
                                        "LINKIDX,6", "LINKDATA,140,40"}));
    // The comma of a value travels in the pair as 0x1F; a line end in a column no value is taken from
    // leaves the record whole.
    EXPECT_EQ(dbfLines(), (std::vector<std::string>{"名称", "ab", "岡花\x1F四丁目", "a\"b\"", "c", ""}));
    EXPECT_TRUE(conversionState().FewerRecordNotices.empty());
    EXPECT_TRUE(logLines().empty());
}

// A record that does not match the heading's columns, whose quoting does not close, or that repeats an
// earlier one, is passed over and told: two records joined by a lost line end never lose the second in silence.
TEST_F(PointCsv, RecordsAreJudgedWholeAgainstTheHeadingLine) {
    layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, "", false, false}});
    struct Case {
        const char* name;
        std::string line;    // the second of three records
        bool written;        // it is written (as "b")
        std::string reason;  // else: the notice's words
    };
    const std::string cut = "はレコードが項目の途中で切れているため変換しませんでした。";
    const Case cases[] = {
        {"BlankColumnsAfterTheLast", "136,36,b,,, ", true, ""},
        {"AColumnMore", "136,36,b,x,y", false, "は列が見出し行より多いレコード（5列、見出し行は4列）のため変換しませんでした。"},
        {"TwoRecordsJoined", "136,36,b,x137,37,c,x", false,
         "は列が見出し行より多いレコード（7列、見出し行は4列）のため変換しませんでした。"},
        {"AColumnLess", "136,36,b", false, cut},
        {"TooFewForTheLayout", "136,36", false, cut},
        {"AMarkNeverClosed", "136,36,\"b,x", false,
         "は引用符（\"）が閉じていないレコード（4行目まで）のため変換しませんでした。"},
        {"SomethingAfterTheClosingMark", "136,36,\"b\"c,x", false,
         "は引用符（\"）で囲んだ値の後に区切り文字のないレコードのため変換しませんでした。"},
        {"ALineEndInAValue", "136,36,\"b\r\nc\",x", false, "は3列目の値に改行のあるレコードのため変換しませんでした。"},
        {"AnOpeningMarkLost", "136,36,b\",x", false,
         "は引用符（\"）で始まらない値の中に引用符のあるレコード（開く引用符の欠落）のため変換しませんでした。"},
        {"AnEndMarkInAValue", "136,36,b\x1A,x", false, "は3列目の値に制御文字（0x1A）のあるレコードのため変換しませんでした。"},
        {"ADeleteInAValue", "136,36,\"b\x7F\",x", false, "は3列目の値に制御文字（0x7F）のあるレコードのため変換しませんでした。"},
        // Written once: the same point twice in one file is one point an editor or a join repeated.
        {"TheFirstRecordRepeated", "135,35,a,x", false, "は前の行と同じ内容のレコード（重複）のため変換しませんでした。"},
        {"RepeatedWithTrailingBlanks", "135,35,a,x  ", false, "は前の行と同じ内容のレコード（重複）のため変換しませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLogAndPair();
        conversionState().FewerRecordNotices.clear();
        const std::string path = csv("j.csv", {"経度,緯度,値,備考", "135,35,a,x", c.line, "137,37,c,x"});
        ASSERT_TRUE(read(path));
        std::vector<std::string> values = {"a"};
        if (c.written) values.push_back("b");
        // A mark never closed takes the lines after it in.
        if (std::string(c.name) != "AMarkNeverClosed") values.push_back("c");
        EXPECT_EQ(dbfLines(), values);
        const std::vector<std::string> notices = conversionState().FewerRecordNotices;
        if (c.written) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        const std::string told = "入力ファイル " + path + " の 3行目" + c.reason;
        EXPECT_EQ(notices, std::vector<std::string>{told});
        EXPECT_EQ(logLines(), std::vector<std::string>{told});
    }
}

TEST_F(PointCsv, PointNumbersGoOnAcrossFilesAndBlankLinesAreNotNumbered) {
    ASSERT_TRUE(read(csv("a.csv", {"h", "135,35,a", "", "136,36,b", "  "})));
    ASSERT_TRUE(read(csv("b.csv", {"h", "137,37,c"})));
    EXPECT_EQ(number_, 4);
    const std::vector<std::string> h = headerFile();
    EXPECT_EQ(h, (std::vector<std::string>{"LINKNO,1", "DBFITEM,a", "LINKNO,2", "DBFITEM,b", "LINKNO,3", "DBFITEM,c"}));
}

// The last line of a file, without its line end, that holds fewer fields than the layout reads may be where
// the file was cut: logged, told in the job's notice and skipped, the other records converted. A line of
// too few fields that has its line end is refused (LayoutAndLineFailuresShowTheReaderBox).
TEST_F(PointCsv, AnUnendedLastLineOfTooFewFieldsIsSkippedAndTold) {
    conversionState().FewerRecordNotices.clear();
    const std::string path = folder.file("cut.csv");
    testsupport::TempProgramFolder::write(path, "h\r\n135,35,a\r\n136,36");
    ASSERT_TRUE(read(path));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(coordinateFile(), (std::vector<std::string>{"LINKIDX,1", "LINKDATA,135,35"}));
    EXPECT_EQ(dbfLines(), std::vector<std::string>{"a"});
    EXPECT_EQ(number_, 2);
    const std::string notice = "入力ファイル " + path +
                               " の 3行目は行末の改行がなく、項目の途中で終わっているため変換しませんでした。"
                               "ファイルが途中で切れている可能性があります。";
    EXPECT_EQ(conversionState().FewerRecordNotices, std::vector<std::string>{notice});
    EXPECT_EQ(logLines(), std::vector<std::string>{notice});

    // With all its fields the unended last line is a record like any other.
    openLogAndPair();
    conversionState().FewerRecordNotices.clear();
    testsupport::TempProgramFolder::write(path, "h\r\n135,35,a\r\n136,36,b");
    ASSERT_TRUE(read(path));
    EXPECT_EQ(dbfLines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(conversionState().FewerRecordNotices.empty());
}

TEST_F(PointCsv, TabSeparatedFilesSplitAtTabsOnly) {
    conversionState().InputFileFormat = modCommon::FileFormat::Tab;
    ASSERT_TRUE(read(csv("t.txt", {"h", "135\t35\t港,区"})));
    // The comma of the value travels in the pair as 0x1F.
    EXPECT_EQ(dbfLines(), std::vector<std::string>{"港\x1F区"});
}

TEST_F(PointCsv, LayoutAndLineFailuresShowTheReaderBox) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> lines;
        std::string box;  // empty: no failure
    };
    const Case cases[] = {
        {"SurplusLayoutRows",
         [&] {
             layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, "", false, false}});
             std::string bytes = folder.read(folder.file("DataDBFItemCS.csv"));
             bytes += text::toCp932("0,4,街区レベル,4,4,,余り,Long,8,1,,,,") + "\r\n";
             testsupport::TempProgramFolder::write(folder.file("DataDBFItemCS.csv"), bytes);
         },
         {"h", "135,35,a"}, "項目定義ファイル DataDBFItemCS.csv の 6行目: 項目番号「4」が範囲（1～3）にありません。このデータは変換できません。"},
        {"NoXFlagWithHeadingOnly", [&] { layout({{"経度", 1, "", false, false}, {"緯度", 2, "", false, true}}); },
         {"h"}, ""},
        {"NoXFlag", [&] { layout({{"経度", 1, "", false, false}, {"緯度", 2, "", false, true}}); },
         {"h", "135,35"}, "9 インデックスが有効範囲にありません。"},
        // A line of fewer fields than the layout reads was cut: skipped and told, no box.
        {"TooFewFields", [&] { layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, "", false, false}}); },
         {"h", "135,35"}, ""},
        {"StartBelowOne", [&] { layout({{"経度", 1, "", true, false}, {"緯度", 2, "", false, true}, {"値", 3, "Mx0x2", false, false}}); },
         {"h", "135,35,a"}, "5 プロシージャの呼び出し、または引数が不正です。"},
        // Empty lines are passed over: a file of no item line has no item of the layer.
        {"EmptyLayoutLine",
         [&] { testsupport::TempProgramFolder::write(folder.file("DataDBFItemCS.csv"), "-1,a\r\n\r\n"); },
         {"h"}, "項目定義ファイル " + folder.file("DataDBFItemCS.csv") + " に「街区レベル」の項目がありません。このデータは変換できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clearRecords();
        shapedesc::openPair();
        c.arrange();
        if (!c.box.empty()) ui.answer(Answer::Ok);
        EXPECT_EQ(read(csv("f.csv", c.lines)), c.box.empty());
        ASSERT_EQ(ui.boxes().size(), c.box.empty() ? 0u : 1u);
        if (c.box.empty()) continue;
        EXPECT_EQ(ui.boxes()[0].text, c.box);
        EXPECT_EQ(ui.boxes()[0].title, "Error: ModPoint (ModPoint MakeShapePointFileCSV)");
        EXPECT_FALSE(conversionState().InFileNo.isOpen());
    }
}

}  // namespace
