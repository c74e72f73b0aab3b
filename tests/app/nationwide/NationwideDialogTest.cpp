// The nationwide job dialog driven through the scripted user interface: its set-up by kind, the mesh tree
// as DataView.csv builds it (and as a broken file leaves it), ticks in the widget, the output checks of
// "変　換", the datum codes and the dispatch to the job procedures.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gmock/gmock.h>

#include "tests/app/nationwide/NationwideDialogTest.h"

namespace velmora {
namespace {

using testsupport::NationwideDialogTest;
using ui::Answer;
using Keys = std::vector<std::string>;

// Tree file lines: "1,code,name" opens a prefecture and "2,code,mesh,name" adds a mesh under it,
// so this file gives the keys t, r01, IDX644142, IDX644143, r02 and IDX614040, and node texts such
// as "01   北海道".
const std::vector<std::string> kTwoPrefectures = {
    "1,01,北海道", "2,01,644142,北緯42度50分", "2,01,644143,北緯42度50分東", "1,02,青森県", "2,02,614040,北緯40度40分"};

// Fixture for the dialog tests. Every test starts with the two-prefecture tree file in place;
// tests that need another file remove or overwrite it before building a dialog.
class NationwideDialog : public NationwideDialogTest {
protected:
    // The file is written before any dialog exists, because the dialog reads DataView.csv while it
    // loads.
    NationwideDialog() { meshTreeFile(kTwoPrefectures); }

    // Types the output and presses "変　換", answering the one message box of a refusal.
    void convert(frmDataSetALL& d, const std::string& output, bool refused) {
        // The answer is queued before the click because the refusal's box opens while the click is
        // being handled. Without it, the scripted interface would have no reply for that box.
        d.TxtOutPutFile->setText(QString::fromStdString(output));
        if (refused) ui_.answer(Answer::Ok);
        d.CmdConv->click();
    }
    // The one box of a refusal of "変　換", no job run.
    void expectRefused(const char* text) {
        // A refusal shows exactly one exclamation box titled ﾒｯｾｰｼﾞ and records no job call.
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].text, text);
        EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
        EXPECT_EQ(ui_.boxes()[0].icon, ui::Icon::Exclamation);
        EXPECT_TRUE(nationwideJobs_.calls.empty());
    }
};

// Each case pairs a kind and row with its caption and the expected frames. FrmFuzoku shows only
// for areas, and FrmSys is hidden for the mesh kind. The two ChkMakeData boxes start ticked for
// area rows 6 and 9 but not for row 0.
TEST_F(NationwideDialog, LoadSetsUpTheDialogByKindAndBuildsTheTree) {
    struct Case {
        DataKind kind;
        int row;
        const char* caption;
        bool sys, fuzoku, ticked;
    };
    const Case cases[] = {
        {DataKind::Point, 3, "（全国）変換情報設定漁港", true, false, false},
        {DataKind::Line, 25, "（全国）変換情報設定道路", true, false, false},
        {DataKind::Area, 6, "（全国）変換情報設定三大都市圏計画区域", true, true, true},
        {DataKind::Area, 9, "（全国）変換情報設定湖沼", true, true, true},
        {DataKind::Area, 0, "（全国）変換情報設定都市計画区域", true, true, false},
        {DataKind::Mesh, 1, "（全国）変換情報設定指定地域メッシュ・1/10細分区画", false, false, false},
    };
    // The label keeps the input path exactly as it was passed.
    const std::string file = input("japan.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto d = nationwideDialog(c.kind, c.row, file);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(d->Frame3->isVisibleTo(d.get()));
        EXPECT_EQ(d->FrmSys->isVisibleTo(d.get()), c.sys);
        EXPECT_EQ(d->FrmFuzoku->isVisibleTo(d.get()), c.fuzoku);
        EXPECT_EQ(d->ChkMakeData[0]->isChecked(), c.ticked);
        EXPECT_EQ(d->ChkMakeData[1]->isChecked(), c.ticked);
        EXPECT_EQ(d->lblInputFile->text().toStdString(), file);
        // Keys come in tree order: the root, then each prefecture followed by its meshes.
        EXPECT_EQ(keys(*d), (Keys{"t", "r01", "IDX644142", "IDX644143", "r02", "IDX614040"}));
        QTreeWidgetItem* root = d->TreeView->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0), QStringLiteral("全国"));
        EXPECT_EQ(root->child(0)->text(0), QStringLiteral("01   北海道"));
        EXPECT_EQ(root->child(0)->child(1)->text(0), QStringLiteral("644143   北緯42度50分東"));
        // 全国 is the current item: where Space ticks, in view.
        EXPECT_EQ(d->TreeView->currentItem(), root);
    }
    // None of the six loads may show a box.
    EXPECT_TRUE(ui_.boxes().empty());
}

