#pragma once
// GDAL's own rasterisation of a polygon file, the reference the map's fills are held against.
#include "MapFixtures.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace maptest {

// Every polygon of the file burned at extent `e` in `width` x `height` pixels: 255 where a pixel is burned,
// 0 elsewhere, rows from the top. Empty when gdal_rasterize gave no raster (its messages reported).
inline std::vector<unsigned char> gdalRaster(const TempFolder& dir, const std::string& shp,
                                             const velmora::map::MapRect& e, int width, int height) {
    const std::string out = dir.file("gdal.bin");
    std::filesystem::remove(out);
    char extent[200];
    std::snprintf(extent, sizeof extent, "-te %.17g %.17g %.17g %.17g -ts %d %d", e.left, e.bottom, e.right, e.top,
                  width, height);
    const std::string layer = std::filesystem::path(shp).stem().string();
    const std::string messages = velmora::testsupport::commandOutput(
        "gdal_rasterize -q -burn 255 -ot Byte -of ENVI -l '" + layer + "' " + extent + " '" + shp + "' '" + out + "' 2>&1");
    std::ifstream in(out, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != std::size_t(width) * height) {
        ADD_FAILURE() << "gdal_rasterize gave " << bytes.size() << " bytes: " << messages;
        bytes.clear();
    }
    return bytes;
}

}  // namespace maptest
