// The main window's tool windows and theme tree on a real X display whose windows a window manager frames
// (openbox under Xvfb, as on a user's desktop): the identify window opens with its whole frame, title bar
// and close button on the screen, the main window maximised or not, and Escape closes it; a click on a
// layer's check box leaves that row alone looking selected, and テーマの削除 removes it; a second table
// window opens beside the first, and a table window closes with its layer. The shots stay in the build
// folder's "screenshots".
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/map/MapView.h"
#include "tests/tools/gen/ShapeFileGen.h"
#include "tests/viewer/ScreenFixture.h"
#include "viewer/ThemeTree.h"
#include "viewer/ToolBand.h"
#include "viewer/clsMapToolControl.h"
#include "viewer/frmIdentify.h"
#include "viewer/frmMapMain.h"
#include "viewer/frmTableView.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// Runs the event loop until the window manager has framed the window: Qt then knows a frame around the
// client area.
bool waitFramed(QWidget& w) {
    QElapsedTimer clock;
    clock.start();
    while (w.frameGeometry() == w.geometry() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    return w.frameGeometry() != w.geometry();
}

void keepScreen(const char* name) {
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString(VELMORA_SHOT_DIR) + "/" + name);
}

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

class WindowManagerScreen : public Screen {
protected:
    // The main window shown with polygon layers named as given (the last on top), each a square.
    frmMapMain& window(const std::vector<std::string>& layers) {
        auto* w = new frmMapMain;
        for (const std::string& name : layers) {
            datagen::GenShapeFile f;
            f.shpType = 5;
            f.shapes = {{{datagen::rectangleRing(0, 0, 10, 10)}}};
            f.fields = {{"NAME", 'C', 20, 0}};
            f.rows = {{name}};
            EXPECT_TRUE(w->pMapTool->AddLayer(datagen::writeShapeFile(folder_.file(name), f)));
        }
        return *w;
    }
    static QTreeWidgetItem* layerNode(frmMapMain& w, const QString& name) {
        QTreeWidgetItem* r = viewer::root(w.tvwThemeList, viewer::kMapRootKey);
        for (int i = 0; i < r->childCount(); ++i)
            if (r->child(i)->text(0) == name) return r->child(i);
        return nullptr;
    }
    static void clickName(frmMapMain& w, QTreeWidgetItem* node) {
        QTest::mouseClick(w.tvwThemeList->viewport(), Qt::LeftButton, {}, w.tvwThemeList->visualItemRect(node).center());
    }
    static void clickCheckBox(frmMapMain& w, QTreeWidgetItem* node) {
        QTreeWidget* tree = w.tvwThemeList;
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = tree->visualItemRect(node);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }
    // The identify window after a click on the middle of the map with the layer selected.
    static frmIdentify* identify(frmMapMain& w, const QString& layer) {
        clickName(w, layerNode(w, layer));
        QTest::mouseClick(w.tbrFunc[1]->button(5), Qt::LeftButton);
        w.MainMap->setExtent(map::MapRect(-5, 15, -5, 15));
        QTest::mouseClick(w.MainMap, Qt::LeftButton, {}, w.MainMap->rect().center());
        frmIdentify* found = frmIdentify::instance();
        EXPECT_NE(found, nullptr);
        if (found) {
            EXPECT_TRUE(waitFramed(*found));
        }
        return found;
    }
};

