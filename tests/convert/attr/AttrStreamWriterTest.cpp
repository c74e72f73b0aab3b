// The streaming writer of ordinary attribute tables: header block, one record pair per "T" record, row
// numbers per file, foreign files logged with code 14 and skipped, and the failures the user sees.
#include "convert/attr/AttrWriters.h"
#include "tests/convert/attr/AttrTestSupport.h"

using namespace velmora;
using namespace velmora::attrtest;
using ui::Answer;

namespace {

const std::vector<Item> kBathing = {
    {"コード", "Text", 4, 5, true},   {"名称", "Text1", 9, 20, true}, {"人数", "Long", 29, 8, true},
    {"区分", "Integer", 37, 2, false}, {"評価", "Integer", 39, 3, true},
};

gen::AttrHeader header(const std::string& key, long count) { return {"KS-META", key, "01", "2008", "1", count}; }

class AttrStreamWriter : public AttrJobFixture {
protected:
    void SetUp() override {
        AttrJobFixture::SetUp();
        // Every row filled, as the catalogue fills them, so that a foreign file is named by its key's row.
        fillAttrTable(kBathing);
        select(3, makeLayer("海水浴台帳", "W07", kBathing));
        conversionState().OutputPath = folder.file("out/海水浴.dbf");
        openLogAndPair();
    }
    std::string row(const std::vector<std::string>& v) { return gen::attrTRow(columnsOf(kBathing, 5), v); }
};

}  // namespace

TEST_F(AttrStreamWriter, GoldenPairOverFilesOfTwoNoneForeignAndThreeRows) {
    std::vector<std::string> files = {
        input("a.txt", {gen::attrHeaderLine(header("W07", 5)), row({"A0001", "由比ヶ浜", "120", "1", "3"}),
                        gen::attrDtRow("1", "1", "無視される台帳"), "",
                        row({"A0002", "Beach ｶﾅ", "***", "2", ""})}),
        input("none.txt", {gen::attrHeaderLine(header("W07", 0))}),
        input("foreign.txt", {gen::attrHeaderLine(header("W12", 1)), row({"X", "河川", "1", "1", "1"})}),
        input("c.txt", {gen::attrHeaderLine(header("W07", 3)), row({"C1", "片瀬", "-5", "1", " 7"}),
                        row({"C2", "", "", "", ""}), row({"C3", "逗子,葉山", "0", "0", "999"})}),
    };
    ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
    for (const auto& f : files) ASSERT_TRUE(ModAttr::MakeAttrFileData(f)) << f;
    closePair();

    const std::string base = folder.file("out/海水浴");
    const std::vector<std::string> expectedH = {
        "MAKEFILE_NAME," + base,
        "SHAPE_TYPE,6,2000",
        "DBFITEM_COUNT,4",
        "DBFITEM_NAME,コード,C,5,0",
        "DBFITEM_NAME,名称,C,20,0",
        "DBFITEM_NAME,人数,N,8,0",
        "DBFITEM_NAME,評価,N,3,0",
        // Texts untrimmed; a numeric item that is not a number gives an empty value; the row number last.
        "DBFITEM,A0001,由比ヶ浜            ,     120,  3,1",
        "DBFITEM,A0002,Beach ｶﾅ            ,,,2",
        "DBFITEM,C1   ,片瀬                ,      -5,  7,1",
        "DBFITEM,C2   ,                    ,,,2",
        // A comma inside a value cannot shift the later values: it travels as 0x1F, one byte for one.
        "DBFITEM,C3   ,逗子\x1F葉山           ,       0,999,3",
    };
    EXPECT_EQ(headerFile(), expectedH);
    EXPECT_EQ(coordinateFile(), (std::vector<std::string>{"LINKIDX,1", "LINKIDX,2", "LINKIDX,1", "LINKIDX,2",
                                                          "LINKIDX,3"}));
    EXPECT_EQ(logLines(), std::vector<std::string>{
                              "ファイルの種別が「海水浴台帳」ではありません。 ファイル種別：環境基準類型指定水域（河川）台帳"});
    // The header state holds the last file of the item.
    EXPECT_EQ(conversionState().RecHedCount, 3);
    EXPECT_EQ(conversionState().RecHedFields.Text[2], "W07       ");
    EXPECT_FALSE(conversionState().InFileNo.isOpen());
}

