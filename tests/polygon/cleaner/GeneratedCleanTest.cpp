// Generated area files of the cleaning and repairing data items, with defects, through reading,
// building, repairs and the clean step to shapefiles and tables that GDAL reads as valid polygons.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <memory>
#include <string>

#include "platform/text/Cp932.h"
#include "polygon/core/make/KsPolygonMaker.h"
#include "tests/polygon/support/TempFolder.h"
#include "tests/tools/gen/AreaFileGen.h"

namespace {

using namespace ostrand;
namespace gen = velmora::datagen;

bool needs_mesh_codes(int id) { return id == 2 || id == 6 || id == 7 || id == 9; }
bool repairing(int id) { return id == 0 || id == 6 || id == 9 || id == 10; }

struct Expected {
    int total, made, incomplete, dropped;
};

// A 5 x 4 grid in two files with two repeated areas (dropped while building) and one zero-area area
// (an extra attribute number). The gaps move the top end of the vertical links east of cells (0,0) and
// (1,0) by 2e-4 degrees, opening one junction in the cells on both sides:
//   cleaning items: one gap link; both cells fail and are dropped, except for item 7, which keeps a ring
//     with a single gap (not counted as incomplete);
//   repairing items: two gap links; the stepped repair closes the three cells around them;
//   item 6 keeps each point once, so the zero-area area (a link walked out and back) becomes the ring
//     of the link closed by its chord and is made.
Expected expected_for(int id) {
    if (id == 6) return {21, 21, 0, 0};
    if (repairing(id)) return {21, 20, 0, 1};
    if (id == 7) return {21, 20, 0, 1};
    return {21, 18, 0, 3};
}

gen::AreaGenOptions options_for(int id) {
    return {.data_id = id, .cols = 5, .rows = 4, .vertices_per_link = 16, .files = 2, .gap_degrees = 2e-4,
            .gap_links = repairing(id) ? 2 : 1, .duplicate_areas = 2, .zero_area_areas = 1, .skipped_references = 1};
}

std::unique_ptr<KsPolygonMaker> maker_for(int id, std::vector<std::string>* log) {
    const LayerRecord layer = *find_layer_record(id);
    const char* meshes = needs_mesh_codes(id) ? "" : nullptr;
    if (repairing(id)) return std::make_unique<KsPolygonMakerRepair>(layer, meshes, log);
    return std::make_unique<KsPolygonMakerClean>(layer, meshes, log);
}

int record_count(const std::string& shp, const std::string& dbf) {
    int shapes = -1, records = -2;
    if (SHPHandle h = SHPOpen(shp.c_str(), "rb")) {
        SHPGetInfo(h, &shapes, nullptr, nullptr, nullptr);
        SHPClose(h);
    }
    if (DBFHandle d = DBFOpen(dbf.c_str(), "rb")) {
        records = DBFGetRecordCount(d);
        DBFClose(d);
    }
    return shapes == records ? shapes : -1;
}

TEST(GeneratedCleanItems, WrittenPolygonsAreValidAndCountedAsTheDefectsPredict) {
    for (int id : {1, 2, 5, 7, 8, 0, 6, 9, 10}) {
        SCOPED_TRACE("data item " + std::to_string(id));
        polygontest::TempFolder dir("cleaned");
        const gen::AreaGenResult files = gen::generate_area_files(dir.file("area"), options_for(id));
        std::vector<std::string> log;
        std::unique_ptr<KsPolygonMaker> maker = maker_for(id, &log);
        for (const std::string& f : files.files) maker->open(f);
        PolygonStats stats;
        maker->build(&stats);
        const Expected e = expected_for(id);
        EXPECT_EQ(stats.total, e.total);
        EXPECT_EQ(stats.made, e.made);
        EXPECT_EQ(stats.incomplete, e.incomplete);
        EXPECT_EQ(stats.dropped, e.dropped);
        for (const std::string& line : log)
            EXPECT_EQ(line.find(velmora::text::toCp932("トポロジー修正に失敗しました")), std::string::npos) << line;

        const std::string shp = dir.file("cleaned.shp");
        maker->save_shape(shp);
        maker->save_dbf(shp);
        ASSERT_EQ(record_count(shp, dir.file("cleaned.dbf")), e.made);
        const std::string out = polygontest::run_command(
            "ogrinfo -ro -q -dialect SQLite -sql \"SELECT COUNT(*) AS n, SUM(ST_IsValid(geometry)) AS valid, "
            "SUM(ST_Area(geometry) > 0) AS filled FROM cleaned\" '" + shp + "'");
        const std::string made = std::to_string(e.made);
        EXPECT_NE(out.find("n (Integer) = " + made), std::string::npos) << out;
        EXPECT_NE(out.find("valid (Integer) = " + made), std::string::npos) << out;
        EXPECT_NE(out.find("filled (Integer) = " + made), std::string::npos) << out;
    }
}

// A vertex of one link read as longitude 0 (a garbled coordinate) in a 3 x 2 grid: the cleaner keeps the
// spike to the other side of the map and a sliver hole that touches the outline twice, which GDAL calls
// invalid ("Interior is disconnected"). The area is left out with its reason; the others are written.
TEST(GeneratedCleanItems, AnAreaTheCleanerLeavesInvalidIsLeftOutWithItsReason) {
    polygontest::TempFolder dir("cleaned");
    const gen::AreaGenOptions o{.data_id = 1, .cols = 3, .rows = 2, .vertices_per_link = 4};
    const std::string path = gen::generate_area_files(dir.file("area"), o).files.front();
    std::string text = polygontest::read_file(path);
    const std::string vertex = " 5004093 1278038 5004107 1278039";
    ASSERT_NE(text.find(vertex), std::string::npos);
    text.replace(text.find(vertex), vertex.size(), " 5004093 1278038       0 1278039");
    polygontest::write_file(path, text);

    std::vector<std::string> log;
    std::unique_ptr<KsPolygonMaker> maker = maker_for(1, &log);
    maker->open(path);
    PolygonStats stats;
    maker->build(&stats);
    EXPECT_EQ(stats.total, 6);
    EXPECT_EQ(stats.made, 5);
    EXPECT_EQ(stats.dropped, 1);
    EXPECT_EQ(maker->attr_records.count(3), 0u);
    const std::string shp = dir.file("cleaned.shp");
    maker->save_shape(shp);
    maker->save_dbf(shp);
    const std::string out = polygontest::run_command(
        "ogrinfo -ro -q -dialect SQLite -sql \"SELECT COUNT(*) AS n, SUM(ST_IsValid(geometry)) AS valid FROM cleaned\" '" +
        shp + "'");
    EXPECT_NE(out.find("n (Integer) = 5"), std::string::npos) << out;
    EXPECT_NE(out.find("valid (Integer) = 5"), std::string::npos) << out;
    std::vector<std::string> reasons;
    for (const std::string& line : log)
        if (line.find(velmora::text::toCp932("ポリゴンの")) != std::string::npos) reasons.push_back(velmora::text::fromCp932(line));
    EXPECT_EQ(reasons, std::vector<std::string>{"[000003]ポリゴンの内部が境界線で分断されています。"});
}

}  // namespace
