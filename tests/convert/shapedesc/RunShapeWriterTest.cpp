// Running the shape writer: the real Brunhale writes the output the pair names; a writer that fails (a
// stand-in exiting with a chosen code, or none at all) brings the failure box, and the pair is kept or
// deleted as the caller's lifecycle says.
#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "convert/core/ConversionState.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/text/Cp932.h"
#include "platform/ui/TestUi.h"
#include "tests/convert/core/TempProgramFolder.h"
#include "tests/brunhale/Readback.h"

using namespace velmora;
using namespace velmora::shapedesc;
namespace fs = std::filesystem;

namespace {

// Each test gets a temporary program folder with an empty out/ and a recording UI. Brunhale is
// placed in the program folder before any pair is run, either copied from the built program or
// written as a shell script.
class RunShapeWriter : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder.file("out")); }

    // Uses the built writer from VELMORA_PROGRAM_DIR, so its output can be read back with
    // shapelib.
    void installRealWriter() { fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/Brunhale", folder.file("Brunhale")); }
    void installStandIn(int exitCode) {
        // A script that only exits with exitCode. chmod makes it runnable, so the run's result
        // comes from that exit code alone.
        std::ofstream(folder.file("Brunhale")) << "#!/bin/sh\nexit " << exitCode << "\n";
        ::chmod(folder.file("Brunhale").c_str(), 0755);
    }
    // Two stations through the writer functions, as a converter writes them.
    void writeStations(const std::string& outputPath) {
        openPair();
        text::LineWriter& h = conversionState().FilHFileNo.file();
        text::LineWriter& d = conversionState().FilDFileNo.file();
        // shapeBaseName drops .shp, so the output is out/rail_駅名 with the writer's own extensions.
        writeMakeFileName(h, shapeBaseName(outputPath) + "_駅名");
        writeShapeType(h, Kind::Point, 2000);
        writeFieldCount(h, 2);
        writeFieldName(h, text::toCp932("属性番号"), "N", 12);
        writeFieldName(h, text::toCp932("駅名"), "C", 56);
        // The second name carries a comma, which must reach the table as a comma without splitting
        // the field.
        const char* names[] = {"東京", "有楽町,新橋"};
        for (int i = 0; i < 2; ++i) {
            writeLinkIdx(d, 1);
            // The second station lies at 139.766084 - 0.003 = 139.763084 and 35.681382 - 0.006 =
            // 35.675382, the values checked in the readback.
            writeLinkData(d, 139.766084 - i * 0.003, 35.681382 - i * 0.006);
            writeLinkNo(h, 1);
            std::vector<std::string> values = {std::to_string(100 + i), text::toCp932(names[i])};
            writeDbfItem(h, values);
        }
        // Closing flushes both files, because the writer reads them from disk.
        closePair();
    }
    // True only while both files of the pair remain.
    bool pairOnDisk() const { return fs::exists(headerFilePath()) && fs::exists(coordinateFilePath()); }

    testsupport::TempProgramFolder folder;
    ui::TestUi ui;
};

TEST_F(RunShapeWriter, RealWriterWritesTheNamedOutput) {
    installRealWriter();
    writeStations(folder.file("out/rail.shp"));
    // With Always the pair is deleted even after success, as the two checks below confirm.
    EXPECT_TRUE(runShapeWriterOnPair(PairDeletion::Always));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(fs::exists(headerFilePath()));
    EXPECT_FALSE(fs::exists(coordinateFilePath()));

    std::string base = folder.file("out/rail_駅名");
    testsupport::ShapefileRead s = testsupport::readShapefile(base);
    EXPECT_EQ(s.type, SHPT_POINT);
    ASSERT_EQ(s.shapes.size(), 2u);
    EXPECT_EQ(s.shapes[1].vertices[0], (std::pair<double, double>{139.763084, 35.675382}));
    testsupport::TableRead t = testsupport::readTable(base + ".dbf");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1][1], "有楽町,新橋") << "the comma of the value came through as itself and shifted no field";
    EXPECT_TRUE(fs::exists(base + ".prj"));
}

struct FailureCase {
    const char* what;
    int exitCode;  // -1: no writer in the program folder
    PairDeletion deletion;
    // Whether both pair files are expected on disk after the failed run.
    bool pairKept;
};

