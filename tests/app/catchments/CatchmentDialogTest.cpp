// The catchment selection dialog as a user meets it: the tree read from DataSyusui.csv, clicks in the
// widget with their cascade, a file that fails to load, and OK through the open dialog to the file-list
// job dialog with the chosen codes and files.
#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "app/frmSyusuiSelect.h"
#include "tests/app/dialogs/DialogTest.h"

using namespace velmora;
using namespace velmora::testsupport;
using ui::Answer;
using ui::Icon;
using Files = std::vector<std::string>;

namespace {

// Each test starts from the same fixture: dataSelect() runs, the remembered folder is emptied, and
// a five-line tree file is written. That file holds regions 81 and 82 and the catchments 81001,
// 81002 and 82001.
class CatchmentDialog : public DialogTest {
protected:
    CatchmentDialog() {
        dataSelect();
        // lastFolder() is static on frmSyusuiSelect, so it outlives a dialog. Without this clear,
        // the folder chosen in one test's open dialog would become the start folder of the next
        // test's open dialog (see the checks after the second OK below).
        frmSyusuiSelect::lastFolder().clear();
        treeFile({"1,81", "2,81,81001,石狩川", "2,81,81002,十勝川", "1,82", "2,82,82001,岩木川"});
    }
    // Writes the lines as CP932 with CR LF to DataSyusui.csv. A test that calls it again before
    // loaded() replaces the fixture's file, since the file is only read in Form_Load.
    void treeFile(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += text::toCp932(l) + "\r\n";
        TempProgramFolder::write(folder_.path() / "DataSyusui.csv", bytes);
    }
    // The kind is set to Point before loading, so the first test can see that Form_Load switches
    // it to Area.
    std::unique_ptr<frmSyusuiSelect> loaded() {
        conversionState().SelectedKind = DataKind::Point;
        conversionState().SelectedIndex = 10;
        auto d = std::make_unique<frmSyusuiSelect>();
        d->Form_Load();
        return d;
    }
    // Flips the check state as a user's click would. An ASSERT inside a void helper returns only
    // from the helper, so an unknown key fails the test without stopping it.
    static void click(frmSyusuiSelect& d, const std::string& key) {
        QTreeWidgetItem* item = d.treeItem(key);
        ASSERT_NE(item, nullptr) << key;
        // The cascade is driven by this state change on the widget item, not by a separate call;
        // the cascade test below depends on that.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    static bool checked(frmSyusuiSelect& d, const std::string& key) { return d.treeItem(key)->checkState(0) == Qt::Checked; }
    static bool bold(frmSyusuiSelect& d, const std::string& key) { return d.treeItem(key)->font(0).bold(); }
};

// A region line such as "1,81" has no name, so its text is the code, three spaces and an empty
// name ("81   "). A catchment reads "81002   十勝川".
TEST_F(CatchmentDialog, TheTreeShowsRegionsAndCatchmentsWithTheRootCurrent) {
    auto d = loaded();
    EXPECT_EQ(conversionState().SelectedKind, DataKind::Area);
    EXPECT_EQ(d->windowTitle().toStdString(), "変換対象集水域情報設定");
    ASSERT_EQ(d->TreeView->topLevelItemCount(), 1);
    QTreeWidgetItem* root = d->TreeView->topLevelItem(0);
    EXPECT_EQ(root->text(0).toStdString(), "全国");
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0).toStdString(), "81   ");
    EXPECT_EQ(root->child(0)->child(1)->text(0).toStdString(), "81002   十勝川");
    EXPECT_EQ(d->TreeView->currentItem(), root);
    // The file list stays hidden; it is only filled after OK has picked files.
    EXPECT_TRUE(d->P_ListInputFile->isHidden());
    for (const char* name : {"Frame2", "lblInputFile", "Label3", "Label2", "TreeView", "CmdOK", "cmdEnd"})
        EXPECT_NE(d->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(CatchmentDialog, ABrokenFileIsReportedAndTheDialogOpensWithWhatWasRead) {
    treeFile({"1,81", "2,81,81001,石狩川", "2,81,81001,重複"});
    ui_.answer(Answer::Ok).answer(Answer::Ok);
    auto d = loaded();
    ASSERT_EQ(ui_.boxes().size(), 2u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmSyusuiSelect (SetSyusuiCsvToTree)");
    EXPECT_EQ(ui_.boxes()[0].text, "35602 キーがコレクション内で一意ではありません。（DataSyusui.csv の 3行目）");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Critical);
    EXPECT_EQ(ui_.boxes()[1].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[1].icon, Icon::None);
    EXPECT_NE(d->treeItem("IDX81001"), nullptr);
}

// Ticking the root ticks every node but bolds only the root and the regions. Unticking r81 then
// clears its catchments and its bold, while region 82 keeps its ticks.
TEST_F(CatchmentDialog, ClicksInTheTreeRunTheCascade) {
    auto d = loaded();
    click(*d, "t");
    for (const char* key : {"t", "r81", "IDX81001", "IDX81002", "r82", "IDX82001"}) EXPECT_TRUE(checked(*d, key)) << key;
    for (const char* key : {"t", "r81", "r82"}) EXPECT_TRUE(bold(*d, key)) << key;
    EXPECT_FALSE(bold(*d, "IDX81001"));
    click(*d, "r81");
    EXPECT_FALSE(checked(*d, "IDX81002"));
    EXPECT_FALSE(bold(*d, "r81"));
    EXPECT_TRUE(checked(*d, "IDX82001"));
}

// With nothing ticked, OK shows only a notice, opens no file dialog and leaves the selection
// empty.
TEST_F(CatchmentDialog, OkWithoutACatchmentSaysSoAndAsksForNoFile) {
    auto d = loaded();
    ui_.answer(Answer::Ok);
    d->CmdOK->click();
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "作成する地域の集水域が選択されていません。");
    EXPECT_EQ(ui_.boxes()[0].title, ui::defaultTitle());
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::None);
    EXPECT_TRUE(ui_.dialogs().empty());
    EXPECT_EQ(conversionState().CatchmentSelection, "");
}

