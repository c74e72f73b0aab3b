#pragma once
// Drawing of layers onto an image: what the map's cache, its export and its flashes share. Lengths (line
// widths, marker sizes) are multiplied by lengthScale (2 for an export at twice the size) and drawn at
// most 100 pixels. Only the shapes the spatial index finds in view are visited; a shape smaller than a
// pixel is drawn as the pixel it covers, an outlined polygon hardly wider than its outline as the pixels
// under it. A polygon's rings are subpaths of one path filled odd-even; a ring beside the window is left
// out, a ring within a pixel is that pixel, and vertices within half a pixel of the last one drawn are
// passed over.
#include "platform/map/MapShape.h"
#include "platform/map/Symbol.h"
#include "platform/map/Viewport.h"

#include <QColor>
#include <memory>
#include <vector>

class QImage;
class QPainter;

namespace velmora::map {

class MapLayer;

QColor toQColor(std::uint32_t bgr);

// The image is filled with white first; visible layers are drawn from the last index to the first.
void renderLayers(QImage& image, const Viewport& viewport, const std::vector<std::shared_ptr<MapLayer>>& layers,
                  double lengthScale);

// How far (in pixels) a layer of the shape type drawn with the symbol reaches beyond its shapes' boxes: half
// a marker, half a line or outline, and the pixel a shape's edge may fall on.
double symbolReach(int shapeType, const Symbol& symbol, double lengthScale);

// One shape with a symbol, onto any painter (used for the flash).
void drawShape(QPainter& painter, const Viewport& viewport, const MapShape& shape, const Symbol& symbol);

}  // namespace velmora::map
