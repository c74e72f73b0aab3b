// Polygons of several rings (separate parts, holes, islands in holes) drawn by the map against GDAL's own
// rasterisation of the same file at the same extent and size. Both fill the pixels whose centres lie
// inside; they may part only on pixels whose centre lies within a pixel of a ring's edge: there GDAL and
// Qt's rasteriser round the crossings of a scanline differently (Qt in fixed point after our transform to
// pixels), the map passes over vertices within half a pixel of the last one drawn and draws a ring within
// a pixel as that pixel, and the 1-pixel outline, when drawn, paints the pixels its line passes through on
// either side. A pixel filled or left empty anywhere else is a drawing fault (a fill across the gap between
// two rings, a hole filled, an island left out).
#include "GdalRaster.h"
#include "MapFixtures.h"
#include "PlainDrawing.h"
#include "platform/map/MapLayer.h"
#include "platform/map/MapRenderer.h"
#include "tests/support/CommandOutput.h"
#include "tests/tools/gen/ParkLayerGen.h"

#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace velmora::map;
using namespace maptest;

namespace {

using Ring = std::vector<std::pair<double, double>>;

constexpr int Width = 640, Height = 480;
constexpr double EdgeReach = 1.0;  // pixels from a ring's edge where the two may differ

Ring hole(Ring ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

std::string onePolygon(const TempFolder& dir, const std::string& name, std::vector<Ring> rings) {
    GenShapeFile f;
    f.shpType = SHPT_POLYGON;
    f.shapes = {{std::move(rings)}};
    f.fields = {{"ID", 'N', 4, 0}};
    f.rows = {{"1"}};
    return writeShapeFile(dir.file(name), f);
}

std::string parks(const TempFolder& dir) {
    ParkLayerOptions o;
    o.parks = 24;
    return writeParkLayer(dir.file("parks"), o);
}

// The pixels whose centre lies within EdgeReach of an edge of any ring of the file.
std::vector<bool> nearEdges(const std::string& shp, const Viewport& vp) {
    std::vector<bool> near(std::size_t(Width) * Height, false);
    for (const QPainterPath& path : readPolygonPaths(shp))
        for (const QPolygonF& ring : path.toSubpathPolygons())
            for (qsizetype i = 0; i + 1 < ring.size(); ++i) {
                const QPointF a(vp.toPixelX(ring[i].x()), vp.toPixelY(ring[i].y()));
                const QPointF b(vp.toPixelX(ring[i + 1].x()), vp.toPixelY(ring[i + 1].y()));
                const QPointF d = b - a;
                const double length2 = QPointF::dotProduct(d, d);
                const int x0 = std::max(0, int(std::floor(std::min(a.x(), b.x()) - EdgeReach)));
                const int x1 = std::min(Width - 1, int(std::ceil(std::max(a.x(), b.x()) + EdgeReach)));
                const int y0 = std::max(0, int(std::floor(std::min(a.y(), b.y()) - EdgeReach)));
                const int y1 = std::min(Height - 1, int(std::ceil(std::max(a.y(), b.y()) + EdgeReach)));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const QPointF c(x + 0.5, y + 0.5);
                        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(c - a, d) / length2, 0.0, 1.0) : 0;
                        const QPointF off = c - (a + t * d);
                        if (std::hypot(off.x(), off.y()) <= EdgeReach) near[std::size_t(y) * Width + x] = true;
                    }
            }
    return near;
}

// The view around the centre of the file's first hole, so close that the hole's outer ring lies far outside
// the window and is clipped before it is drawn.
MapRect aroundFirstHole(const std::string& shp, const MapRect&) {
    for (const QPainterPath& path : readPolygonPaths(shp)) {
        const QList<QPolygonF> rings = path.toSubpathPolygons();
        for (qsizetype k = 1; k < rings.size(); ++k) {
            double twiceArea = 0;
            for (qsizetype i = 0; i + 1 < rings[k].size(); ++i)
                twiceArea += rings[k][i].x() * rings[k][i + 1].y() - rings[k][i + 1].x() * rings[k][i].y();
            if (twiceArea <= 0) continue;  // clockwise: an outer ring or an island
            const QPointF c = rings[k].boundingRect().center();
            const double half = rings[k].boundingRect().width() * 0.7;
            return MapRect(c.x() - half, c.x() + half, c.y() - half, c.y() + half);
        }
    }
    ADD_FAILURE() << "no hole in " << shp;
    return {};
}

