// The file-list job dialog driven through the scripted user interface: its set-up by kind, the file list,
// the output name and its checks, the datum codes, the dispatch to the job procedures and the guard of a
// running job.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "app/OutputChecks.h"
#include "app/frmSyusuiSelect.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "tests/app/dialogs/DialogTest.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testsupport::DialogTest;
using ui::Answer;

// Fixture over DialogTest, whose scripted ui_, recorded jobs_, map_ and temporary folder_ every
// test here uses; it adds only the convert step below.
class DataSet : public DialogTest {
protected:
    // Types the output and presses "変　換", answering the one message box of a refusal.
    void convert(frmDataSet& d, const std::string& output, bool refused) {
        d.TxtOutPutFile->setText(QString::fromStdString(output));
        // The answer is queued before the click because the click's handler runs at once and shows
        // the refusal box while it runs; a refusal shows exactly one box, so one answer is enough.
        if (refused) ui_.answer(Answer::Ok);
        d.CmdConv->click();
    }
};

TEST_F(DataSet, LoadSetsUpTheDialogByKindAndRow) {
    struct Case {
        DataKind kind;
        int row;
        const char* caption;
        bool prj, sys, fuzoku, doro, ticked;
    };
    // The row indexes the kind's own item table. prj, sys, fuzoku and doro give the expected
    // visibility of the four frames, and ticked is the expected start state of both ChkMakeData
    // boxes. Mesh hides the datum frame, Attr hides every frame, and among area rows 0 and 9 start
    // ticked while row 2 does not.
    const Case cases[] = {
        {DataKind::Point, 3, "変換情報設定漁港", true, true, false, false, false},
        {DataKind::Line, 25, "変換情報設定道路", true, true, false, true, false},
        {DataKind::Line, 26, "変換情報設定", true, true, false, false, false},
        {DataKind::Area, 0, "変換情報設定都市計画区域", true, true, true, false, true},
        {DataKind::Area, 2, "変換情報設定自然環境保全区域", true, true, true, false, false},
        {DataKind::Area, 9, "変換情報設定湖沼", true, true, true, false, true},
        {DataKind::Mesh, 1, "変換情報設定指定地域メッシュ・1/10細分区画", true, false, false, false, false},
        {DataKind::Attr, 13, "変換情報設定単位流域台帳", false, false, false, false, false},
    };
    // Two files are enough to show that the list is kept in the order given.
    const std::vector<std::string> files = {input("a.txt"), input("b.txt")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto d = jobDialog(c.kind, c.row, files);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        // isVisibleTo is relative to the dialog, which is never shown here; plain isVisible would
        // be false for every child of a hidden dialog.
        EXPECT_EQ(d->frmPrj->isVisibleTo(d.get()), c.prj);
        EXPECT_EQ(d->FrmSys->isVisibleTo(d.get()), c.sys);
        EXPECT_EQ(d->FrmFuzoku->isVisibleTo(d.get()), c.fuzoku);
        EXPECT_EQ(d->lblDoro->isVisibleTo(d.get()), c.doro);
        EXPECT_EQ(d->ChkMakeData[0]->isChecked(), c.ticked);
        EXPECT_EQ(d->ChkMakeData[1]->isChecked(), c.ticked);
        EXPECT_EQ(d->inputFiles(), files);
        // A fresh dialog starts on the first make option and the first datum option, with an empty
        // output name.
        EXPECT_TRUE(d->OptMake[0]->isChecked());
        EXPECT_TRUE(d->OptSys[0]->isChecked());
        EXPECT_TRUE(d->TxtOutPutFile->text().isEmpty());
    }
}

TEST_F(DataSet, TheCatchmentRowTakesTheCatchmentDialogsList) {
    // Area row 10 takes its inputs from this catchment dialog's list rather than from the list
    // passed in, so the dialog must exist while jobDialog loads.
    frmSyusuiSelect catchments;
    catchments.P_ListInputFile->addItem(QString::fromStdString(input("c.txt")));
    auto d = jobDialog(DataKind::Area, 10, {input("a.txt")});
    EXPECT_EQ(d->inputFiles(), std::vector<std::string>{input("c.txt")});
    EXPECT_TRUE(d->ChkMakeData[0]->isChecked());
}

