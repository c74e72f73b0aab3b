// Whole jobs through the headless job runner, as the convert button runs them: catalogue rows, generated
// input files, and the outputs read back with ogrinfo.
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/app/jobs/JobRunFixture.h"
#include "tests/tools/gen/AttrFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// Each item gives name, type, start column and width; the starts and widths match the column lists
// these tests generate, {4,5}, {9,20} and {29,8}.
const std::vector<CatalogueItem> kBeachItems = {
    {"コード", "Text", 4, 5, true}, {"名称", "Text1", 9, 20, true}, {"人数", "Long", 29, 8, true}};

// The catalogue goes into the program folder when the fixture is built, before any test calls
// jobrun. The tests pick rows with --kind and --row.
class JobRunTest : public JobRunFixture {
protected:
    JobRunTest() {
        // The line row and the attribute row are both 3. They are told apart by kind, so "--kind
        // line --row 3" and "--kind attr --row 3" reach different rows.
        writeCatalogue(program_.path(),
                       {{CatalogKind::Point, 0, "漁港", "P02", {{"漁港名", "Text", 11, 10, true}}},
                        {CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())},
                        {CatalogKind::Attr, 3, "海水浴台帳", "W07", kBeachItems}});
    }
};

// File a numbers its links from 1 and file b from 101. The one-file job further down gives 3
// features, so two files give 6 in one shapefile.
TEST_F(JobRunTest, ALineJobOverTwoFilesWritesOneShapefileWithItsProjectionAndLog) {
    const std::string a = lineFile("a.txt", 1), b = lineFile("b.txt", 101);
    // --datum 2000 is what puts JGD_2000 into the .prj. The single --answer no declines the
    // closing question about adding the result to the map.
    const JobRun run = jobrun("--kind line --row 3 --datum 2000 --answer no --out '" + program_.file("out/海岸線") +
                              "' '" + a + "' '" + b + "'");
    // The runner prints each box as "box: title | text", then one result line.
    EXPECT_EQ(run.output, "box: ﾒｯｾｰｼﾞ | 変換されたシェープファイルをマップに追加しますか？\nresult: success\n");
    EXPECT_EQ(run.exitCode, 0);

    const std::string info = ogrinfo(program_.file("out/海岸線.shp"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 6"));
    EXPECT_THAT(info, HasSubstr("Geometry: Line String"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = ライン1"));
    EXPECT_THAT(readFile(program_.file("out/海岸線.prj")), HasSubstr("JGD_2000"));

    // A successful job writes exactly one log, named from the catalogue row's name.
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_THAT(logs()[0], ::testing::StartsWith("海岸線"));
    // The log is stored in CP932 with CRLF line ends, so it is converted before it is matched.
    const std::string log = text::fromCp932(readFile(program_.file("Log/" + logs()[0])));
    EXPECT_THAT(log, ::testing::StartsWith("[ラインデータ]データ変換開始。\r\n変換終了。"));
    // Once the job ends, the writer's header and data files and the temporary line database must
    // be gone.
    for (const char* left : {"MakeShapeFile.fil_H", "MakeShapeFile.fil_D", "xxtmpLineDabaDB.mdb"})
        EXPECT_FALSE(fs::exists(program_.file(left))) << left;
}

TEST_F(JobRunTest, AnAttributeTableJobWritesTheTableAndAsksOnlyTheClosingQuestion) {
    const auto cols = std::vector<gen::AttrGenColumn>{{4, 5, false}, {9, 20, false}, {29, 8, true}};
    const std::string in = program_.file("in/beach.txt");
    // The header line declares 2 rows, and two T rows follow it.
    gen::writeLines(in, {gen::attrHeaderLine({"", "W07", "", "2008", "1", 2}), gen::attrTRow(cols, {"A0001", "由比ヶ浜", "120"}),
                         gen::attrTRow(cols, {"A0002", "逗子", "7"})});
    // No --answer is given, so the closing question gets No. The run shows that a table job asks
    // nothing else, not even about overwriting.
    const JobRun run = jobrun("--kind attr --row 3 --out '" + program_.file("out/beach") + "' '" + in + "'");
    EXPECT_EQ(run.output, "box: ﾒｯｾｰｼﾞ | 変換されたDBFファイルをマップに追加しますか？\nresult: success\n");
    EXPECT_EQ(run.exitCode, 0);

    const std::string info = ogrinfo(program_.file("out/beach.dbf"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 2"));
    EXPECT_THAT(info, HasSubstr("名称 (String) = 由比ヶ浜"));
    EXPECT_THAT(info, HasSubstr("人数 (Integer) = 7"));
    // A table has no geometry, so the job writes no projection file next to the .dbf.
    EXPECT_FALSE(fs::exists(program_.file("out/beach.prj")));
    EXPECT_EQ(logs().size(), 1u);
}

// The header key and table key used here are absent from the catalogue. Every other row of the
// catalogue has an empty key.
TEST_F(JobRunTest, AFileOfNoKnownItemIsLoggedAsUnknownBesideACatalogueOfEmptyRows) {
    // Every row the catalogue leaves out has an empty header key, which must not claim the file.
    gen::LineFileOptions unknownLines = coastlineFile(1);
    unknownLines.headerKey = "Z99-99Z";
    const std::string lines = program_.file("in/unknown.txt");
    gen::writeLineFile(lines, gen::makeLineFileModel(unknownLines));
    const auto cols = std::vector<gen::AttrGenColumn>{{4, 5, false}, {9, 20, false}, {29, 8, true}};
    const std::string table = program_.file("in/unknown_table.txt"), beach = program_.file("in/beach.txt");
    gen::writeLines(table, {gen::attrHeaderLine({"", "Z99", "", "2008", "1", 1}), gen::attrTRow(cols, {"A0001", "x", "1"})});
    gen::writeLines(beach, {gen::attrHeaderLine({"", "W07", "", "2008", "1", 1}), gen::attrTRow(cols, {"A0002", "逗子", "7"})});
    struct Case {
        const char* kind;
        std::string unknown, known, output;
    };
    // Each case puts the unknown file first and a file the catalogue knows second, so the job goes
    // on past the unknown file.
    const Case cases[] = {{"line", lines, lineFile("a.txt", 1), "lines"}, {"attr", table, beach, "table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Old logs are removed first, so onlyLog sees only this case's log.
        for (const std::string& log : logs()) fs::remove(program_.file("Log/" + log));
        const JobRun run = jobrun(std::string("--kind ") + c.kind + " --row 3 --out '" + program_.file("out/" + c.output) +
                                  "' '" + c.unknown + "' '" + c.known + "'");
        // The known file still converts, so the job ends with exit code 0.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string log = onlyLog();
        EXPECT_THAT(log, HasSubstr("ファイル種別：不明\r\n"));
        // The kind must be written as 不明 and never left empty after the colon.
        EXPECT_THAT(log, ::testing::Not(HasSubstr("ファイル種別：\r\n")));
    }
}

// Answers run out after the given ones, and every further question is answered No.
TEST_F(JobRunTest, QuestionsBeyondTheGivenAnswersAreAnsweredNo) {
    const std::string a = lineFile("a.txt", 1);
    // An existing file makes the job ask whether to overwrite it. With no answers given it gets
    // No, fails with exit code 1 and leaves no log.
    writeLines(program_.file("out/old.shp"), {"old"});
    const JobRun run = jobrun("--kind line --row 3 --out '" + program_.file("out/old.shp") + "' '" + a + "'");
    EXPECT_EQ(run.output, "box: 名前を付けて保存 | 既にシェープファイルが存在します、上書きしますか？\nresult: failure\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(logs().empty());

    // Yes overwrites the file and No declines the map. One input file gives 3 features.
    const JobRun yes = jobrun("--kind line --row 3 --answer yes --answer no --out '" + program_.file("out/old.shp") +
                              "' '" + a + "'");
    EXPECT_THAT(yes.output, ::testing::EndsWith("result: success\n"));
    EXPECT_THAT(ogrinfo(program_.file("out/old.shp")), HasSubstr("Feature Count: 3"));
}

// Exit code 2 marks a command line the runner refuses: first an unknown kind, then no input file.
TEST_F(JobRunTest, AWrongCommandLineIsRefused) {
    EXPECT_EQ(jobrun("--kind nothing --row 0 --out x in").exitCode, 2);
    EXPECT_EQ(jobrun("--kind line --row 3 --out x").exitCode, 2);
}

}  // namespace
