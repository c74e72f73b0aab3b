// Area jobs through the headless job runner with the real polygon library and the real Brunhale: generated
// area files in, polygons and attached outputs read back with ogrinfo, the library's boxes printed in
// their turn.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "platform/text/LineWriter.h"
#include "tests/app/jobs/JobRunFixture.h"
#include "tests/tools/gen/AreaFileGen.h"
#include "tests/tools/gen/BasinFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;
using ::testing::StartsWith;

namespace {

class AreaJobRunTest : public JobRunFixture {
protected:
    AreaJobRunTest() { fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", program_.file("libOstrand.so")); }

    // Generated area-structure files of a row and the catalogue row that describes them (with the
    // catchment row, which the catchment job needs).
    std::vector<std::string> structureFiles(int row, int files, const std::map<std::string, std::string>& fixed = {},
                                            int cols = 3, int rows = 2, const std::string& folder = "in/area") {
        datagen::AreaStructureOptions o;
        o.row = row;
        o.fixed_values = fixed;
        o.grid.cols = cols;
        o.grid.rows = rows;
        o.grid.files = files;
        o.grid.vertices_per_link = 4;
        const datagen::AreaStructureModel m = datagen::generate_area_structure_files(program_.file(folder), o);
        writeAreaCatalogue({datagen::area_catalogue_line(m, "面" + std::to_string(row))},
                           datagen::area_catalogue_item_lines(m, "面" + std::to_string(row)));
        std::vector<std::string> paths;
        for (const auto& f : m.files) paths.push_back(f.path);
        return paths;
    }
    void writeAreaCatalogue(const std::vector<std::string>& rows, const std::vector<std::string>& items) {
        text::LineWriter data(program_.file("DataDBF.csv"), text::LineWriter::Mode::Replace);
        data.writeLine(text::toCp932("種別,行,名称,フラグ1,全国ファイル可,フラグ3,フラグ4,フラグ5,フラグ6,ヘッダキー,項目数,メッシュ階層,細分区画"));
        for (const std::string& r : rows) data.writeLine(r);
        data.close();
        text::LineWriter item(program_.file("DataDBFItem.csv"), text::LineWriter::Mode::Replace);
        item.writeLine(text::toCp932("種別,行,レイヤキー,項目番号,備考,項目名,型,幅,出力,開始位置"));
        for (const std::string& i : items) item.writeLine(i);
        item.close();
    }
    // The catchment row, a catchment tree file of these lines and generated catchment files: one row of the
    // given codes, or the generator's own grid where none are given.
    std::vector<std::string> catchmentFiles(const std::vector<std::string>& tree,
                                            const std::vector<std::string>& codes = {}) {
        writeAreaCatalogue({text::toCp932("2,10,流域界・非集水域,0,0,0,0,0,0,W12-52A,0")}, {});
        writeLines(program_.file("DataSyusui.csv"), tree);
        datagen::BasinGenOptions o;
        if (!codes.empty()) {
            o.cols = static_cast<int>(codes.size());
            o.rows = 1;
            o.codes = codes;
        }
        return datagen::generate_basin_files(program_.file("in/basin"), o).files;
    }
    static std::string quoted(const std::vector<std::string>& files) {
        std::string s;
        for (const std::string& f : files) s += " '" + f + "'";
        return s;
    }
    std::string out(const std::string& name) const { return program_.file("out/" + name); }
};

// The lines of a file without their ends, and a file written back from lines (CR LF).
std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string bytes = readFile(path), line;
    for (char c : bytes) {
        if (c == '\n') lines.push_back(line), line.clear();
        else if (c != '\r') line += c;
    }
    return lines;
}
void writeFileLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The geometries ogrinfo printed, in feature order.
std::vector<std::string> geometries(const std::string& info) {
    std::vector<std::string> v;
    for (std::size_t at = info.find("\n  POLYGON"); at != std::string::npos; at = info.find("\n  POLYGON", at + 1))
        v.push_back(info.substr(at + 3, info.find('\n', at + 1) - at - 3));
    return v;
}

// Each question names the shapefile it offers.
std::string question(const std::string& shapefile) {
    return "box: ﾒｯｾｰｼﾞ | 変換されたシェープファイルをマップに追加しますか？ " + shapefile + "\n";
}

std::string countsBox(int total, int made, const std::string& shapefile) {
    return "box: ﾒｯｾｰｼﾞ | 全ポリゴンデータ = " + std::to_string(total) + "　中　ポリゴンデータ = " + std::to_string(made) +
           " 件作成されました。 変換されたシェープファイルをマップに追加しますか？ " + shapefile + "\n";
}

TEST_F(AreaJobRunTest, AreaRowZeroOverTwoFilesWritesAsManyPolygonsAsTheBoxSaysAndTheAttachedOutputs) {
    const std::vector<std::string> files = structureFiles(0, 2);
    const JobRun run = jobrun("--kind area --row 0 --out '" + out("都市") + "'" + quoted(files));
    EXPECT_EQ(run.output, countsBox(6, 6, out("都市.shp")) + question(out("都市_P.shp")) + question(out("都市_L.shp")) +
                              "result: success\n");
    EXPECT_EQ(run.exitCode, 0);

    const std::string polygons = ogrinfo(out("都市.shp"));
    EXPECT_THAT(polygons, HasSubstr("Geometry: Polygon"));
    EXPECT_THAT(polygons, HasSubstr("Feature Count: 6"));
    EXPECT_THAT(ogrinfo(out("都市_P.shp")), HasSubstr("Feature Count: 6"));
    EXPECT_THAT(ogrinfo(out("都市_L.shp")), HasSubstr("Geometry: Line String"));

    const std::string log = onlyLog();
    EXPECT_THAT(log, StartsWith("[面データ]データ変換開始。\r\n開始時刻："));
    EXPECT_THAT(log, HasSubstr("> 処理終了\r\n"));
    const auto attached = log.find("[面データ]付属変換開始。");
    ASSERT_NE(attached, std::string::npos);
    EXPECT_GT(attached, log.find("> 処理終了"));
    EXPECT_THAT(log.substr(attached), HasSubstr("変換終了。"));
    for (const char* left : {"MakeShapeFile.fil_H", "MakeShapeFile.fil_D", "xxtmpPolygonDabaDB.mdb"})
        EXPECT_FALSE(fs::exists(program_.file(left))) << left;
}

TEST_F(AreaJobRunTest, AreaRowTwoWithPolygonsWritesThemFromTheWholeFile) {
    const std::vector<std::string> files = structureFiles(2, 1);
    const JobRun run = jobrun("--kind area --row 2 --polygons yes --attached none --out '" + out("保全") + "'" +
                              quoted(files));
    EXPECT_EQ(run.output, countsBox(6, 6, out("保全.shp")) + "result: success\n");
    EXPECT_THAT(ogrinfo(out("保全.shp")), HasSubstr("Feature Count: 6"));
    EXPECT_FALSE(fs::exists(out("保全_P.shp")));
}

TEST_F(AreaJobRunTest, WithoutPolygonsOnlyTheTickedOutputIsWritten) {
    const std::vector<std::string> files = structureFiles(0, 1);
    const JobRun run = jobrun("--kind area --row 0 --polygons no --attached points --out '" + out("点") + "'" +
                              quoted(files));
    EXPECT_EQ(run.output, question(out("点_P.shp")) + "result: success\n");
    EXPECT_FALSE(fs::exists(out("点.shp")));
    EXPECT_THAT(ogrinfo(out("点_P.shp")), HasSubstr("Feature Count: 6"));
    EXPECT_FALSE(fs::exists(out("点_L.shp")));
    EXPECT_THAT(onlyLog(), StartsWith("[面データ]付属変換開始。"));
}

TEST_F(AreaJobRunTest, ACatchmentJobWithTwoOfThreeCodesChosenInTheDialogWritesThoseTwo) {
    const std::vector<std::string> basins =
        catchmentFiles({"1,81", "2,81,81001,一の川", "2,81,81002,二の川", "2,81,81003,三の川"}, {"81001", "81002", "81003"});
    const JobRun run = jobrun("--kind area --row 10 --attached none --catchments 81001,81003 --out '" +
                              out("流域") + "'" + quoted(basins));
    EXPECT_EQ(run.output, countsBox(2, 2, out("流域.shp")) + "result: success\n");
    const std::string info = ogrinfo(out("流域.shp"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 2"));
    EXPECT_THAT(info, HasSubstr("ID[\"EPSG\",4301]"));
    EXPECT_THAT(info, HasSubstr("81001"));
    EXPECT_THAT(info, HasSubstr("81003"));
    EXPECT_THAT(info, ::testing::Not(HasSubstr("81002")));
}

// A second catchment job under the first one's name, of other catchments, another datum and no attached
// output: the question names the first job's "_P" and "_L", and its Yes leaves the new polygons alone in
// the folder, with no earlier attached output of other catchments beside them.
TEST_F(AreaJobRunTest, ASecondCatchmentJobTakesTheAttachedOutputsOfTheFirstAway) {
    const std::vector<std::string> basins =
        catchmentFiles({"1,81", "2,81,81001,一の川", "2,81,81002,二の川", "2,81,81003,三の川"}, {"81001", "81002", "81003"});
    const JobRun first = jobrun("--kind area --row 10 --attached both --datum 2000 --catchments 81001,81002,81003 --out '" +
                                out("流域") + "'" + quoted(basins));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(out("流域_P.shp")));
    ASSERT_TRUE(fs::exists(out("流域_L.shp")));

    const JobRun second = jobrun("--kind area --row 10 --attached none --datum 0 --catchments 81002 --answer yes --out '" +
                                 out("流域") + "'" + quoted(basins));
    EXPECT_THAT(second.output, HasSubstr(" " + out("流域_P.shp") + " "));
    EXPECT_THAT(second.output, HasSubstr(" " + out("流域_L.shp") + " "));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(sorted(program_.folder().list("out")),
              (std::vector<std::string>{"流域.dbf", "流域.prj", "流域.shp", "流域.shx"}));
    const std::string info = ogrinfo(out("流域.shp"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 1"));
    EXPECT_THAT(info, HasSubstr("ID[\"EPSG\",4301]"));
}

// The catchment tree file as shipped, empty: the catchment dialog names it and the form of its lines, for
// polygons and for the attached outputs alone, and nothing is written.
TEST_F(AreaJobRunTest, ACatchmentJobOverAnEmptyCatchmentTreeFileSaysItListsNoCatchment) {
    const std::vector<std::string> basins = catchmentFiles({});
    for (const char* polygons : {"yes", "no"}) {
        SCOPED_TRACE(polygons);
        const JobRun run = jobrun(std::string("--kind area --row 10 --polygons ") + polygons +
                                  " --attached both --out '" + out("流域") + "'" + quoted(basins));
        EXPECT_EQ(run.output,
                  "box: ｴﾗｰﾒｯｾｰｼﾞ | 集水域の情報ファイル(DataSyusui.csv)に集水域がありません。このデータは変換できません。 "
                  "地域ごとに「1,地域名」の行を、続けてその地域の集水域ごとに「2,地域名,集水域コード,集水域名」の行を"
                  "書き加えてください。\nresult: failure\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(program_.folder().list("out").empty());
        EXPECT_TRUE(logs().empty());
    }
}

TEST_F(AreaJobRunTest, ChosenCatchmentsWithoutPolygonsAreSaidAsWithoutThemAndTheJobFails) {
    const std::vector<std::string> basins = catchmentFiles({"1,99", "2,99,99999,無い川"});
    const JobRun run = jobrun("--kind area --row 10 --attached none --catchments 99999 --out '" + out("無") + "'" +
                              quoted(basins));
    // The words the job uses without polygons, in one box: no file is blamed.
    EXPECT_EQ(run.output, "box: ﾒｯｾｰｼﾞ | 選択された集水域に該当するデータがありませんでした。\nresult: failure\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(out("無.shp")));
    EXPECT_THAT(onlyLog(), HasSubstr("選択された集水域に該当するデータがありませんでした。"));
}

TEST_F(AreaJobRunTest, PolygonsGetTheProjectionFileOfTheDatumInTheShapeWritersBytes) {
    const std::vector<std::string> files = structureFiles(0, 1);
    struct Case {
        int datum;
        const char* epsg;  // empty: no .prj
    };
    for (const Case c : {Case{2000, "4612"}, Case{0, "4301"}, Case{-1, ""}}) {
        SCOPED_TRACE(c.datum);
        const std::string name = "datum" + std::to_string(c.datum);
        // An earlier .prj beside the output is replaced, or removed when none is wanted; asked about first.
        writeLines(out(name + ".prj"), {"stale"});
        const JobRun run = jobrun("--kind area --row 0 --datum " + std::to_string(c.datum) +
                                  " --attached points --answer yes --out '" + out(name) + "'" + quoted(files));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, StartsWith("box: 名前を付けて保存 | 既に下記のファイルが存在します、上書きしますか？ " +
                                           out(name + ".prj") + "\n"));
        if (*c.epsg) {
            // The representative points beside them got theirs from the shape writer.
            EXPECT_EQ(readFile(out(name + ".prj")), readFile(out(name + "_P.prj")));
            EXPECT_THAT(ogrinfo(out(name + ".shp")), HasSubstr(std::string("ID[\"EPSG\",") + c.epsg + "]"));
        } else {
            EXPECT_FALSE(fs::exists(out(name + ".prj")));
            EXPECT_FALSE(fs::exists(out(name + "_P.prj")));
        }
    }
}

// The polygons, their .prj and both attached outputs are one set: over an earlier set, on a disk with room
// for some of the new files only, a job either fails with its box and leaves the earlier three shapefiles
// byte for byte and nothing beside them, or succeeds with all three new. (Before, the polygons and the
// points were put in place one by one, and a failing "_L" left them beside the earlier boundary lines.)
TEST_F(AreaJobRunTest, OnAFullDiskTheEarlierSetStaysWholeOrTheWholeNewSetComes) {
    polygontest::SmallTmpfs disk(program_.file("disk"), "2m");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    fs::create_directories(program_.file("disk/out"));
    const std::vector<std::string> earlierFiles = structureFiles(0, 1);
    const std::vector<std::string> newFiles = structureFiles(0, 1, {}, 16, 12, "in/larger");
    const std::string base = program_.file("disk/out/都市");
    // The feature counts of the polygons, the points and the lines.
    auto counts = [](const std::string& shapes) {
        std::string c;
        for (const char* suffix : {"", "_P", "_L"}) {
            const std::string info = ogrinfo(shapes + suffix + ".shp");
            const auto at = info.find("Feature Count: ");
            c += (at == std::string::npos ? std::string("none") : info.substr(at, info.find('\n', at) - at)) + ";";
        }
        return c;
    };
    ASSERT_EQ(jobrun("--kind area --row 0 --datum 2000 --out '" + out("new") + "'" + quoted(newFiles)).exitCode, 0);
    const std::string newCounts = counts(out("new"));
    const std::uintmax_t needed = roomTakenBy(program_.file("out"));
    ASSERT_EQ(jobrun("--kind area --row 0 --datum 0 --out '" + base + "'" + quoted(earlierFiles)).exitCode, 0);
    ASSERT_EQ(filesIn(program_.file("disk/out")).size(), 12u);
    ASSERT_NE(counts(base), newCounts);

    const FreeRoomRuns runs = runAtEveryFreeRoom(
        disk, program_.file("disk/out"), needed, 8192,
        [&] { return jobrun("--kind area --row 0 --datum 2000 --answer yes --out '" + base + "'" + quoted(newFiles)); },
        [&] {
            EXPECT_EQ(filesIn(program_.file("disk/out")).size(), 12u);
            EXPECT_EQ(counts(base), newCounts);
            EXPECT_EQ(readFile(base + ".prj"), readFile(out("new.prj")));
        });
    EXPECT_GT(runs.failures, 0);
    EXPECT_GT(runs.successes, 0);
}

// An earlier output marked read-only keeps the library from writing the polygons: its failure names that
// output, not a line of an input file, and the earlier file stays.
// An earlier output marked read-only is kept under the one rule of every kind: the job is refused before
// anything is written, naming the file and that it is read-only.
TEST_F(AreaJobRunTest, AReadOnlyEarlierOutputIsRefusedNamingIt) {
    const std::vector<std::string> files = structureFiles(0, 1);
    writeFileLines(out("固定.shp"), {"earlier"});
    fs::permissions(out("固定.shp"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const JobRun run = jobrun("--kind area --row 0 --attached none --answer yes --out '" + out("固定") + "'" + quoted(files));
    EXPECT_THAT(run.output, HasSubstr("box: 指定エラー | 読み取り専用のファイルは上書きできません、出力先を指定し直して下さい " +
                                      out("固定.shp") + "\n"));
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("行目")));
    EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n"));
    EXPECT_EQ(readFile(out("固定.shp")), "earlier\r\n");
    EXPECT_TRUE(logs().empty());
}

TEST_F(AreaJobRunTest, AFileOfNoKnownItemIsLoggedAsUnknown) {
    // The catalogue holds row 0 alone: every other row has an empty header key, which must claim nothing.
    const std::vector<std::string> files = structureFiles(0, 1);
    datagen::AreaStructureOptions o;
    o.row = 5;
    const std::string unknown = datagen::generate_area_structure_files(program_.file("in/other"), o).files.at(0).path;
    const JobRun run = jobrun("--kind area --row 0 --polygons no --attached points --out '" + out("不明") + "' '" +
                              unknown + "'" + quoted(files));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(onlyLog(), HasSubstr("ではありません。 ファイル種別：不明\r\n"));
}

// The boundary lines read the links' vertices: an X that is neither blank nor a number refuses the file,
// naming it and the line, instead of ending the link's points there.
TEST_F(AreaJobRunTest, AVertexThatIsNoNumberFailsTheBoundaryLinesNamingFileAndLine) {
    const std::string file = structureFiles(0, 1).at(0);
    std::vector<std::string> lines;
    {
        std::string bytes = readFile(file), line;
        for (char c : bytes) {
            if (c == '\n') lines.push_back(line), line.clear();
            else if (c != '\r') line += c;
        }
    }
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("L  ", 0) != 0) ++at;
    ASSERT_LT(at + 1, lines.size());
    lines[at + 1].replace(0, 8, " 46A6491");
    {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    const JobRun run = jobrun("--kind area --row 0 --polygons no --attached lines --answer no --out '" + out("線") + "' '" +
                              file + "'");
    const std::string named = file + " の " + std::to_string(at + 2) + "行目の1桁目からの値「46A6491」が数値ではありません。";
    EXPECT_THAT(run.output, HasSubstr(named)) << run.output;
    EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n"));
    EXPECT_THAT(onlyLog(), HasSubstr(named));
}

// A forest file of 3 x 2 areas of 0.05 degree from 139.01 E, 35.51 N: the left two columns lie in mesh
// 533920, the right column reaches into 533921.
TEST_F(AreaJobRunTest, ANationwideForestJobNarrowedToAMeshWritesOnlyTheAreasTouchingIt) {
    writeAreaCatalogue({text::toCp932("2,4,森林地域,0,1,0,0,0,0,A13-60A,0")}, {});
    fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/DataView.csv", program_.file("DataView.csv"));
    datagen::AreaGenOptions o;
    o.data_id = 4;
    o.cols = 3;
    o.rows = 2;
    o.vertices_per_link = 4;
    o.cell_units = 0.05 * 36000;
    o.origin_x = 139.01 * 36000;
    o.origin_y = 35.51 * 36000;
    const std::string file = datagen::generate_area_files(program_.file("in/forest"), o).files.front();

    const JobRun narrowed = jobrun("--nationwide --meshes 533921 --kind area --row 4 --attached none --out '" +
                                   out("一部") + "' '" + file + "'");
    EXPECT_EQ(narrowed.output, countsBox(2, 2, out("一部.shp")) + "result: success\n");
    EXPECT_THAT(ogrinfo(out("一部.shp")), HasSubstr("Feature Count: 2"));
    // The datum of the dialog (Tokyo by default) in the polygons' .prj.
    EXPECT_THAT(ogrinfo(out("一部.shp")), HasSubstr("ID[\"EPSG\",4301]"));

    const JobRun root = jobrun("--nationwide --all --kind area --row 4 --attached none --out '" + out("全部") + "' '" +
                               file + "'");
    EXPECT_EQ(root.output, countsBox(6, 6, out("全部.shp")) + "result: success\n");
    EXPECT_THAT(ogrinfo(out("全部.shp")), HasSubstr("Feature Count: 6"));
}

// The resort item's ledger goes on in a second line: its polygons and its representative points carry the
// same 地区名 and 面積 whatever pads the first line (76 bytes by layout, often padded to 80).
TEST_F(AreaJobRunTest, AResortJobsPolygonsAndPointsAgreeWhateverPadsTheLedgersFirstLine) {
    const std::string file = structureFiles(7, 1).at(0);
    std::vector<std::string> lines = fileLines(file);
    int padded = 0;
    for (std::string& line : lines)
        if (line.rfind("DA ", 0) == 0 && line.size() == 76) line += "    ", ++padded;
    ASSERT_GT(padded, 0);
    writeFileLines(file, lines);
    const JobRun run = jobrun("--kind area --row 7 --polygons yes --attached points --answer no --out '" +
                              out("リゾート") + "' '" + file + "'");
    ASSERT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
    const std::string polygons = ogrinfo(out("リゾート.shp")), points = ogrinfo(out("リゾート_P.shp"));
    for (const char* field : {"地区名", "面積"}) {
        const std::vector<std::string> values = sorted(fieldValues(polygons, field));
        ASSERT_EQ(values.size(), 6u) << field;
        EXPECT_EQ(values, sorted(fieldValues(points, field))) << field;
        EXPECT_EQ(std::count(values.begin(), values.end(), "0"), 0) << field;
    }
}

// Ledger texts padded with ideographic spaces: both outputs of the job carry the text without them.
TEST_F(AreaJobRunTest, AnAdministrativeJobsPolygonsAndPointsCarryTextsWithoutTheirFullWidthPadding) {
    const std::string file = structureFiles(8, 1, {{"都道府県名", "北海道　　　　　"}}).at(0);
    const JobRun run = jobrun("--kind area --row 8 --polygons yes --attached points --answer no --out '" +
                              out("行政") + "' '" + file + "'");
    ASSERT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
    const std::vector<std::string> six(6, "北海道");
    EXPECT_EQ(fieldValues(ogrinfo(out("行政.shp")), "都道府県名"), six);
    EXPECT_EQ(fieldValues(ogrinfo(out("行政_P.shp")), "都道府県名"), six);
}

// A forest area of mesh 533920 reaching into 533921 holds an other area that lies in 533921 alone; a
// designated area lies far east. Narrowed to 533920, the job writes the first area with its hole, as the
// whole file gives it, and neither of the others.
TEST_F(AreaJobRunTest, ARuralJobByMeshesKeepsTheHolesOfThePolygonsItWrites) {
    writeAreaCatalogue({text::toCp932("2,4,森林地域,0,1,0,0,0,0,A13-60A,0")}, {});
    fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/DataView.csv", program_.file("DataView.csv"));
    const auto square = [](const char* mesh, int number, double x, double y, double size) {
        x *= 36000, y *= 36000, size *= 36000;
        return datagen::GenLink{mesh, number, {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}}};
    };
    std::vector<std::string> links, areas, ledgers;
    const datagen::GenLink squares[] = {square("533920", 1, 139.01, 35.51, 0.2), square("533921", 2, 139.15, 35.52, 0.02),
                                        square("533924", 3, 139.51, 35.51, 0.05)};
    const int attrs[] = {10, 20, 30}, flags[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        for (const std::string& l : datagen::link_lines(squares[i])) links.push_back(l);
        for (const std::string& l : datagen::area_lines({i + 1, attrs[i], {{squares[i].mesh, i + 1, 0}}})) areas.push_back(l);
        for (const std::string& l : datagen::ledger_lines(4, attrs[i], flags[i])) ledgers.push_back(l);
    }
    const std::string file = program_.file("in/forest.txt");
    datagen::write_area_file(file, "A13-60A", {}, links, areas, ledgers);

    const JobRun narrowed = jobrun("--nationwide --meshes 533920 --kind area --row 4 --attached none --out '" +
                                   out("一部") + "' '" + file + "'");
    EXPECT_EQ(narrowed.output, countsBox(1, 1, out("一部.shp")) + "result: success\n");
    const JobRun whole = jobrun("--nationwide --all --kind area --row 4 --attached none --out '" + out("全部") + "' '" +
                                file + "'");
    EXPECT_EQ(whole.output, countsBox(3, 3, out("全部.shp")) + "result: success\n");
    const std::vector<std::string> part = geometries(ogrinfo(out("一部.shp")));
    const std::vector<std::string> all = geometries(ogrinfo(out("全部.shp")));
    ASSERT_EQ(part.size(), 1u);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_THAT(part[0], HasSubstr("),("));  // an outer ring and a hole
    EXPECT_EQ(part[0], all[0]);
}

// The library's checks set a file aside for what its first two lines are: the box that refuses the job
// (the only file) or asks to go on without it (beside a sound file) names the file and why.
TEST_F(AreaJobRunTest, AFileTheLibrarySetsAsideIsNamedWithWhyInItsBox) {
    const std::string sound = structureFiles(0, 1).at(0);
    datagen::AreaStructureOptions o;
    o.row = 0;
    o.header_row = 5;
    const std::string foreign = datagen::generate_area_structure_files(program_.file("in/other"), o).files.at(0).path;
    const std::vector<std::string> lines = fileLines(sound);
    struct Fault {
        const char* name;
        std::vector<std::string> lines;  // empty: the file of another item
        const char* why;
    } faults[] = {
        {"foreign", {}, "のものではありません）"},
        {"headless", {lines.begin() + 1, lines.end()}, "（1行目がヘッダー行ではありません）"},
        {"header twice", [&] { auto l = lines; l.insert(l.begin(), l.front()); return l; }(),
         "（2行目のレコード数が読み取れませんでした）"},
        {"countless", [&] { auto l = lines; l.erase(l.begin() + 1); return l; }(),
         "（2行目のレコード数が読み取れませんでした）"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        std::string bad = foreign;
        if (!f.lines.empty()) {
            bad = program_.file(std::string("in/") + f.name + ".txt");
            writeFileLines(bad, f.lines);
        }
        const JobRun alone = jobrun("--kind area --row 0 --attached none --out '" + out("面") + "' '" + bad + "'");
        EXPECT_THAT(alone.output, HasSubstr("に該当するファイルがありませんでした。 ファイル選択をやりなおしてください。 " + bad));
        EXPECT_THAT(alone.output, HasSubstr(bad + (f.lines.empty() ? "（データコード「" : f.why)));
        EXPECT_THAT(alone.output, HasSubstr(f.why));
        EXPECT_THAT(alone.output, ::testing::EndsWith("result: failure\n"));
        const JobRun beside = jobrun("--kind area --row 0 --attached none --out '" + out("面") + "' '" + sound + "' '" +
                                     bad + "'");
        EXPECT_THAT(beside.output, HasSubstr("のファイルのみを使って処理を続けますか？ " + bad));
        EXPECT_THAT(beside.output, HasSubstr(f.why));
        EXPECT_FALSE(fs::exists(out("面.shp")));
        for (const std::string& log : logs()) fs::remove(program_.file("Log/" + log));
    }
}

// One attribute number over three squares, the last of which does not close: its polygon is made of the
// two closed rings and may be incomplete, which the counts box tells beside the made count.
TEST_F(AreaJobRunTest, PolygonsThatMayBeIncompleteAreCountedInTheBox) {
    writeAreaCatalogue({text::toCp932("2,0,都市計画区域,0,0,0,0,0,0,A09-02A,0")}, {});
    const auto gapped = [](int first, double x, double gap) {
        const double y = 100, size = 3000;
        return std::vector<datagen::GenLink>{
            {"533945", first, {{x, y}, {x, y + size}, {x + size, y + size}}},
            {"533945", first + 1, {{x + size + gap, y + size}, {x + size, y}, {x, y}}}};
    };
    std::vector<std::string> links, areas;
    int serial = 45;
    for (const auto& [first, x, gap] :
         {std::tuple{1, 100.0, 0.0}, std::tuple{3, 10000.0, 0.0}, std::tuple{5, 20000.0, 1800.0}}) {
        for (const datagen::GenLink& l : gapped(first, x, gap))
            for (const std::string& line : datagen::link_lines(l)) links.push_back(line);
        for (const std::string& line :
             datagen::area_lines({serial++, 7, {{"533945", first, 0}, {"533945", first + 1, 0}}}))
            areas.push_back(line);
    }
    const std::string file = program_.file("in/city.txt");
    datagen::write_area_file(file, "A09-02A", {}, links, areas, datagen::ledger_lines(0, 7, 1));
    const JobRun run = jobrun("--kind area --row 0 --attached none --out '" + out("市") + "' '" + file + "'");
    // The box names the log that tells which polygons.
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(run.output, "box: ﾒｯｾｰｼﾞ | 全ポリゴンデータ = 1　中　ポリゴンデータ = 1 件作成されました。 "
                          "（うち 1 件は不完全である可能性があります。ログファイル " + program_.file("Log/" + logs()[0]) +
                          " を参照してください。） "
                          "変換されたシェープファイルをマップに追加しますか？ " + out("市.shp") + "\nresult: success\n");
    EXPECT_THAT(onlyLog(), HasSubstr("不完全である可能性があります"));
}

// Meshes that hold no area of the file: the same box with polygons and without, naming no file, and the job
// fails with nothing written.
TEST_F(AreaJobRunTest, AChosenMeshWithoutDataIsSaidInTheSameWordsWithPolygonsAndWithout) {
    // The file lies in 533920; 362420 is far south.
    const std::string file = structureFiles(4, 1).at(0);
    fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/DataView.csv", program_.file("DataView.csv"));
    const std::string said = "box: ﾒｯｾｰｼﾞ | 選択されたメッシュコードに該当するデータがありませんでした。\nresult: failure\n";
    for (const char* polygons : {"--polygons yes --attached none", "--polygons no --attached points"}) {
        SCOPED_TRACE(polygons);
        const JobRun run = jobrun(std::string("--nationwide --meshes 362420 --kind area --row 4 ") + polygons +
                                  " --out '" + out("空") + "' '" + file + "'");
        EXPECT_EQ(run.output, said);
        EXPECT_TRUE(program_.folder().list("out").empty());
        EXPECT_THAT(onlyLog(), HasSubstr("選択されたメッシュコードに該当するデータがありませんでした。"));
        fs::remove(program_.file("Log/" + logs().at(0)));
    }
}

// Without polygons and without an attached output the job would write nothing: refused before anything is
// opened, in both job dialogs.
TEST_F(AreaJobRunTest, NothingToMakeIsRefusedBeforeTheJobStarts) {
    const std::string file = structureFiles(0, 1).at(0);
    fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/DataView.csv", program_.file("DataView.csv"));
    const std::string refused = "box: ﾒｯｾｰｼﾞ | 作成するデータがありません。ポリゴンを作成しない場合は、付属変換の"
                                "「代表点データ」または「ラインデータ」を選択してください。\nresult: failure\n";
    for (const char* dialog : {"", "--nationwide --all "}) {
        SCOPED_TRACE(dialog);
        const JobRun run = jobrun(std::string(dialog) + "--kind area --row 0 --polygons no --attached none --out '" +
                                  out("無") + "' '" + file + "'");
        EXPECT_EQ(run.output, refused);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(logs().empty());
        EXPECT_TRUE(program_.folder().list("out").empty());
    }
}

}  // namespace
