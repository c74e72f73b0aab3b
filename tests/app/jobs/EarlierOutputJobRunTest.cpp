// Jobs over the outputs of earlier jobs, through the headless job runner: a job that cannot make a right
// output (an item the catalogue does not define, a table that would be a shapefile's own) says so and
// leaves every earlier file byte for byte; a job that would overwrite an earlier file of another kind asks
// first; a replaced output takes the files that described the earlier one with it and keeps the user's
// metadata.
#include <gmock/gmock.h>

#include <filesystem>
#include <cctype>
#include <map>
#include <set>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/GisCompanions.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Snapshot = std::map<std::string, std::string>;

// The "Feature Count: n" line of what ogrinfo printed; empty when there is none.
std::string featureCount(const std::string& info) {
    const std::size_t at = info.find("Feature Count: ");
    return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
}

class EarlierOutputJobRun : public JobKindFixture {
protected:
    Snapshot outputs() const {
        Snapshot files;
        for (const auto& e : fs::directory_iterator(program_.file("out")))
            files[e.path().filename().string()] = readFile(e.path().string());
        return files;
    }
    // A job of the kind set up last over its input into out/result; answers as given (the closing question
    // is answered No when no answer is left).
    JobRun job(const JobSetup& setup, const std::string& answers, const std::string& output = "result") const {
        return jobrun(setup.arguments + " " + answers + " --out '" + program_.file("out/" + output) + "' '" + input_ + "'");
    }
    void emptyOutputs() const {
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
    }

    const std::string result_ = program_.file("out/result");
};

TEST_F(EarlierOutputJobRun, ATableOverTheTableOfAShapefileIsRefusedNamingItAndTheShapefileStaysWhole) {
    ASSERT_EQ(job(setUp(JobKind::Line), "--answer no").exitCode, 0);
    const Snapshot earlier = outputs();
    ASSERT_TRUE(earlier.count("result.shp") && earlier.count("result.dbf"));

    const JobRun run = job(setUp(JobKind::Table), "--answer no", "result.dbf");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("box: 指定エラー | 指定されたDBFファイルは下記のシェープファイルの属性ファイルのため"
                                      "上書きできません、出力先を指定し直して下さい " +
                                      result_ + ".shp\n"));
    EXPECT_THAT(run.output, EndsWith("result: failure\n"));
    EXPECT_EQ(outputs(), earlier);
    EXPECT_THAT(ogrinfo(result_ + ".shp"), HasSubstr("Feature Count: 3"));
    // Refused before the job began: no log of it.
    EXPECT_EQ(logs().size(), 1u);
}

TEST_F(EarlierOutputJobRun, AShapeJobOverAnEarlierTableAsksFirstAndNoKeepsTheTable) {
    ASSERT_EQ(job(setUp(JobKind::Table), "--answer no").exitCode, 0);
    const Snapshot earlier = outputs();
    ASSERT_EQ(earlier.size(), 1u);
    const std::string question = "box: 名前を付けて保存 | 既に下記のファイルが存在します、上書きしますか？ " + result_ + ".dbf\n";

    for (JobKind kind : {JobKind::Line, JobKind::PointFixed, JobKind::Mesh}) {
        SCOPED_TRACE(name(kind));
        const JobRun declined = job(setUp(kind), "--answer no");
        EXPECT_THAT(declined.output, HasSubstr(question));
        EXPECT_THAT(declined.output, EndsWith("result: failure\n"));
        EXPECT_EQ(outputs(), earlier);
    }

    const JobRun accepted = job(setUp(JobKind::Line), "--answer yes --answer no");
    EXPECT_THAT(accepted.output, HasSubstr(question));
    EXPECT_THAT(accepted.output, EndsWith("result: success\n"));
    EXPECT_THAT(ogrinfo(result_ + ".shp"), HasSubstr("Feature Count: 3"));
}