// The copy overwrites the fixture's two-prefecture file, so the tree is built from the shipped
// file with its 47 prefectures.
TEST_F(NationwideDialog, TheShippedTreeFileLoadsWithoutABox) {
    std::filesystem::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/DataView.csv", folder_.file("DataView.csv"),
                               std::filesystem::copy_options::overwrite_existing);
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    EXPECT_TRUE(ui_.boxes().empty());
    EXPECT_EQ(d->TreeView->topLevelItem(0)->childCount(), 47);
    EXPECT_EQ(d->TreeView->currentItem()->text(0), QStringLiteral("全国"));
}

// Each case starts with no file and writes one only when it has lines, so an empty line list means
// a missing file. The keys show that nodes read before an error stay in the tree.
TEST_F(NationwideDialog, BrokenTreeFilesShowTheErrorAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // none: no file
        Keys keys;
        const char* error;  // the run-time error box, "" when none
    };
    const Case cases[] = {
        {"a mesh finds its prefecture wherever the prefecture's line stands",
         {"1,01,北海道", "1,02,青森県", "2,01,644142,x", "2,02,614040,y"},
         {"t", "r01", "r02", "IDX644142", "IDX614040"},
         ""},
        {"an empty line and a record of another kind are skipped",
         {"1,01,北海道", "", "3,01,x", "2,01,644142,x"},
         {"t", "r01", "IDX644142"},
         ""},
        {"a repeated mesh code stops the load at its second place",
         {"1,01,北海道", "2,01,644142,x", "1,02,青森県", "2,02,644142,y", "2,02,614040,z"},
         {"t", "r01", "IDX644142", "r02"},
         "35602 キーがコレクション内で一意ではありません。（DataView.csv の 4行目）"},
        {"a short record stops the load",
         {"1,01,北海道", "2,01,644142", "2,01,644143,x"},
         {"t", "r01"},
         "9 インデックスが有効範囲にありません。（DataView.csv の 2行目）"},
        {"a first field that is no number stops the load",
         {"1,01,北海道", "x,01,644142,x"},
         {"t", "r01"},
         "13 型が一致しません。（DataView.csv の 2行目）"},
        {"a missing file leaves the tree empty", {}, {}, "53 ファイルが見つかりません。（{folder}DataView.csv）"},
        {"a file without a prefecture is named",
         {"", "3,01,x"},
         {"t"},
         "DataView.csv に都道府県の行がありません（「1,都道府県コード,都道府県名」の行と、その下に「2,都道府県コード,"
         "メッシュコード,メッシュ名」の行が要ります）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_.file("DataView.csv"));
        if (!c.lines.empty()) meshTreeFile(c.lines);
        ui_.clearRecords();
        // A case counts as broken exactly when it names an error text.
        const bool broken = *c.error != '\0';
        // A broken load shows two boxes: the run-time error, then the general View.csv message.
        // Each needs its own queued answer.
        if (broken) ui_.answer(Answer::Ok).answer(Answer::Ok);
        auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
        EXPECT_EQ(keys(*d), c.keys);
        ASSERT_EQ(ui_.boxes().size(), broken ? 2u : 0u);
        if (!broken) continue;
        EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSetALL (SetMeshTree)");
        std::string error = c.error;
        // "{folder}" stands for the application folder and is 8 characters long. That is the
        // length given to replace.
        if (const auto at = error.find("{folder}"); at != std::string::npos)
            error.replace(at, 8, conversionState().AppFolder);
        EXPECT_EQ(ui_.boxes()[0].text, error);
        EXPECT_EQ(ui_.boxes()[0].icon, ui::Icon::Critical);
        EXPECT_EQ(ui_.boxes()[1].text, "View.csvファイルの情報が不正です。確認してください");
        EXPECT_EQ(ui_.boxes()[1].title, "ｴﾗｰﾒｯｾｰｼﾞ");
        EXPECT_EQ(ui_.boxes()[1].icon, ui::Icon::None);
    }
}

