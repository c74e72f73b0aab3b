// The identify and attribute table windows over the real main window on a real X display (Xvfb): a screen
// grab while a found polygon flashes shows the highlight on its pixels and the identify window at the main
// window's top-left; the table window's grid is grabbed too, its columns fitted to what they show; closing
// the window leaves the table copy another running instance shows. The shots stay in the build folder's
// "screenshots".
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/map/MapView.h"
#include "platform/ui/TestApplication.h"
#include "tests/convert/core/TempProgramFolder.h"
#include "tests/support/CommandOutput.h"
#include "tests/platform/ui/ShownText.h"
#include "tests/tools/gen/ShapeFileGen.h"
#include "viewer/TableCopies.h"
#include "viewer/ThemeTree.h"
#include "viewer/ToolBand.h"
#include "viewer/clsMapToolControl.h"
#include "viewer/frmIdentify.h"
#include "viewer/frmMapMain.h"
#include "viewer/frmTableView.h"

using namespace velmora;
using namespace velmora::map;

namespace {

QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

void keep(const QImage& shot, const char* name) {
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    shot.save(QString(VELMORA_SHOT_DIR) + "/" + name);
}

QRgb rgb(unsigned rrggbb) { return 0xFF000000u | rrggbb; }

TEST(ToolsScreen, AFlashAndTheIdentifyWindowThenTheTableWindow) {
    ui::testApplication();
    testsupport::TempProgramFolder folder;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Two squares side by side with a text and a number field.
    datagen::GenShapeFile f;
    f.shpType = 5;
    f.shapes = {{{datagen::rectangleRing(0, 0, 10, 10)}}, {{datagen::rectangleRing(20, 0, 30, 10)}}};
    f.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 5, 0}, {"AREA", 'N', 12, 3}};
    f.rows = {{"東京都", "13", "2194.050"}, {"ｶﾅ", "27", ""}};  // the second square's area is null
    const std::string shp = datagen::writeShapeFile(folder.file("squares"), f);

    auto* w = new frmMapMain;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(w->pMapTool->AddLayer(shp));
    MapView& map = *w->MainMap;
    Symbol s = map.layer(0)->symbol();
    s.type = symbol::Fill;
    s.style = symbol::FillSolid;
    s.color = colourFromRgb(0x4E9A06);
    s.outlineColor = 0;
    map.layer(0)->setSymbol(s);
    map.setExtent(MapRect(18, 32, -2, 12));
    QTreeWidgetItem* layerNode = viewer::root(w->tvwThemeList, viewer::kMapRootKey)->child(0);
    w->tvwThemeList->setCurrentItem(layerNode);
    layerNode->setSelected(true);
    QTest::mouseClick(w->tbrFunc[1]->button(5), Qt::LeftButton);
    QTest::qWait(200);

    const MapRect e = map.extent();
    const double scale = map.width() / e.width();
    auto pixel = [&](double x, double y) { return QPoint(int((x - e.left) * scale), int((e.top - y) * scale)); };
    QTest::mouseClick(&map, Qt::LeftButton, {}, pixel(25, 5));  // the second square
    // The click delivers its events at once and the flash starts inside it; no event has run since, so its
    // timer cannot have ended it: the map drawn now holds the flash however slow the machine is.
    const QImage during = map.grab().toImage();
    keep(during, "identify-flash.png");
    auto onMap = [&](const QImage& image, double x, double y) { return image.pixel(pixel(x, y)); };
    EXPECT_EQ(onMap(during, 29.5, 0.5), rgb(0xFFFF00));  // the flashed square
    EXPECT_EQ(onMap(during, 31, 5), rgb(0xFFFFFF));      // beside it, the map's background
    frmIdentify* identify = frmIdentify::instance();
    ASSERT_NE(identify, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(identify));

    const QPoint mapOrigin = map.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(identify->frameGeometry().topLeft(), w->frameGeometry().topLeft());
    EXPECT_FALSE(identify->frameGeometry().contains(mapOrigin + pixel(29.5, 0.5)));  // the flash stays in view
    EXPECT_EQ(identify->lstRecSet->item(0)->text(), "001:ｶﾅ");
    // The null number is an empty value, not the table's asterisks.
    ASSERT_EQ(identify->lvwIdentifyResults->topLevelItemCount(), 3);
    EXPECT_EQ(identify->lvwIdentifyResults->topLevelItem(1)->text(1), "27");
    EXPECT_EQ(identify->lvwIdentifyResults->topLevelItem(2)->text(0), "AREA");
    EXPECT_EQ(identify->lvwIdentifyResults->topLevelItem(2)->text(1), "");
    keep(grabScreen().copy(identify->frameGeometry()), "identify-window.png");
    // The flash ends and the square is drawn as its layer draws it again, on the screen.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grabScreen().pixel(mapOrigin + pixel(29.5, 0.5)) == rgb(0x4E9A06); }, 10000));

    identify->close();
    QTest::mouseClick(w->tbrFunc[1]->button(6), Qt::LeftButton);
    frmTableView* table = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* tv = qobject_cast<frmTableView*>(t)) table = tv;
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    QTest::qWait(200);
    keep(grabScreen().copy(table->frameGeometry()), "table-window.png");
    EXPECT_EQ(table->tdbZokusei->model()->index(1, 0).data().toString(), "ｶﾅ");
    EXPECT_EQ(table->tdbZokusei->model()->index(0, 2).data().toString().trimmed(), "2194.050");
    EXPECT_EQ(table->tdbZokusei->model()->index(1, 2).data().toString(), "");
    w->close();  // closes the table window, which deletes its copy
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(std::filesystem::exists(folder.file("xxattr01.dbf")));
}