TEST_F(DataSet, ARowOutsideItsTableShowsTheLoadError) {
    // The load shows its error box during construction, so the answer has to be queued first. Area
    // row 13 lies past the end of its table, and the box shows the index error as code 9.
    ui_.answer(Answer::Ok);
    auto d = jobDialog(DataKind::Area, 13, {});
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "9 インデックスが有効範囲にありません。");
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (Form_Load)");
}

TEST_F(DataSet, ConvertChecksItsInputsInOrder) {
    struct Case {
        DataKind kind;
        bool withFiles;
        std::string typed;
        std::string message;  // empty: the job runs
        std::string afterwards;
    };
    const std::string folderMissing = "出力先のフォルダが存在しません";
    // The cases show the order of the checks. With no input files the name is left untouched, even
    // when it lacks an extension. An empty name stays empty. A relative name is completed first
    // and then refused for its folder, so "roads" becomes "roads.shp". A numeric name is refused
    // after completion, so "-1.5" becomes "-1.5.dbf". The extension is kept whatever its case
    // ("roads.SHP"), but any other extension gets one appended ("roads.shp.txt.shp"). "/roads.shp"
    // passes because the root folder exists.
    const Case cases[] = {
        {DataKind::Line, false, out("roads"), "変換元の入力ファイル名を指定してください。", out("roads")},
        {DataKind::Line, true, "", "出力先のファイル名を指定してください。", ""},
        {DataKind::Line, true, "roads.shp", folderMissing, "roads.shp"},
        {DataKind::Line, true, "roads", folderMissing, "roads.shp"},
        {DataKind::Line, true, out("none/roads"), folderMissing, out("none/roads.shp")},
        {DataKind::Line, true, out("12345.shp"), "数字のみの出力ファイル名は指定できません。", out("12345.shp")},
        {DataKind::Attr, true, out("-1.5"), "数字のみの出力ファイル名は指定できません。", out("-1.5.dbf")},
        {DataKind::Line, true, out("道路😀"), "出力ファイル名に使用できない文字が含まれています。", out("道路😀.shp")},
        // "〜" has a CP932 code, but it reads back as "～": the output would get another name.
        {DataKind::Line, true, out("道路2006〜2008"), "出力ファイル名に使用できない文字が含まれています。",
         out("道路2006〜2008.shp")},
        {DataKind::Line, true, out("roads"), "", out("roads.shp")},
        {DataKind::Line, true, out("roads.SHP"), "", out("roads.SHP")},
        {DataKind::Line, true, out("roads.shp.txt"), "", out("roads.shp.txt.shp")},
        {DataKind::Attr, true, out("table"), "", out("table.dbf")},
        {DataKind::Line, true, "/roads.shp", "", "/roads.shp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Records are cleared for each case so that boxes()[0] and outputs belong to this case
        // alone.
        ui_.clearRecords();
        jobs_.outputs.clear();
        // Attr uses row 13 and every other kind uses line row 25; withFiles false yields an empty
        // list, which reaches the input check first.
        auto d = jobDialog(c.kind, c.kind == DataKind::Attr ? 13 : 25, c.withFiles ? std::vector{input("a.txt")}
                                                                                  : std::vector<std::string>{});
        convert(*d, c.typed, !c.message.empty());
        EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), c.afterwards);
        if (c.message.empty()) {
            // A passing case hands the completed name to exactly one job, and the dialog ends
            // accepted.
            EXPECT_EQ(jobs_.outputs, std::vector<std::string>{c.afterwards});
            EXPECT_EQ(d->result(), QDialog::Accepted);
            continue;
        }
        EXPECT_TRUE(jobs_.outputs.empty());
        ASSERT_EQ(ui_.boxes().size(), 1u);
        const ui::BoxRecord& box = ui_.boxes()[0];
        EXPECT_EQ(box.text, c.message);
        // Only the character refusal uses the error title; every other refusal uses the plain
        // message title.
        const bool cp932 = c.message == "出力ファイル名に使用できない文字が含まれています。";
        EXPECT_EQ(box.title, cp932 ? "ｴﾗｰﾒｯｾｰｼﾞ" : "ﾒｯｾｰｼﾞ");
        EXPECT_EQ(box.icon, ui::Icon::Exclamation);
        EXPECT_EQ(box.buttons, ui::Buttons::Ok);
        EXPECT_NE(d->result(), QDialog::Accepted);
    }
}

