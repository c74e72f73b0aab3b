// From line files to shapefiles through the real Brunhale, read back with ogrinfo: feature counts,
// multi-part lines, ledger fields and Japanese names.
#include <filesystem>

#include "convert/line/LineWriters.h"
#include "convert/line/RoadLinkWriter.h"
#include "convert/line/StationWriters.h"
#include "tests/convert/line/LineWriterFixture.h"
#include "tests/support/CommandOutput.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class LineEndToEndTest : public LineWriterFixture {
protected:
    LineEndToEndTest() {
        // copy_file with default options fails when the destination exists, so any copy already in
        // the program folder is removed first.
        std::filesystem::remove(program_.file("Brunhale"));
        std::filesystem::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/Brunhale", program_.file("Brunhale"));
    }
};

// Nine links form six lines of three links each, and every third line lacks its ledger row. Each
// line is one feature, so the count is 6 and the full report holds six multi-part shapes.
TEST_F(LineEndToEndTest, OrdinaryLinesBecomeMultiPartShapesWithLedgerFields) {
    openDb(kOrdinaryRow);
    conversionState().OutputPath = out("海岸線.shp");
    const gen::LineFileOptions o{.headerKey = kOrdinaryKey, .links = 9, .lines = 6, .linksPerLine = 3,
                                 .missingLedgerEvery = 3};
    ASSERT_TRUE(load(writeFile("in.txt", gen::makeLineFileModel(o))));
    ASSERT_TRUE(ModLine::MakeShapeLineFileData(db_));

    // With -so the report holds only the summary: the count, the geometry type and the field
    // definitions. An empty option lists every feature.
    const std::string summary = ogrinfoReport(out("海岸線.shp"), "-so");
    EXPECT_NE(summary.find("Feature Count: 6"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Geometry: Line String"), std::string::npos) << summary;
    EXPECT_NE(summary.find("名称: String (20.0)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("種別: Integer"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("管理番号"), std::string::npos) << summary;  // not flagged for output

    const std::string all = ogrinfoReport(out("海岸線.shp"), "");
    EXPECT_EQ(occurrences(all, "MULTILINESTRING"), 6) << all;
    EXPECT_NE(all.find("名称 (String) = ライン1"), std::string::npos) << all;
    EXPECT_NE(all.find("備考 (String) = 備考テキスト"), std::string::npos) << all;
    EXPECT_NE(all.find("属性番号 (Integer64) = 200001"), std::string::npos) << all;
    // Lines 3 and 6 have no ledger row: their values are empty.
    EXPECT_EQ(occurrences(all, "属性番号 (Integer64) = (null)"), 2) << all;
    EXPECT_EQ(occurrences(all, "名称 (String) = (null)"), 2) << all;
    // A .prj is expected here, unlike the railway case below, whose DatumCode is -1.
    EXPECT_TRUE(std::filesystem::exists(out("海岸線.prj")));
}

TEST_F(LineEndToEndTest, RoadLinksSharedByTwoFilesBecomeOneShape) {
    openDb(kRoadRow);
    conversionState().OutputPath = out("道路.shp");
    gen::LineFileOptions o;
    o.item = gen::LineItem::Road;
    o.headerKey = kRoadKey;
    o.links = 30;
    o.verticesPerLink = 8;
    // File a holds links 1-30. File b starts at 21, so it holds 21-50, and each of the ten shared
    // links must be written once, which gives 50 features.
    ASSERT_TRUE(load(writeFile("a.txt", gen::makeLineFileModel(o))));
    o.firstLinkSerial = 21;  // links 21-30 are in both files
    ASSERT_TRUE(load(writeFile("b.txt", gen::makeLineFileModel(o))));
    // goOn starts false so that the check after the call shows the writer set it.
    bool goOn = false;
    ASSERT_TRUE(ModLine::MakeShapeLineFileData_Doro(db_, goOn));
    ASSERT_TRUE(goOn);

    const std::string all = ogrinfoReport(out("道路.shp"), "");
    EXPECT_NE(all.find("Feature Count: 50"), std::string::npos) << all.substr(0, 2000);
    EXPECT_EQ(occurrences(all, "LINESTRING ("), 50);
    EXPECT_NE(all.find("路線名 (String) = 国道21号"), std::string::npos);
    // Link 25 lies in both files. The trailing newline makes the match cover the whole value.
    EXPECT_EQ(occurrences(all, "通称 (String) = 通称25\n"), 1);  // a shared link once only
}

// There are 12 links in 4 lines and 7 stations, and every fourth ledger row is missing. The line
// shapefile holds 4 features and the station shapefile 6, since only the fourth station lacks its
// row.
TEST_F(LineEndToEndTest, RailwayLinesAndStations) {
    openDb(kRailwayRow);
    conversionState().OutputPath = out("鉄道.shp");
    // DatumCode -1 is the case that is checked below to leave out the .prj file.
    conversionState().DatumCode = -1;
    const gen::LineFileOptions o{.item = gen::LineItem::Railway, .headerKey = kRailwayKey, .links = 12, .lines = 4,
                                 .stations = 7, .missingLedgerEvery = 4};
    ASSERT_TRUE(load(writeFile("in.txt", gen::makeLineFileModel(o))));
    ASSERT_TRUE(ModLine::MakeShapeLineFileData(db_));
    // The station writer runs after the line writer on the same database. It writes a second
    // shapefile, named from the output path with _駅名 added.
    ASSERT_TRUE(ModLine::MakeShapeLine_PointFileData(db_));

    EXPECT_NE(ogrinfoReport(out("鉄道.shp"), "-so").find("Feature Count: 4"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out("鉄道.prj")));
    const std::string stations = ogrinfoReport(out("鉄道_駅名.shp"), "");
    // Seven station nodes, every fourth without its ledger row.
    EXPECT_NE(stations.find("Feature Count: 6"), std::string::npos) << stations;
    EXPECT_NE(stations.find("Geometry: Point"), std::string::npos) << stations;
    EXPECT_NE(stations.find("駅名 (String) = 駅1\n"), std::string::npos) << stations;
    EXPECT_NE(stations.find("属性番号 (Integer64) = 900000"), std::string::npos) << stations;
    // The missing station ledger row is logged once, and it is the only log line.
    EXPECT_EQ(logLines(), std::vector<std::string>{"ノード台帳にノード属性情報がありません。ノード属性番号 = 900003"});
}

}  // namespace
