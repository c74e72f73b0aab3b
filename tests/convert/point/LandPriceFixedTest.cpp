// Fixed-column land-price files: the yearly column layout, the split header blocks and value lines, and
// one file converted into the split outputs.
#include "convert/point/LandPriceFixed.h"
#include "convert/point/LandPriceMerge.h"
#include "convert/point/PointRecordShape.h"
#include "tests/convert/point/PointTestSupport.h"

using namespace velmora;
using namespace velmora::pointtest;
using ui::Answer;

namespace {

// A land-price row of n items, item k at byte 24 + 2k (two bytes each), numeric, all written.
LayerDef landPriceRow(int n) {
    // Item k starts at byte 24 + 2k, so item 1 sits at byte 26 and each item begins where the
    // previous one ends; with n = 280 the last item starts at byte 584.
    std::vector<Item> items;
    for (int k = 1; k <= n; ++k) items.push_back({"i" + std::to_string(k), "Long", 24 + 2 * k, 2, true});
    return makeLayer("地価公示", "L01", items);
}

// Collects the item numbers in [first, last] whose ItemOutput flag is set, indexing ItemOutput
// directly by item number, so the row must hold more than last items; the yearly test compares
// these lists against the cases.
std::vector<int> written(const LayerDef& row, int first, int last) {
    std::vector<int> w;
    for (int i = first; i <= last; ++i)
        if (row.ItemOutput[static_cast<std::size_t>(i)]) w.push_back(i);
    return w;
}

// Inclusive sequence first..last, empty when first > last; used for the expected lists of written
// items.
std::vector<int> range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

// For each year, adaptToDataYear must turn off the items of later years in blocks 60-78, 79-97 and
// 98-277, keep items 1-59 and 278-280, and move the kept items forward so no gap remains where
// left-out items stood.
TEST(LandPriceYearlyLayout, ItemsOfLaterYearsAreLeftOutAndTheRestPacked) {
    struct Case {
        int year;
        std::vector<int> blockA, blockB;
        int lastGroupItem;  // block C written up to this item
        int startOf79;      // the catalogue start of the item whose place item 79 takes
    };
    // Worked case: in 1990 block A keeps 60-67, so item 79 moves to the catalogue start of item 68
    // (24 + 2 × 68 = byte 160), right after item 67; in 2001 all of 60-78 stay and item 79 keeps
    // its own start.
    const Case cases[] = {
        {1983, {60}, {79}, 0, 61},
        {1990, range(60, 67), range(79, 86), 167, 68},
        {2001, range(60, 78), range(79, 97), 277, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // A fresh row for each case, because adaptToDataYear changes the row in place; the
        // untouched copy keeps the catalogue starts that the moved items are compared with.
        LayerDef row = landPriceRow(280);
        const LayerDef catalogue = row;
        ModPoint::adaptToDataYear(row, c.year);
        EXPECT_EQ(written(row, 60, 78), c.blockA);
        EXPECT_EQ(written(row, 79, 97), c.blockB);
        EXPECT_EQ(written(row, 98, 277), c.lastGroupItem ? range(98, c.lastGroupItem) : std::vector<int>{});
        EXPECT_EQ(written(row, 1, 59), range(1, 59));
        EXPECT_EQ(written(row, 278, 280), range(278, 280));
        EXPECT_EQ(row.ItemStart[79], catalogue.ItemStart[static_cast<std::size_t>(c.startOf79)]);
        // Block B and the groups present follow one another without gaps.
        const int lastB = c.blockB.back();
        // Checked only when the group block is present: item 98 follows the last block-B item, and
        // the group items keep their two-byte spacing; in 1990 lastB is 86, so item 98 starts at
        // item 86's start + 2.
        if (c.lastGroupItem) {
            EXPECT_EQ(row.ItemStart[98], row.ItemStart[static_cast<std::size_t>(lastB)] + 2);
            EXPECT_EQ(row.ItemStart[static_cast<std::size_t>(c.lastGroupItem)], row.ItemStart[98] + 2 * (c.lastGroupItem - 98));
        }
    }
    LayerDef row = landPriceRow(280);
    // 2002 has no yearly layout and must throw instead of leaving the row unchanged.
    EXPECT_THROW(ModPoint::adaptToDataYear(row, 2002), RunTimeError);
}

// Before each test the log, the description pair and the _Z file are opened; file() closes the _Z
// and _Z2 writers and the pair before it reads, so it is called only after the conversion step
// under test has finished.
class LandPriceSplit : public PointFixture {
protected:
    void SetUp() override {
        PointFixture::SetUp();
        fillPointTable({});
        openLogAndPair();
        shapedesc::openDescriptionFile(conversionState().FilZFileNo, "_Z");
    }
    void TearDown() override {
        ConversionState& s = conversionState();
        s.FilZFileNo.closeQuietly();
        s.FilZ2FileNo.closeQuietly();
        PointFixture::TearDown();
    }
    std::vector<std::string> file(const char* suffix) {
        ConversionState& s = conversionState();
        s.FilZFileNo.close();
        s.FilZ2FileNo.close();
        shapedesc::closePair();
        return utf8Lines(folder.read(shapedesc::descriptionPath(suffix)));
    }
    // rfind with position 0 is a prefix test, which keeps only lines that begin with "DBFITEM,".
    static std::vector<std::string> valueLines(const std::vector<std::string>& lines) {
        std::vector<std::string> v;
        for (const std::string& l : lines)
            if (l.rfind("DBFITEM,", 0) == 0) v.push_back(l);
        return v;
    }
    // A DBFITEM line with n values after its tag holds n commas, so the comma count equals the
    // value count.
    static std::size_t fieldCount(const std::string& line) { return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')); }
};

TEST_F(LandPriceSplit, HeadersAndValueLinesAgreeAt300And320Items) {
    // 313 and 314 bracket the limit of the first table: up to 313 items everything past item 59
    // fits in _Z, and 314 items put one item and the key in _Z2.
    for (int items : {300, 313, 314, 320}) {
        SCOPED_TRACE(items);
        openLogAndPair();
        ConversionState& s = conversionState();
        // Each count reopens the log, the pair and _Z and deletes any _Z2 left by the previous
        // count, so the existence check below sees only this run.
        shapedesc::openDescriptionFile(s.FilZFileNo, "_Z");
        s.FilZ2FileNo.closeQuietly();
        std::filesystem::remove(shapedesc::descriptionPath("_Z2"));
        select(8, landPriceRow(items));
        // With item 100 off, _Z holds one column fewer: 300 items give items 60-300 (241) minus
        // item 100 plus LinkKey = 241, which is min(300, 313) - 59.
        s.PointLayers[8].ItemOutput[100] = false;
        ASSERT_TRUE(ModPoint::MakeShapePointFileData_ini_Chika());
        // Two '1' bytes for each item, so every item holds a value; the record must pass the fault
        // check before it is converted.
        const std::string record = rec("533945", "4860000", "1260000", std::string(2 * items, '1'));
        const ModPoint::PointFileShape shape;
        ModPoint::PointRecordCheck check(s.PointLayers[8], shape);
        ASSERT_EQ(check.fault(record, 2), "");
        // The key 7 passed here ends each value line; the check on the _Z line below expects it as
        // the last field.
        ASSERT_TRUE(ModPoint::MakeShapeDbfData_Chika(check, 7));
        const bool second = items > 313;
        EXPECT_EQ(s.FilZ2FileNo.isOpen(), second);

        const std::vector<std::string> h = file("_H"), z = file("_Z");
        EXPECT_EQ(h[0], "MAKEFILE_NAME," + folder.file("out/点"));
        // 60 fields in _H: items 1 to 59 and the key, whatever the item count.
        EXPECT_EQ(h[2], "DBFITEM_COUNT,60");
        EXPECT_EQ(fieldCount(valueLines(h).at(0)), 60u);
        EXPECT_EQ(z[0], "MAKEFILE_NAME," + folder.file("out/点_Z"));
        EXPECT_EQ(z[1], "SHAPE_TYPE,6,2000");
        // Written items 60 .. min(items, 313) but item 100, and LinkKey.
        const int firstTable = std::min(items, 313) - 59;
        EXPECT_EQ(z[2], "DBFITEM_COUNT," + std::to_string(firstTable));
        EXPECT_EQ(fieldCount(valueLines(z).at(0)), static_cast<std::size_t>(firstTable));
        EXPECT_EQ(valueLines(z).at(0).substr(valueLines(z)[0].rfind(',')), ",7");
        if (second) {
            const std::vector<std::string> z2 = file("_Z2");
            EXPECT_EQ(z2[0], "MAKEFILE_NAME," + folder.file("out/点_Z2"));
            // For 320 items, _Z2 gets items 314-320 (7) and the key, so 320 - 313 + 1 = 8 fields.
            EXPECT_EQ(z2[2], "DBFITEM_COUNT," + std::to_string(items - 313 + 1));
            EXPECT_EQ(fieldCount(valueLines(z2).at(0)), static_cast<std::size_t>(items - 313 + 1));
        } else {
            EXPECT_FALSE(std::filesystem::exists(shapedesc::descriptionPath("_Z2")));
        }
    }
}

TEST_F(LandPriceSplit, OneFileGivesTheShapefileAndTableTheSameKeys) {
    select(8, landPriceRow(100));
    ASSERT_TRUE(ModPoint::MakeShapePointFileData_ini_Chika());
    // 200 bytes give each of the 100 two-byte items a value.
    const std::string items(200, '2');
    const std::string f = input("l.txt", {gen::pointHeaderLine("L01", 4), rec("533945", "4860000", "1260000", items),
                                         rec("533945", "", "1260000", items), "",
                                         rec("533945", "4860036", "1260000", items)});
    ASSERT_TRUE(ModPoint::MakePoint_Chika(f));
    std::vector<std::string> keysH, keysZ;
    for (const std::string& l : valueLines(file("_H"))) keysH.push_back(l.substr(l.rfind(',') + 1));
    for (const std::string& l : valueLines(file("_Z"))) keysZ.push_back(l.substr(l.rfind(',') + 1));
    // The record with a blank coordinate is logged and skipped, and the blank line is not
    // numbered, so the two usable records get keys 1 and 2, the same in _H and _Z.
    EXPECT_EQ(keysH, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(keysZ, keysH);
    EXPECT_EQ(logLines(), std::vector<std::string>{"ポイントデータ座標値が空白です。LINE:2"});
}

TEST_F(LandPriceSplit, MergedSplitOutputsMatchKnownGoodBytes) {
    // Files of 1990 in their yearly layout, overlapping points, blank lines and unusable coordinates.
    const gen::PointGenLayer catalogue = gen::landPriceLayer(277);
    ConversionState& s = conversionState();
    gen::fillPointLayerRow(s.PointLayers[8], catalogue);
    s.SelectedIndex = 8;
    // The row is adapted to 1990 before the split is set up, so the split follows that year's
    // packed layout.
    ModPoint::adaptToDataYear(s.PointLayers[8], 1990);
    ASSERT_TRUE(ModPoint::MakeShapePointFileData_ini_Chika());
    gen::PointFileOptions o;
    o.points = 30;
    o.year = "1990";
    o.blankLineEvery = 7;
    o.blankYEvery = 11;
    std::vector<std::string> files;
    // Files start at points 0, 20, 40 and 25 with 30 points each, so they overlap and the merge
    // must keep each shared point once.
    for (long first : {0, 20, 40, 25}) {
        o.first = first;
        files.push_back(folder.file("m" + std::to_string(first) + ".txt"));
        gen::writeFixedPointFile(files.back(), gen::landPriceFileLayout(catalogue, 1990), o);
    }
    ASSERT_TRUE(ModPoint::MakePoint_Chika2(files));
    const std::pair<const char*, std::uint64_t> expected[] = {
        {"_H", 1906302268287813277ULL}, {"_D", 5751742227337180295ULL}, {"_Z", 8992533873412909245ULL}};
    // The writers are closed first so each description file is complete before its digest is
    // taken.
    s.FilZFileNo.close();
    shapedesc::closePair();
    for (const auto& [suffix, digest] : expected)
        EXPECT_EQ(descriptionDigest(folder.read(shapedesc::descriptionPath(suffix))), digest) << suffix;
}

TEST_F(LandPriceSplit, MergedFilesGiveOnePointPerLocationOfItemsOneToFive) {
    select(8, landPriceRow(10));
    ASSERT_TRUE(ModPoint::MakeShapePointFileData_ini_Chika());
    // Items 1 to 5 at bytes 26-35, item 6 on at 36.
    const std::string a = input("a.txt", {gen::pointHeaderLine("L01", 2, "2001"), rec("533945", "4860000", "1260000", "111111111112"),
                                         rec("533945", "4860036", "1260000", "111111111156")});
    const std::string b = input("b.txt", {gen::pointHeaderLine("L01", 2, "2001"),
                                         rec("533945", "4860000", "1260000", "111111111134"),  // item 6 only differs
                                         rec("533945", "4860000", "1260000", "221111111178")});  // item 1 differs
    ASSERT_TRUE(ModPoint::MakePoint_Chika2({a, b}));
    // All ten items belong to the shapefile: the table rows hold the key alone.
    EXPECT_EQ(valueLines(file("_Z")), (std::vector<std::string>{"DBFITEM,1", "DBFITEM,2", "DBFITEM,3"}));
    const std::vector<std::string> h = valueLines(file("_H"));
    // Items 7 to 10 lie past the 12 value bytes each record holds, so they come out empty.
    ASSERT_EQ(h.size(), 3u);
    // The first location takes item 6 of the first row at its coordinates.
    EXPECT_EQ(h[0], "DBFITEM,11,11,11,11,11,12,,,,,1");
    EXPECT_EQ(h[1], "DBFITEM,11,11,11,11,11,56,,,,,2");
    // The second record of b shares the first location but differs in item 1, so it becomes a
    // third point; the first record of b differs only in item 6 and is merged into the first
    // location.
    EXPECT_EQ(h[2], "DBFITEM,22,11,11,11,11,12,,,,,3");
    // The merge's work database file must not be left in the program folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("xxtmpPointDabaDB.mdb")));
}

}  // namespace
