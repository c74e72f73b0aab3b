// The map in a real window on a real (virtual) screen: a polygon, a line and a point layer, grabbed from the
// screen as a user would see them. The grab is kept in the build folder's "shots".
#include "GdalRaster.h"
#include "MapFixtures.h"
#include "platform/map/MapLayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora::map;
using namespace maptest;

namespace {

TEST(MapScreen, PolygonLineAndPointLayersInARealWindow) {
    TempFolder dir("map-screen");
    TestMap map(480, 360);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    map.setWindowTitle("Velmora map");
    auto set = [](const std::shared_ptr<MapLayer>& l, int type, int style, unsigned rrggbb, double size) {
        Symbol s = l->symbol();
        s.type = type;
        s.style = style;
        s.color = colourFromRgb(rrggbb);
        s.outlineColor = 0;
        s.size = size;
        l->setSymbol(s);
    };
    auto polygons = std::make_shared<MapLayer>(twoSquares(dir));
    auto lines = std::make_shared<MapLayer>(lineLayer(dir, {{{-2, 12}, {15, 2}, {32, 12}}}));
    auto points = std::make_shared<MapLayer>(pointLayer(dir, {{2, 2}, {25, 8}}));
    set(polygons, symbol::Fill, symbol::FillSolid, 0x4E9A06, 0);
    set(lines, symbol::Line, symbol::Solid, 0x3465A4, 3);
    set(points, symbol::Marker, symbol::Circle, 0xCC0000, 14);
    map.addLayer(polygons);
    map.addLayer(lines);
    map.addLayer(points);
    map.setExtent(MapRect(-5, 35, -5, 15));
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    QTest::qWait(200);

    const QPoint origin = map.mapToGlobal(QPoint(0, 0));
    const QImage screen = map.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shot = screen.copy(QRect(origin, map.size()));
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    shot.save(QString(VELMORA_SHOT_DIR) + "/map-layers.png");

    auto at = [&](double x, double y) {
        const MapPoint p{x, y};
        const MapRect e = map.extent();
        const double s = map.width() / e.width();
        return shot.pixel(int((p.x - e.left) * s), int((e.top - p.y) * s));
    };
    EXPECT_EQ(at(8, 8), rgb(0x4E9A06));   // the fill inside the first square
    EXPECT_EQ(at(2, 2), rgb(0xCC0000));   // the marker on top of it
    EXPECT_EQ(at(5, 5), rgb(0xFFFFFF));   // the hole
    EXPECT_EQ(at(15, -3), rgb(0xFFFFFF)); // the background outside
    EXPECT_EQ(at(15, 2), rgb(0x3465A4));  // the line
}


// One record of two overlapping outer rings, the second with a hole of its own, in a real window:
// the overlap filled and the hole open, pixel for pixel as gdal_rasterize burns the same file away from the
// rings' edges. Both pictures are kept side by side in the shots.
TEST(MapScreen, OverlappingOuterRingsAsGdalRasterizeFillsThem) {
    TempFolder dir("map-screen-overlap");
    GenShapeFile f;
    f.shpType = SHPT_POLYGON;
    f.shapes = {{{rectangleRing(0, 0, 20, 20), rectangleRing(10, 5, 30, 25), rectangleHole(22, 10, 28, 20)}}};
    f.fields = {{"ID", 'N', 4, 0}};
    f.rows = {{"1"}};
    const std::string shp = writeShapeFile(dir.file("overlap"), f);
    TestMap map(320, 280);
    map.setWindowTitle("Velmora map");
    auto layer = std::make_shared<MapLayer>(shp);
    Symbol s = layer->symbol();
    s.type = symbol::Fill;
    s.style = symbol::FillSolid;
    s.color = colourFromRgb(0x4E9A06);
    s.outlineColor = colourFromRgb(0x4E9A06);
    layer->setSymbol(s);
    map.addLayer(layer);
    map.setExtent(MapRect(-1, 31, -1, 27));
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    QTest::qWait(200);
    const QPoint origin = map.mapToGlobal(QPoint(0, 0));
    const QImage shot = map.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32).copy(
        QRect(origin, map.size()));

    const MapRect e = map.extent();
    const std::vector<unsigned char> burned = gdalRaster(dir, shp, e, map.width(), map.height());
    ASSERT_FALSE(burned.empty());
    QImage gdal(map.width(), map.height(), QImage::Format_RGB32);
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            gdal.setPixel(x, y, burned[std::size_t(y) * map.width() + x] ? rgb(0x4E9A06) : rgb(0xFFFFFF));
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    QImage both(shot.width() * 2 + 8, shot.height(), QImage::Format_RGB32);
    both.fill(Qt::black);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            both.setPixel(x, y, shot.pixel(x, y));
            both.setPixel(shot.width() + 8 + x, y, gdal.pixel(x, y));
        }
    both.save(QString(VELMORA_SHOT_DIR) + "/map-overlapping-rings-and-gdal.png");

    const double scale = map.width() / e.width();
    const auto pixelOf = [&](double x, double y) { return QPoint(int((x - e.left) * scale), int((e.top - y) * scale)); };
    // The overlap, the hole, each ring alone, and outside both.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{15, 12}, {25, 15}, {5, 10}, {25, 23}, {25, 2}}) {
        const QPoint p = pixelOf(x, y);
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_EQ(shot.pixel(p), gdal.pixel(p));
    }
    EXPECT_EQ(shot.pixel(pixelOf(15, 12)), rgb(0x4E9A06));
    EXPECT_EQ(shot.pixel(pixelOf(25, 15)), rgb(0xFFFFFF));
}

}  // namespace