// A number in another notation ("1e300", "1e5") is no number of a fixed-column layout: where the shape
// writer once got it, the table is refused naming the file, line and column.
TEST_F(AttrStreamWriter, NumbersInAnotherNotationAreRefusedNamingTheirPlace) {
    const std::string f = input("a.txt", {gen::attrHeaderLine(header("W07", 3)), row({"A1", "x", "1e300", "1", "1e5"}),
                                          row({"A2", "y", "12", "1", "9e9"})});
    ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
    ui.answer(Answer::Ok);
    EXPECT_FALSE(ModAttr::MakeAttrFileData(f));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "入力ファイル " + f + " の 2行目の29桁目からの値「1e300」が数値ではありません。");
}

// A record is read only when it matches its layout as a whole: a number holding a double-byte character,
// a text holding a control byte, a kind in lower case or moved, the rest of a record split by a line end
// and a second header line are refused naming the file, the line and the column.
TEST_F(AttrStreamWriter, RecordsThatDoNotMatchTheirLayoutAreRefused) {
    const std::string sound = row({"A1", "x", "12", "1", "5"});
    const struct {
        const char* what;
        std::string line;  // CP932
        std::string box;   // after "入力ファイル <path> の "
    } cases[] = {
        {"full-width digits in a number", sound.substr(0, 28) + text::toCp932("    １２") + sound.substr(36),
         "2行目の29桁目からの値「１２」が数値ではありません。"},
        {"half-width katakana in a number", sound.substr(0, 38) + text::toCp932("ｱ 5"),
         "2行目の39桁目からの値「ｱ 5」が数値ではありません。"},
        {"a control byte in a text", sound.substr(0, 9) + "\x7F" + sound.substr(10), "2行目の10桁目に制御文字があります。"},
        {"a kind in lower case", "t" + sound.substr(1), "2行目はこのファイルのレコードではありません（1桁目からの種別「t  」）。"},
        {"a kind moved", " T " + sound.substr(3), "2行目はこのファイルのレコードではありません（1桁目からの種別「 T 」）。"},
        {"the rest of a split record", text::toCp932("海岸  12"), "2行目はこのファイルのレコードではありません（1桁目からの種別「海」）。"},
        {"a second header line", gen::attrHeaderLine(header("W07", 1)),
         "2行目はこのファイルのレコードではありません（1桁目からの種別「H  」）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string f = input("a.txt", {gen::attrHeaderLine(header("W07", 2)), c.line, sound});
        ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
        ui.clearRecords();
        ui.answer(Answer::Ok);
        EXPECT_FALSE(ModAttr::MakeAttrFileData(f));
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, "入力ファイル " + f + " の " + c.box);
    }
}

TEST_F(AttrStreamWriter, ForeignFileOfNoKnownItemIsUnknown) {
    std::string f = input("x.txt", {gen::attrHeaderLine(header("Z99", 1)), row({"A", "B", "1", "1", "1"})});
    ASSERT_TRUE(ModAttr::MakeAttrFileData(f));
    closePair();
    EXPECT_TRUE(headerFile().empty());
    EXPECT_TRUE(coordinateFile().empty());
    EXPECT_EQ(logLines(), std::vector<std::string>{"ファイルの種別が「海水浴台帳」ではありません。 ファイル種別：不明"});
}

TEST_F(AttrStreamWriter, TheSelectedRowsEmptyHeaderKeyTakesEveryFileOfAHeaderLine) {
    select(3, makeLayer("海水浴台帳", "", kBathing));
    std::string f = input("x.txt", {gen::attrHeaderLine(header("Z99", 1)), row({"A", "B", "1", "1", "1"})});
    ASSERT_TRUE(ModAttr::MakeAttrFileData(f));
    closePair();
    EXPECT_EQ(coordinateFile(), std::vector<std::string>{"LINKIDX,1"});
    EXPECT_TRUE(logLines().empty());
}

