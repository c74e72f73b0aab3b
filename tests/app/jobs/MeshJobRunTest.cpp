// Mesh jobs through the headless job runner with the real Brunhale: generated mesh files, catalogue rows
// with their level and subdivision, outputs read back with ogrinfo.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/app/jobs/JobCatalogue.h"
#include "tests/brunhale/BrunhaleFolder.h"
#include "tests/tools/gen/MeshFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

namespace {

// The whole box-and-result text a mesh job prints when it converts without complaint: the closing
// question, answered No, followed by the success line. Tests compare the output to it exactly, so
// any extra box such as a warning or an overwrite question makes them fail.
constexpr const char* kAddQuestion = "box: ﾒｯｾｰｼﾞ | 変換されたシェープファイルをマップに追加しますか？\nresult: success\n";

class MeshJobRun : public ::testing::Test {
protected:
    // Each test gets a fresh program folder with Log, in and out folders and a six-row mesh
    // catalogue, so row numbers passed to jobrun pick these entries: 0 plain fixed, 12 ten-by-ten,
    // 25 comma census, 2 forest, 17 lake, 4 four-way.
    MeshJobRun() {
        for (const char* sub : {"Log", "in", "out"}) fs::create_directories(program_.file(sub));
        using gen::MeshFileFormat;
        writeCatalogue(program_.path(),
                       {{CatalogKind::Mesh, 0, "指定地域メッシュ", "M99", meshCatalogueItems(MeshFileFormat::Fixed, 0), 3, 0},
                        {CatalogKind::Mesh, 12, "土地利用メッシュ・1/10細分区画", "M99",
                         meshCatalogueItems(MeshFileFormat::Fixed, 10), 3, 10},
                        {CatalogKind::Mesh, 25, "農業センサスメッシュ", "M99", meshCatalogueItems(MeshFileFormat::Comma, 0), 3, 0},
                        {CatalogKind::Mesh, 2, "森林・国公有地メッシュ", "M99", lineItems(gen::layerItems(gen::MeshLayerKind::Forest)), 3, 0},
                        {CatalogKind::Mesh, 17, "湖沼メッシュ", "M99", lineItems(gen::layerItems(gen::MeshLayerKind::Lake)), 3, 0},
                        {CatalogKind::Mesh, 4, "波向・海霧・自然漁場２次メッシュ", "M99",
                         lineItems(gen::layerItems(gen::MeshLayerKind::FourWay)), 2, 0}});
    }

