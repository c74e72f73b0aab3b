// The file-list area job against a recording fake of the polygon library, with the real area-structure
// converters over generated files and a stand-in Brunhale: which entry point runs with what, the counts
// box, the log the library and the converters share, the attached outputs and every way the job fails.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QProgressBar>
#include <filesystem>

#include "app/OstrandLibrary.h"
#include "convert/area/PolygonDb.h"
#include "platform/errors/RunTimeError.h"
#include "tests/app/jobs/FakePolygonLibrary.h"
#include "tests/app/jobs/JobTest.h"
#include "tests/tools/gen/AreaFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;
using ::testing::StartsWith;

namespace {

// The catchment row is the last filled row and the only one that calls MakeSyusuiV6 and passes the
// catchment selection on as basin codes.
constexpr int kCatchmentRow = 10;

class AreaJob : public JobTest {
protected:
    // Every row from 0 through the catchment row gets a polygon layer with its own name, header
    // key and ledger items, so any row a test picks has its item. Make mode 1 is the one in which
    // the library is called; tests that set 2 see no call.
    AreaJob() {
        ConversionState& s = conversionState();
        for (int row = 0; row <= kCatchmentRow; ++row)
            datagen::fill_area_layer_row(s.PolygonLayers[static_cast<std::size_t>(row)], "面" + std::to_string(row),
                                         datagen::area_row_header_key(row), datagen::area_ledger_items(row));
        s.PolygonMakeMode = 1;
        standInWriter(0);
    }

    // Two generated area-structure files of a row (of another row's item when headerRow is given).
    std::vector<std::string> structureFiles(int row, int headerRow = -1) {
        // Each row writes two files holding a 2-by-1 grid with three vertices per link. A header
        // row other than -1 writes another item's header, which row 0's writer cannot match.
        const datagen::AreaStructureOptions o{.grid = {.cols = 2, .rows = 1, .vertices_per_link = 3, .files = 2},
                                              .row = row, .header_row = headerRow};
        std::vector<std::string> files;
        // Each row gets its own input folder, so files of two rows never overwrite each other.
        for (const auto& f : datagen::generate_area_structure_files(program("in/area" + std::to_string(row)), o).files)
            files.push_back(f.path);
        return files;
    }

    // A job dialog of an area row with the boxes ticked as given.
    std::unique_ptr<frmDataSet> areaDialog(int row, const std::vector<std::string>& files, bool points, bool lines,
                                           const std::string& output = {}) {
        // An empty output falls back to area.shp. The _P and _L outputs the tests expect are named
        // from it.
        auto d = dialog(DataKind::Area, row, files, output.empty() ? out("area.shp") : output);
        // Box 0 asks for representative points (the _P output) and box 1 for lines (the _L
        // output), as the writer-failure and question texts show.
        d->ChkMakeData[0]->setChecked(points);
        d->ChkMakeData[1]->setChecked(lines);
        return d;
    }

    // Keeps the order in which the boxes were shown, so a test can index the nth question.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ui::BoxRecord& b : ui_.boxes()) texts.push_back(b.text);
        return texts;
    }

    // Records every call with its entry point, data id, files, output, codes, log path and whether
    // the log was open during the call. Its counts, status, during hook and logLines decide what
    // the job sees.
    RecordingLibrary library_;
};

// Every add-to-map question ends with this text, then \r, then the file it offers.
const char* const kAddQuestion = "変換されたシェープファイルをマップに追加しますか？";

// ---- which entry point, with what ----

struct LibraryCase {
    int row;
    const char* entryPoint;
    int dataId;
};