TEST_F(AttrStreamWriter, FirstNumericItemBlankStillGivesEveryValue) {
    const std::vector<Item> items = {{"番号", "Long", 4, 6, true}, {"名", "Text", 10, 4, true}};
    select(3, makeLayer("海水浴台帳", "W07", items));
    std::string f = input("a.txt", {gen::attrHeaderLine(header("W07", 1)),
                                    gen::attrTRow(columnsOf(items, 2), {"", "海"})});
    ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
    ASSERT_TRUE(ModAttr::MakeAttrFileData(f));
    closePair();
    EXPECT_EQ(headerFile().back(), "DBFITEM,,海  ,1");
}

TEST_F(AttrStreamWriter, ItemsAreCutByShiftJisBytes) {
    // A double-byte text before a column shifts characters, not bytes: the column stays where the
    // catalogue puts it.
    const std::vector<Item> items = {{"名", "Text", 4, 4, true}, {"値", "Integer", 8, 3, true}};
    select(3, makeLayer("海水浴台帳", "W07", items));
    std::string f = input("a.txt", {gen::attrHeaderLine(header("W07", 1)), text::toCp932("T  海岸 42")});
    ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
    ASSERT_TRUE(ModAttr::MakeAttrFileData(f));
    closePair();
    EXPECT_EQ(headerFile().back(), "DBFITEM,海岸, 42,1");
}

namespace {
struct BaseCase {
    std::string path;  // relative to the folder
    std::string base;
    std::int16_t datum;
};
}  // namespace

TEST_F(AttrStreamWriter, HeaderBlockNamesTheBaseWithoutItsDbf) {
    const BaseCase cases[] = {
        {"out/t.dbf", "out/t", 2000},
        {"out/t", "out/t", 0},
        // Only the final extension is cut: a folder whose name holds ".dbf" stays whole.
        {"a.dbf.dir/t.dbf", "a.dbf.dir/t", -1},
        {"out/T.DBF", "out/T", 2000},
    };
    for (const auto& c : cases) {
        conversionState().OutputPath = folder.file(c.path);
        conversionState().DatumCode = c.datum;
        openLogAndPair();
        ASSERT_TRUE(ModAttr::MakeShapeAttrFileData_ini());
        closePair();
        auto h = headerFile();
        ASSERT_GE(h.size(), 2u);
        EXPECT_EQ(h[0], "MAKEFILE_NAME," + folder.file(c.base)) << c.path;
        EXPECT_EQ(h[1], "SHAPE_TYPE,6," + std::to_string(c.datum));
    }
}

namespace {
struct FailureCase {
    const char* what;
    std::vector<std::string> lines;  // input file; empty vector: no file at all
    std::string text;
    std::string title;
    bool systemModal;
};
}  // namespace

TEST_F(AttrStreamWriter, FailuresShowTheirBoxAndStopTheJob) {
    const std::string hed = "Error: ModAttr (ModAttr SetAttrTextToTbl_Hed)";
    gen::AttrHeader badNumber = header("W07", 1);
    badNumber.number = "ab";
    std::string badCount = gen::attrHeaderLine(header("W07", 1)).substr(0, 33) + "   12x34";
    const FailureCase cases[] = {
        {"first line not H", {"T  A0001"}, "ファイルの形式が正しくありません。", "ｴﾗｰﾒｯｾｰｼﾞ", false},
        {"lower-case h", {"h  W07"}, "ファイルの形式が正しくありません。", "ｴﾗｰﾒｯｾｰｼﾞ", false},
        {"empty file", {}, "入力ファイル " + folder.file("in.txt") + " にデータがありません。", hed, true},
        {"header number", {gen::attrHeaderLine(badNumber)},
         "入力ファイル " + folder.file("in.txt") + " の 1行目の30桁目からの値「ab」が数値ではありません。", hed, true},
        {"record count", {badCount},
         "入力ファイル " + folder.file("in.txt") + " の 1行目の34桁目からの値「12x34」が数値ではありません。", hed, true},
        {"missing file", {"<none>"}, "53 ファイルが見つかりません。", "Error: ModAttr (ModAttr MakeAttrFileData)", true},
    };
    for (const auto& c : cases) {
        std::string f = folder.file("in.txt");
        std::filesystem::remove(f);
        if (c.lines.empty() || c.lines[0] != "<none>") input("in.txt", c.lines);
        ui.clearRecords();
        ui.answer(Answer::Ok);
        EXPECT_FALSE(ModAttr::MakeAttrFileData(f)) << c.what;
        ASSERT_EQ(ui.boxes().size(), 1u) << c.what;
        EXPECT_EQ(ui.boxes()[0].text, c.text) << c.what;
        EXPECT_EQ(ui.boxes()[0].title, c.title) << c.what;
        EXPECT_EQ(ui.boxes()[0].icon, ui::Icon::Critical) << c.what;
        EXPECT_EQ(ui.boxes()[0].systemModal, c.systemModal) << c.what;
        EXPECT_FALSE(conversionState().InFileNo.isOpen()) << c.what;
    }
}