// Maximised, at its own place, and so near the screen's corner that a window at its top-left would reach
// past the screen: the identify window's frame lies wholly on the screen, at the main window's corner
// where it fits there.
TEST_F(WindowManagerScreen, TheIdentifyWindowOpensWithItsWholeFrameOnTheScreen) {
    struct Case {
        const char* name;
        bool maximised;
        QPoint at;
        bool fitsAtTheCorner;
    };
    const Case cases[] = {{"maximised", true, {}, true},
                          {"normal", false, {160, 120}, true},
                          {"corner", false, {1000, 820}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMapMain& w = window({"squares"});
        if (c.maximised) {
            w.showMaximized();
        } else {
            w.move(c.at);
            w.show();
        }
        ASSERT_TRUE(waitExposed(w));
        ASSERT_TRUE(waitFramed(w)) << "no window manager frames the windows";
        if (c.maximised) {
            QElapsedTimer clock;
            clock.start();
            while (w.frameGeometry().size() != available().size() && clock.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            ASSERT_EQ(w.frameGeometry(), available());
        }
        frmIdentify* window = identify(w, "squares");
        ASSERT_NE(window, nullptr);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(available().contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                                 << frame.height();
        // The title bar: the frame reaches above the client area.
        EXPECT_LT(frame.top(), window->geometry().top());
        if (c.fitsAtTheCorner) {
            EXPECT_EQ(frame.topLeft(), w.frameGeometry().topLeft());
        }
        // Drawn, and the flash of the found square over.
        ASSERT_TRUE(waitExposed(*window));
        QTest::qWait(400);
        keepScreen((std::string("identify-frame-") + c.name + ".png").c_str());

        // Escape closes it, as it closes the other tool windows.
        const QPointer<frmIdentify> open = window;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->lstRecSet, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.isNull() || !open->isVisible());
        delete &w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A click on one layer's name and then on another layer's check box: the second row alone looks
// selected, and テーマの削除 of the band removes that layer.
TEST_F(WindowManagerScreen, ACheckBoxClickSelectsItsRowForTheCommands) {
    frmMapMain& w = window({"a", "b", "c"});
    w.show();
    ASSERT_TRUE(waitExposed(w));
    QTreeWidget* tree = w.tvwThemeList;
    clickName(w, layerNode(w, "c"));
    clickCheckBox(w, layerNode(w, "a"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(viewer::isChecked(layerNode(w, "a")));
    EXPECT_FALSE(w.MainMap->layerByName("a")->visible());
    EXPECT_EQ(tree->currentItem(), layerNode(w, "a"));
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems().front()->text(0), "a");

    // As the screen shows it: the row's background right of its name, in every layer row and in the roots.
    const QImage grab = tree->viewport()->grab().toImage();
    tree->viewport()->grab().save(QString(VELMORA_SHOT_DIR) + "/theme-tree-check-box-click.png");
    const QRgb plain = grab.pixel(grab.width() - 3, tree->visualItemRect(viewer::root(tree, viewer::kMapRootKey)).center().y());
    QStringList looksSelected;
    for (const char* name : {"a", "b", "c"}) {
        const QRect row = tree->visualItemRect(layerNode(w, name));
        if (grab.pixel(grab.width() - 3, row.center().y()) != plain) looksSelected << name;
    }
    EXPECT_EQ(looksSelected, QStringList{"a"}) << looksSelected.join(u',').toStdString();

    QTest::mouseClick(w.tbrFunc[0]->button(2), Qt::LeftButton);  // テーマの削除
    QStringList left;
    for (int i = 0; i < w.MainMap->layerCount(); ++i) left << QString::fromStdString(w.MainMap->layer(i)->name());
    EXPECT_EQ(left, (QStringList{"c", "b"}));
    EXPECT_EQ(layerNode(w, "a"), nullptr);
}

frmTableView* tableWindowOf(const std::string& name) {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* tv = qobject_cast<frmTableView*>(t); tv && tv->isVisible() && tv->windowTitle().contains(QString::fromStdString(name)))
            return tv;
    return nullptr;
}

// Two table windows open one beside the other, each caption readable; removing a layer closes its table
// window and deletes its copy, and the other stays.
TEST_F(WindowManagerScreen, TableWindowsOpenApartAndCloseWithTheirLayers) {
    frmMapMain& w = window({"first", "second"});
    w.show();
    ASSERT_TRUE(waitExposed(w));
    for (const char* name : {"first", "second"}) {
        clickName(w, layerNode(w, name));
        QTest::mouseClick(w.tbrFunc[1]->button(6), Qt::LeftButton);  // 属性テーブルを開く
        frmTableView* table = tableWindowOf(name);
        ASSERT_NE(table, nullptr) << name;
        ASSERT_TRUE(waitExposed(*table));
        ASSERT_TRUE(waitFramed(*table));
    }
    frmTableView* first = tableWindowOf("first");
    frmTableView* second = tableWindowOf("second");
    ASSERT_TRUE(first && second);
    const QPoint apart = second->frameGeometry().topLeft() - first->frameGeometry().topLeft();
    // The second window's title bar below the first's, so that both captions show.
    EXPECT_GE(apart.y(), second->geometry().top() - second->frameGeometry().top()) << apart.x() << "," << apart.y();
    EXPECT_GT(apart.x(), 0);
    EXPECT_TRUE(available().contains(second->frameGeometry()));
    keepScreen("table-windows-two.png");

    const QPointer<frmTableView> closing = first;
    clickName(w, layerNode(w, "first"));
    QTest::mouseClick(w.tbrFunc[0]->button(2), Qt::LeftButton);  // テーマの削除
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "xxattr01.dbf"));
    ASSERT_NE(tableWindowOf("second"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "xxattr02.dbf"));
}

// A layer whose files were removed after it was added: identify shows the found record and a box that
// names the missing table, in the words the attribute-table command uses for it, instead of an empty
// record.
TEST_F(WindowManagerScreen, IdentifyOnALayerWhoseFilesWereRemovedNamesTheMissingTable) {
    frmMapMain& w = window({"gone"});
    w.show();
    ASSERT_TRUE(waitExposed(w));
    for (const char* ext : {".shp", ".shx", ".dbf"}) std::filesystem::remove(folder_.file(std::string("gone") + ext));
    // The text of the box each command shows, answered once the screen holds it.
    const auto boxText = [](const char* shot) {
        auto text = std::make_shared<QString>();
        when([] { return activeModal<QMessageBox>(); },
             [text, shot](QWidget& box) {
                 QTest::qWait(200);
                 keepScreen(shot);
                 *text = static_cast<QMessageBox&>(box).windowTitle() + "|" + static_cast<QMessageBox&>(box).text();
                 static_cast<QMessageBox&>(box).accept();
             });
        return text;
    };
    const auto identifyBox = boxText("identify-files-removed.png");
    frmIdentify* window = identify(w, "gone");
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(identifyBox->isEmpty());
    EXPECT_TRUE(identifyBox->startsWith("Error: frmIdentify (IdenListSet)|53 ")) << identifyBox->toStdString();
    // The record was found: the list names it, the field list stays empty.
    EXPECT_EQ(window->lstRecSet->count(), 1);
    EXPECT_EQ(window->lvwIdentifyResults->topLevelItemCount(), 0);
    window->close();

    const auto tableBox = boxText("table-files-removed.png");
    clickName(w, layerNode(w, "gone"));
    QTest::mouseClick(w.tbrFunc[1]->button(6), Qt::LeftButton);  // 属性テーブルを開く
    ASSERT_FALSE(tableBox->isEmpty());
    EXPECT_EQ(identifyBox->section('|', 1), tableBox->section('|', 1));
}

}  // namespace
