/*
 * Tests MapLayer against shapefiles written by the generator into a temporary folder per test.
 * They cover every shape kind and its Z and M variants read onto the four type numbers 21 to 24,
 * with null shapes keeping their record numbers. They also cover the path kept as given and the
 * name taken from the file, upper-case companion files, header-only and table-less files, and
 * unreadable input refused with error 321. Each test opens a MapLayer on the written path and
 * checks its type, count, extent, names or a point search.
 */
#include "platform/map/MapLayer.h"

#include "MapFixtures.h"
#include "platform/errors/RunTimeError.h"
#include "platform/map/ShapeData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;
using namespace velmora::map;
using namespace maptest;

namespace {

// Each Z and M variant must read as the same type number as its plain kind, for example SHPT_ARCZ
// as 22 like SHPT_ARC.
TEST(MapLayer, ReadsEveryKindOntoTheFourTypes) {
    TempFolder dir("map-kinds");
    const std::vector<std::pair<double, double>> three = {{1, 2}, {3, 5}, {4, 3}};
    struct Case {
        int shpType;
        int expectedType;
    } cases[] = {
        {SHPT_POINT, 21}, {SHPT_POINTZ, 21}, {SHPT_POINTM, 21},
        {SHPT_ARC, 22}, {SHPT_ARCZ, 22}, {SHPT_ARCM, 22},
        {SHPT_POLYGON, 23}, {SHPT_POLYGONZ, 23}, {SHPT_POLYGONM, 23},
        {SHPT_MULTIPOINT, 24}, {SHPT_MULTIPOINTZ, 24}, {SHPT_MULTIPOINTM, 24},
    };
    for (const auto& c : cases) {
        GenShapeFile f;
        f.shpType = c.shpType;
        // Point kinds take one vertex per shape, while the other kinds take a three-vertex part.
        const bool single = c.expectedType == 21;
        // A null shape between two shapes: record numbers must stay those of the table.
        if (single) f.shapes = {{{{three[0]}}}, {}, {{{three[2]}}}};
        else f.shapes = {{{three}}, {}, {{{{10, 10}, {12, 14}, {11, 10}}}}};
        // The file name carries the shape type number, so each case writes its own shapefile and
        // none overwrites another.
        const std::string path = writeShapeFile(dir.file("kind" + std::to_string(c.shpType)), f);
        MapLayer layer(path);
        EXPECT_EQ(layer.shapeType(), c.expectedType) << c.shpType;
        EXPECT_EQ(layer.shapes().count(), 3u) << c.shpType;
        EXPECT_TRUE(layer.shapes().shape(1).isNull()) << c.shpType;
        const MapRect e = layer.extent();
        // The null shape adds nothing to the extent. Points (1,2) and (4,3) give x 1 to 4 and y 2
        // to 3. The parts add (10,10) to (12,14) to the first three vertices, giving x 1 to 12 and
        // y 2 to 14.
        if (single) EXPECT_EQ(e, MapRect(1, 4, 2, 3)) << c.shpType;
        else EXPECT_EQ(e, MapRect(1, 12, 2, 14)) << c.shpType;
    }
}

TEST(MapLayer, KeepsThePathAsGivenAndNamesTheLayerAfterTheFile) {
    TempFolder dir("map-names");
    // The name keeps the inner dot, so "a.b" comes from the file name with only its .shp dropped.
    const std::string path = twoSquares(dir, "a.b");
    MapLayer layer(path);
    EXPECT_EQ(layer.filePath(), path);
    EXPECT_EQ(layer.name(), "a.b");
    layer.setName("other");
    EXPECT_EQ(layer.name(), "other");
    EXPECT_EQ(layer.filePath(), path);

    // Upper-case files: the .SHX and .DBF are found, the path stays as given.
    GenShapeFile f;
    f.shpType = SHPT_POLYGON;
    f.shapes = {{{rectangleRing(0, 0, 1, 1)}}};
    f.fields = {{"NAME", 'C', 10, 0}};
    f.rows = {{"X"}};
    f.upperCase = true;
    const std::string upper = writeShapeFile(dir.file("roads"), f);
    ASSERT_EQ(std::filesystem::path(upper).filename(), "ROADS.SHP");
    MapLayer roads(upper);
    EXPECT_EQ(roads.name(), "ROADS");
    EXPECT_EQ(roads.filePath(), upper);
    // The search finds the square and its record carries NAME "X", which shows the upper-case .DBF
    // was opened alongside the .SHP.
    RecordSet rs = roads.searchShape({0.5, 0.5}, 12, "");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("NAME"), "X");
}

