// Every name a job writes counts as its output, in any letter case: an input named like a derived table
// refuses the job, a lone earlier one is asked about; one rule for read-only earlier files in every kind;
// boxes that name the file, folder or log a job could not use. Whole jobs through the headless job runner.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

const std::string kInputRefusal =
    "box: 指定エラー | 入力ファイルが出力によって上書きまたは削除されるため変換できません、出力先を指定し直して下さい ";
const std::string kListQuestion = "box: 名前を付けて保存 | 既に下記のファイルが存在します、上書きしますか？ ";
const std::string kReadOnly = "box: 指定エラー | 読み取り専用のファイルは上書きできません、出力先を指定し直して下さい ";

class OutputSetJobRun : public JobKindFixture {
protected:
    void landPrice() { writeLandPriceInput(program_, input_, 4); }
    // A four-way mesh file of nine records and its row; the job's arguments.
    std::string fourSeasons() {
        writeCatalogue(program_.path(), {{CatalogKind::Mesh, 4, "波向・海霧・自然漁場２次メッシュ", "M99",
                                          lineItems(gen::layerItems(gen::MeshLayerKind::FourWay)), 2, 0}});
        gen::MeshFileOptions o;
        o.records = 9;
        o.kind = gen::MeshLayerKind::FourWay;
        gen::writeMeshFile(input_, gen::makeMeshFileModel(o));
        return "--kind mesh --row 4";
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
    const std::string land = readFile(input_);
    for (const char* name : {"chika_Z.dbf", "chika_Z.DBF", "chika_Z2.Dbf"}) {
        SCOPED_TRACE(name);
        const std::string input = program_.file(std::string("out/") + name);
        writeBytes(input, land);
        const JobRun run = job("--kind point --row 8", "--answer yes --answer yes --answer no", input, out_ + ".shp");
        EXPECT_THAT(run.output, HasSubstr(kInputRefusal + input + "\n"));
        EXPECT_THAT(run.output, EndsWith("result: failure\n"));
        EXPECT_EQ(readFile(input), land);
        fs::remove(input);
    }
    writeBytes(out_ + "_Z.DBF", "the earlier table");
    const JobRun run = job("--kind point --row 8", "--answer no", input_, out_ + ".shp");
    EXPECT_THAT(run.output, HasSubstr(kListQuestion + out_ + "_Z.DBF\n"));
    EXPECT_THAT(run.output, EndsWith("result: failure\n"));
    EXPECT_EQ(readFile(out_ + "_Z.DBF"), "the earlier table");
    EXPECT_FALSE(fs::exists(out_ + ".shp"));
}

// An earlier file marked read-only is kept and the job refused naming it, in every kind, before the
// question, with its cause.
TEST_F(OutputSetJobRun, AReadOnlyEarlierFileIsRefusedNamingItInEveryKind) {
    for (const JobKind kind : {JobKind::PointFixed, JobKind::Line, JobKind::Table, JobKind::Mesh, JobKind::Area}) {
        SCOPED_TRACE(name(kind));
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
        const JobSetup setup = setUp(kind);
        const std::string output = program_.file(kind == JobKind::Table ? "out/result.dbf" : "out/result.shp");
        ASSERT_EQ(job(setup.arguments, "", input_, output).exitCode, 0);
        const auto earlier = filesIn(program_.file("out"));
        ::chmod(output.c_str(), 0444);
        const JobRun run = job(setup.arguments, "--answer yes", input_, output);
        EXPECT_THAT(run.output, HasSubstr(kReadOnly + output + "\n"));
        EXPECT_THAT(run.output, EndsWith("result: failure\n"));
        EXPECT_EQ(filesIn(program_.file("out")), earlier);
        ::chmod(output.c_str(), 0644);
    }
}

// A deep output folder (paths of about 4,000 bytes): every output of each kind of multi-output job is put in place,
// none stays hidden as a temporary and no earlier one stays beside the new ones. The set's note and the
// commit's list of such paths were read only up to 16 KiB and 4 KiB.
TEST_F(OutputSetJobRun, EveryOutputOfASetComesInADeepFolder) {
    std::string deep = program_.file("out");
    while (deep.size() < 3700) deep += "/" + std::string(250, 'd');
    fs::create_directories(deep);
    const std::string base = deep + "/" + std::string(4000 - deep.size() - 12, 'r');
    struct Case {
        const char* name;
        std::function<std::string()> setUp;  // the job's arguments
        std::vector<std::string> outputs;     // suffixes of the base
    };
    const Case cases[] = {
        {"area, polygons and both attached",
         [&] { return setUp(JobKind::Area).arguments + " --polygons yes --attached both"; },
         {".shp", ".shx", ".dbf", "_P.shp", "_P.dbf", "_L.shp", "_L.dbf"}},
        {"land price split", [&] { landPrice(); return std::string("--kind point --row 8"); },
         {".shp", ".dbf", "_Z.dbf"}},
        {"port, split into tables",
         [&] {
             const gen::PointGenLayer port = gen::portLayer(593);
             writeCatalogue(program_.path(), {pointCatalogueRow(1, port)});
             gen::PointFileOptions o;
             o.points = 4;
             gen::writeFixedPointFile(input_, port, o);
             return std::string("--kind point --row 1");
         },
         {".shp", ".dbf", "_S53.dbf", "_S57.dbf", "_S61.dbf"}},
        {"railway lines and stations",
         [&] {
             gen::LineFileOptions o = coastlineFile(1);
             o.item = gen::LineItem::Railway;
             o.headerKey = "N02-RW";
             o.stations = 4;
             writeCatalogue(program_.path(), {{CatalogKind::Line, 26, "鉄道", o.headerKey, lineItems(gen::ordinaryLedgerItems())}});
             gen::writeLineFile(input_, gen::makeLineFileModel(o));
             // The stations come with a job of the nationwide dialog, the whole country ticked.
             writeLines(program_.file("DataView.csv"), {"1,01,北海道", "2,01,533945,a", "2,01,533946,b"});
             return std::string("--nationwide --all --kind line --row 26");
         },
         {".shp", ".dbf", "_駅名.shp", "_駅名.shx", "_駅名.dbf"}},
        {"four seasons", [&] { return fourSeasons(); },
         {"1.shp", "1.dbf", "2.shp", "3.shp", "4.shp", "4.dbf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(deep)) fs::remove(e.path());
        const std::string arguments = c.setUp();
        ASSERT_EQ(job(arguments, "--answer yes --answer no", input_, base + ".shp").exitCode, 0);
        const auto first = filesIn(deep);
        // The second job over the first: answered Yes to the question, split again, no map.
        const JobRun run = job(arguments + " --datum -1", "--answer yes --answer yes --answer no", input_, base + ".shp");
        ASSERT_THAT(run.output, EndsWith("result: success\n"));
        const auto now = filesIn(deep);
        for (const std::string& suffix : c.outputs) {
            const std::string name = fs::path(base + suffix).filename().string();
            EXPECT_TRUE(now.count(name)) << suffix;
        }
        for (const auto& [name, bytes] : now) EXPECT_NE(name[0], '.') << "a hidden leftover";
        // Without a datum the earlier .prj files go; every other output is replaced.
        const auto projections = [](const std::map<std::string, std::string>& files) {
            return std::count_if(files.begin(), files.end(), [](const auto& f) { return f.first.ends_with(".prj"); });
        };
        EXPECT_GT(projections(first), 0);
        EXPECT_EQ(projections(now), 0);
        EXPECT_EQ(now.size() + static_cast<std::size_t>(projections(first)), first.size());
    }
}

// The boxes name what could not be used: an output name holding a line end, a "Log" folder that is missing.
// Every output under one name is the job's that writes there now: a second job over the outputs of a first
// one of another shape names each earlier file it does not write in its question; answered No, every
// file stays byte for byte; answered Yes, the folder holds the second job's outputs alone (no earlier
// "_P" or "_L" beside polygons of another datum, no earlier seasons or split tables beside new points).
TEST_F(OutputSetJobRun, ASecondJobOwnsEveryOutputUnderItsNameAndNamesWhatItRemoves) {
    struct Case {
        const char* name;
        std::function<std::string()> first, second;  // each sets up its input and gives its arguments
        std::vector<std::string> named;              // earlier files the question names (suffixes of the base)
        std::set<std::string> after;                 // the folder after Yes (suffixes of the base)
    };
    const Case cases[] = {
        {"area with both attached and a datum, then polygons alone of another datum",
         [&] { return setUp(JobKind::Area).arguments + " --attached both --datum 2000"; },
         [&] { return setUp(JobKind::Area).arguments + " --attached none --datum 0"; },
         {"_P.shp", "_P.shx", "_P.dbf", "_P.prj", "_L.shp", "_L.dbf", "_L.prj"},
         {".shp", ".shx", ".dbf", ".prj"}},
        {"area with both attached, then boundary lines alone without a datum",
         [&] { return setUp(JobKind::Area).arguments + " --attached both --datum 2000"; },
         [&] { return setUp(JobKind::Area).arguments + " --polygons no --attached lines --datum -1"; },
         {".shp", "_P.shp", "_P.dbf"},
         {"_L.shp", "_L.shx", "_L.dbf"}},
        {"four seasons, then points", [&] { return fourSeasons(); }, [&] { return setUp(JobKind::PointFixed).arguments; },
         {"1.shp", "2.dbf", "4.shx"},
         {".shp", ".shx", ".dbf", ".prj"}},
        {"points, then four seasons", [&] { return setUp(JobKind::PointFixed).arguments; }, [&] { return fourSeasons(); },
         {".shp", ".dbf"},
         {"1.shp", "1.shx", "1.dbf", "1.prj", "2.shp", "2.shx", "2.dbf", "2.prj", "3.shp", "3.shx", "3.dbf", "3.prj",
          "4.shp", "4.shx", "4.dbf", "4.prj"}},
    };
    const std::string base = program_.file("out/result");
    const auto suffixes = [&] {
        std::set<std::string> names;
        for (const auto& [name, bytes] : filesIn(program_.file("out"))) names.insert(name.substr(std::string("result").size()));
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyOutputsAndLogs();
        ASSERT_THAT(job(c.first(), "--answer no", input_, base + ".shp").output, EndsWith("result: success\n"));
        const auto earlier = filesIn(program_.file("out"));
        const std::string arguments = c.second();

        const JobRun declined = job(arguments, "--answer no", input_, base + ".shp");
        for (const std::string& suffix : c.named)
            EXPECT_THAT(declined.output, ::testing::AnyOf(HasSubstr(base + suffix + " "), HasSubstr(base + suffix + "\n")));
        EXPECT_THAT(declined.output, EndsWith("result: failure\n"));
        EXPECT_EQ(filesIn(program_.file("out")), earlier);

        const JobRun run = job(arguments, "--answer yes --answer no --answer no --answer no --answer no", input_, base + ".shp");
        EXPECT_THAT(run.output, EndsWith("result: success\n"));
        EXPECT_EQ(suffixes(), c.after);
    }
}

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