// Without DataView.csv the tree has no nodes. Each of the three selection methods then returns
// false and shows one box titled by its own name, with error 35600.
TEST_F(NationwideDialog, ATreeWithoutNodesFailsTheSelectionWithItsErrorBox) {
    std::filesystem::remove(folder_.file("DataView.csv"));
    // These two answers are for the load's two boxes about the missing file.
    ui_.answer(Answer::Ok).answer(Answer::Ok);
    auto d = nationwideDialog(DataKind::Point, 3, input("japan.txt"));
    const struct {
        std::function<bool()> select;
        const char* title;
    } selections[] = {
        {[&] { return d->SetSelectMesh(); }, "Error: frmDataSetALL (SetSelectMesh)"},
        {[&] { return d->SetSelectMeshLine(); }, "Error: frmDataSetALL (SetSelectMeshLine)"},
        {[&] { bool flag = true; return d->SetSelectMeshPolygon(flag); }, "Error: frmDataSetALL (SetSelectMeshPolygon)"},
    };
    for (const auto& s : selections) {
        // Records are cleared each round, so the count of one box belongs to this selection alone.
        ui_.clearRecords();
        ui_.answer(Answer::Ok);
        EXPECT_FALSE(s.select());
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, s.title);
        EXPECT_EQ(ui_.boxes()[0].text, "35600 インデックスが範囲を超えています。");
    }
}