// One instance per row, named after the row, so a failing row shows up by name.
class AreaJobRows : public AreaJob, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(AreaJobRows, EachRowCallsItsEntryPointWithTheJoinedFilesAndTheEmptyLog) {
    const LibraryCase c = GetParam();
    // The selection is set for every row, but only the catchment row's call may carry it.
    conversionState().CatchmentSelection = "81001,81002";
    const std::string a = in("a.txt", "x"), b = in("b.txt", "x");
    // No declines the map, so the only box is answered and nothing is added.
    ui_.answer(Answer::No);  // the counts box
    // The empty middle entry is skipped in the join: {a, "", b} gives "a,b" with no empty field.
    auto d = areaDialog(c.row, {a, "", b}, false, false);
    ASSERT_TRUE(convert(*d));

    ASSERT_EQ(library_.calls.size(), 1u);
    const RecordingLibrary::Call& call = library_.calls[0];
    EXPECT_EQ(call.entryPoint, c.entryPoint);
    EXPECT_EQ(call.dataId, c.dataId);
    EXPECT_EQ(call.inputFiles, a + "," + b);
    EXPECT_EQ(call.outputPath, out("area.shp"));
    // The mesh list stays empty for every row, so the library takes the whole file.
    EXPECT_EQ(call.meshCodes, "");
    EXPECT_EQ(call.basinCodes, c.row == kCatchmentRow ? "81001,81002" : "");
    ASSERT_EQ(logs().size(), 1u);
    // The library writes into the single log the job created, and the job has that log closed
    // while the library holds it.
    EXPECT_EQ(call.logPath, logs()[0]);
    EXPECT_FALSE(call.logOpenDuringCall);
    // No attached output: the library's lines stay alone in the log.
    EXPECT_EQ(lines(logs()[0]), library_.logLines);
    // The job's handle on the log is closed again once the job ends.
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
}

// Rows whose item the library narrows by meshes get the empty list, the whole file: polygons are built
// when the user asked for them, also from the file list.
INSTANTIATE_TEST_SUITE_P(Rows, AreaJobRows,
                         ::testing::Values(LibraryCase{0, "Ostrand", 0}, LibraryCase{1, "Ostrand", 1},
                                           LibraryCase{5, "Ostrand", 5}, LibraryCase{8, "Ostrand", 8},
                                           LibraryCase{9, "Ostrand", 10}, LibraryCase{10, "MakeSyusuiV6", 20},
                                           LibraryCase{2, "Ostrand", 2}, LibraryCase{3, "Ostrand", 3},
                                           LibraryCase{4, "Ostrand", 4}, LibraryCase{6, "Ostrand", 6},
                                           LibraryCase{7, "Ostrand", 7}),
                         [](const ::testing::TestParamInfo<LibraryCase>& i) { return "Row" + std::to_string(i.param.row); });

// ---- the library's result ----

TEST_F(AreaJob, TheCountsBoxShowsTotalAndMadeAndYesAddsThePolygons) {
    // The counts reach the box in order: 120 in all, 118 made and 3 possibly incomplete. The
    // fourth value only reaches PolygonCounts.
    library_.counts = {120, 118, 3, 0};
    // The shapefile is written during the call, so the Yes answer has a file to add to the map.
    library_.during = [&] { writeLayer(out("area.shp")); };
    ui_.answer(Answer::Yes);
    auto d = areaDialog(0, {in("a.txt", "x")}, false, false);
    ASSERT_TRUE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The text joins the counts, the log path, the question and the output with \r, in that order.
    EXPECT_EQ(ui_.boxes()[0].text,
              std::string("全ポリゴンデータ = 120　中　ポリゴンデータ = 118 件作成されました。\r"
                          "（うち 3 件は不完全である可能性があります。ログファイル ") +
                  conversionState().LogFilePath + " を参照してください。）\r" +
                  kAddQuestion + "\r" + out("area.shp"));
    EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Question);
    EXPECT_EQ(ui_.boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(mapLayers(), std::vector<std::string>{out("area.shp")});
    EXPECT_EQ(conversionState().PolygonCounts, (PolygonCountArray{120, 118, 3, 0}));
}

