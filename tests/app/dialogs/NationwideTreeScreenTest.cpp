// The nationwide dialog on a real X display (Xvfb) with the shipped mesh tree of 47 prefectures: it opens
// with its tree at the top, 全国 in view, as a user reads a list; reached by Tab, the tree's current item is
// 全国, and Space ticks it. The shot stays in the build folder's
// "screenshots".
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "tests/app/nationwide/NationwideDialogTest.h"

namespace velmora {
namespace {

using testsupport::NationwideDialogTest;

TEST_F(NationwideDialogTest, TheTreeOpensAtItsTop) {
    std::filesystem::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/DataView.csv", folder_.file("DataView.csv"),
                               std::filesystem::copy_options::overwrite_existing);
    auto d = nationwideDialog(DataKind::Line, 3, input("japan.txt"));
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    QTest::qWait(200);
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    d->screen()->grabWindow(0).copy(d->frameGeometry()).save(QString(VELMORA_SHOT_DIR) + "/nationwide-tree.png");
    QTreeWidget* tree = d->TreeView;
    QTreeWidgetItem* whole = tree->topLevelItem(0);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->childCount(), 47);
    ASSERT_GT(tree->verticalScrollBar()->maximum(), 0) << "the tree fits its box: nothing to scroll";
    EXPECT_EQ(tree->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(whole)));
    // By keyboard: the tree takes the focus as a Tab gives it; Space ticks the item shown as current, 全国,
    // and so every prefecture. (Without a window manager no window is active, so Tab itself moves nothing.)
    EXPECT_EQ(tree->currentItem(), whole);
    QApplication::setActiveWindow(d.get());
    tree->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    ASSERT_TRUE(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_Space);
    QTest::qWait(100);
    d->screen()->grabWindow(0).copy(d->frameGeometry()).save(QString(VELMORA_SHOT_DIR) + "/nationwide-tree-space.png");
    EXPECT_EQ(whole->checkState(0), Qt::Checked);
    EXPECT_EQ(whole->child(46)->checkState(0), Qt::Checked);
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(tree->currentItem())));
    d->close();
}

}  // namespace
}  // namespace velmora