frmTableView* tableWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* tv = qobject_cast<frmTableView*>(t)) return tv;
    return nullptr;
}

// The main window with one layer of the fields and rows given, its table window opened from the tool band.
frmTableView* openTable(frmMapMain& w, testsupport::TempProgramFolder& folder, const datagen::GenShapeFile& f) {
    const std::string shp = datagen::writeShapeFile(folder.file("places"), f);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.pMapTool->AddLayer(shp));
    QTreeWidgetItem* layerNode = viewer::root(w.tvwThemeList, viewer::kMapRootKey)->child(0);
    w.tvwThemeList->setCurrentItem(layerNode);
    layerNode->setSelected(true);
    QTest::mouseClick(w.tbrFunc[1]->button(6), Qt::LeftButton);
    frmTableView* table = tableWindow();
    EXPECT_NE(table, nullptr);
    EXPECT_TRUE(!table || QTest::qWaitForWindowExposed(table));
    QTest::qWait(200);
    return table;
}

// Each column as wide as its header and the rows in view, as a spreadsheet fits them: a long name and a
// long text whole (up to a maximum that still leaves room for the others), a short code narrow.
TEST(ToolsScreen, TheTableWindowFitsItsColumnsToWhatTheyShow) {
    ui::testApplication();
    testsupport::TempProgramFolder folder;
    datagen::GenShapeFile f;
    f.shpType = 1;
    f.fields = {{"CD", 'C', 2, 0}, {"ADDRESS", 'C', 80, 0}, {"NOTE", 'C', 254, 0}, {"POPULATION", 'N', 10, 0}};
    for (int i = 0; i < 40; ++i) {
        f.shapes.push_back({{{{139.7 + i * 0.001, 35.65}}}});
        f.rows.push_back({std::to_string(10 + i), i == 3 ? "北海道札幌市中央区北一条西二丁目一番地" : "東京都",
                          i == 2 ? std::string(200, 'x') : "-", std::to_string(1000 + i)});
    }
    frmMapMain w;
    frmTableView* table = openTable(w, folder, f);
    ASSERT_NE(table, nullptr);
    keep(grabScreen().copy(table->frameGeometry()), "table-window-columns.png");
    QTableView& grid = *table->tdbZokusei;
    QHeaderView& header = *grid.horizontalHeader();
    const int inView = grid.rowAt(grid.viewport()->height() - 1) < 0 ? grid.model()->rowCount()
                                                                        : grid.rowAt(grid.viewport()->height() - 1);
    ASSERT_GT(inView, 3);
    const int widest = grid.fontMetrics().horizontalAdvance(QChar(0x3000)) * 20;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const QString name = grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_GE(header.sectionSize(c), header.sectionSizeHint(c));  // the header whole
        EXPECT_LE(header.sectionSize(c), widest);
        for (int r = 0; r < inView && c != 2; ++r) {
            const QModelIndex cell = grid.model()->index(r, c);
            EXPECT_EQ(testsupport::shownText(grid, cell).toStdString(), cell.data().toString().toStdString()) << r;
        }
    }
    EXPECT_LT(header.sectionSize(0), 60) << "a two-letter code takes little room";
    EXPECT_GT(header.sectionSize(1), 100) << "an address is whole";
    EXPECT_EQ(header.sectionSize(2), widest) << "a text longer than the maximum stops there";
    // A row further down is not measured: the columns are fitted when the window opens, to its rows.
    table->close();
}