TEST_F(AreaJob, ALibraryRefusalEndsTheJobWithoutABoxOfItsOwnOrAnAttachedOutput) {
    // A nonzero status ends the job with false. No box is shown, the dialog stays open, no
    // attached output runs and the polygon database is gone.
    library_.status = 12;
    auto d = areaDialog(0, structureFiles(0), true, true);
    d->show();
    EXPECT_FALSE(convert(*d));
    EXPECT_TRUE(ui_.boxes().empty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(runs().empty());
    EXPECT_FALSE(fs::exists(program(ModPolygon::kPolygonDbFileName)));
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
}

// ---- the log and the attached outputs ----

TEST_F(AreaJob, TheLogHoldsTheLibrarysLinesThenTheAttachedOutputsFromStartToEnd) {
    // The answers are taken in the order the boxes appear: counts box, points question, lines
    // question.
    ui_.answer(Answer::No).answer(Answer::No).answer(Answer::No);  // counts box, points, lines
    auto d = areaDialog(0, structureFiles(0), true, true);
    ASSERT_TRUE(convert(*d));
    // Each of the three questions names the file it offers.
    EXPECT_THAT(boxTexts()[0], EndsWith(std::string(kAddQuestion) + "\r" + out("area.shp")));
    EXPECT_EQ(boxTexts()[1], std::string(kAddQuestion) + "\r" + out("area_P.shp"));
    EXPECT_EQ(boxTexts()[2], std::string(kAddQuestion) + "\r" + out("area_L.shp"));
    // Only the attached points and lines count as runs, because the polygons come from the library
    // call.
    EXPECT_EQ(runs().size(), 2u);
    ASSERT_EQ(logs().size(), 1u);
    const std::vector<std::string> log = lines(logs()[0]);
    // Six lines: the library's two, then the attached-conversion start, the points start, the
    // lines start and the end line.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2), library_.logLines);
    EXPECT_EQ(log[2], "[面データ]付属変換開始。");
    EXPECT_EQ(log[3], "[代表点データ]データ変換開始。");
    EXPECT_EQ(log[4], "[線データ]データ変換開始。");
    EXPECT_THAT(log[5], StartsWith("変換終了。"));
    EXPECT_FALSE(fs::exists(program(ModPolygon::kPolygonDbFileName)));
    EXPECT_FALSE(pairOnDisk());
}

TEST_F(AreaJob, WithoutPolygonsTheAttachedOutputsHaveALogOfTheirOwn) {
    // In mode 2 the library is skipped, and the attached conversion opens the log itself, giving
    // three lines.
    conversionState().PolygonMakeMode = 2;
    ui_.answer(Answer::No);  // lines
    auto d = areaDialog(0, structureFiles(0), false, true);
    ASSERT_TRUE(convert(*d));
    EXPECT_TRUE(library_.calls.empty());
    ASSERT_EQ(logs().size(), 1u);
    const std::vector<std::string> log = lines(logs()[0]);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "[面データ]付属変換開始。");
    EXPECT_EQ(log[1], "[線データ]データ変換開始。");
}

// In mode 2 with no box ticked there is nothing to make, so one box is shown before any log or
// call.
TEST_F(AreaJob, WithoutPolygonsAndWithoutBoxesTheJobIsRefusedBeforeItStarts) {
    conversionState().PolygonMakeMode = 2;
    auto d = areaDialog(0, {in("a.txt", "x")}, false, false);
    ui_.answer(Answer::Ok);
    EXPECT_FALSE(convert(*d));
    EXPECT_TRUE(library_.calls.empty());
    EXPECT_TRUE(logs().empty());
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "作成するデータがありません。ポリゴンを作成しない場合は、付属変換の「代表点データ」または"
                                   "「ラインデータ」を選択してください。");
}

