/*
 * Holds one shapefile read whole into shared ShapeData when the layer is made, with its name,
 * symbol and visibility, and tells its MapView of changes that need a redraw. Both searches ask
 * the spatial index for shapes whose boxes meet a query box, test each candidate exactly, and
 * return a record set over the same shared data and the .dbf beside the path.
 */
#include "platform/map/MapLayer.h"

#include "platform/errors/RunTimeError.h"
#include "platform/map/CompanionFile.h"
#include "platform/map/MapView.h"
#include "platform/map/ShapeData.h"
#include "platform/map/ShapeSearch.h"
#include "platform/map/ShapeTypes.h"

#include <cmath>
#include <filesystem>

namespace velmora::map {

namespace {

std::string defaultName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    // dot > 0 keeps a name that only starts with a dot whole; "a.b.shp" becomes "a.b".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

[[noreturn]] void invalidArgument(const std::string& what) {
    throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument: " + what);
}

}  // namespace

// shapes_ is declared before symbol_, so it is filled before the default symbol reads its shape
// type.
MapLayer::MapLayer(const std::string& path)
    : path_(path), name_(defaultName(path)), shapes_(std::make_shared<ShapeData>(readShapeFile(path))),
      symbol_(defaultSymbol(shapes_->shapeType, 0)) {}

MapLayer::~MapLayer() = default;

int MapLayer::shapeType() const { return shapes_->shapeType; }

MapRect MapLayer::extent() const { return shapes_->extent; }


// Unlike setVisible, the view is told even when the symbol is unchanged.
void MapLayer::setSymbol(const Symbol& s) {
    symbol_ = s;
    symbolChosen_ = true;
    if (view_) view_->layerChanged();
}

void MapLayer::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    if (view_) view_->layerChanged();
}

RecordSet MapLayer::recordSet(std::vector<std::uint32_t> records) const {
    return RecordSet(shapes_, companionFile(path_, ".dbf"), std::move(records));
}

RecordSet MapLayer::searchShape(const MapPoint& p, int method, const std::string& filter) const {
    if (method != search::PointInPolygon) invalidArgument("search method " + std::to_string(method));
    if (!filter.empty()) invalidArgument("filter expressions are not supported");
    std::vector<std::uint32_t> found;
    // Only polygons can contain a point; other layers give an empty record set, not an error.
    if (shapeType() == shape::Polygon) {
        const ShapeData& d = *shapes_;
        // A zero-size box at p, so only shapes whose boxes hold p are tested.
        for (auto n : d.index.find(MapRect(p.x, p.x, p.y, p.y), d.boxes))
            if (polygonContains(d, n, p)) found.push_back(n);
    }
    return recordSet(std::move(found));
}

RecordSet MapLayer::searchByDistance(const MapPoint& p, double distance, const std::string& filter) const {
    // Written negated so that a NaN distance is rejected along with negative ones.
    if (!(distance >= 0)) invalidArgument("search distance");
    if (!filter.empty()) invalidArgument("filter expressions are not supported");
    const ShapeData& d = *shapes_;
    std::vector<std::uint32_t> found;
    // The square of side 2 × distance around p finds candidates; distanceTo then drops those, such
    // as one near a corner of the square, that lie farther than distance.
    for (auto n : d.index.find(MapRect(p.x - distance, p.x + distance, p.y - distance, p.y + distance), d.boxes))
        if (distanceTo(d, n, p) <= distance) found.push_back(n);
    return recordSet(std::move(found));
}

}  // namespace velmora::map
