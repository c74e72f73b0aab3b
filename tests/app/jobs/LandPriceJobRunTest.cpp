// The fixed-column land-price job (split outputs: the points and the "_Z" table, joined by LinkKey) on
// records damaged the way files get damaged, as the convert button runs it. A damaged field never becomes
// a value, nor does a skipped record move the keys of the records after it: the job refuses naming the
// input file and line, or leaves the record out of both outputs and tells it, every other feature as the
// undamaged file gives it. Sound padding gives the undamaged outputs byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// Byte columns of the records (tests/tools/gen: X at 10, items of 4 bytes from 26 on).
constexpr long kX = 10, kBasicPrice = 30, kTablePrice = 26 + 4 * 59;  // X; item 2; item 60 (in "_Z")

enum class Outcome { Refused, SkippedAndTold, SameOutput };

struct Case {
    const char* name;
    long column;   // the field damaged: a cut ends the line after its first digit
    char garble;   // 0: cut; else the second digit of the field becomes this byte
    bool lastLine; // the last record, the file cut there without a line end; else the second record
    const char* padding;  // padding after every line instead of damage
    Outcome outcome;
};

const Case kCases[] = {
    {"CutInsideAPriceOfTheTable", kTablePrice, 0, false, nullptr, Outcome::SkippedAndTold},
    {"CutInsideAPriceOfThePoints", kBasicPrice, 0, false, nullptr, Outcome::SkippedAndTold},
    {"LastLineCutInsideAPrice", kTablePrice, 0, true, nullptr, Outcome::SkippedAndTold},
    {"LastLineCutInsideX", kX, 0, true, nullptr, Outcome::SkippedAndTold},
    // Nothing tells whether the undamaged record held a point, so what number the records after it take.
    {"CutInsideX", kX, 0, false, nullptr, Outcome::Refused},
    {"PriceDigitToLetter", kTablePrice, 'A', false, nullptr, Outcome::Refused},
    {"PriceDigitToBlank", kBasicPrice, ' ', false, nullptr, Outcome::Refused},
    {"XDigitToPlus", kX, '+', false, nullptr, Outcome::Refused},
    {"BlanksAfterEveryLine", 0, 0, false, "   ", Outcome::SameOutput},
    {"TabAfterEveryLine", 0, 0, false, "\t", Outcome::SameOutput},
};

class LandPriceJobRun : public JobKindFixture, public ::testing::WithParamInterface<Case> {
protected:
    struct Result {
        JobRun run;
        std::string shp, dbf, table, points, rows;  // bytes of the outputs; ogrinfo of the points and the table
    };

    void SetUp() override { writeLandPriceInput(program_, input_, 6); }

    // Split the attributes (yes); no map.
    Result convert() {
        Result r;
        const std::string out = program_.file("out/chika");
        r.run = jobrun("--kind point --row 8 --answer yes --answer no --out '" + out + ".shp' '" + input_ + "'");
        if (fs::exists(out + "_Z.dbf")) {
            r.shp = readFile(out + ".shp");
            r.dbf = readFile(out + ".dbf");
            r.table = readFile(out + "_Z.dbf");
            r.points = ogrinfo(out + ".shp");
            r.rows = ogrinfo(out + "_Z.dbf");
        }
        emptyOutputsAndLogs();
        return r;
    }
};

TEST_P(LandPriceJobRun, NeverWritesAValueTheFileDoesNotHoldNorMovesAKey) {
    const Case c = GetParam();
    const Result sound = convert();
    ASSERT_EQ(sound.run.exitCode, 0) << sound.run.output;
    ASSERT_EQ(featuresOf(sound.points).size(), 6u) << sound.points;
    ASSERT_EQ(featuresOf(sound.rows).size(), 6u) << sound.rows;

    std::vector<std::string> lines = linesOf(readFile(input_));
    const std::size_t at = c.lastLine ? lines.size() - 1 : 2;  // after the header line
    std::string& line = lines[at];
    const std::size_t from = static_cast<std::size_t>(c.column - 1);
    if (c.padding) {
        for (std::string& l : lines) l += c.padding;
    } else {
        const std::size_t digit = line.find_first_of("0123456789", from);
        // Inside the field: a digit after the first, before its last column.
        ASSERT_LT(digit + 1, from + (c.column == kX ? 8 : 4)) << line;
        if (c.garble) line[digit + 1] = c.garble;
        else line.resize(digit + 1);
    }
    std::string bytes = joined(lines);
    if (c.lastLine) bytes.resize(bytes.size() - 2);
    writeBytes(input_, bytes);
    const std::string place = input_ + " の " + std::to_string(at + 1) + "行目";
    const Result damaged = convert();

    switch (c.outcome) {
        case Outcome::Refused:
            expectRefusalNaming(damaged.run, place);
            EXPECT_TRUE(damaged.table.empty());
            break;
        case Outcome::SkippedAndTold: {
            expectSuccessTelling(damaged.run, place);
            // Both outputs leave the same record out; the others keep their values and keys.
            const long record = static_cast<long>(at) - 1;
            std::vector<std::string> points = featuresOf(sound.points), rows = featuresOf(sound.rows);
            points.erase(points.begin() + record);
            rows.erase(rows.begin() + record);
            EXPECT_EQ(featuresOf(damaged.points), points);
            EXPECT_EQ(featuresOf(damaged.rows), rows);
            break;
        }
        case Outcome::SameOutput:
            EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
            EXPECT_EQ(damaged.shp, sound.shp);
            EXPECT_EQ(damaged.dbf, sound.dbf);
            EXPECT_EQ(damaged.table, sound.table);
            EXPECT_EQ(damaged.run.output.find("box: ﾒｯｾｰｼﾞ | 入力ファイル"), std::string::npos) << damaged.run.output;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, LandPriceJobRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