// Ticking a prefecture ticks its meshes and makes them bold, and it makes the root bold too. The
// root's own box stays unticked, and no item uses automatic tristate.
TEST_F(NationwideDialog, ClicksInTheWidgetRunTheCascadeWithoutTristate) {
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    clickBox(*d, "r01");
    QTreeWidgetItem* root = d->TreeView->topLevelItem(0);
    QTreeWidgetItem* hokkaido = root->child(0);
    EXPECT_EQ(hokkaido->checkState(0), Qt::Checked);
    EXPECT_EQ(hokkaido->child(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(hokkaido->child(1)->font(0).bold());
    EXPECT_TRUE(root->font(0).bold());
    // The root's box does not follow its ticked prefecture.
    EXPECT_EQ(root->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(root->flags() & Qt::ItemIsAutoTristate);

    // Unticking one mesh clears that node in the model while the prefecture's box stays checked.
    // The widget and the model are checked separately.
    clickBox(*d, "IDX644142");
    EXPECT_EQ(hokkaido->checkState(0), Qt::Checked);
    EXPECT_FALSE(d->meshTree().node(d->meshTree().find("IDX644142")).ticked);
    // A second click on the prefecture unticks its meshes and removes the bold from them and from
    // the root.
    clickBox(*d, "r01");
    EXPECT_EQ(hokkaido->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(hokkaido->child(1)->font(0).bold());
    EXPECT_FALSE(root->font(0).bold());
}

// The checks run in order: an empty name, a missing folder (a bare name like "lines" has none),
// then a name of digits only. The text field gets ".shp" appended unless it already ends in
// ".SHP", whose case is kept.
TEST_F(NationwideDialog, ConvertChecksTheOutputInOrderAndRunsTheJobOfTheKind) {
    struct Case {
        std::string typed;
        const char* refusal;  // nullptr: the job runs
        std::string afterwards;
    };
    const std::vector<Case> cases = {
        {"", "出力先のファイル名を指定してください。", ""},
        {"lines", "出力先のフォルダが存在しません", "lines.shp"},
        {out("missing/lines"), "出力先のフォルダが存在しません", out("missing/lines.shp")},
        {out("12345"), "数字のみの出力ファイル名は指定できません。", out("12345.shp")},
        {out("lines"), nullptr, out("lines.shp")},
        {out("LINES.SHP"), nullptr, out("LINES.SHP")},
    };
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    // The job reports failure, so the dialog stays open and serves every case.
    nationwideJobs_.job = [](frmDataSetALL&) { return false; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui_.clearRecords();
        nationwideJobs_.calls.clear();
        // A box answer is queued only for the cases that are expected to be refused.
        convert(*d, c.typed, c.refusal != nullptr);
        EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), c.afterwards);
        if (c.refusal) {
            expectRefused(c.refusal);
        } else {
            EXPECT_EQ(nationwideJobs_.calls, (Keys{"MakeLine"}));
        }
    }
}

// Column 4 of DataDBF.csv sends one file of any item here: an item whose job cannot keep to the ticks is
// refused, naming it, before any job runs; the others run.
TEST_F(NationwideDialog, AnItemWhoseJobCannotKeepToTheTicksIsRefusedBeforeItRuns) {
    // The row, the kind and the polygon mode decide the refusal. Roads (line row 25) are refused
    // whatever is ticked. Nature-park polygons (area row 1, mode 1) are refused unless the whole
    // country is ticked; mode 2 and area row 2 run.
    struct Case {
        const char* name;
        DataKind kind;
        int row;
        std::int16_t polygonMode;
        const char* tick;
        const char* refusal;  // nullptr: the job runs
    };
    const Case cases[] = {
        {"roads, a prefecture ticked", DataKind::Line, 25, 0, "r01",
         "「道路」は全国ファイルの変換（メッシュの選択）に対応していません。DataDBF.csv のこのデータ項目の行の列4（全国ファイル）を0"
         "にして、ファイルを選んで変換してください。"},
        {"roads, the whole country", DataKind::Line, 25, 0, "t",
         "「道路」は全国ファイルの変換（メッシュの選択）に対応していません。DataDBF.csv のこのデータ項目の行の列4（全国ファイル）を0"
         "にして、ファイルを選んで変換してください。"},
        {"nature parks' polygons, a prefecture ticked", DataKind::Area, 1, 1, "r01",
         "「自然公園」のポリゴンはファイル全体から作成され、選択されたメッシュコードに絞ることができません。全国を選択して変換"
         "してください。"},
        {"nature parks' polygons, the whole country", DataKind::Area, 1, 1, "t", nullptr},
        {"nature parks' lines and points alone, a prefecture ticked", DataKind::Area, 1, 2, "r01", nullptr},
        {"natural environment areas' polygons, a prefecture ticked", DataKind::Area, 2, 1, "r01", nullptr},
        {"railway lines, a prefecture ticked", DataKind::Line, 26, 0, "r01", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is written to the shared conversion state before the dialog is built.
        conversionState().PolygonMakeMode = c.polygonMode;
        auto d = nationwideDialog(c.kind, c.row, input("japan.txt"));
        clickBox(*d, c.tick);
        ui_.clearRecords();
        nationwideJobs_.calls.clear();
        convert(*d, out("out"), c.refusal != nullptr);
        if (c.refusal) {
            expectRefused(c.refusal);
        } else {
            EXPECT_EQ(nationwideJobs_.calls.size(), 1u);
        }
    }
}

// A missing input file is refused before the output checks, even though the output here would pass
// them.
TEST_F(NationwideDialog, NoInputFileIsRefusedFirst) {
    // The label is also cleared, so no input name is left from the load.
    auto d = nationwideDialog(DataKind::Line, 3, "");
    d->lblInputFile->clear();
    convert(*d, out("lines"), true);
    EXPECT_EQ(ui_.boxes().at(0).text, "変換元の入力ファイル名を指定してください。");
}

// With the default options the datum code is 0, and the world option (OptSys[1]) gives 2000. The
// no-projection option (OptMake[1]) gives -1 whatever OptSys says, and it disables FrmSys.
TEST_F(NationwideDialog, TheDatumCodeFollowsTheOptionsAndSuccessClosesTheDialog) {
    struct Case {
        DataKind kind;
        int row;
        bool noPrj, world;
        int datum;
        const char* job;
    };
    const Case cases[] = {
        {DataKind::Point, 3, false, false, 0, "MakePoint"}, {DataKind::Line, 26, false, true, 2000, "MakeLine"},
        {DataKind::Area, 9, true, true, -1, "MakePolygon"}, {DataKind::Mesh, 1, false, false, 0, "MakeMesh"},
        {DataKind::Mesh, 1, true, false, -1, "MakeMesh"},
    };
    for (const Case& c : cases) {
        nationwideJobs_.calls.clear();
        nationwideJobs_.datumCodes.clear();
        auto d = nationwideDialog(c.kind, c.row, input("japan.txt"));
        if (c.world) d->OptSys[1]->click();
        if (c.noPrj) d->OptMake[1]->click();
        EXPECT_EQ(d->FrmSys->isEnabled(), !c.noPrj);
        // The result is set to Rejected first, so seeing Accepted proves that the successful job
        // closed the dialog.
        d->setResult(QDialog::Rejected);
        convert(*d, out("result"), false);
        EXPECT_EQ(nationwideJobs_.calls, (Keys{c.job}));
        EXPECT_EQ(nationwideJobs_.datumCodes, (std::vector<int>{c.datum}));
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
}

// The job opens the log and then fails. The dialog closes that log, stays Rejected, and keeps the
// prefecture's tick on its mesh.
TEST_F(NationwideDialog, AFailedJobLeavesTheDialogOpenWithItsTicksAndClosesTheLog) {
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    clickBox(*d, "r02");
    nationwideJobs_.job = [](frmDataSetALL&) {
        conversionState().LogFileNo.open(conversionState().AppFolder + "Log/left.log", text::LineWriter::Mode::Replace);
        return false;
    };
    d->setResult(QDialog::Rejected);
    convert(*d, out("lines"), false);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_TRUE(d->meshTree().node(d->meshTree().find("IDX614040")).ticked);
}

TEST_F(NationwideDialog, TheSaveDialogRemembersItsFolderForTheDialogsLife) {
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    // The three answers are used in turn, one per click: cancel, choose a file, cancel.
    ui_.answerSave(std::nullopt).answerSave(out("first.shp")).answerSave(std::nullopt);
    d->CmdRef->click();
    EXPECT_TRUE(d->TxtOutPutFile->text().isEmpty());
    d->CmdRef->click();
    EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), out("first.shp"));
    d->CmdRef->click();
    ASSERT_EQ(ui_.dialogs().size(), 3u);
    // The first save dialog opens in the application folder. The third opens in the folder of the
    // file chosen before, and cancelling it leaves the text unchanged.
    EXPECT_EQ(ui_.dialogs()[0].request.folder, conversionState().AppFolder);
    EXPECT_EQ(ui_.dialogs()[2].request.folder, out(""));
    EXPECT_EQ(d->TxtOutPutFile->text().toStdString(), out("first.shp"));
}

}  // namespace
}  // namespace velmora