TEST_F(DataSet, ANumericNameGetsTheFocusAndIsSelected) {
    // The dialog is shown and activated so that the focus move and the selection act on a live
    // window.
    auto d = jobDialog(DataKind::Point, 3, {input("a.txt")});
    d->show();
    d->activateWindow();
    // "12.5" counts as numeric: it is completed to "12.5.shp" first, then refused, and the whole
    // completed name is left selected in the output box.
    convert(*d, out("12.5"), true);
    EXPECT_EQ(d->TxtOutPutFile->selectedText().toStdString(), out("12.5.shp"));
    EXPECT_EQ(d->focusWidget(), d->TxtOutPutFile);
}

TEST_F(DataSet, EachKindRunsItsJobProcedureWithItsDatumCode) {
    struct Case {
        DataKind kind;
        int row;
        int makeOption;  // OptMake index clicked
        int sysOption;   // OptSys index selected
        std::int16_t datum;
        const char* procedure;
    };
    // The datum code follows OptSys: index 0 gives 0 and index 1 gives 2000. OptMake index 1
    // forces -1 whatever OptSys holds. Each kind calls exactly one procedure.
    const Case cases[] = {
        {DataKind::Point, 3, 0, 0, 0, "MakePoint"},     {DataKind::Point, 3, 0, 1, 2000, "MakePoint"},
        {DataKind::Line, 25, 1, 1, -1, "MakeLine"},     {DataKind::Line, 25, 1, 0, -1, "MakeLine"},
        {DataKind::Area, 9, 0, 1, 2000, "MakePolygon"}, {DataKind::Mesh, 1, 0, 0, 0, "MakeMesh"},
        {DataKind::Mesh, 1, 1, 0, -1, "MakeMesh"},
        // Hidden frames are read as they stand.
        {DataKind::Attr, 13, 0, 0, 0, "MakeAttr"},      {DataKind::Attr, 13, 0, 1, 2000, "MakeAttr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        jobs_.calls.clear();
        auto d = jobDialog(c.kind, c.row, {input("a.txt")});
        // OptSys is only set, but OptMake is clicked so that its handler runs and enables or
        // disables the datum frame before the job reads it.
        d->OptSys[c.sysOption]->setChecked(true);
        d->OptMake[c.makeOption]->click();
        convert(*d, out("x"), false);
        EXPECT_EQ(jobs_.calls, std::vector<std::string>{c.procedure});
        // The datum code is read back from the shared conversion state that the dialog fills
        // before the job.
        EXPECT_EQ(conversionState().DatumCode, c.datum);
    }
}

TEST_F(DataSet, NoProjectionFileDisablesTheDatumKeepingItsChoice) {
    auto d = jobDialog(DataKind::Point, 3, {input("a.txt")});
    d->OptSys[1]->setChecked(true);
    // The second make option disables the datum frame and both of its options but leaves option 1
    // checked, so clicking back to option 0 restores the earlier choice.
    d->OptMake[1]->click();
    EXPECT_FALSE(d->FrmSys->isEnabled());
    EXPECT_FALSE(d->OptSys[0]->isEnabled());
    EXPECT_FALSE(d->OptSys[1]->isEnabled());
    EXPECT_TRUE(d->OptSys[1]->isChecked());
    d->OptMake[0]->click();
    EXPECT_TRUE(d->FrmSys->isEnabled());
    EXPECT_TRUE(d->OptSys[1]->isEnabled() && d->OptSys[1]->isChecked());
}

TEST_F(DataSet, AFailedJobLeavesTheDialogOpenAndClosesTheLogAndInput) {
    auto d = jobDialog(DataKind::Line, 25, {input("a.txt")});
    d->show();
    ConversionState& s = conversionState();
    // The job opens the shared log and input files and then fails, so the checks below show that
    // the dialog closes both after the job returns false.
    jobs_.job = [&](frmDataSet&) {
        s.LogFilePath = folder_.file("Log/job.log");
        s.LogFileNo.open(s.LogFilePath, text::LineWriter::Mode::Replace);
        s.InFileNo.open(input("a.txt"));
        return false;
    };
    convert(*d, out("roads"), false);
    EXPECT_TRUE(d->isVisible());
    // After a failed job the completed name stays in the box and the file list is kept, ready for
    // another attempt.
    EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), out("roads.shp"));
    EXPECT_FALSE(s.LogFileNo.isOpen());
    EXPECT_FALSE(s.InFileNo.isOpen());
    EXPECT_EQ(d->inputFiles().size(), 1u);
}

