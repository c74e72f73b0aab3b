// The catchment dialog over the shipped, empty catchment tree file on a real X display (Xvfb): the user
// ticks the only node there is and presses OK; the box that says why nothing can be converted shows its
// whole text on the screen. The dialog and the box are saved as screenshots into the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <filesystem>
#include <functional>

#include "app/frmSyusuiSelect.h"
#include "convert/core/ConversionState.h"
#include "platform/ui/TestApplication.h"
#include "tests/convert/core/TempProgramFolder.h"
#include "tests/support/ScreenGrab.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::testsupport;

namespace {

// Once the active modal window is a message box on the screen, act on it from the event loop.
void whenBoxShows(std::function<void(QMessageBox&)> act, int tries = 500) {
    QTimer::singleShot(20, [act, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (exposed(box)) {
            QCoreApplication::processEvents();
            act(*box);
        } else if (tries > 0) {
            whenBoxShows(act, tries - 1);
        } else {
            ADD_FAILURE() << "the box did not show";
            QApplication::closeAllWindows();
        }
    });
}

TEST(CatchmentScreen, AnEmptyTreeFileIsExplainedInABoxShownWhole) {
    ui::testApplication();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TempProgramFolder folder;
    TempProgramFolder::write(folder.path() / "DataSyusui.csv", "");
    conversionState().AppFolder = folder.path().string() + "/";

    frmSyusuiSelect dialog;
    dialog.Form_Load();
    dialog.show();
    ASSERT_TRUE(waitExposed(dialog));
    QTreeWidgetItem* root = dialog.treeItem("t");
    ASSERT_NE(root, nullptr);
    root->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents();
    shoot(dialog, "catchment-dialog-empty-tree.png");

    QString shown;
    QRect box, available;
    whenBoxShows([&](QMessageBox& b) {
        shoot(b, "catchment-dialog-no-catchments.png");
        shown = b.text();
        box = b.frameGeometry();
        available = b.screen()->availableGeometry();
        for (QLabel* label : b.findChildren<QLabel*>())
            if (label->text() == b.text()) EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        b.button(QMessageBox::Ok)->click();
    });
    dialog.CmdOK->click();

    EXPECT_TRUE(shown.contains("DataSyusui.csv")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("「2,地域名,集水域コード,集水域名」"))) << shown.toStdString();
    EXPECT_TRUE(available.contains(box)) << "the box reaches past the screen";
    // No job dialog followed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
