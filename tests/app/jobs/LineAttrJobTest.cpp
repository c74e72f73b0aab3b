// The line and attribute-table jobs with the real converters: the log and temporary files a job leaves,
// the road question declined, failed writer runs, the refusal of a table the map shows, and what Yes adds
// to the map. The real Brunhale writes the outputs unless a test puts a failing stand-in in its place.
#include <QLabel>
#include <QProgressBar>

#include <QTreeWidget>

#include "convert/attr/AttrLoader.h"
#include "app/JobDialogParts.h"
#include "convert/line/LineDb.h"
#include "platform/errors/OutOfMemory.h"
#include "platform/files/FolderLock.h"
#include "tests/app/jobs/JobCatalogue.h"
#include "tests/app/jobs/JobTest.h"
#include "tests/convert/attr/AttrTestSupport.h"
#include "tests/tools/gen/AttrFileGen.h"
#include "tests/tools/gen/LineFileGen.h"
#include "platform/map/MapView.h"
#include "viewer/ThemeTree.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// kLineRow and kAttrRow are both 3 but index different tables, LineLayers and AttrLayers.
constexpr int kLineRow = 3;
constexpr int kRoadRow = 25;
constexpr int kAttrRow = 3;
// Only the joined-table test fills the attribute row at kJoinedRow.
constexpr int kJoinedRow = 10;

// The coastline row and the road row are filled in code. The real Brunhale is copied into the
// program folder, so jobs write real shapefiles.
class LineJob : public JobTest {
protected:
    LineJob() {
        ConversionState& s = conversionState();
        gen::fillLineLayerRow(s.LineLayers[kLineRow], "海岸線", "N03-L", gen::ordinaryLedgerItems());
        gen::fillLineLayerRow(s.LineLayers[kRoadRow], "道路", "N01-RD", gen::roadLedgerItems());
        realWriter();
    }
    // Writes a coastline file under in/ whose links number from firstLink, and returns its path.
    std::string lineFile(const std::string& name, int firstLink) {
        return in(name, gen::formatLineFile(gen::makeLineFileModel(coastlineFile(firstLink))));
    }
    // The job's temporary line database lives in the program folder under this name.
    bool databaseOnDisk() const { return std::filesystem::exists(program(ModLine::kLineDbFileName)); }
};

TEST_F(LineJob, AFinishedJobLeavesTheShapefileAndItsLogAndNothingElse) {
    // With the counter left at 500, the job still ends at 12, not 512. The job starts the link
    // count again instead of carrying it on.
    conversionState().LinkIdxCounter = {500, 500};  // left by an earlier job: the links count from 1 again
    // The one Yes answers the closing question, so the shapefile is added to the map.
    ui_.answer(Answer::Yes);
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1), lineFile("b.txt", 101)}, out("coast"));
    ASSERT_TRUE(convert(*d));
    EXPECT_TRUE(std::filesystem::exists(out("coast.shp")));
    // The fixture's clock moves one second per reading, so the end stamp, 09:00:02, is the second
    // reading taken in this test.
    EXPECT_EQ(lines(logs().back()),
              (std::vector<std::string>{"[ラインデータ]データ変換開始。", "変換終了。   2008/04/01 09:00:02"}));
    EXPECT_FALSE(databaseOnDisk());
    EXPECT_FALSE(pairOnDisk());
    EXPECT_EQ(conversionState().LinkIdxCounter[0], 12);
    EXPECT_EQ(mapLayers(), std::vector<std::string>{out("coast.shp")});
    // After the job the progress bar is hidden but left at its maximum.
    EXPECT_TRUE(d->ProgressBar->isHidden());
    EXPECT_EQ(d->ProgressBar->value(), d->ProgressBar->maximum());
}

TEST_F(LineJob, AnUpperCaseExtensionAddsTheFileTheWriterMade) {
    ui_.answer(Answer::Yes);
    // The output is typed with ".SHP", but the writer makes "coast.shp", and that lower-case path
    // is what reaches the map.
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1)}, out("coast.SHP"));
    ASSERT_TRUE(convert(*d));
    EXPECT_TRUE(std::filesystem::exists(out("coast.shp")));
    EXPECT_EQ(mapLayers(), std::vector<std::string>{out("coast.shp")});
}

