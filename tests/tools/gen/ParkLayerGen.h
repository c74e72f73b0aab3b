#pragma once
// A polygon layer shaped like the natural-park layer the area converter writes: every record a park of
// several separate parts, scattered among the parts of other parks, some parts with holes (one or two) and
// some holes with an island inside. The rings are irregular, outer rings clockwise and holes
// counter-clockwise, and no two rings of a record cross or touch, as a sound shapefile has them.
#include <string>

namespace velmora::datagen {

struct ParkLayerOptions {
    int parks = 100;                   // records
    int maxParts = 5;                  // a park has 1 to maxParts parts, most three or more
    double west = 138.0, south = 35.0;  // corner of the layer, degrees
    double cell = 0.05;                // each part lies in a cell of this size (degrees)
    unsigned seed = 1;
};

// Writes <base>.shp/.shx/.dbf/.prj with the fields 行政区域CD, 自然公園CD and 細区分 and returns the .shp
// path.
std::string writeParkLayer(const std::string& base, const ParkLayerOptions& options = {});

}  // namespace velmora::datagen