TEST_F(DataSet, ARunTimeErrorOfTheJobClosesTheFilesShowsItsBoxAndKeepsTheDialog) {
    auto d = jobDialog(DataKind::Line, 25, {input("a.txt")});
    d->show();
    ConversionState& s = conversionState();
    // The thrown RunTimeError escapes the job, so the dialog's click handler has to close the
    // files and clear the busy and running flags itself.
    jobs_.job = [&](frmDataSet&) -> bool {
        s.LogFilePath = folder_.file("Log/job.log");
        s.LogFileNo.open(s.LogFilePath, text::LineWriter::Mode::Replace);
        s.InFileNo.open(input("a.txt"));
        throw RunTimeError(err::FileNotFound, "File not found");
    };
    convert(*d, out("roads"), true);
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The box text starts with the error's number, 53 for file not found, and its title names the
    // click handler. The box is critical and system modal.
    EXPECT_EQ(ui_.boxes()[0].text, "53 ファイルが見つかりません。");
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (frmDataSet CmdConv_Click)");
    EXPECT_EQ(ui_.boxes()[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(ui_.boxes()[0].systemModal);
    EXPECT_FALSE(s.LogFileNo.isOpen());
    EXPECT_FALSE(s.InFileNo.isOpen());
    EXPECT_FALSE(ui_.busy());
    EXPECT_FALSE(d->jobRunning());
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
}

// Without installed procedures the dialog runs the built-in ones: the area job refuses an input path the
// polygon library would split.
TEST_F(DataSet, WithoutInstalledProceduresTheBuiltInJobRuns) {
    // With no procedures installed, the dialog falls back to its built-in job procedures; the
    // shared PolygonMakeMode is set before the dialog loads.
    setFileListJobProcedures(nullptr);
    velmora::conversionState().PolygonMakeMode = 1;
    auto d = jobDialog(DataKind::Area, 9, {input("a,b.txt")});
    d->show();
    // The comma in the input name is what the built-in area job refuses, with one box under the
    // error title, before anything is accepted.
    convert(*d, out("p"), true);
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(DataSet, WhileAJobRunsTheDialogStartsNothingElseAndDoesNotClose) {
    auto d = jobDialog(DataKind::Point, 3, {input("a.txt")});
    d->show();
    bool busyDuringJob = false;
    // Inside the job, every button, close and reject is tried again. No open or save answer is
    // queued for the add and browse buttons, and the selected row must survive the delete.
    jobs_.job = [&](frmDataSet& dialog) {
        busyDuringJob = ui_.busy();
        EXPECT_TRUE(dialog.jobRunning());
        dialog.CmdConv->click();
        dialog.cmdEnd->click();
        dialog.close();
        dialog.reject();
        dialog.LvwInFile->item(0)->setSelected(true);
        dialog.CmdFileDel->click();
        dialog.CmdFileAdd->click();
        dialog.CmdRef->click();
        EXPECT_TRUE(dialog.isVisible());
        return false;
    };
    convert(*d, out("p"), false);
    EXPECT_EQ(jobs_.calls.size(), 1u);
    EXPECT_TRUE(busyDuringJob);
    EXPECT_FALSE(ui_.busy());
    EXPECT_FALSE(d->jobRunning());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->inputFiles().size(), 1u);
    // Now it closes.
    d->cmdEnd->click();
    EXPECT_FALSE(d->isVisible());
}

// A file already listed is not listed again, whether it comes back under the same path or as the same file
// under another (a hard link, a symbolic link, a path through ".."): read twice, its records would be
// written twice.
TEST_F(DataSet, FilesAreAddedInOrderEachOnceAndRemovedBySelection) {
    // c is built without input(), so it names a file that does not exist; a, b and e come from
    // input().
    const std::string a = input("a.txt"), b = input("b.txt"), c = (folder_.path() / "in" / "c.txt").string();
    const std::string e = input("e.txt");
    const fs::path in = folder_.path() / "in";
    fs::create_directories(in / "sub");
    fs::create_hard_link(a, in / "a-hard.txt");
    fs::create_symlink(b, in / "b-symbolic.txt");
    // throughParent is kept as typed, and e, offered after it in the same answer, is refused as
    // the same file: the first spelling seen wins.
    const std::string throughParent = (in / "sub" / ".." / "e.txt").string();
    auto d = jobDialog(DataKind::Point, 3, {a});
    // No folder remembered yet: the add dialog starts beside the last listed file. The name of a file that
    // is not there (c) may be typed: the job checks its inputs; typed twice, it is listed once.
    ui_.answerOpen({a, b, c, c}).answerOpen({}).answerOpen({b, (in / "a-hard.txt").string(),
                                                            (in / "b-symbolic.txt").string(), throughParent, e});
    d->CmdFileAdd->click();
    d->CmdFileAdd->click();
    d->CmdFileAdd->click();
    EXPECT_EQ(d->inputFiles(), (std::vector<std::string>{a, b, c, throughParent}));
    ASSERT_EQ(ui_.dialogs().size(), 3u);
    // The folder carries a trailing separator.
    EXPECT_EQ(ui_.dialogs()[0].request.folder, (folder_.path() / "in").string() + "/");
    EXPECT_EQ(ui_.dialogs()[0].request.filter, "漁港変換元データ (*.txt *.csv);;すべてのファイル (*)");
    EXPECT_TRUE(ui_.dialogs()[0].request.multiple);
    EXPECT_FALSE(ui_.dialogs()[0].request.mustExist);

    // Rows 1 and 3 are b and throughParent; both selected rows go in one delete.
    d->LvwInFile->item(1)->setSelected(true);
    d->LvwInFile->item(3)->setSelected(true);
    d->CmdFileDel->click();
    EXPECT_EQ(d->inputFiles(), (std::vector<std::string>{a, c}));
    // Removed, a file can be added again.
    ui_.answerOpen({b});
    d->CmdFileAdd->click();
    EXPECT_EQ(d->inputFiles(), (std::vector<std::string>{a, c, b}));

    // Emptying the list makes the next conversion fail the input check without running a job.
    for (int i = 0; i < d->LvwInFile->count(); ++i) d->LvwInFile->item(i)->setSelected(true);
    d->CmdFileDel->click();
    EXPECT_TRUE(d->inputFiles().empty());
    convert(*d, out("p"), true);
    EXPECT_EQ(ui_.boxes().back().text, "変換元の入力ファイル名を指定してください。");
    EXPECT_EQ(ui_.boxes().back().title, "ﾒｯｾｰｼﾞ");
    EXPECT_TRUE(jobs_.calls.empty());
}

// A list that came otherwise than through the add button (the data-kind dialog's list as a caller filled
// it) and names a file twice is refused before the job starts, naming the file.
TEST_F(DataSet, AListNamingAFileTwiceIsRefusedBeforeTheJob) {
    const std::string a = input("a.txt"), b = input("b.txt");
    const fs::path other = folder_.path() / "in" / "a-hard.txt";
    fs::create_hard_link(a, other);
    // The first list repeats the same path. The second names a and its hard link under another
    // path.
    const std::vector<std::vector<std::string>> lists = {{a, b, a}, {a, other.string()}};
    for (const DataKind kind : {DataKind::Point, DataKind::Line, DataKind::Attr, DataKind::Mesh, DataKind::Area})
        for (const std::vector<std::string>& list : lists) {
            SCOPED_TRACE(list.back());
            ui_.clearRecords();
            auto d = jobDialog(kind, kind == DataKind::Attr ? 13 : 2, list);
            convert(*d, out("twice"), true);
            ASSERT_EQ(ui_.boxes().size(), 1u);
            // The refusal names the later entry, list.back(), after a carriage return.
            EXPECT_EQ(ui_.boxes()[0].text, "同一入力ファイルが複数指定されています。\r" + list.back());
            EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
            EXPECT_EQ(ui_.boxes()[0].icon, ui::Icon::Exclamation);
            EXPECT_TRUE(jobs_.calls.empty());
            EXPECT_NE(d->result(), QDialog::Accepted);
        }
}

TEST_F(DataSet, TheSaveDialogRemembersItsFolderForTheRun) {
    {
        auto d = jobDialog(DataKind::Attr, 13, {input("a.txt")});
        // The second answer is a cancel, which leaves the name from the first answer in place.
        ui_.answerSave(out("t.dbf")).answerSave(std::nullopt);
        d->CmdRef->click();
        EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), out("t.dbf"));
        d->CmdRef->click();
        EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), out("t.dbf"));
    }
    auto d = jobDialog(DataKind::Line, 25, {input("a.txt")});
    ui_.answerSave(std::nullopt);
    d->CmdRef->click();
    // The records were not cleared between the two dialogs, so entry 2 belongs to the line dialog.
    // It starts in "out/", the folder chosen in the attr dialog, while the first request started
    // in the program folder. The filter follows the kind: dbf for attr, shp for line.
    ASSERT_EQ(ui_.dialogs().size(), 3u);
    EXPECT_EQ(ui_.dialogs()[0].request.folder, folder_.path().string() + "/");
    EXPECT_EQ(ui_.dialogs()[0].request.filter, "表データ (*.dbf);;すべてのファイル (*)");
    EXPECT_EQ(ui_.dialogs()[2].request.folder, (folder_.path() / "out").string() + "/");
    EXPECT_EQ(ui_.dialogs()[2].request.filter, "シェープファイル (*.shp);;すべてのファイル (*)");
}