// Yes puts the written lines on the map, drawn and listed in the tree; the next job to that file is
// refused because the map shows it.
TEST_F(LineJob, YesDrawsTheLayerAndTheNextJobToItIsRefused) {
    // The window must be shown for the map to paint anything that grab can read.
    window_->show();
    ui_.answer(Answer::Yes);
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1)}, out("coast"));
    ASSERT_TRUE(convert(*d));
    map::MapView& map = *window_->MainMap;
    ASSERT_EQ(map.layerCount(), 1);
    EXPECT_EQ(map.layer(0)->name(), "coast");
    EXPECT_EQ(map.layer(0)->shapeType(), 22);
    const QTreeWidgetItem* layers = viewer::root(window_->tvwThemeList, viewer::kMapRootKey);
    ASSERT_EQ(layers->childCount(), 1);
    EXPECT_EQ(layers->child(0)->text(0), "coast");
    EXPECT_EQ(viewer::nodePath(layers->child(0)), out("coast.dbf"));
    // Pending events are handled first, so the layer has been drawn before the grab.
    QCoreApplication::processEvents();
    const QImage shown = map.grab().toImage();
    // ORing in 0xFF000000 sets full alpha, so the symbol colour can equal the opaque grabbed
    // pixels. More than 20 matching pixels means the lines were drawn.
    const QRgb ink = map::colourToRgb(map.layer(0)->symbol().color) | 0xFF000000u;
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) inked += shown.pixel(x, y) == ink;
    EXPECT_GT(inked, 20);

    // Old box records are cleared, so boxes() holds only what the second job shows.
    ui_.clearRecords();
    ui_.answer(Answer::Ok);
    auto again = dialog(DataKind::Line, kLineRow, {lineFile("b.txt", 1)}, out("coast.shp"));
    EXPECT_FALSE(convert(*again));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The refusal leaves the map as it was, still with one layer.
    EXPECT_EQ(ui_.boxes()[0].text, "既にマップに追加されているシェープファイルは上書きできません。");
    EXPECT_EQ(map.layerCount(), 1);
}

TEST_F(LineJob, ARefusedOutputCheckLeavesNoLogAndNoDatabase) {
    // The existing output makes the job ask whether to overwrite it, and No refuses. The check
    // comes before the log or the database is opened.
    TempProgramFolder::write(out("coast.shp"), "old");
    ui_.answer(Answer::No);
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1)}, out("coast.shp"));
    EXPECT_FALSE(convert(*d));
    EXPECT_TRUE(logs().empty());
    EXPECT_FALSE(databaseOnDisk());
}

// Another program's job holds the program folder (its lock taken here on a descriptor of its own): the job
// is refused before it asks about the existing output or opens anything, and runs once the folder is free.
TEST_F(LineJob, AProgramFolderAnotherJobHoldsRefusesTheJobAtOnce) {
    TempProgramFolder::write(out("coast.shp"), "old");
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1)}, out("coast.shp"));
    {
        // The lock is taken here on a descriptor of its own, standing for another job. busy()
        // false means this scope really holds it.
        const files::FolderLock otherJob(conversionState().AppFolder, jobdialog::kProgramFolderLockName);
        ASSERT_FALSE(otherJob.busy());
        ui_.answer(Answer::Ok);
        EXPECT_FALSE(convert(*d));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        // The message and the program folder path are joined with "\r" in one box text.
        EXPECT_EQ(ui_.boxes()[0].text, "このプログラムフォルダでは別の変換が実行中です。実行中の変換が終わってから変換してください。\r" +
                                           conversionState().AppFolder);
        EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
        EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
        EXPECT_TRUE(logs().empty());
        EXPECT_FALSE(databaseOnDisk());
        EXPECT_EQ(TempProgramFolder::read(out("coast.shp")), "old");
    }
    // The lock was released when the scope ended, so the same dialog now runs. It takes Yes to
    // overwrite and No to the map.
    ui_.answer(Answer::Yes);  // overwrite
    ui_.answer(Answer::No);   // not to the map
    EXPECT_TRUE(convert(*d));
    EXPECT_EQ(logs().size(), 1u);
    // The job removes its lock file from the program folder when it ends.
    EXPECT_FALSE(std::filesystem::exists(program(jobdialog::kProgramFolderLockName)));
}

