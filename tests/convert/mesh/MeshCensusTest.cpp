// Census mesh files: comma- or tab-separated cells, "-" values, wrongly formed lines, "H" lines inside,
// and files whose separators cannot be told.
#include <gmock/gmock.h>

#include "tests/convert/mesh/MeshFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

const char* const kNotice =
    "入力データのフォーマットに不正がありました.\r\n不正のあったデータを読み飛ばしてシェープファイルを作成しました。\r\n"
    "エラー内容はLOGファイルを参照してください";

class Census : public MeshFixture {
protected:
    Census() { layer(3, 0, gen::MeshFileFormat::Comma); }

    gen::MeshFileOptions options(gen::MeshFileFormat format = gen::MeshFileFormat::Comma, int records = 4) {
        gen::MeshFileOptions o;
        o.format = format;
        o.records = records;
        return o;
    }
    // A census file of the given lines after the header.
    std::string file(const std::string& name, const std::vector<std::string>& lines) {
        gen::MeshFileModel m = gen::makeMeshFileModel(options(gen::MeshFileFormat::Comma, 0));
        for (const std::string& l : lines) m.records.push_back({{}, {}, text::toCp932(l), {}, {}});
        return input(name, m);
    }
};

TEST_F(Census, ADashIsZeroAndTheCodeValuesAreThoseOfTheLevel) {
    ASSERT_TRUE(convert({file("a.csv", {"53394567,-,12", "53394568 , 7 ,-"})}));
    const std::vector<std::string> h = header();
    EXPECT_THAT(keyed(h, "DBFITEM_NAME"),
                ElementsAre("DBFITEM_NAME,1MCODE,C,4,0", "DBFITEM_NAME,2MCODE,C,6,0", "DBFITEM_NAME,3MCODE,C,8,0",
                            "DBFITEM_NAME,農家数,N,6,0", "DBFITEM_NAME,耕地面積,N,8,0"));
    EXPECT_THAT(keyed(h, "DBFITEM"),
                ElementsAre("DBFITEM,5339,533945,53394567,0,12", "DBFITEM,5339,533945,53394568,7,0"));
    EXPECT_EQ(keyed(h, "BOX")[0], "BOX,139.7125,35.7166666666667,139.725,35.725");
    EXPECT_THAT(keyed(coordinates(), "LINKIDX"), ElementsAre("LINKIDX,1", "LINKIDX,2"));
    EXPECT_TRUE(logLines().empty());
    expectCleanEnd();
}

TEST_F(Census, AWronglyFormedLineIsLoggedWithItsLineNumberAndTheNoticeFollowsTheWriter) {
    gen::MeshFileOptions o = options(gen::MeshFileFormat::Comma, 5);
    o.extraFieldEvery = 2;
    o.headerLineEvery = 4;  // an "H" line after line 4 of the records: passed over without a word
    const std::string a = input("a.csv", o);
    ui_.answer(Answer::Ok);
    ASSERT_TRUE(convert({a}));
    EXPECT_EQ(writerRuns(), 1);
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, kNotice);
    EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    // Records 2 and 4 are lines 3 and 5 of the file (line 1 is the header).
    EXPECT_THAT(logLines(), ElementsAre("入力データのフォーマットに異常があります " + a + " の 3行目); \"",
                                        "入力データのフォーマットに異常があります " + a + " の 5行目); \""));
    EXPECT_THAT(keyed(header(), "LINKNO"), ElementsAre("LINKNO,1", "LINKNO,2", "LINKNO,3"));
}

TEST_F(Census, TabSeparatedFilesAndSeveralFilesAreNeverFilteredByChosenCodes) {
    const std::string a = input("a.txt", options(gen::MeshFileFormat::Tab, 3));
    const std::string b = input("b.csv", options(gen::MeshFileFormat::Comma, 2));
    ASSERT_TRUE(convert({a, b}, {"6441"}));
    EXPECT_EQ(keyed(header(), "LINKNO").size(), 5u);
    // b repeats a's first two cells: each record keeps its cell's ring all the same.
    EXPECT_THAT(keyed(coordinates(), "LINKIDX"),
                ElementsAre("LINKIDX,1", "LINKIDX,2", "LINKIDX,3", "LINKIDX,4", "LINKIDX,5"));
}

TEST_F(Census, AFileWithBothSeparatorsStopsTheJobWithoutRunningTheWriter) {
    const std::string first = input("a.csv", options());
    gen::MeshFileOptions o = options();
    o.mixedSeparators = true;
    const std::string mixed = input("b.csv", o);
    // An earlier output stays as it was.
    TempProgramFolder::write(program_.file("out.shp"), "earlier");
    ui_.answer(Answer::Ok);
    EXPECT_FALSE(convert({first, mixed}));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "データフォーマットが不正です（カンマ、ＴＡＢ混在）");
    EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_THAT(logLines(), ElementsAre("データフォーマットが不正です（カンマ、ＴＡＢ混在） (" + mixed + ")"));
    EXPECT_EQ(writerRuns(), 0);
    EXPECT_EQ(TempProgramFolder::read(program_.file("out.shp")), "earlier");
    expectCleanEnd();
}