TEST_F(EarlierOutputJobRun, AnItemWithoutItsCatalogueLineIsRefusedAndTheEarlierOutputStaysWhole) {
    for (JobKind kind : {JobKind::PointFixed, JobKind::Line, JobKind::Table, JobKind::Mesh, JobKind::Area}) {
        SCOPED_TRACE(name(kind));
        emptyOutputs();
        const JobSetup setup = setUp(kind);
        ASSERT_EQ(job(setup, "--answer no").exitCode, 0);
        const Snapshot earlier = outputs();

        // The item's DataDBF.csv line is removed; its item lines stay.
        writeBytes(program_.file("DataDBF.csv"), joined({linesOf(readFile(program_.file("DataDBF.csv"))).front()}));
        // Yes to replacing the earlier output: the refusal still comes before anything is written.
        const JobRun run = job(setup, "--answer yes --answer no");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr("の定義がDataDBF.csvにありません。このデータは変換できません。"));
        EXPECT_EQ(outputs(), earlier);
    }
}

// Files that other programs leave beside an output and that describe its data: the spatial and record
// indexes of the shapes, the attribute indexes and the code page of the table. The user's metadata stays.
TEST_F(EarlierOutputJobRun, AReplacedOutputTakesTheFilesDescribingTheEarlierOneWithItAndKeepsTheUsersMetadata) {
    // ".qpj": another program's projection file, which would go on naming the earlier datum.
    const std::vector<std::string> shapeCompanions = {".qix", ".sbn", ".sbx", ".fix", ".qpj", ".cpg", ".ain", ".aih", ".atx"};
    const std::vector<std::string> tableCompanions = {".cpg", ".ain", ".aih", ".atx"};
    struct Case {
        JobKind kind;
        const char* replaceAnswers;
    };
    for (const Case c : {Case{JobKind::Line, "--answer yes --answer no"}, Case{JobKind::Area, "--answer yes --answer no"},
                         Case{JobKind::Table, "--answer no"}}) {
        SCOPED_TRACE(name(c.kind));
        emptyOutputs();
        const JobSetup setup = setUp(c.kind);
        ASSERT_EQ(job(setup, "--answer no").exitCode, 0);
        const bool table = c.kind == JobKind::Table;
        const std::string data = result_ + (table ? ".dbf" : ".shp");
        const std::string counted = featureCount(ogrinfo(data));
        ASSERT_FALSE(counted.empty());
        for (const std::string& ext : table ? tableCompanions : shapeCompanions)
            writeBytes(result_ + ext, "describes the earlier output");
        writeBytes(result_ + ".shp.xml", UserMetadata);

        const JobRun run = job(setup, c.replaceAnswers);
        EXPECT_THAT(run.output, EndsWith("result: success\n"));
        for (const std::string& ext : table ? tableCompanions : shapeCompanions)
            EXPECT_FALSE(fs::exists(result_ + ext)) << ext;
        EXPECT_EQ(readFile(result_ + ".shp.xml"), UserMetadata);
        EXPECT_EQ(featureCount(ogrinfo(data)), counted);
    }
}

// A shapefile copied from Windows media carries its extensions in upper case: it is the same shapefile to
// every check and every replace. A table job refuses to write its table, a shape job asks and, on Yes,
// replaces it whole; nothing of it stays beside the new files to be read in their place.
TEST_F(EarlierOutputJobRun, AShapefileWithUpperCaseExtensionsIsRefusedOrAskedAboutAsALowerCaseOne) {
    const std::string refusal = "box: 指定エラー | 指定されたDBFファイルは下記のシェープファイルの属性ファイルのため"
                                "上書きできません、出力先を指定し直して下さい ";
    for (const bool tableLowerCase : {false, true}) {
        SCOPED_TRACE(tableLowerCase ? "X.SHP, X.SHX, X.dbf" : "X.SHP, X.SHX, X.DBF");
        emptyOutputs();
        ASSERT_EQ(job(setUp(JobKind::Line), "--answer no").exitCode, 0);
        for (const char* ext : {".shp", ".shx", ".dbf", ".prj"}) {
            std::string upper = ext;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!(tableLowerCase && std::string(ext) == ".dbf")) fs::rename(result_ + ext, result_ + upper);
        }
        const Snapshot earlier = outputs();

        const JobRun table = job(setUp(JobKind::Table), "--answer no", "result.dbf");
        EXPECT_THAT(table.output, HasSubstr(refusal + result_ + ".SHP\n"));
        EXPECT_THAT(table.output, EndsWith("result: failure\n"));
        EXPECT_EQ(outputs(), earlier);

        const JobRun declined = job(setUp(JobKind::Line), "--answer no");
        EXPECT_THAT(declined.output, HasSubstr("box: 名前を付けて保存 | 既にシェープファイルが存在します、上書きしますか？\n"));
        EXPECT_EQ(outputs(), earlier);

        const JobRun replaced = job(setUp(JobKind::Line), "--answer yes --answer no");
        EXPECT_THAT(replaced.output, EndsWith("result: success\n"));
        Snapshot now = outputs();
        std::set<std::string> names;
        for (const auto& [name, bytes] : now) names.insert(name);
        EXPECT_EQ(names, (std::set<std::string>{"result.dbf", "result.prj", "result.shp", "result.shx"}));
    }
}