// The job procedures begin with the output checks: through the dialog the user sees their questions and
// refusals, and the dialog closes only after a finished job.
TEST_F(DataSet, TheOutputChecksOfAJobSpeakThroughTheDialog) {
    jobs_.job = [](frmDataSet& dialog) {
        // The job is the real output check, fed the two ChkMakeData ticks as 1 or 0; it succeeds
        // only when the check returns 0.
        return modCommon::ChkOutPutFilePath(dialog.TxtOutPutFile->text().toStdString(),
                                            dialog.ChkMakeData[0]->isChecked() ? 1 : 0,
                                            dialog.ChkMakeData[1]->isChecked() ? 1 : 0) == 0;
    };
    // Both output files exist on disk, and the map shows only the one with the _P suffix.
    testsupport::TempProgramFolder::write(out("lakes.shp"), "x");
    testsupport::TempProgramFolder::write(out("lakes_P.shp"), "x");
    map_.files = {out("lakes_P.shp")};
    auto d = jobDialog(DataKind::Area, 9, {input("a.txt")});
    d->show();
    // Area row 9 starts with both boxes ticked, so the file on the map is refused for overwriting
    // and the dialog stays open.
    ui_.answer(Answer::Ok);
    d->TxtOutPutFile->setText(QString::fromStdString(out("lakes")));
    d->CmdConv->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ui_.boxes().back().text,
              "既にマップに下記のシェープファイルが追加されているため上書きできません\r\n" + out("lakes_P.shp"));

    // Without the representative points the earlier ones would go with the job: refused while the map shows
    // them, named in the question once it does not.
    d->ChkMakeData[0]->setChecked(false);
    ui_.answer(Answer::Ok);
    d->CmdConv->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ui_.boxes().back().text,
              "既にマップに下記のファイルが追加されているため削除できません\r\n" + out("lakes_P.shp"));
    map_.files.clear();
    ui_.answer(Answer::Yes);
    d->CmdConv->click();
    EXPECT_EQ(ui_.boxes().back().text,
              "既に下記のファイルが存在します、上書きしますか？\r\n" + out("lakes.shp") + "\r\n" + out("lakes_P.shp"));
    // Once the map no longer shows the file, the Yes answer lets the job finish: the dialog is
    // accepted and hidden.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
}

}  // namespace
}  // namespace velmora
