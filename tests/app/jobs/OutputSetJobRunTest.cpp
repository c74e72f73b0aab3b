// Every name a job writes counts as its output, in any letter case: an input named like a derived table
// refuses the job, a lone earlier one is asked about; one rule for read-only earlier files in every kind;
// boxes that name the file, folder or log a job could not use. Whole jobs through the headless job runner.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;
using ::testing::EndsWith;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::string kInputRefusal =
    "box: 指定エラー | 入力ファイルが出力によって上書きまたは削除されるため変換できません、出力先を指定し直して下さい ";
const std::string kListQuestion = "box: 名前を付けて保存 | 既に下記のファイルが存在します、上書きしますか？ ";
const std::string kReadOnly = "box: 指定エラー | 読み取り専用のファイルは上書きできません、出力先を指定し直して下さい ";

class OutputSetJobRun : public JobKindFixture {
protected:
    void landPrice() {
        const gen::PointGenLayer layer = gen::landPriceLayer();
        writeCatalogue(program_.path(), {{CatalogKind::Point, 8, layer.name, layer.headerKey, pointItems(layer)}});
        gen::PointFileOptions o;
        o.points = 4;
        o.year = "2001";
        gen::writeFixedPointFile(input_, layer, o);
    }
    JobRun job(const std::string& arguments, const std::string& answers, const std::string& input,
               const std::string& output) const {
        return jobrun(arguments + " " + answers + " --out '" + output + "' '" + input + "'");
    }
    const std::string out_ = program_.file("out/chika");
};

// A land-price input named as the job's "_Z" or "_Z2" table, its extension in any letter case, is refused
// and kept; a lone earlier "_Z" table is named in the question, and No keeps it.
TEST_F(OutputSetJobRun, ADerivedTableIsAnOutputInAnyLetterCase) {
    landPrice();
    const std::string land = bytesOf(input_);
    for (const char* name : {"chika_Z.dbf", "chika_Z.DBF", "chika_Z2.Dbf"}) {
        SCOPED_TRACE(name);
        const std::string input = program_.file(std::string("out/") + name);
        writeBytes(input, land);
        const JobRun run = job("--kind point --row 8", "--answer yes --answer yes --answer no", input, out_ + ".shp");
        EXPECT_THAT(run.output, HasSubstr(kInputRefusal + input + "\n"));
        EXPECT_THAT(run.output, EndsWith("result: failure\n"));
        EXPECT_EQ(bytesOf(input), land);
        fs::remove(input);
    }
    writeBytes(out_ + "_Z.DBF", "the earlier table");
    const JobRun run = job("--kind point --row 8", "--answer no", input_, out_ + ".shp");
    EXPECT_THAT(run.output, HasSubstr(kListQuestion + out_ + "_Z.DBF\n"));
    EXPECT_THAT(run.output, EndsWith("result: failure\n"));
    EXPECT_EQ(bytesOf(out_ + "_Z.DBF"), "the earlier table");
    EXPECT_FALSE(fs::exists(out_ + ".shp"));
}

// An earlier file marked read-only is kept and the job refused naming it, in every kind: the point and
// line jobs used to replace it after the question, the area job to refuse without a cause.
TEST_F(OutputSetJobRun, AReadOnlyEarlierFileIsRefusedNamingItInEveryKind) {
    for (const JobKind kind : {JobKind::PointFixed, JobKind::Line, JobKind::Table, JobKind::Mesh, JobKind::Area}) {
        SCOPED_TRACE(name(kind));
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
        const JobSetup setup = setUp(kind);
        const std::string output = program_.file(kind == JobKind::Table ? "out/result.dbf" : "out/result.shp");
        ASSERT_EQ(job(setup.arguments, "", input_, output).exitCode, 0);
        const auto earlier = folderFiles(program_.file("out"));
        ::chmod(output.c_str(), 0444);
        const JobRun run = job(setup.arguments, "--answer yes", input_, output);
        EXPECT_THAT(run.output, HasSubstr(kReadOnly + output + "\n"));
        EXPECT_THAT(run.output, EndsWith("result: failure\n"));
        EXPECT_EQ(folderFiles(program_.file("out")), earlier);
        ::chmod(output.c_str(), 0644);
    }
}

// The boxes name what could not be used: an output name holding a line end, a "Log" folder that is missing.
TEST_F(OutputSetJobRun, BoxesNameTheFileOrFolderThatCouldNotBeUsed) {
    const JobSetup line = setUp(JobKind::Line);
    const std::string broken = program_.file("out/re\nsult.shp");
    JobRun run = job(line.arguments, "", input_, broken);
    // The runner prints each line end of a box as a blank.
    EXPECT_THAT(run.output, HasSubstr("出力ファイル名に改行文字が含まれているため使用できません、出力先を指定し直して下さい " +
                                      program_.file("out/re sult.shp")));
    EXPECT_THAT(run.output, EndsWith("result: failure\n"));
    EXPECT_TRUE(fs::is_empty(program_.file("out")));

    fs::remove_all(program_.file("Log"));
    run = job(line.arguments, "", input_, program_.file("out/result.shp"));
    EXPECT_THAT(run.output, HasSubstr("76 パスが見つかりません。（" + program_.file("Log/")));
    EXPECT_THAT(run.output, EndsWith("result: failure\n"));
    fs::create_directories(program_.file("Log"));
}

}  // namespace
