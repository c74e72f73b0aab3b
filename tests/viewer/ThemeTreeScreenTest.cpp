// The theme tree of the main window on a real X display (Xvfb), used with the mouse: a right click on a
// layer or table node selects it before its menu opens, so the menu's commands act on the node pointed at;
// a name too long for the tree shows whole in its tooltip. The shots stay in the build folder's
// "screenshots".
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <string>

#include "app/Main.h"
#include "platform/map/MapView.h"
#include "tests/tools/gen/ShapeFileGen.h"
#include "tests/viewer/ScreenFixture.h"
#include "viewer/ThemeTree.h"
#include "viewer/clsMapToolControl.h"
#include "viewer/frmMapMain.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class ThemeTreeScreen : public Screen {
protected:
    frmMapMain& window() {
        EXPECT_TRUE(modCommon::Main());
        frmMapMain& w = *frmMapMain::instance();
        EXPECT_TRUE(waitExposed(w));
        return w;
    }
    std::string layer(const std::string& name) {
        datagen::GenShapeFile f;
        f.shpType = 1;
        f.shapes.push_back({{{{139.7, 35.65}}}});
        return datagen::writeShapeFile(folder_.file(name), f);
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& rootKey, const QString& text) {
        QTreeWidgetItem* r = viewer::root(tree, rootKey);
        for (int i = 0; i < r->childCount(); ++i)
            if (r->child(i)->text(0) == text) return r->child(i);
        return nullptr;
    }
    static QStringList texts(QTreeWidgetItem* r) {
        QStringList t;
        for (int i = 0; i < r->childCount(); ++i) t << r->child(i)->text(0);
        return t;
    }
    // A right click on the row, as the mouse gives it; `chosen` acts on the menu once it is up.
    static void rightClick(QTreeWidget* tree, const QPoint& at, const std::function<void(QMenu&)>& chosen) {
        when([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
             [&](QWidget& menu) { chosen(static_cast<QMenu&>(menu)); });
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
    }
};

// With one layer selected, a right click on another layer and テーマの削除 remove the one pointed at; a
// right click on a table node selects it for the table commands; on empty space the selection stays.
TEST_F(ThemeTreeScreen, ARightClickSelectsTheNodeItsMenuActsOn) {
    frmMapMain& w = window();
    for (const char* name : {"kept", "pointed"}) ASSERT_TRUE(w.pMapTool->AddLayer(layer(name)));
    TempProgramFolder::write(folder_.path() / "ledger.dbf", "table");
    ASSERT_TRUE(w.pMapTool->AddTable(folder_.file("ledger.dbf")));
    QTreeWidget* tree = w.tvwThemeList;
    QTreeWidgetItem* kept = node(tree, viewer::kMapRootKey, "kept");
    ASSERT_NE(kept, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(kept).center());
    ASSERT_EQ(tree->currentItem(), kept);

    QTreeWidgetItem* pointed = node(tree, viewer::kMapRootKey, "pointed");
    ASSERT_NE(pointed, nullptr);
    QString selectedWhileMenuUp;
    bool keptLooksChosen = true;
    rightClick(tree, tree->visualItemRect(pointed).center(), [&](QMenu& menu) {
        selectedWhileMenuUp = tree->currentItem() && tree->currentItem()->isSelected() ? tree->currentItem()->text(0)
                                                                                       : QString();
        // Neither selected nor marked as the left press marked it.
        keptLooksChosen = kept->isSelected() || kept->data(0, Qt::BackgroundRole).isValid();
        shoot(w, "theme-tree-right-click.png");
        QTest::keyClick(&menu, Qt::Key_R);  // テーマの削除(&R)
    });
    EXPECT_EQ(selectedWhileMenuUp.toStdString(), "pointed");
    EXPECT_FALSE(keptLooksChosen);
    EXPECT_EQ(texts(viewer::root(tree, viewer::kMapRootKey)), QStringList{"kept"});
    ASSERT_EQ(w.MainMap->layerCount(), 1);
    EXPECT_EQ(w.MainMap->layer(0)->name(), "kept");

    QTreeWidgetItem* table = node(tree, viewer::kTableRootKey, "ledger.dbf");
    ASSERT_NE(table, nullptr);
    rightClick(tree, tree->visualItemRect(table).center(), [](QMenu& menu) { menu.close(); });
    EXPECT_EQ(tree->currentItem(), table);
    EXPECT_TRUE(table->isSelected());

    // Below the last row: nothing pointed at, the table stays selected.
    const QPoint empty(tree->viewport()->width() / 2, tree->viewport()->height() - 3);
    ASSERT_EQ(tree->itemAt(empty), nullptr);
    rightClick(tree, empty, [](QMenu& menu) { menu.close(); });
    EXPECT_EQ(tree->currentItem(), table);
}

TEST_F(ThemeTreeScreen, ANameTooLongForTheTreeShowsWholeInItsTooltip) {
    frmMapMain& w = window();
    const QString name = "W01-61P-jgd_ダム_全国_平成21年度版_河川管理者別_所在地一覧";
    ASSERT_TRUE(w.pMapTool->AddLayer(layer(name.toStdString())));
    QTreeWidget* tree = w.tvwThemeList;
    QTreeWidgetItem* item = node(tree, viewer::kMapRootKey, name);
    ASSERT_NE(item, nullptr);
    const QRect row = tree->visualItemRect(item);
    ASSERT_GT(tree->fontMetrics().horizontalAdvance(name), tree->viewport()->width() - row.left())
        << "the name fits the tree";
    const QPoint at(row.right() - 10, row.center().y());
    QHelpEvent hover(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &hover);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), name.toStdString());
    shoot(w, "theme-tree-tooltip.png");
    QToolTip::hideText();
}

}  // namespace