TEST_F(AreaJob, NoPolygonMadeIsSaidWithTheFilesAndFailsTheJob) {
    // Made = 0 out of 3 fails the job with a box naming the input file, and no .prj is written
    // beside the output.
    library_.counts = {3, 0, 0, 0};
    const std::string file = in("a.txt", "x");
    auto d = areaDialog(0, {file}, false, false);
    ui_.answer(Answer::Ok);
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "変換できるポリゴンデータがありませんでした。\r" + file);
    EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_FALSE(std::filesystem::exists(out("area.prj")));
}

TEST_F(AreaJob, ARepresentativePointFileOnTheMapIsSkippedAndTheLinesAreStillMade) {
    // During the call the points file is written and put on the map, so when the points' turn
    // comes the file cannot be overwritten.
    library_.during = [&] {
        writeLayer(out("area_P.shp"));
        ASSERT_TRUE(mapTool().AddLayer(out("area_P.shp")));
    };
    // The refusal comes as the points' turn comes; the questions once polygons and lines are in place.
    ui_.answer(Answer::Ok).answer(Answer::No).answer(Answer::No);  // refusal, counts box, lines
    auto d = areaDialog(0, structureFiles(0), true, true);
    ASSERT_TRUE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 3u);
    EXPECT_EQ(ui_.boxes()[0].text, "既にマップに追加されているシェープファイル(_p)は上書きできません。");
    EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
    EXPECT_THAT(ui_.boxes()[1].text, HasSubstr("件作成されました。"));
    // Only the lines run. In the log the lines start follows the library's two lines and the
    // attached start.
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_THAT(runs()[0], HasSubstr("area_L"));
    const std::vector<std::string> log = lines(logs()[0]);
    EXPECT_EQ(log[3], "[線データ]データ変換開始。");
}

// ---- failures ----

struct WriterFailure {
    // True makes the points writer the one that fails; false ticks only lines.
    bool points;
    const char* text;
};

// Each writer failure is its own instance, named Points or Lines.
class AreaJobWriterFailures : public AreaJob, public ::testing::WithParamInterface<WriterFailure> {};

// Files of another item load nothing: the writer finds no row and fails.
TEST_P(AreaJobWriterFailures, AWriterThatFailsEndsTheJobWithItsBox) {
    const WriterFailure c = GetParam();
    // Mode 2 leaves only the writer to run. Row 1 files with row 1's header, given to row 0, load
    // no rows.
    conversionState().PolygonMakeMode = 2;
    ui_.answer(Answer::Ok);
    auto d = areaDialog(0, structureFiles(1, 1), c.points, !c.points);
    // The progress bar shown here must be hidden again by the failure path.
    d->ProgressBar->show();
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, c.text);
    // A writer failure uses the default title with an exclamation icon, unlike the critical
    // runtime-error boxes.
    EXPECT_EQ(ui_.boxes()[0].title, ui::defaultTitle());
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_TRUE(d->ProgressBar->isHidden());
    // The job's work files go with the job, whatever its end.
    EXPECT_FALSE(fs::exists(program(ModPolygon::kPolygonDbFileName)));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, AreaJobWriterFailures,
    ::testing::Values(WriterFailure{true, "代表点データ変換中にエラーが発生しました。ログファイルを参照してください。"},
                      WriterFailure{false, "線データ変換中にエラーが発生しました。ログファイルを参照してください。"}),
    [](const ::testing::TestParamInfo<WriterFailure>& i) { return std::string(i.param.points ? "Points" : "Lines"); });

TEST_F(AreaJob, AFileThatIsNoAreaFileEndsTheJob) {
    conversionState().PolygonMakeMode = 2;
    ui_.answer(Answer::Ok);
    // The content has no header, so the format box ends the job before any writer run.
    auto d = areaDialog(0, {in("a.txt", "no header\r\n")}, true, false);
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "ファイルの形式が正しくありません。");
    EXPECT_TRUE(runs().empty());
}