// A tree file without catchments (the shipped one is empty) leaves only the root to tick: the box says the
// file lacks them and how its lines read, whatever was ticked, and no file is asked for.
TEST_F(CatchmentDialog, AFileWithoutCatchmentsSaysSoNamingItAndTheFormOfItsLines) {
    const std::string text = "集水域の情報ファイル(DataSyusui.csv)に集水域がありません。このデータは変換できません。\r\n"
                             "地域ごとに「1,地域名」の行を、続けてその地域の集水域ごとに"
                             "「2,地域名,集水域コード,集水域名」の行を書き加えてください。";
    // Two files (empty, and regions without catchments), each tried with the root ticked and not
    // ticked, give four runs that must all show the same box.
    const std::vector<std::vector<std::string>> files = {{}, {"1,81", "1,82"}};
    for (const std::vector<std::string>& lines : files) {
        for (bool tickRoot : {true, false}) {
            SCOPED_TRACE(std::to_string(lines.size()) + " lines, root " + (tickRoot ? "ticked" : "not ticked"));
            treeFile(lines);
            auto d = loaded();
            if (tickRoot) click(*d, "t");
            // Clears any boxes from loading, so only the box raised by OK is counted.
            ui_.clearRecords();
            ui_.answer(Answer::Ok);
            d->CmdOK->click();
            ASSERT_EQ(ui_.boxes().size(), 1u);
            EXPECT_EQ(ui_.boxes()[0].text, text);
            EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
            EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
            EXPECT_TRUE(ui_.dialogs().empty());
            EXPECT_TRUE(d->P_ListInputFile->count() == 0);
        }
    }
}

// The ticks are made in the order 82001, then 81002, yet the selection comes out in tree order,
// "81002,82001".
TEST_F(CatchmentDialog, OkTakesTheCodesAndFilesToTheJobDialogAndComesBackForAnotherChoice) {
    auto d = loaded();
    click(*d, "IDX82001");
    click(*d, "IDX81002");
    const Files files = {input("w1.txt"), input("w2.txt")};
    Files listed;
    // The open dialog returns the two files. The job dialog is inspected and then rejected, so
    // control returns to the catchment dialog for a second choice.
    ui_.answerOpen(files).answerModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "frmDataSet");
        listed = static_cast<frmDataSet&>(dialog).inputFiles();
        return int(QDialog::Rejected);
    });
    d->CmdOK->click();
    EXPECT_EQ(conversionState().CatchmentSelection, "81002,82001");
    EXPECT_EQ(listed, files);
    // Two records are kept: the open dialog and the job dialog.
    ASSERT_EQ(ui_.dialogs().size(), 2u);
    EXPECT_EQ(ui_.dialogs()[0].request.folder, conversionState().AppFolder);
    EXPECT_TRUE(ui_.dialogs()[0].request.multiple);
    // The remembered folder is the folder of the chosen files, ending with "/".
    EXPECT_EQ(frmSyusuiSelect::lastFolder(), (folder_.path() / "in").string() + "/");

    // Another choice after the job dialog closed: the list is made anew, the open dialog starts in the
    // last folder; a cancelled open dialog opens nothing.
    click(*d, "IDX81002");
    ui_.clearRecords();
    // An empty answer stands for a cancelled open dialog. It must leave the file list empty and
    // open no job dialog.
    ui_.answerOpen({});
    d->CmdOK->click();
    EXPECT_EQ(conversionState().CatchmentSelection, "82001");
    ASSERT_EQ(ui_.dialogs().size(), 1u);
    EXPECT_EQ(ui_.dialogs()[0].request.folder, frmSyusuiSelect::lastFolder());
    EXPECT_EQ(d->P_ListInputFile->count(), 0);
}

// Cancel hides the shown dialog with a Rejected result.
TEST_F(CatchmentDialog, CancelClosesTheDialog) {
    auto d = loaded();
    d->show();
    d->cmdEnd->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

}  // namespace