class RunShapeWriterFails : public RunShapeWriter, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunShapeWriterFails, ShowsTheFailureAndDisposesOfThePair) {
    const FailureCase& c = GetParam();
    // With -1 nothing is installed, so the run cannot start the writer at all.
    if (c.exitCode >= 0) installStandIn(c.exitCode);
    writeStations(folder.file("out/rail.shp"));
    ui.answer(ui::Answer::Ok);
    EXPECT_FALSE(runShapeWriterOnPair(c.deletion));
    ASSERT_EQ(ui.boxes().size(), 1u);
    // A writer missing from the program folder is named on a second line, with the system's reason.
    const std::string failed = "Shapeﾌｧｲﾙの作成に失敗しました。";
    if (c.exitCode >= 0) {
        EXPECT_EQ(ui.boxes()[0].text, failed);
    } else {
        // The failure line is followed by a CR, and the text after it must name the writer's full
        // path.
        EXPECT_EQ(ui.boxes()[0].text.substr(0, failed.size() + 1), failed + "\r");
        EXPECT_NE(ui.boxes()[0].text.find(folder.file("Brunhale")), std::string::npos) << ui.boxes()[0].text;
    }
    EXPECT_EQ(ui.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui.boxes()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(ui.boxes()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(pairOnDisk(), c.pairKept) << c.what;
    // A failed run must leave nothing in out/: the scripts write nothing there, and a missing
    // writer writes nothing.
    EXPECT_TRUE(fs::is_empty(folder.file("out")));
}

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(
    Cases, RunShapeWriterFails,
    ::testing::Values(FailureCase{"line writers delete the pair after a failure", 3, PairDeletion::Always, false},
                      FailureCase{"point and table jobs keep it for the next job", 3, PairDeletion::AfterSuccess, true},
                      FailureCase{"runs over moved files leave it to their caller", 1, PairDeletion::Never, true},
                      FailureCase{"a writer that cannot be started is a failure", -1, PairDeletion::Always, false}));

TEST_F(RunShapeWriter, SuccessDeletesThePairOnlyWhenAsked) {
    installStandIn(0);
    writeStations(folder.file("out/rail.shp"));
    // Never keeps the pair, so the same files serve the second call.
    EXPECT_TRUE(runShapeWriterOnPair(PairDeletion::Never));
    EXPECT_TRUE(pairOnDisk());
    EXPECT_TRUE(runShapeWriterOnPair(PairDeletion::AfterSuccess));
    EXPECT_FALSE(pairOnDisk());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(RunShapeWriter, TablesShowTheirOwnFailureText) {
    installStandIn(2);
    writeStations(folder.file("out/rail.shp"));
    ui.answer(ui::Answer::Ok);
    // The optional text replaces the default Shapefile failure line in the box.
    EXPECT_FALSE(runShapeWriterOnPair(PairDeletion::AfterSuccess, "DBFﾌｧｲﾙの作成に失敗しました。"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "DBFﾌｧｲﾙの作成に失敗しました。");
}

// The writer's reason, once lost on its standard error, follows the failure line in the job's log, in
// CP932 and on one line; the box stays as it was.
TEST_F(RunShapeWriter, TheWritersReasonFollowsTheFailureLineInTheLog) {
    // Several lines of standard error are joined by a space, and a character with no Shift-JIS
    // form becomes "?". A writer that prints nothing adds no line after the failure line.
    const struct {
        const char* what;
        std::string script;  // what the stand-in writes to standard error before it exits
        std::string logged;  // UTF-8
    } cases[] = {
        {"one line", "printf 'Brunhale: cannot replace /out/駅.shp: 同じ名前のフォルダーがあります\\n' >&2",
         "Shapeﾌｧｲﾙの作成に失敗しました。\r\nBrunhale: cannot replace /out/駅.shp: 同じ名前のフォルダーがあります\r\n"},
        {"several lines, a character without a Shift-JIS form", "printf 'first\\nsecond \\360\\237\\230\\200\\n' >&2",
         "Shapeﾌｧｲﾙの作成に失敗しました。\r\nfirst second ?\r\n"},
        {"nothing said: only the failure line", "true", "Shapeﾌｧｲﾙの作成に失敗しました。\r\n"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the script, which prints to standard error and then exits 4.
        std::ofstream(folder.file("Brunhale")) << "#!/bin/sh\n" << c.script << "\nexit 4\n";
        ::chmod(folder.file("Brunhale").c_str(), 0755);
        // Writes a fresh pair each time, because Always deleted the previous one.
        writeStations(folder.file("out/rail.shp"));
        ConversionState& s = conversionState();
        s.LogFilePath = folder.file("Log/job.log");
        // Replace makes the log hold only this case's lines.
        s.LogFileNo.open(s.LogFilePath, text::LineWriter::Mode::Replace);
        ui.answer(ui::Answer::Ok);
        EXPECT_FALSE(runShapeWriterOnPair(PairDeletion::Always)) << c.what;
        // Closed before reading, so every byte is on disk.
        s.LogFileNo.close();
        std::ifstream in(s.LogFilePath, std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(log, text::toCp932(c.logged)) << c.what;
    }
    // One box per case, each with the plain failure text whatever the writer said.
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[2].text, "Shapeﾌｧｲﾙの作成に失敗しました。");
}

// The real writer refusing a folder in the place of its output: the folder stays, the reason is logged.
TEST_F(RunShapeWriter, TheRealWritersReasonIsLogged) {
    installRealWriter();
    // A folder at the path the .dbf would take makes the real writer refuse to replace it.
    fs::create_directory(folder.file("out/rail_駅名.dbf"));
    writeStations(folder.file("out/rail.shp"));
    ConversionState& s = conversionState();
    s.LogFilePath = folder.file("Log/job.log");
    s.LogFileNo.open(s.LogFilePath, text::LineWriter::Mode::Replace);
    ui.answer(ui::Answer::Ok);
    EXPECT_FALSE(runShapeWriterOnPair(PairDeletion::Always));
    s.LogFileNo.close();
    std::ifstream in(s.LogFilePath, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text::fromCp932(log), "Shapeﾌｧｲﾙの作成に失敗しました。\r\nBrunhale: cannot replace " +
                                        folder.file("out/rail_駅名.dbf") + ": 同じ名前のフォルダーがあります\r\n");
    // The refused folder is left in place.
    EXPECT_TRUE(fs::is_directory(folder.file("out/rail_駅名.dbf")));
}

}  // namespace
