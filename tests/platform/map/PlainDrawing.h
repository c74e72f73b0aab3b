#pragma once
// The plain way to draw a polygon layer, which the map's drawing is measured and checked against: every
// polygon read with shapelib and drawn with one QPainter call, through the painter's transform.
#include "platform/map/Viewport.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <shapefil.h>

#include <functional>
#include <string>
#include <vector>

namespace maptest {

inline void forEachShape(const std::string& shpPath, const std::function<void(const SHPObject&)>& visit) {
    SHPHandle h = SHPOpen(shpPath.c_str(), "rb");
    if (!h) return;
    int count = 0, type = 0;
    SHPGetInfo(h, &count, &type, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        SHPObject* o = SHPReadObject(h, i);
        visit(*o);
        SHPDestroyObject(o);
    }
    SHPClose(h);
}

// The first ring of every polygon of the file (the mesh cells have one).
inline std::vector<QPolygonF> readPolygons(const std::string& shpPath) {
    std::vector<QPolygonF> polygons;
    forEachShape(shpPath, [&](const SHPObject& o) {
        QPolygonF poly;
        const int end = o.nParts > 1 ? o.panPartStart[1] : o.nVertices;
        for (int k = 0; k < end; ++k) poly << QPointF(o.padfX[k], o.padfY[k]);
        polygons.push_back(std::move(poly));
    });
    return polygons;
}

// Every polygon of the file as one path, each ring a subpath, filled odd-even.
inline std::vector<QPainterPath> readPolygonPaths(const std::string& shpPath) {
    std::vector<QPainterPath> paths;
    forEachShape(shpPath, [&](const SHPObject& o) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (int part = 0; part < o.nParts; ++part) {
            const int end = part + 1 < o.nParts ? o.panPartStart[part + 1] : o.nVertices;
            QPolygonF ring;
            for (int k = o.panPartStart[part]; k < end; ++k) ring << QPointF(o.padfX[k], o.padfY[k]);
            path.addPolygon(ring);
            path.closeSubpath();
        }
        paths.push_back(std::move(path));
    });
    return paths;
}

// A painter on the white image that draws map units with the symbol's fill and a 1-pixel outline.
inline void plainPainter(QPainter& p, QImage& image, const velmora::map::Viewport& vp, const QColor& fill,
                         const QColor& outline) {
    image.fill(Qt::white);
    p.begin(&image);
    p.setTransform(QTransform(vp.scale, 0, 0, -vp.scale, -vp.extent.left * vp.scale, vp.extent.top * vp.scale));
    QPen pen(outline, 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(fill);
}

inline void plainDrawing(QImage& image, const std::vector<QPolygonF>& polygons, const velmora::map::Viewport& vp,
                         const QColor& fill, const QColor& outline) {
    QPainter p;
    plainPainter(p, image, vp, fill, outline);
    for (const auto& poly : polygons) p.drawPolygon(poly, Qt::OddEvenFill);
}

inline void plainDrawing(QImage& image, const std::vector<QPainterPath>& paths, const velmora::map::Viewport& vp,
                         const QColor& fill, const QColor& outline) {
    QPainter p;
    plainPainter(p, image, vp, fill, outline);
    for (const auto& path : paths) p.drawPath(path);
}

}  // namespace maptest