TEST_F(Census, AFileWithNeitherSeparatorHasEveryLineLoggedAsWronglyFormed) {
    const std::string a = file("a.csv", {"53394567", "H  between", "53394568"});
    // No line gives a cell: no empty output is written, the refusal says why.
    ui_.answer(Answer::Ok).answer(Answer::Ok);
    EXPECT_FALSE(convert({a}));
    EXPECT_THAT(logLines(), ElementsAre("入力データのフォーマットに異常があります " + a + " の 2行目); \"",
                                        "入力データのフォーマットに異常があります " + a + " の 4行目); \"",
                                        "変換するデータがありません（データレコードがありません）。 " + a));
    ASSERT_EQ(ui_.boxes().size(), 2u);
    EXPECT_EQ(ui_.boxes()[0].text, "変換するデータがありません（データレコードがありません）。\r" + a);
    EXPECT_EQ(ui_.boxes()[1].text, kNotice);
    EXPECT_EQ(writerRuns(), 0);
}

// Census lines as spreadsheets quote them: one record however many lines it spans, judged whole. An empty
// line is no record and no notice; a line end inside a field, a field more or less, or two records joined
// by a lost line end are wrongly formed (logged, passed over, the notice after the writer); full-width
// digits in a count, or a code of another length or of no mesh, refuse the job naming the line.
TEST_F(Census, RecordsAreReadAsQuotedAndJudgedWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> cells;  // DBFITEM lines; empty: the job is refused
        std::vector<long> logged;        // lines logged as wrongly formed
        std::string refusal;
    };
    const Case cases[] = {
        {"EmptyLine", {"53394567,1,2", "", "53394568,3,4"}, {"5339,533945,53394567,1,2", "5339,533945,53394568,3,4"}, {}, ""},
        {"QuotedFields", {"\"53394567\",\"1\",\" 2 \"", "53394568,\"\",-"},
         {"5339,533945,53394567,1,2", "5339,533945,53394568,,0"}, {}, ""},
        {"QuotedLineEnd", {"53394567,\"1\r\n\",2", "53394568,3,4"}, {"5339,533945,53394568,3,4"}, {2}, ""},
        {"MarkNeverClosed", {"53394568,3,4", "53394567,\"1,2"}, {"5339,533945,53394568,3,4"}, {3}, ""},
        {"FieldMore", {"53394567,1,2,3", "53394568,3,4"}, {"5339,533945,53394568,3,4"}, {2}, ""},
        {"FieldLess", {"53394567,1", "53394568,3,4"}, {"5339,533945,53394568,3,4"}, {2}, ""},
        {"TwoRecordsJoined", {"53394567,1,253394568,3,4", "53394569,5,6"}, {"5339,533945,53394569,5,6"}, {2}, ""},
        {"FullWidthDigits", {"53394568,3,4", "53394567,１９４７,2"}, {}, {},
         "の 3行目の2番目の項目の値「１９４７」が数値ではありません。"},
        // A value wider than its field is refused where it is read, naming its line, not by the shape writer.
        {"TooWideForItsField", {"53394568,3,4", "53394567,1234567,2"}, {}, {},
         "の 3行目の項目「農家数」の値「1234567」は項目の桁数（6）に収まりません。"},
        // The code is the cell's: blanks around it are padding, not part of its code fields; a code of
        // another length or of no mesh names its place rather than the geometry's bare box.
        {"PaddedCode", {" 53394567 ,1,2"}, {"5339,533945,53394567,1,2"}, {}, ""},
        {"ShortCode", {"53394567,1,2", "5339456,1,2"}, {}, {},
         "の 3行目の1番目の項目のメッシュコード「5339456」の桁数が足りません。"},
        {"LongCode", {"533945678,1,2"}, {}, {}, "の 2行目の1番目の項目のメッシュコード「533945678」の桁数が多すぎます（8桁）。"},
        {"CodeOfNoMesh", {"53398567,1,2"}, {}, {},
         "の 2行目の1番目の項目のメッシュコード「53398567」はどのメッシュの範囲にもありません（1次メッシュの上2桁は30～68、下2桁は22～54、2次メッシュの各桁は0～7）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.clearRecords();
        const std::string path = file("c.csv", c.lines);
        if (!c.logged.empty() || !c.refusal.empty()) ui_.answer(Answer::Ok);
        const std::size_t logBefore = logLines().size();
        const bool converted = convert({path});
        EXPECT_EQ(converted, c.refusal.empty());
        const std::vector<std::string> all = logLines();
        const std::vector<std::string> logged(all.begin() + static_cast<long>(logBefore), all.end());
        if (!c.refusal.empty()) {
            ASSERT_EQ(ui_.boxes().size(), 1u);
            EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + path + " " + c.refusal);
            continue;
        }
        std::vector<std::string> cells;
        for (const std::string& l : keyed(header(), "DBFITEM")) cells.push_back(l.substr(8));
        EXPECT_EQ(cells, c.cells);
        std::vector<std::string> expected;
        for (long n : c.logged)
            expected.push_back("入力データのフォーマットに異常があります " + path + " の " + std::to_string(n) + "行目); \"");
        EXPECT_EQ(logged, expected);
        ASSERT_EQ(ui_.boxes().size(), c.logged.empty() ? 0u : 1u);
        if (!c.logged.empty()) {
            EXPECT_EQ(ui_.boxes()[0].text, kNotice);
        }
    }
}

}  // namespace