TEST_F(AttrStreamWriter, ItemStartOutsideTheRecordIsARunTimeError) {
    std::vector<Item> items = kBathing;
    items[0].start = 0;
    select(3, makeLayer("海水浴台帳", "W07", items));
    std::string f = input("a.txt", {gen::attrHeaderLine(header("W07", 1)), row({"A", "B", "1", "1", "1"})});
    ui.answer(Answer::Ok);
    EXPECT_FALSE(ModAttr::MakeAttrFileData(f));
    EXPECT_EQ(ui.boxes().at(0).text, "5 プロシージャの呼び出し、または引数が不正です。");
    EXPECT_EQ(ui.boxes().at(0).title, "Error: ModAttr (ModAttr MakeAttrFileData)");
}

TEST_F(AttrStreamWriter, ProgressCountsLinesAndNeverOverflows) {
    // Count 0 and more lines than 1.1 × the count: the bar stays within its maximum.
    std::vector<std::string> lines = {gen::attrHeaderLine(header("W07", 2))};
    for (int i = 0; i < 10; ++i) lines.push_back(row({"A", "B", "1", "1", std::to_string(i)}));
    std::string many = input("many.txt", lines);
    std::string zero = input("zero.txt", {gen::attrHeaderLine(header("W07", 0)), row({"A", "B", "1", "1", "1"})});
    int yieldsBefore = ui.yieldCount();
    ASSERT_TRUE(ModAttr::MakeAttrFileData(many));
    EXPECT_EQ(bar->maximum(), 3);  // 2 × 1.1, kept whole upwards
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(label->text().toStdString(), "表データ変換中・・・");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(ui.yieldCount() - yieldsBefore, 2);  // two yields, none per record
    ASSERT_TRUE(ModAttr::MakeAttrFileData(zero));
    EXPECT_EQ(bar->maximum(), 0);
    closePair();
    EXPECT_EQ(coordinateFile().size(), 11u);
}

// A row repeated byte for byte is one row of the table, told; a row shorter than the length the file's
// rows keep yet ending in a blank lost bytes inside: its items would have moved into their neighbours'
// columns, and the file is refused naming its line.
TEST_F(AttrStreamWriter, ARepeatedRowIsOneRowAndAShortRowIsRefused) {
    const std::string a = row({"A1", "浜", "120", "1", ""}), b = row({"A2", "海", "7", "1", ""});
    const std::string repeated = input("repeated.txt", {gen::attrHeaderLine(header("W07", 3)), a, b, a, "", ""});
    ASSERT_TRUE(ModAttr::MakeAttrFileData(repeated));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(conversionState().FewerRecordNotices,
              std::vector<std::string>{"入力ファイル " + repeated +
                                       " の 4行目は前の行と同じ内容のレコード（重複）のため変換しませんでした。"});
    closePair();
    EXPECT_EQ(coordinateFile().size(), 2u);
    openLogAndPair();

    std::string shortB = b;
    shortB.erase(12, 1);  // a blank of 名称's padding
    const std::string cut = input("short.txt", {gen::attrHeaderLine(header("W07", 3)), a, shortB, a});
    ui.answer(Answer::Ok);
    EXPECT_FALSE(ModAttr::MakeAttrFileData(cut));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "入力ファイル " + cut + " の 3行目のレコードが短すぎます（長さ" +
                                      std::to_string(shortB.size()) + "、このファイルのレコードは" +
                                      std::to_string(a.size()) + "桁）。途中の文字が抜けています。");
}

