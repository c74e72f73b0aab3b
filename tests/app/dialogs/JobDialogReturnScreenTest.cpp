// Return in the job dialogs on a real X display under a window manager, as a user types an output path and
// presses it: from the output box it starts "変　換"; with the focus on a button that opens a file dialog
// ("追　加", "参　照") it does nothing. No button is drawn as the default one. A file dialog the user did
// not click would be an unexpected request of the scripted user interface, which fails the test. The
// shots stay in the build folder's "screenshots".
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "app/frmDataSet.h"
#include "app/frmDataSetALL.h"
#include "tests/app/nationwide/NationwideDialogTest.h"

namespace velmora {
namespace {

using testsupport::NationwideDialogTest;

void shoot(QWidget& dialog, const char* name) {
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    dialog.screen()->grabWindow(0).copy(dialog.frameGeometry()).save(QString(VELMORA_SHOT_DIR) + "/" + name);
}

void expectNoDefaultButton(QWidget& dialog) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
}

// Types the path into the output box and presses Return there, after Return was pressed on each button
// that opens a file dialog.
template <class Dialog>
void typePathAndPressReturn(Dialog& d, std::initializer_list<QPushButton*> fileButtons, const std::string& path,
                            const char* shot) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    QTest::qWait(100);
    expectNoDefaultButton(d);
    for (QPushButton* b : fileButtons) {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QTest::keyClick(b, Qt::Key_Enter);
    }
    d.TxtOutPutFile->setFocus();
    QTest::keyClicks(d.TxtOutPutFile, QString::fromStdString(path));
    QTest::qWait(100);
    shoot(d, shot);
    QTest::keyClick(d.TxtOutPutFile, Qt::Key_Return);
}

TEST_F(NationwideDialogTest, ReturnInTheFileListDialogsOutputBoxStartsTheJob) {
    auto d = jobDialog(DataKind::Line, 3, {input("coast.txt")});
    jobs_.job = [](frmDataSet&) { return false; };  // the dialog stays open for a second Return
    typePathAndPressReturn(*d, {d->CmdFileAdd, d->CmdFileDel, d->CmdRef}, out("coast"), "job-dialog-return.png");
    EXPECT_EQ(jobs_.calls, std::vector<std::string>{"MakeLine"});
    EXPECT_EQ(jobs_.outputs, std::vector<std::string>{out("coast.shp")});
    // Enter on the keypad is Return too.
    QTest::keyClick(d->TxtOutPutFile, Qt::Key_Enter);
    EXPECT_EQ(jobs_.calls.size(), 2u);
    EXPECT_EQ(d->LvwInFile->count(), 1);
    d->close();
}

TEST_F(NationwideDialogTest, ReturnInTheNationwideDialogsOutputBoxStartsTheJob) {
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    clickBox(*d, "t");
    typePathAndPressReturn(*d, {d->CmdRef}, out("japan"), "nationwide-dialog-return.png");
    EXPECT_EQ(nationwideJobs_.calls, std::vector<std::string>{"MakeLine"});
    EXPECT_EQ(nationwideJobs_.outputs, std::vector<std::string>{out("japan.shp")});
}

}  // namespace
}  // namespace velmora