// Shapefiles written by another GIS program: GDAL's ogr2ogr writes the table in the coding asked for and
// names it in a .cpg (or, for a code page, in the header's language driver byte). The table window and the
// identify window show the texts as written, with the extensions in either letter case.
TEST(ToolsScreen, ShapefilesOfOtherProgramsShowTheirTextsByTheirCoding) {
    ui::testApplication();
    struct Case {
        const char* coding;
        const char* name;
        bool upperCase;
        const char* shot;
    };
    for (const Case c : {Case{"UTF-8", "富士箱根伊豆国立公園", false, "others-utf8-table.png"},
                         Case{"UTF-8", "富士箱根伊豆国立公園", true, nullptr}, Case{"CP932", "十和田八幡平国立公園", false, nullptr},
                         Case{"ISO-8859-1", "Zürichsee", false, nullptr}}) {
        SCOPED_TRACE(std::string(c.coding) + (c.upperCase ? " upper case" : ""));
        testsupport::TempProgramFolder folder;
        const std::string csv = folder.file("parks.csv");
        {
            std::ofstream out(csv, std::ios::binary);
            out << "WKT,NAME,CODE\n\"POINT (138.7 35.3)\"," << c.name << ",1\n";
        }
        const std::string shp = folder.file("parks.shp");
        const std::string said = testsupport::commandOutput("ogr2ogr -f 'ESRI Shapefile' -oo KEEP_GEOM_COLUMNS=NO -lco ENCODING=" + std::string(c.coding) +
                                                            " '" + shp + "' '" + csv + "' 2>&1");
        ASSERT_TRUE(std::filesystem::exists(shp)) << said;
        std::string layer = shp;
        if (c.upperCase) {
            for (const char* ext : {"shp", "shx", "dbf", "cpg", "prj"}) {
                const std::string from = folder.file(std::string("parks.") + ext);
                std::string to = folder.file("PARKS.");
                for (const char* e = ext; *e; ++e) to += static_cast<char>(*e - 'a' + 'A');
                if (std::filesystem::exists(from)) std::filesystem::rename(from, to);
            }
            layer = folder.file("PARKS.SHP");
        }
        frmMapMain w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(w.pMapTool->AddLayer(layer));
        QTreeWidgetItem* layerNode = viewer::root(w.tvwThemeList, viewer::kMapRootKey)->child(0);
        w.tvwThemeList->setCurrentItem(layerNode);
        layerNode->setSelected(true);
        QTest::mouseClick(w.tbrFunc[1]->button(6), Qt::LeftButton);
        frmTableView* table = tableWindow();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
        QTest::qWait(200);
        if (c.shot) keep(grabScreen().copy(table->frameGeometry()), c.shot);
        EXPECT_EQ(table->tdbZokusei->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "NAME");
        EXPECT_EQ(table->tdbZokusei->model()->index(0, 0).data().toString().toStdString(), c.name);
        table->close();

        // The identify window, over the point.
        MapView& map = *w.MainMap;
        map.setExtent(MapRect(138.6, 138.8, 35.2, 35.4));
        QTest::mouseClick(w.tbrFunc[1]->button(5), Qt::LeftButton);
        QTest::qWait(100);
        const MapRect e = map.extent();
        const double scale = map.width() / e.width();
        QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(int((138.7 - e.left) * scale), int((e.top - 35.3) * scale)));
        frmIdentify* identify = frmIdentify::instance();
        ASSERT_NE(identify, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(identify));
        ASSERT_GE(identify->lvwIdentifyResults->topLevelItemCount(), 1);
        EXPECT_EQ(identify->lvwIdentifyResults->topLevelItem(0)->text(1).toStdString(), c.name);
        if (c.shot) keep(grabScreen().copy(identify->frameGeometry()), "others-utf8-identify.png");
        identify->close();
        w.close();
    }
}

// Another instance of the program runs beside this one and shows a table: it made "xxattr01.dbf" and holds
// it. Closing this instance's main window removes this instance's own copy ("xxattr02.dbf") and leaves the
// other's; once the other has gone (killed, it left its copy behind), the next close removes that one too.
TEST(ToolsScreen, ClosingLeavesTheTableCopyOfAnotherRunningInstance) {
    ui::testApplication();
    testsupport::TempProgramFolder folder;
    const std::string theirs = folder.file("xxattr01.dbf"), ours = folder.file("xxattr02.dbf");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(ready[0]);
        const char held = viewer::claimTableCopy(theirs) ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');

    datagen::GenShapeFile f;
    f.shpType = 1;
    f.fields = {{"NAME", 'C', 20, 0}};
    f.shapes.push_back({{{{139.7, 35.65}}}});
    f.rows.push_back({"東京都"});
    auto* w = new frmMapMain;
    frmTableView* table = openTable(*w, folder, f);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(std::filesystem::exists(ours));
    w->close();
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(std::filesystem::exists(ours));
    EXPECT_TRUE(std::filesystem::exists(theirs)) << "the other instance's copy went";

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_TRUE(std::filesystem::exists(theirs));
    frmMapMain next;
    next.CloseFormsAndTempFiles();
    EXPECT_FALSE(std::filesystem::exists(theirs)) << "a copy no running instance holds stays";
}

}  // namespace
