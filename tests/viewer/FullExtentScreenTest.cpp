// The main window's map at full extent on a real X display (Xvfb): whichever way a layer arrives (the
// question at the end of a conversion, the add-theme dialog) and after 全体表示, the markers on the edge of
// the extent and the ends of a wide line are drawn whole inside the map. The shots stay in the build
// folder's "screenshots".
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/Main.h"
#include "platform/map/MapView.h"
#include "platform/ui/TestUi.h"
#include "tests/tools/gen/ShapeFileGen.h"
#include "tests/viewer/ScreenFixture.h"
#include "viewer/ToolBand.h"
#include "viewer/clsMapToolControl.h"
#include "viewer/frmMapMain.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

constexpr unsigned kPoints = 0xE00000, kLine = 0x0000E0;
const std::vector<std::pair<double, double>> kCorners = {
    {139.60, 35.60}, {139.80, 35.60}, {139.60, 35.70}, {139.80, 35.70}};
constexpr std::pair<double, double> kCentre{139.70, 35.65};

class FullExtentScreen : public Screen {
protected:
    frmMapMain& window() {
        if (!frmMapMain::instance()) {
            EXPECT_TRUE(modCommon::Main());
            EXPECT_TRUE(waitExposed(*frmMapMain::instance()));
        }
        return *frmMapMain::instance();
    }
    std::string pointLayer() {
        datagen::GenShapeFile f;
        f.shpType = 1;
        for (const auto& p : kCorners) f.shapes.push_back({{{p}}});
        f.shapes.push_back({{{kCentre}}});
        return datagen::writeShapeFile(folder_.file("points"), f);
    }
    std::string lineLayer() {
        datagen::GenShapeFile f;
        f.shpType = 3;
        f.shapes.push_back({{{kCorners[0], kCorners[3]}}});
        return datagen::writeShapeFile(folder_.file("diagonal"), f);
    }
    // The layer drawn in a colour of its own, at a size (0: the default).
    void paint(const char* name, unsigned rgb, double size) {
        map::MapView& map = *window().MainMap;
        map::Symbol s = map.layerByName(name)->symbol();
        s.color = map::colourFromRgb(rgb);
        s.size = size;
        map.layerByName(name)->setSymbol(s);
    }
    void settle() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Every corner's marker as large as the centre's, and nothing of a layer on the map's outermost pixels.
    void expectWholeInside(const char* shot) {
        frmMapMain& w = window();
        map::MapView& map = *w.MainMap;
        settle();
        shoot(w, shot);
        const QImage grab = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(grab.size(), w.size());
        const map::MapPoint origin = map.toMapPoint(0, 0), unit = map.toMapPoint(1, 1);
        const auto at = [&](std::pair<double, double> p) {
            return map.mapTo(&w, QPoint(int((p.first - origin.x) / (unit.x - origin.x)),
                                        int((p.second - origin.y) / (unit.y - origin.y))));
        };
        const auto markerAt = [&](std::pair<double, double> p) {
            return colourBox(grab, QRect(at(p) - QPoint(30, 30), QSize(61, 61)), 0xFF000000u | kPoints);
        };
        const QRect centre = markerAt(kCentre);
        ASSERT_FALSE(centre.isEmpty());
        const QRect inMap(map.mapTo(&w, QPoint(0, 0)), map.size());
        for (const auto& corner : kCorners) {
            SCOPED_TRACE(testing::Message() << corner.first << ", " << corner.second);
            const QRect marker = markerAt(corner);
            EXPECT_EQ(marker.size(), centre.size());
            EXPECT_TRUE(inMap.contains(marker));
        }
        const QRect edge = inMap.adjusted(1, 1, -1, -1);
        for (const unsigned rgb : {kPoints, kLine}) {
            const QRect drawn = colourBox(grab, inMap, 0xFF000000u | rgb);
            if (drawn.isEmpty()) continue;
            EXPECT_TRUE(edge.contains(drawn)) << std::hex << rgb << std::dec << ": " << drawn.x() << "," << drawn.y()
                                              << " " << drawn.width() << " x " << drawn.height();
        }
    }
};

// The road of a conversion's closing question: the first layer sets the view; 全体表示 after a zoom, with
// larger markers and a wide line, keeps them whole too.
TEST_F(FullExtentScreen, ALayerAddedAfterAConversionShowsItsEdgeMarkersWhole) {
    frmMapMain& w = window();
    ASSERT_TRUE(w.pMapTool->AddLayer(pointLayer()));
    paint("points", kPoints, 0);
    expectWholeInside("full-extent-conversion.png");

    ASSERT_TRUE(w.pMapTool->AddLayer(lineLayer()));
    paint("diagonal", kLine, 9);
    paint("points", kPoints, 21);
    w.MainMap->setExtent(map::MapRect(139.68, 139.72, 35.64, 35.66));
    QTest::mouseClick(w.tbrFunc[1]->button(4), Qt::LeftButton);  // 全体表示
    expectWholeInside("full-extent-button.png");
}

TEST_F(FullExtentScreen, ALayerAddedThroughTheAddThemeDialogShowsItsEdgeMarkersWhole) {
    frmMapMain& w = window();
    ui::TestUi ui;
    ui.answerOpen({pointLayer()});
    w.mnuPAddTheme_Click();
    paint("points", kPoints, 0);
    expectWholeInside("full-extent-add-theme.png");
}

}  // namespace