// The question names every file the job would replace or remove; a file of another kind alone (a lone
// .prj, an index) is not removed unasked; no input file of the job is ever replaced or removed.
TEST_F(EarlierOutputJobRun, EveryFileAJobWouldReplaceIsAskedAboutAndNoInputIsEverTouched) {
    const std::string question = "box: 名前を付けて保存 | 既に下記のファイルが存在します、上書きしますか？ ";
    const std::string inputRefusal = "box: 指定エラー | 入力ファイルが出力によって上書きまたは削除されるため変換できません、"
                                     "出力先を指定し直して下さい ";
    const JobSetup line = setUp(JobKind::Line);
    const std::string lines = readFile(input_);

    // A user's lone .prj: asked about, and kept on No.
    emptyOutputs();
    writeBytes(result_ + ".prj", "the user's projection");
    JobRun run = job(line, "--answer no");
    EXPECT_THAT(run.output, HasSubstr(question + result_ + ".prj\n"));
    EXPECT_EQ(readFile(result_ + ".prj"), "the user's projection");
    EXPECT_FALSE(fs::exists(result_ + ".shp"));

    // An input named as the output's .prj, with a datum and without one: refused, the input kept.
    for (const char* datum : {"2000", "-1"}) {
        SCOPED_TRACE(datum);
        emptyOutputs();
        writeBytes(result_ + ".prj", lines);
        run = jobrun(line.arguments + " --datum " + datum + " --answer yes --answer no --out '" + result_ + ".shp' '" +
                     result_ + ".prj'");
        EXPECT_THAT(run.output, HasSubstr(inputRefusal + result_ + ".prj\n"));
        EXPECT_THAT(run.output, EndsWith("result: failure\n"));
        EXPECT_EQ(readFile(result_ + ".prj"), lines);
    }

    // An input named as an index: beside no earlier shapefile it is no output's and stays; beside an
    // earlier one it would go with it, so the job is refused.
    emptyOutputs();
    writeBytes(result_ + ".sbn", lines);
    run = jobrun(line.arguments + " --answer no --out '" + result_ + ".shp' '" + result_ + ".sbn'");
    EXPECT_THAT(run.output, EndsWith("result: success\n"));
    EXPECT_EQ(readFile(result_ + ".sbn"), lines);
    run = jobrun(line.arguments + " --answer yes --answer no --out '" + result_ + ".shp' '" + result_ + ".sbn'");
    EXPECT_THAT(run.output, HasSubstr(inputRefusal + result_ + ".sbn\n"));
    EXPECT_EQ(readFile(result_ + ".sbn"), lines);

    // An input named as the code page, which any new table would be read by: refused, kept.
    emptyOutputs();
    writeBytes(result_ + ".cpg", lines);
    run = jobrun(line.arguments + " --answer yes --answer no --out '" + result_ + ".shp' '" + result_ + ".cpg'");
    EXPECT_THAT(run.output, HasSubstr(inputRefusal + result_ + ".cpg\n"));
    EXPECT_EQ(readFile(result_ + ".cpg"), lines);
}

}  // namespace
