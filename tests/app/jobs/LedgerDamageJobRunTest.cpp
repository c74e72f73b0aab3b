// A damaged number field of an area ledger record through the polygon jobs, as the convert button runs
// them: a field the line's end cuts after a digit, or digits garbled, is refused naming the file and line
// (nothing written, the earlier output kept), never written as the smaller or another number. Blank and
// starred fields are no damage.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/CommandOutput.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// The first ledger record's 行政区域CD (columns 17-21 of the cleaning and repairing items' ledger) as the
// case sets it; `length` cuts the line there (0: whole).
struct Case {
    const char* what;
    int row;            // 0: a repairing item, 1: a cleaning item
    const char* code;   // five bytes
    std::size_t length;
    const char* refusal;  // after "…の N行目"; empty: the job succeeds
    const char* written;  // the first polygon's 行政区域CD as ogrinfo reads it
};

class LedgerDamageJobRun : public JobRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    LedgerDamageJobRun() {
        fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", program_.file("libOstrand.so"),
                      fs::copy_options::overwrite_existing);
    }
    // Over an earlier job's output the user agrees to replace it.
    JobRun convert(int row, const std::string& folder) const {
        const bool earlier = fs::exists(program_.file("out/" + folder));
        fs::create_directories(program_.file("out/" + folder));
        return jobrun("--kind area --row " + std::to_string(row) + " --polygons yes --attached none" +
                      (earlier ? " --answer yes" : "") + " --answer no --out '" +
                      program_.file("out/" + folder + "/result") + "' '" + input_ + "'");
    }
    std::map<std::string, std::string> outputs(const std::string& folder) const {
        return filesIn(program_.file("out/" + folder));
    }
    // Sets the first ledger line's code and cut; gives its line number.
    long setLedger(const char* code, std::size_t length) {
        std::vector<std::string> lines = linesOf(readFile(input_));
        std::size_t at = 0;
        while (at < lines.size() && lines[at].rfind("DA", 0) != 0) ++at;
        EXPECT_LT(at, lines.size());
        lines[at].resize(std::max<std::size_t>(lines[at].size(), 21), ' ');
        lines[at].replace(16, 5, code);
        if (length > 0) lines[at].resize(length);
        writeBytes(input_, joined(lines));
        return static_cast<long>(at) + 1;
    }
    std::string input_ = program_.file("in/input.txt");
};

TEST_P(LedgerDamageJobRun, IsRefusedNamingFileAndLineOrWrittenAsItStands) {
    const Case c = GetParam();
    writeAreaInput(program_, input_, c.row, 7, "面");
    setLedger("34203", 0);
    const JobRun plain = convert(c.row, "plain");
    ASSERT_THAT(plain.output, ::testing::EndsWith("result: success\n")) << plain.output;
    EXPECT_EQ(fieldValues(ogrinfoReport(program_.file("out/plain/result.shp"), ""), "行政区域CD").front(), "34203");
    const std::map<std::string, std::string> undamaged = outputs("plain");

    const long line = setLedger(c.code, c.length);
    const JobRun run = convert(c.row, "plain");
    if (*c.refusal == 0) {
        EXPECT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
        const std::vector<std::string> codes = fieldValues(ogrinfoReport(program_.file("out/plain/result.shp"), ""), "行政区域CD");
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), c.written);
        return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n"));
    EXPECT_THAT(run.output, HasSubstr(input_ + " の " + std::to_string(line) + "行目" + c.refusal)) << run.output;
    EXPECT_EQ(outputs("plain"), undamaged);
}

const Case kCases[] = {
    {"CutInsideTheCode", 0, "34203", 18, "のレコードが途中で切れています（長さ18、項目の配置は21桁目まで）。", ""},
    {"CutBeforeItsLastDigit", 1, "34203", 20, "のレコードが途中で切れています（長さ20、項目の配置は21桁目まで）。", ""},
    {"DigitIntoLetter", 0, "34A03", 0, "の17桁目からの値「34A03」が数値ではありません。", ""},
    {"DigitIntoPoint", 1, "34.03", 0, "の17桁目からの値「34.03」が数値ではありません。", ""},
    {"BlankAmongDigits", 0, "34 03", 0, "の17桁目からの値「34 03」が数値ではありません。", ""},
    // A double-byte or half-width katakana character is never a number, though with no ASCII digit beside
    // it the field holds no digit at all, as a mark does.
    {"FullWidthDigitAlone", 0, "   \x82\x4f", 0, "の17桁目からの値「０」が数値ではありません。", ""},
    {"HalfWidthKatakanaAlone", 1, "    \xb1", 0, "の17桁目からの値「ｱ」が数値ではありません。", ""},
    {"RightAligned", 0, "  203", 0, "", "203"},
    {"Blank", 1, "     ", 0, "", "0"},
    {"CutBeforeTheField", 0, "     ", 16, "", "(null)"},
    {"Stars", 1, "*****", 0, "", "0"},
};

INSTANTIATE_TEST_SUITE_P(AreaLedgers, LedgerDamageJobRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