TEST_F(LineJob, RoadsDeclinedWithoutTheirLedgerEndTheJobWithoutAMessageOfItsOwn) {
    gen::LineFileOptions o;
    o.item = gen::LineItem::Road;
    o.headerKey = "N01-RD";
    gen::LineFileModel roads = gen::makeLineFileModel(o);
    // Emptying the road ledgers makes the job ask whether to go on without attributes.
    roads.roadLedgers.clear();
    // No ends the job after that one box. No error box follows, the log holds only its start line
    // and is closed, and no shapefile is written.
    ui_.answer(Answer::No);
    auto d = dialog(DataKind::Line, kRoadRow, {in("roads.txt", gen::formatLineFile(roads))}, out("roads.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "台帳データが選択されていません。\r属性情報が作成されませんが、このまま作成しますか？");
    EXPECT_EQ(ui_.boxes()[0].title, "確認ﾒｯｾｰｼﾞ");
    EXPECT_EQ(lines(logs().back()), std::vector<std::string>{"[ラインデータ]データ変換開始。"});
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_FALSE(std::filesystem::exists(out("roads.shp")));
}

TEST_F(LineJob, AFailedWriterRunIsReportedAsAFailedLineConversion) {
    // The writer script exits 1, so the job shows two boxes, the writer's failure and then the
    // line-conversion error. Each is dismissed with Ok.
    standInWriter(1);
    ui_.answer(Answer::Ok).answer(Answer::Ok);
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1)}, out("coast.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 2u);
    EXPECT_EQ(ui_.boxes()[0].text, "Shapeﾌｧｲﾙの作成に失敗しました。");
    EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[1].text, "ラインデータ変換中にエラーが発生しました。ログファイルを参照してください。");
    EXPECT_EQ(ui_.boxes()[1].title, ui::defaultTitle());
    EXPECT_EQ(ui_.boxes()[1].icon, Icon::Information);
    // The job's work files go with the job, whatever its end.
    EXPECT_FALSE(databaseOnDisk());
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
}