TEST_F(AreaJob, AnInputPathWithACommaIsRefusedBeforeAnythingIsAskedOrOpened) {
    // An existing output would otherwise raise an overwrite question. Since the comma box is the
    // only one, the comma check comes first.
    TempProgramFolder::write(out("area.shp"), "old");  // would be a question of the output checks
    const std::string comma = in("a,b.txt", "x");
    ui_.answer(Answer::Ok);
    auto d = areaDialog(0, {in("c.txt", "x"), comma}, true, true);
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The box names the path with the comma, not the first file in the list.
    EXPECT_EQ(ui_.boxes()[0].text,
              "ファイル名またはフォルダ名に「,」を含む入力ファイルからはポリゴンを作成できません。\r" + comma);
    EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
    EXPECT_TRUE(library_.calls.empty());
    EXPECT_TRUE(logs().empty());
}

TEST_F(AreaJob, WithoutPolygonsACommaInAPathIsNoHindrance) {
    // Without polygons the comma check does not apply. A copy of a generated file under a comma
    // name converts, and its points make one run.
    conversionState().PolygonMakeMode = 2;
    const std::vector<std::string> files = structureFiles(0);
    const std::string comma = in("a,b.txt", TempProgramFolder::read(files[0]));
    ui_.answer(Answer::No);
    auto d = areaDialog(0, {comma, files[1]}, true, false);
    EXPECT_TRUE(convert(*d));
    EXPECT_EQ(runs().size(), 1u);
}

TEST_F(AreaJob, ARunTimeErrorDuringTheLibraryCallTakesTheFailurePath) {
    // A RunTimeError thrown inside the call shows its number and message under the form-and-method
    // title with a critical icon.
    library_.during = [] { throw RunTimeError(err::DeviceIoError, "Device I/O error"); };
    ui_.answer(Answer::Ok);
    auto d = areaDialog(0, {in("a.txt", "x")}, true, true);
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "57 デバイス I/O エラーが発生しました。");
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (frmDataSet MakePolygon)");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Critical);
}

// ---- the binding of the real library ----

class AreaJobBinding : public AreaJob {
protected:
    // The real binding replaces the fake for each test and is reset to null afterwards, so no
    // later test sees it.
    AreaJobBinding() { setOstrandLibrary(&binding_); }
    ~AreaJobBinding() override { setOstrandLibrary(nullptr); }
    OstrandBinding binding_;
};

// No libOstrand.so is in the program folder, so loading fails with 53 and the loader's text naming
// the file. The dialog stays open and the log closed.
TEST_F(AreaJobBinding, AMissingLibraryIsErrorFiftyThreeWithTheLoadersText) {
    ui_.answer(Answer::Ok);
    auto d = areaDialog(0, {in("a.txt", "x")}, false, false);
    d->show();
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_THAT(ui_.boxes()[0].text, StartsWith("53 "));
    EXPECT_THAT(ui_.boxes()[0].text, HasSubstr("libOstrand.so"));
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (frmDataSet MakePolygon)");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Critical);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
}

TEST_F(AreaJobBinding, ALibraryWithoutTheEntryPointIsErrorFourFiftyThree) {
    // The copied library loads but lacks the entry points, so the lookup fails with 453 naming the
    // row's entry point.
    fs::copy_file(OSTRAND_WITHOUT_EXPORTS, program("libOstrand.so"));
    for (int row : {0, kCatchmentRow}) {
        // Records are cleared per row, so each row's box is at index 0.
        ui_.clearRecords();
        ui_.answer(Answer::Ok);
        auto d = areaDialog(row, {in("a.txt", "x")}, false, false);
        EXPECT_FALSE(convert(*d));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_THAT(ui_.boxes()[0].text, StartsWith("453 "));
        EXPECT_THAT(ui_.boxes()[0].text, HasSubstr(row == 0 ? "Ostrand" : "MakeSyusuiV6"));
        EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (frmDataSet MakePolygon)");
    }
}

}  // namespace