// The file's last row without its line end that stops before its last number (評価, column 41), ends inside
// an item (a code closing the row after its numbers too) or is short ending in a blank may have lost its
// end with the file's: passed over and told, never written with the items it lacks left empty. With its
// line end a row short of its length is one an editor trimmed, unless it ends in a blank or inside a number
// or code.
TEST_F(AttrStreamWriter, TheLastRowCutAtTheFilesEndIsPassedOverAndTold) {
    const std::string a = row({"A1", "浜", "120", "1", ""}), b = row({"A2", "海", "7", "1", "999"});
    const std::string blankLast = row({"A2", "海", "7", "1", ""});
    std::string bytesLost = blankLast;
    bytesLost.erase(12, 1);  // a blank of 名称's padding
    const std::string trimmedLastBlank = blankLast.substr(0, 36);
    // Rows whose code 区域 closes them after their last number.
    const std::vector<Item> closingCode = {{"コード", "Text", 4, 5, true}, {"人数", "Long", 9, 8, true}, {"区域", "Text1", 17, 6, true}};
    const auto codeRow = [&](const std::vector<std::string>& v) { return gen::attrTRow(columnsOf(closingCode, 3), v); };
    const std::string codeA = codeRow({"A1", "120", "013101"}), codeB = codeRow({"A2", "7", "123456"});
    const struct {
        const char* what;
        std::string last;
        bool lineEnd;
        std::size_t rows;      // rows written; 0: the file refused
        const char* refusal;   // the box's text after the line
        bool codeCloses = false;  // rows of closingCode
    } cases[] = {
        {"whole, the file's end", b, false, 2, nullptr},
        {"whole, a line end", b, true, 2, nullptr},
        {"its blank last number trimmed, a line end", trimmedLastBlank, true, 2, nullptr},
        {"cut before its last number, the file's end", b.substr(0, 36), false, 1, nullptr},
        {"cut inside its last number, the file's end", b.substr(0, 40), false, 1, nullptr},
        {"cut inside its first text, the file's end", b.substr(0, 6), false, 1, nullptr},
        {"bytes lost inside, the file's end", bytesLost, false, 1, nullptr},
        {"cut inside its last number, a line end", b.substr(0, 40), true, 0, "のレコードが途中で切れています（長さ40、項目の配置は41桁目まで）。"},
        {"bytes lost inside, a line end", bytesLost, true, 0, "のレコードが短すぎます（長さ40、このファイルのレコードは41桁）。途中の文字が抜けています。"},
        {"its closing code whole, the file's end", codeB, false, 2, nullptr, true},
        {"a name for its closing code, the file's end", codeRow({"A2", "7", "浜"}), false, 2, nullptr, true},
        {"cut inside its closing code, the file's end", codeB.substr(0, 19), false, 1, nullptr, true},
        {"cut inside its closing code, a line end", codeB.substr(0, 19), true, 0,
         "のレコードが途中で切れています（長さ19、項目の配置は22桁目まで）。", true},
        {"its closing code's digits garbled", codeRow({"A2", "7", "12x4"}), true, 0,
         "の17桁目からの値「12x4」が数値ではありません。", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.clearRecords();
        conversionState().FewerRecordNotices.clear();
        select(3, makeLayer("海水浴台帳", "W07", c.codeCloses ? closingCode : kBathing));
        const std::string path =
            input("cut.txt", {gen::attrHeaderLine(header("W07", 3)), c.codeCloses ? codeA : a, c.last});
        if (!c.lineEnd) std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2);
        if (c.rows == 0) ui.answer(Answer::Ok);
        EXPECT_EQ(ModAttr::MakeAttrFileData(path), c.rows > 0);
        closePair();
        if (c.rows == 0) {
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_EQ(ui.boxes()[0].text, "入力ファイル " + path + " の 3行目" + c.refusal);
        } else {
            EXPECT_TRUE(ui.boxes().empty());
            EXPECT_EQ(coordinateFile().size(), c.rows);
            if (c.rows == 2) EXPECT_TRUE(conversionState().FewerRecordNotices.empty());
            else
                EXPECT_EQ(conversionState().FewerRecordNotices,
                          std::vector<std::string>{"入力ファイル " + path +
                                                   " の 3行目は行末の改行がなく、項目の途中で終わっているため変換しませんでした。"
                                                   "ファイルが途中で切れている可能性があります。"});
        }
        openLogAndPair();
    }
}