TEST(MapLayer, HeaderOnlyFileIsALayerWithoutExtent) {
    TempFolder dir("map-empty");
    GenShapeFile f;
    f.shpType = SHPT_ARC;
    MapLayer layer(writeShapeFile(dir.file("empty"), f));
    EXPECT_EQ(layer.shapeType(), 22);
    EXPECT_EQ(layer.shapes().count(), 0u);
    EXPECT_TRUE(layer.extent().isEmpty());
}

TEST(MapLayer, LayerWithoutTableGivesRecordsWithoutFields) {
    TempFolder dir("map-nodbf");
    GenShapeFile f;
    f.shpType = SHPT_POLYGON;
    f.shapes = {{{rectangleRing(0, 0, 1, 1)}}};
    // No .dbf is written, yet the search still yields one record with zero fields and a non-null
    // shape.
    f.dbf = false;
    MapLayer layer(writeShapeFile(dir.file("nodbf"), f));
    RecordSet rs = layer.searchShape({0.5, 0.5}, 12, "");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.fieldCount(), 0);
    EXPECT_FALSE(rs.shape().isNull());
}

TEST(MapLayer, RefusesWhatIsNoReadableShapefileWith321) {
    TempFolder dir("map-bad");
    const std::string good = twoSquares(dir, "good");
    // Four broken inputs are built from the good file's bytes: text with a valid index, the file
    // cut by 20 bytes, a .shp with no .shx, and only the first 60 bytes. A fifth name is never
    // written.
    const std::string bytes = polygontest::read_file(good);
    polygontest::write_file(dir.file("text.shp"), "this is a text file, not a shapefile\r\n");
    polygontest::write_file(dir.file("text.shx"), polygontest::read_file(dir.file("good.shx")));
    polygontest::write_file(dir.file("cut.shp"), bytes.substr(0, bytes.size() - 20));
    polygontest::write_file(dir.file("cut.shx"), polygontest::read_file(dir.file("good.shx")));
    polygontest::write_file(dir.file("noshx.shp"), bytes);
    polygontest::write_file(dir.file("short.shp"), bytes.substr(0, 60));
    for (const std::string name : {"text.shp", "cut.shp", "noshx.shp", "short.shp", "missing.shp"}) {
        try {
            MapLayer layer(dir.file(name));
            // This is reached only when the constructor accepted the file without throwing.
            ADD_FAILURE() << name << " was read";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), 321) << name;
            EXPECT_NE(e.description().find("ファイル形式が不正です。"), std::string::npos) << name;
            // The description must name the full path that was given, as well as the fixed format
            // message.
            EXPECT_NE(e.description().find(dir.file(name)), std::string::npos) << name;
        }
    }
}

TEST(MapLayer, ReadsTheGivenFileEvenWhenItsExtensionIsNotShp) {
    TempFolder dir("map-exact");
    const std::string path = twoSquares(dir, "data");
    std::filesystem::copy_file(path, dir.file("data.shp.bak"));
    // The .bak gets an index named from its own stem, data.shp.shx, beside the good data.shx.
    std::filesystem::copy_file(dir.file("data.shx"), dir.file("data.shp.shx"));
    // A different file under the name shapelib would derive ("data.shp.shp") must not be read.
    MapLayer layer(dir.file("data.shp.bak"));
    EXPECT_EQ(layer.shapes().count(), 2u);
    // The name is the file name without its last extension, so "data.shp.bak" gives "data.shp".
    EXPECT_EQ(layer.name(), "data.shp");
}

}  // namespace