// The writer's memory running out is the job's fault like any other allocation that fails: one box says
// so, under the job's title, and no writer's box or pointer to the log comes with it.
TEST_F(LineJob, TheWritersMemoryRunningOutIsToldInTheJobsOneBox) {
    // The writer script exits 6, and the job reports this as running out of memory. It shows one
    // critical box titled with the form and MakeLine, and no other box.
    standInWriter(6);
    ui_.answer(Answer::Ok);
    auto d = dialog(DataKind::Line, kLineRow, {lineFile("a.txt", 1)}, out("coast.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, errors::outOfMemoryText());
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (frmDataSet MakeLine)");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Critical);
    EXPECT_FALSE(databaseOnDisk());
    EXPECT_FALSE(pairOnDisk());
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_FALSE(std::filesystem::exists(out("coast.shp")));
}

// The beach table row is set in code, and the real Brunhale is copied in.
class AttrJob : public JobTest {
protected:
    AttrJob() {
        ConversionState& s = conversionState();
        s.AttrLayers[kAttrRow] = attrtest::makeLayer("海水浴台帳", "W07", items_);
        realWriter();
    }
    // The columns come from items_, so the generated rows always match the row's item layout. The
    // header declares 2 rows.
    std::string table(const std::string& name) {
        const auto cols = attrtest::columnsOf(items_, items_.size());
        const std::string path = (folder_.path() / "in" / name).string();
        gen::writeLines(path, {gen::attrHeaderLine({"", "W07", "", "2008", "1", 2}), gen::attrTRow(cols, {"A0001", "由比ヶ浜", "120"}),
                               gen::attrTRow(cols, {"A0002", "逗子", "7"})});
        return path;
    }
    const std::vector<attrtest::Item> items_ = {
        {"コード", "Text", 4, 5, true}, {"名称", "Text1", 9, 20, true}, {"人数", "Long", 29, 8, true}};
};

TEST_F(AttrJob, AnExistingTableIsOverwrittenWithoutAQuestionAndYesAddsItAsATable) {
    // The old output is 3 bytes. A size above 3 afterwards shows it was replaced, and no overwrite
    // question was asked.
    TempProgramFolder::write(out("beach.dbf"), "old");
    ui_.answer(Answer::Yes);
    auto d = dialog(DataKind::Attr, kAttrRow, {table("a.txt")}, out("beach"));
    ASSERT_TRUE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "変換されたDBFファイルをマップに追加しますか？");
    EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(mapTables(), std::vector<std::string>{out("beach.dbf")});
    EXPECT_TRUE(mapLayers().empty());
    EXPECT_GT(std::filesystem::file_size(out("beach.dbf")), 3u);
    EXPECT_FALSE(pairOnDisk());
    // The table job's log holds only the end line, stamped at the second clock reading.
    EXPECT_EQ(lines(logs().back()), std::vector<std::string>{"変換終了。   2008/04/01 09:00:02"});
}

TEST_F(AttrJob, ATableTheMapShowsIsNotOverwritten) {
    writeLayer(out("layer.shp"));
    for (const char* f : {"layer.dbf", "shown.dbf"}) TempProgramFolder::write(out(f), "on the map");
    std::filesystem::create_directories(folder_.path() / "other");
    // layer.dbf is on the map as the table of layer.shp, and shown.dbf is on it as a table of its
    // own.
    ASSERT_TRUE(mapTool().AddLayer(out("layer.shp")));
    ASSERT_TRUE(mapTool().AddTable(out("shown.dbf")));
    struct Case {
        std::string output;
        bool refused;
    };
    // An output without an extension counts as its .dbf. A path through ".." is matched as the
    // same file. The same name in another folder, or a different name, is allowed.
    const Case cases[] = {
        {out("layer.dbf"), true},  // the table of a layer
        {out("layer"), true},
        {out("shown.dbf"), true},  // a table under the tables root
        {out("../out/shown.dbf"), true},
        {(folder_.path() / "other" / "layer.dbf").string(), false},
        {out("layer2.dbf"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ui_.clearRecords();
        const std::size_t logsBefore = logs().size();
        // Ok dismisses the refusal box; in the allowed cases, No declines adding the table to the
        // map.
        ui_.answer(c.refused ? Answer::Ok : Answer::No);
        auto d = dialog(DataKind::Attr, kAttrRow, {table("a.txt")}, c.output);
        EXPECT_EQ(convert(*d), !c.refused);
        if (c.refused) {
            EXPECT_EQ(ui_.boxes().at(0).text, "既にマップに追加されているDBFファイルは上書きできません。");
            EXPECT_EQ(ui_.boxes().at(0).title, "ｴﾗｰﾒｯｾｰｼﾞ");
            EXPECT_EQ(ui_.boxes().at(0).icon, Icon::Exclamation);
            // A refused output creates no log, because the check comes before the log is opened.
            EXPECT_EQ(logs().size(), logsBefore);
        }
    }
    // Neither table on the map was touched by any case.
    EXPECT_EQ(TempProgramFolder::read(out("layer.dbf")), "on the map");
    EXPECT_EQ(TempProgramFolder::read(out("shown.dbf")), "on the map");
}

TEST_F(AttrJob, AFailedWriterRunLeavesThePairAndClosesTheJobFiles) {
    // With the writer exiting 1, the table job shows one critical box. The job's files must still
    // be closed and its header and data files removed.
    standInWriter(1);
    ui_.answer(Answer::Ok);
    auto d = dialog(DataKind::Attr, kAttrRow, {table("a.txt")}, out("beach.dbf"));
    EXPECT_FALSE(convert(*d));
    EXPECT_EQ(ui_.boxes().at(0).text, "DBFﾌｧｲﾙの作成に失敗しました。");
    EXPECT_EQ(ui_.boxes().at(0).title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes().at(0).icon, Icon::Critical);
    // The job's work files go with the job, whatever its end.
    EXPECT_FALSE(pairOnDisk());
    ConversionState& s = conversionState();
    EXPECT_FALSE(s.LogFileNo.isOpen());
    EXPECT_FALSE(s.FilHFileNo.isOpen());
    EXPECT_FALSE(s.FilDFileNo.isOpen());
}

TEST_F(AttrJob, ALedgerJoinedTableWithoutRowsFailsWithTheTableMessage) {
    std::vector<attrtest::Item> joined = items_;
    // i from 4 to 45 adds 42 spare one-byte items after the three items of items_.
    for (int i = 4; i <= 45; ++i) joined.push_back({"予備" + std::to_string(i), "Integer", 43, 1, false});
    joined.push_back({"水系名", "Text2", 0, 20, true});
    conversionState().AttrLayers[kJoinedRow] = attrtest::makeLayer("河川・水系域テーブル", "W10", joined);
    const std::string empty = (folder_.path() / "in" / "empty.txt").string();
    // The header declares 0 rows and no T row follows, so the ledger-joined table has nothing to
    // write.
    gen::writeLines(empty, {gen::attrHeaderLine({"", "W10", "", "2008", "1", 0})});
    ui_.answer(Answer::Ok);
    auto d = dialog(DataKind::Attr, kJoinedRow, {empty}, out("river.dbf"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The failure is told only as the table-conversion error pointing to the log. No .dbf is
    // written, and the job's files are closed.
    EXPECT_EQ(ui_.boxes()[0].text, "表データ変換中にエラーが発生しました。ログファイルを参照してください。");
    EXPECT_EQ(ui_.boxes()[0].title, ui::defaultTitle());
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
    EXPECT_FALSE(conversionState().FilHFileNo.isOpen());
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_FALSE(std::filesystem::exists(out("river.dbf")));
}

}  // namespace