    // jobrun's output (boxes and result) for a mesh row, answering the closing question No.
    std::string jobrun(int row, const std::string& output, const std::vector<std::string>& inputs) const {
        // Every path is single-quoted for the shell, so folders with spaces pass as one argument.
        // Only one No is supplied, so a run that also asks to overwrite would consume it there.
        std::string command = std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" + program_.path() +
                              "' --kind mesh --row " + std::to_string(row) + " --datum 2000 --answer no --out '" +
                              output + "'";
        for (const std::string& in : inputs) command += " '" + in + "'";
        // Standard error is thrown away, so the captured text holds only the box and result lines
        // the tests compare.
        return capture(command + " 2>/dev/null");
    }
    // Writes a generated mesh file under in/ and returns its path, ready to pass to jobrun.
    std::string file(const std::string& name, const gen::MeshFileOptions& o) const {
        const std::string path = program_.file("in/" + name);
        gen::writeMeshFile(path, gen::makeMeshFileModel(o));
        return path;
    }
    std::string out(const std::string& name) const { return program_.file("out/" + name); }
    // The features of a shapefile, one ogrinfo block each.
    static std::vector<std::string> features(const std::string& info) {
        std::vector<std::string> blocks;
        // Cuts the ogrinfo report at each "OGRFeature(" marker. Searching from at + 1 skips the
        // marker just found, and the last block runs to the end of the report; a report with no
        // features gives an empty list.
        for (std::size_t at = info.find("OGRFeature("); at != std::string::npos;) {
            const std::size_t next = info.find("OGRFeature(", at + 1);
            blocks.push_back(info.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
        return blocks;
    }
    // The job's temporary files in the program folder must be gone after every run, whether it
    // succeeded or failed.
    void expectNothingLeft() const {
        for (const char* left : {"MakeShapeFile.fil_H", "MakeShapeFile.fil_D", "xxtmpMesh.mdb"})
            EXPECT_FALSE(fs::exists(program_.file(left))) << left;
    }

    BrunhaleFolder program_;
};

// The options for a file of `records` cells numbered from `firstCell`; for example cells(4, 2)
// writes cells 2, 3, 4 and 5.
gen::MeshFileOptions cells(int records, int firstCell = 0) {
    gen::MeshFileOptions o;
    o.records = records;
    o.firstCell = firstCell;
    return o;
}

// One record is one third-level cell. In the traced ring the cell spans 0.0125 degrees of
// longitude (45 seconds) and 1/120 degree of latitude (30 seconds), starting at its south-west
// corner and going north, east, south and back.
TEST_F(MeshJobRun, AThirdLevelFileBecomesOnePolygonPerRecord) {
    EXPECT_EQ(jobrun(0, out("mesh"), {file("a.txt", cells(120))}), kAddQuestion);
    const std::string info = ogrinfo(out("mesh.shp"));
    EXPECT_THAT(info, HasSubstr("Geometry: Polygon"));
    EXPECT_THAT(info, HasSubstr("Feature Count: 120"));
    EXPECT_THAT(info, HasSubstr("ID[\"EPSG\",4612]"));
    const std::vector<std::string> f = features(info);
    ASSERT_EQ(f.size(), 120u);
    // Cell 101 is 53390101: second-level cell 533901, third-level row 0, column 1.
    EXPECT_THAT(f[101], HasSubstr("3MCODE (String) = 53390101"));
    EXPECT_THAT(f[101], HasSubstr("区分 (String) = 市街地"));
    EXPECT_THAT(f[101], HasSubstr("POLYGON ((139.1375 35.3333333333333,139.1375 35.3416666666667,139.15 35.3416666666667,"
                                  "139.15 35.3333333333333,139.1375 35.3333333333333))"));
    expectNothingLeft();
}

// File b starts at cell 2, so its first two records repeat a's cells 2 and 3. All eight records
// are still written rather than merged, and the repeat at f[4] has the same ring as f[2]. The
// output is given here with ".shp" and in the first test without it; both reach mesh.shp.
TEST_F(MeshJobRun, TwoFilesRepeatingCodesKeepEveryRecordWithItsCellsRing) {
    const std::string a = file("a.txt", cells(4)), b = file("b.txt", cells(4, 2));
    EXPECT_EQ(jobrun(0, out("mesh.shp"), {a, b}), kAddQuestion);
    const std::vector<std::string> f = features(ogrinfo(out("mesh.shp")));
    ASSERT_EQ(f.size(), 8u);
    for (int k = 0; k < 8; ++k) EXPECT_THAT(f[k], HasSubstr("POLYGON ((")) << k;
    // Records 5 and 6 repeat cells 2 and 3 and keep their polygons.
    EXPECT_THAT(f[4], HasSubstr("3MCODE (String) = 53390002"));
    EXPECT_EQ(f[4].substr(f[4].find("POLYGON")), f[2].substr(f[2].find("POLYGON")));
    expectNothingLeft();
}

TEST_F(MeshJobRun, ATenByTenLayerWritesAHundredCellsPerRecordFromTheSouthWest) {
    gen::MeshFileOptions o = cells(2);
    o.subdivision = 10;
    gen::MeshFileModel m = gen::makeMeshFileModel(o);
    m.records[1].code = "53394567";
    const std::string a = program_.file("in/a.txt");
    gen::writeMeshFile(a, m);
    EXPECT_EQ(jobrun(12, out("use.shp"), {a}), kAddQuestion);
    const std::vector<std::string> f = features(ogrinfo(out("use.shp")));
    ASSERT_EQ(f.size(), 200u);
    // Cell 99 of the second record: row 9, column 9, the north-east corner of 53394567.
    EXPECT_THAT(f[199], HasSubstr("1/10CODE (String) = 99"));
    EXPECT_THAT(f[199], HasSubstr("POLYGON ((139.72375 35.7241666666667,139.72375 35.725,139.725 35.725,139.725 "
                                  "35.7241666666667,139.72375 35.7241666666667))"));
    EXPECT_THAT(f[199], HasSubstr("土地利用 (String) = " + m.records[1].values[198]));
    EXPECT_THAT(f[100], HasSubstr("1/10CODE (String) = 00"));
    EXPECT_THAT(f[100], HasSubstr("POLYGON ((139.7125 35.7166666666667,"));
}

// A comma file with dashes and a tab file from cell 3 feed one job: six features in file order, so
// f[4] is the tab file's second record, cell 4.
TEST_F(MeshJobRun, CensusFilesSeparatedByCommasOrTabs) {
    gen::MeshFileOptions comma = cells(3);
    comma.format = gen::MeshFileFormat::Comma;
    comma.dashes = true;
    gen::MeshFileOptions tab = cells(3, 3);
    tab.format = gen::MeshFileFormat::Tab;
    EXPECT_EQ(jobrun(25, out("census.shp"), {file("a.csv", comma), file("b.txt", tab)}), kAddQuestion);
    const std::vector<std::string> f = features(ogrinfo(out("census.shp")));
    ASSERT_EQ(f.size(), 6u);
    EXPECT_THAT(f[0], HasSubstr("農家数 (Integer) = 0"));  // "-" is written as 0
    EXPECT_THAT(f[4], HasSubstr("3MCODE (String) = 53390004"));
    EXPECT_THAT(f[4], HasSubstr("耕地面積 (Integer) = 52"));
    for (const std::string& feature : f) EXPECT_THAT(feature, HasSubstr("POLYGON (("));
}

// The first run leaves a valid mesh.shp. The second lists the good a.txt before b, whose header
// names another item, and answers Yes to the overwrite question. The failure must leave the
// earlier shapefile byte for byte, so no record of a.txt is written either.
TEST_F(MeshJobRun, AFileOfAnotherItemFailsTheJobAndLeavesTheEarlierOutput) {
    ASSERT_EQ(jobrun(0, out("mesh.shp"), {file("a.txt", cells(3))}), kAddQuestion);
    const std::string earlier = readFile(out("mesh.shp"));
    gen::MeshFileOptions other = cells(5);
    other.headerKey = "L03";
    const std::string b = file("b.txt", other);
    const std::string run = capture(std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" +
                                    program_.path() + "' --kind mesh --row 0 --answer yes --out '" + out("mesh.shp") +
                                    "' '" + program_.file("in/a.txt") + "' '" + b + "' 2>/dev/null");
    // After the overwrite question, one box: the job's own, naming the file.
    EXPECT_EQ(run, "box: 名前を付けて保存 | 既にシェープファイルが存在します、上書きしますか？\n"
                   "box: Velmora | メッシュデータ変換中にエラーが発生しました。ログファイルを参照してください。 "
                   "ファイルの種別が「指定地域メッシュ」ではありません。 (" + b + ")\nresult: failure\n");
    EXPECT_EQ(readFile(out("mesh.shp")), earlier);
    const std::vector<std::string> logs = program_.folder().list("Log");
    ASSERT_FALSE(logs.empty());  // two jobs in one second share one log name: the second replaced the first
    // Logs are CP932 with CRLF line ends; the last one in the listing is this job's, and it ends
    // with the abort line after the refusal.
    const std::string log = text::fromCp932(readFile(program_.file("Log/" + logs.back())));
    EXPECT_THAT(log, HasSubstr("ファイルの種別が「指定地域メッシュ」ではありません。 (" + b + ")\r\n"));
    EXPECT_THAT(log, EndsWith("エラーにより途中中断しました\r\n"));
    expectNothingLeft();
}

// Record 0 names ledger 1000001 in its first key slot and record 1 names 1000002 in its second, so
// the ledger joins into the 台1 fields of the first feature and the 台2 fields of the second. Slots
// left blank come out null. The ledger's own temporary database must also be removed.
TEST_F(MeshJobRun, AForestLayerJoinsItsLedgerIntoTheCells) {
    gen::MeshFileOptions o = cells(3);
    o.kind = gen::MeshLayerKind::Forest;
    gen::MeshFileModel m = gen::makeMeshFileModel(o);
    m.records[0].keys = {"1000001", "", "", "", ""};
    m.records[1].keys = {"", "1000002", "", "", ""};
    for (const gen::GenForestLedger& l : {gen::GenForestLedger{1000001, 12, 3, 45, 100200, 3000, "国有林第一", "東京都千代田区"},
                                          gen::GenForestLedger{1000002, 1, 0, 2, 7, 10, "", "千葉県"}})
        for (const std::string& line : gen::forestLedgerLines(l)) m.ledgerLines.push_back(line);
    const std::string a = program_.file("in/forest.txt");
    gen::writeMeshFile(a, m);
    EXPECT_EQ(jobrun(2, out("forest.shp"), {a}), kAddQuestion);
    const std::string info = ogrinfo(out("forest.shp"));
    EXPECT_THAT(info, HasSubstr("台1口座名: String (80.0)"));
    EXPECT_THAT(info, HasSubstr("台1№1: Integer (3.0)"));
    const std::vector<std::string> f = features(info);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_THAT(f[0], HasSubstr("台1口座名 (String) = 国有林第一"));
    EXPECT_THAT(f[0], HasSubstr("台1所在地 (String) = 東京都千代田区"));
    EXPECT_THAT(f[0], HasSubstr("台1面積 (Integer64) = 3000"));
    EXPECT_THAT(f[0], HasSubstr("台2口座名 (String) = (null)"));
    EXPECT_THAT(f[1], HasSubstr("台2所在地 (String) = 千葉県"));
    EXPECT_THAT(f[1], HasSubstr("台2№1 (Integer) = 1"));
    expectNothingLeft();
    EXPECT_FALSE(fs::exists(program_.file("xxtmpMeshdm.mdb")));
}

// Record 1 names two lakes: the first slot's lake fills the 湖沼 fields and the second's the 湖沼1
// fields.
TEST_F(MeshJobRun, ALakeLayerJoinsItsLakes) {
    gen::MeshFileOptions o = cells(2);
    o.kind = gen::MeshLayerKind::Lake;
    gen::MeshFileModel m = gen::makeMeshFileModel(o);
    m.records[1].keys = {"10001", "10002", "", "", "", "", "", "", "", ""};
    m.ledgerLines = {gen::lakeLedgerLine({10001, "十和田湖", 400, 327}), gen::lakeLedgerLine({10002, "田沢湖", 249, 423})};
    const std::string a = program_.file("in/lake.txt");
    gen::writeMeshFile(a, m);
    EXPECT_EQ(jobrun(17, out("lake.shp"), {a}), kAddQuestion);
    const std::vector<std::string> f = features(ogrinfo(out("lake.shp")));
    ASSERT_EQ(f.size(), 2u);
    EXPECT_THAT(f[1], HasSubstr("湖沼名称 (String) = 十和田湖"));
    EXPECT_THAT(f[1], HasSubstr("湖沼水深 (Integer) = 327"));
    EXPECT_THAT(f[1], HasSubstr("湖沼1名称 (String) = 田沢湖"));
}

// Row 4 writes four shapefiles, wave1 to wave4, from the one output name. The closing question
// comes after the job's own boxes, so only the end of the output is fixed. The per-season
// temporary files must be gone too.
TEST_F(MeshJobRun, TheFourWayRowWritesOneShapefilePerSeason) {
    gen::MeshFileOptions o = cells(9);
    o.kind = gen::MeshLayerKind::FourWay;
    const std::string a = file("wave.txt", o);
    const std::string run = capture(std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" +
                                    program_.path() + "' --kind mesh --row 4 --answer yes --out '" + out("wave.shp") +
                                    "' '" + a + "' 2>/dev/null");
    EXPECT_THAT(run, EndsWith("変換されたシェープファイルをマップに追加しますか？\nresult: success\n"));
    // Records 1, 5 and 9 are spring, 2 and 6 summer, and so on.
    const int expected[] = {3, 2, 2, 2};
    for (int k = 1; k <= 4; ++k) {
        const std::string info = ogrinfo(out("wave" + std::to_string(k) + ".shp"));
        EXPECT_THAT(info, HasSubstr("Feature Count: " + std::to_string(expected[k - 1]))) << k;
        EXPECT_THAT(info, HasSubstr("漁場 (String) = 好漁")) << k;
    }
    EXPECT_THAT(features(ogrinfo(out("wave2.shp")))[0], HasSubstr("2MCODE (String) = 533901"));
    for (const char* left : {"MakeShapeFile.fil_H1", "MakeShapeFile.fil_D4"}) EXPECT_FALSE(fs::exists(program_.file(left)));
}

// Damaged mesh files through the job: each is refused naming file and line and leaves the earlier output
// as it was, or is converted without the record it tells of; never a cell with values the file does not
// hold. One small file per family, damaged after the generator wrote it.
TEST_F(MeshJobRun, DamagedRecordsAreRefusedOrSkippedAndToldNeverWrittenAsOtherValues) {
    using Lines = std::vector<std::string>;
    // Forest and lake files get two ledger rows, which the cases cut inside the ledger depend on
    // to lose one row and keep the other.
    auto kindOf = [](gen::MeshLayerKind kind, int subdivision = 0) {
        // Four-way: twelve records, the header's count of two digits.
        gen::MeshFileOptions o = cells(kind == gen::MeshLayerKind::FourWay ? 12 : 3);
        o.kind = kind;
        o.subdivision = subdivision;
        if (kind == gen::MeshLayerKind::Forest || kind == gen::MeshLayerKind::Lake) o.ledgerRecords = 2;
        return o;
    };
    auto census = [] {
        gen::MeshFileOptions o = cells(3);
        o.format = gen::MeshFileFormat::Comma;
        return o;
    };
    struct Case {
        const char* what;
        int row;
        gen::MeshFileOptions options;
        std::function<void(Lines&)> damage;
        std::string told;  // the box from the line number on
        int convertedCells;  // 0: refused
    } cases[] = {
        // Cut at a cell's edge with a digit last, the record would read as one an editor trimmed of its
        // blank cells; cut before a number's digits, it ends in a blank, which trimming never leaves.
        {"1/10 cells cut before a cell's digits", 12, kindOf(gen::MeshLayerKind::Plain, 10), [](Lines& l) { l[2].resize(136); },
         " の 3行目のレコードが短すぎます（長さ136、このファイルのレコードは414桁）。途中の文字が抜けています。", 0},
        {"a forest key garbled", 2, kindOf(gen::MeshLayerKind::Forest), [](Lines& l) { l[3][29] = 'A'; },
         " の 4行目の27桁目からの値「", 0},
        {"an empty line after a forest ledger line", 2, kindOf(gen::MeshLayerKind::Forest),
         [](Lines& l) { l.insert(l.begin() + 5, ""); }, " の 8行目は台帳レコード（DM）の口座名・所在地に続く行ですが", 0},
        {"a forest ledger line cut at a field's edge", 2, kindOf(gen::MeshLayerKind::Forest), [](Lines& l) { l[4].resize(16); },
         " の 5行目のレコードが途中で切れています（長さ16、項目の配置は36桁目まで）。", 0},
        // The ledger stands after the records: in a file cut inside it, a record naming a row it lost is
        // passed over and told; the record naming the row kept converts.
        {"a forest file cut inside its ledger", 2, kindOf(gen::MeshLayerKind::Forest), [](Lines& l) { l.resize(7); },
         " の 3行目ほか1件のレコードは台帳番号に当たる台帳レコード（DM）の欠落のため変換しませんでした。", 1},
        {"a lake file cut inside its ledger", 17, kindOf(gen::MeshLayerKind::Lake), [](Lines& l) { l.resize(5); },
         " の 3行目ほか1件のレコードは湖沼コードに当たる台帳レコード（DM）の欠落のため変換しませんでした。", 1},
        {"a lake record cut inside a key", 17, kindOf(gen::MeshLayerKind::Lake), [](Lines& l) { l[2].resize(37); },
         " の 3行目のレコードが途中で切れています（長さ37、項目の配置は39桁目まで）。", 0},
        {"a four-way header cut inside its count", 4, kindOf(gen::MeshLayerKind::FourWay), [](Lines& l) { l.resize(1); l[0].resize(40); },
         " の 1行目のレコードが途中で切れています（長さ40、項目の配置は41桁目まで）。", 0},
        {"a four-way season garbled", 4, kindOf(gen::MeshLayerKind::FourWay), [](Lines& l) { l[2][11] = '+'; },
         " の 3行目の12桁目からの値「+」が数値ではありません。", 0},
        {"a NUL where a record's kind stands", 0, kindOf(gen::MeshLayerKind::Plain), [](Lines& l) { l[2][0] = '\0'; },
         " の 3行目の1桁目にNUL文字があります。", 0},
        {"a NUL where a four-way record's kind stands", 4, kindOf(gen::MeshLayerKind::FourWay),
         [](Lines& l) { l[2][0] = '\0'; }, " の 3行目の1桁目にNUL文字があります。", 0},
        {"a four-way season blank", 4, kindOf(gen::MeshLayerKind::FourWay), [](Lines& l) { l[2][11] = ' '; },
         " の 3行目は季節（12桁目）が空白のため変換しませんでした。", 11},
        // A census code is its record's first value: one of another length or of no mesh is named as the
        // other refusals name a value, not left to the cell geometry's bare box.
        {"a census code of six digits", 25, census(), [](Lines& l) { l[2].erase(6, 2); },
         " の 3行目の1番目の項目のメッシュコード「533900」の桁数が足りません。", 0},
        {"a census code of nine digits", 25, census(), [](Lines& l) { l[2].insert(8, "7"); },
         " の 3行目の1番目の項目のメッシュコード「533900017」の桁数が多すぎます（8桁）。", 0},
        {"a census code of no mesh", 25, census(), [](Lines& l) { l[2][4] = '9'; },
         " の 3行目の1番目の項目のメッシュコード「53399001」はどのメッシュの範囲にもありません", 0},
    };
    // Numbering each case gives it its own input and output files, so one case's output never
    // stands in another's way.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the generator's undamaged lines, and the damage is applied to the
        // lines themselves.
        Lines lines = gen::formatMeshFile(gen::makeMeshFileModel(c.options));
        const std::string input = program_.file("in/damaged" + std::to_string(++n) + ".txt");
        // Writes in binary with CRLF after every line, truncating the file, so the same path holds
        // first the undamaged and then the damaged text.
        auto write = [&input](const Lines& l) {
            std::ofstream f(input, std::ios::binary | std::ios::trunc);
            for (const std::string& line : l) f << line << "\r\n";
        };
        // Row 4 is the four-way row, whose output is split by season. For a refusal the first
        // season's file, output name plus "1", stands for the rest.
        const bool fourWay = c.row == 4;
        const std::string output = out("damaged" + std::to_string(n) + ".shp");
        const std::string shp = fourWay ? out("damaged" + std::to_string(n) + "1.shp") : output;
        const std::string command = std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" + program_.path() +
                                    "' --kind mesh --row " + std::to_string(c.row) + " --answer yes --out '" + output +
                                    "' '" + input + "' 2>/dev/null";
        std::string earlier;
        // Only refused cases first convert the undamaged file, so that an earlier output exists.
        // The damaged run must then leave it unchanged and the overwrite question's Yes is
        // consumed.
        if (c.convertedCells == 0) {
            write(lines);
            ASSERT_THAT(capture(command), EndsWith("result: success\n"));
            earlier = readFile(shp);
        }
        c.damage(lines);
        write(lines);
        const std::string run = capture(command);
        // The expected text starts after the input path, so each case states only the line, column
        // and reason.
        EXPECT_THAT(run, HasSubstr("入力ファイル " + input + c.told)) << run;
        if (c.convertedCells == 0) {
            EXPECT_THAT(run, EndsWith("result: failure\n"));
            EXPECT_EQ(readFile(shp), earlier);
        } else {
            EXPECT_THAT(run, EndsWith("result: success\n"));
            std::size_t written = 0;
            // Skipped records are counted by summing features over every season file; for example
            // the blank-season case has twelve records, loses one and expects 11.
            for (int k = 1; k <= (fourWay ? 4 : 1); ++k)
                written += features(ogrinfo(fourWay ? out("damaged" + std::to_string(n) + std::to_string(k) + ".shp")
                                                    : output)).size();
            EXPECT_EQ(written, static_cast<std::size_t>(c.convertedCells));
        }
        // Temporary files must be removed after each damaged run too, before the next case reuses
        // the folder.
        expectNothingLeft();
    }
}

}  // namespace