MapRect wholeLayer(const std::string&, const MapRect& extent) {
    MapRect e = extent;
    e.scaleAboutCentre(1.1);
    return e;
}

// So far that islands are about a pixel and rings have vertices closer than a pixel.
MapRect fromAfar(const std::string&, const MapRect& extent) {
    MapRect e = extent;
    e.scaleAboutCentre(4);
    return e;
}

struct LayerCase {
    const char* name;
    std::function<std::string(const TempFolder&)> write;
    std::function<MapRect(const std::string&, const MapRect&)> view;
};

const LayerCase layerCases[] = {
    {"three separate squares",
     [](const TempFolder& d) {
         return onePolygon(d, "three", {rectangleRing(0, 0, 10, 10), rectangleRing(30, 0, 40, 10),
                                        rectangleRing(15, 25, 25, 35)});
     },
     wholeLayer},
    {"five separate rings",
     [](const TempFolder& d) {
         return onePolygon(d, "five", {rectangleRing(0, 0, 10, 10), {{20, 0}, {25, 10}, {30, 0}},
                                       {{45, 0}, {40, 5}, {45, 10}, {50, 5}}, rectangleRing(5, 20, 15, 30),
                                       {{30, 20}, {28, 26}, {34, 31}, {41, 27}, {38, 20}}});
     },
     wholeLayer},
    {"a ring with two holes",
     [](const TempFolder& d) {
         return onePolygon(d, "holes", {rectangleRing(0, 0, 40, 30), hole(rectangleRing(5, 5, 15, 25)),
                                        hole(rectangleRing(25, 5, 35, 25))});
     },
     wholeLayer},
    {"two overlapping outer rings",
     [](const TempFolder& d) {
         return onePolygon(d, "overlap", {rectangleRing(0, 0, 20, 20), rectangleRing(10, 10, 30, 30)});
     },
     wholeLayer},
    {"overlapping outer rings, one with a hole across the overlap",
     [](const TempFolder& d) {
         return onePolygon(d, "overlap-hole", {rectangleRing(0, 0, 20, 20), hole(rectangleRing(5, 5, 15, 15)),
                                               rectangleRing(10, 10, 30, 30)});
     },
     wholeLayer},
    {"natural-park layer", parks, wholeLayer},
    {"natural-park layer from afar", parks, fromAfar},
    {"natural-park layer close up", parks, aroundFirstHole},
};

TEST(PolygonRingsDrawing, FillsWhatGdalBurnsButOnEdges) {
    const QRgb fill = rgb(0x3465A4);
    for (const LayerCase& c : layerCases) {
        TempFolder dir("map-rings");
        const std::string shp = c.write(dir);
        TestMap map(Width, Height);
        auto layer = std::make_shared<MapLayer>(shp);
        map.addLayer(layer);
        map.setExtent(c.view(shp, layer->extent()));
        const MapRect shown = map.extent();
        const std::vector<unsigned char> burned = gdalRaster(dir, shp, shown, Width, Height);
        if (burned.empty()) continue;
        const std::vector<bool> near = nearEdges(shp, Viewport::fit(shown, Width, Height));
        int burnedCount = 0;
        for (unsigned char b : burned) burnedCount += b != 0;
        EXPECT_GT(burnedCount, Width * Height / 100) << c.name;
        EXPECT_LT(burnedCount, Width * Height * 19 / 20) << c.name;

        for (const bool outlined : {false, true}) {
            Symbol s = layer->symbol();
            s.style = symbol::FillSolid;
            s.color = colourFromRgb(0x3465A4);
            s.outline = outlined;
            layer->setSymbol(s);
            const QImage image = drawn(map);
            ASSERT_EQ(image.size(), QSize(Width, Height));
            int apart = 0, onEdges = 0;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x) {
                    const QRgb p = image.pixel(x, y);
                    const bool painted = outlined ? p != 0xFFFFFFFF : p == fill;
                    const std::size_t i = std::size_t(y) * Width + x;
                    if (painted == (burned[i] != 0)) continue;
                    (near[i] ? onEdges : apart) += 1;
                    if (!near[i] && apart <= 5)
                        ADD_FAILURE() << c.name << (outlined ? ", outlined" : "") << ": pixel " << x << ", " << y
                                      << (painted ? " painted, not burned" : " burned, not painted");
                }
            EXPECT_EQ(apart, 0) << c.name << (outlined ? ", outlined" : "");
            std::printf("%s%s: %d pixels burned, %d apart on edges\n", c.name, outlined ? ", outlined" : "",
                        burnedCount, onEdges);
        }
    }
}

}  // namespace
