// Records damaged the way files get damaged (a digit garbled in transfer, a line cut short, a stray NUL,
// padding another tool added), through the point, table and mesh jobs as the convert button runs them.
// A damaged field never becomes a value: the job ends in a refusal naming the input file and line, with
// nothing written, or (a cut point record) converts every other record and tells the one it left out.
// Sound padding gives the undamaged output byte for byte. Each job kind converts its undamaged file once;
// every family is then held against that output.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/NamedEnum.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

VELMORA_NAMED_ENUM(Family,
    DigitToLetter,
    DigitToPoint,
    DigitToPlus,
    DigitToMinus,
    DigitToBlank,
    AttributeDigitToPoint,
    CutInsideANumber,
    LastLineCutInsideX,
    CutInsideTheMeshCode,
    NulInAText,
    NulInTheKind,
    NulInTheHeader,
    BlanksAfterEveryLine,
    TabAfterEveryLine,
    EmptyLineAmongRecords
);

// What the damaged job must end in.
enum class Outcome { Refused, SkippedAndTold, SameOutput };

struct Case {
    JobKind job;
    Family family;
};

// Where a kind's records hold what the families damage (1-based byte columns of the fixed-column
// records; field numbers of the delimited ones).
struct Fields {
    long number = 0, numberWidth = 0;          // the field a garbled digit lands in (a coordinate of points)
    long attribute = 0, attributeWidth = 0;    // a number item
    long text = 0;                             // a text item
    long cut = 0, cutWidth = 0;                // the number a cut line ends inside, after its first digit
    std::string output;                        // the output file read back
};

Fields fieldsOf(JobKind kind) {
    switch (kind) {
        case JobKind::PointFixed: return {10, 8, 58, 8, 26, 18, 8, ".shp"};  // X; 出力; 名称; cut inside Y
        case JobKind::PointComma: return {1, 0, 5, 0, 3, 2, 0, ".shp"};      // field numbers: X; 出力; 名称; Y
        case JobKind::Table: return {29, 8, 29, 8, 9, 29, 8, ".dbf"};        // 人数; 名称
        case JobKind::Mesh: return {20, 7, 20, 7, 27, 20, 7, ".shp"};        // 面積; 区分
        case JobKind::MeshCensus: return {3, 0, 3, 0, 3, 0, 0, ".shp"};      // field numbers: 耕地面積
        default: return {};
    }
}

Outcome expected(const Case& c) {
    switch (c.family) {
        case Family::BlanksAfterEveryLine:
        case Family::TabAfterEveryLine:
        case Family::EmptyLineAmongRecords: return Outcome::SameOutput;
        case Family::LastLineCutInsideX:
        case Family::CutInsideTheMeshCode:
        case Family::CutInsideANumber:
            return c.job == JobKind::PointFixed || c.job == JobKind::PointComma ? Outcome::SkippedAndTold
                                                                                  : Outcome::Refused;
        default: return Outcome::Refused;
    }
}

bool delimited(JobKind kind) { return kind == JobKind::PointComma || kind == JobKind::MeshCensus; }

std::vector<Case> everyCase();

class DamagedFieldJobRun : public JobKindFixture, public ::testing::WithParamInterface<JobKind> {
protected:
    // The job on the input as it stands: its run, and the output's bytes when it wrote one.
    struct Result {
        JobRun run;
        std::string shp, dbf, info;
    };
    Result convert(const JobSetup& job, const Fields& f) {
        Result r;
        r.run = jobrun(job.arguments + " --answer no --out '" + program_.file("out/result") + "' '" + input_ + "'");
        const std::string out = program_.file("out/result");
        if (fs::exists(out + ".dbf")) {
            r.dbf = readFile(out + ".dbf");
            if (f.output == ".shp") r.shp = readFile(out + ".shp");
            r.info = ogrinfo(out + f.output);
        }
        emptyOutputsAndLogs();
        return r;
    }

    // Damages line `at` (0-based) of the input as the family says; the lines of the sound input.
    void damage(JobKind kind, Family family, const Fields& f, std::vector<std::string>& lines, std::size_t at) {
        const bool comma = delimited(kind);
        std::string& line = lines[at];
        // The byte range of a field: fixed columns, or the n-th comma-separated field.
        auto range = [&](long field, long width) -> std::pair<std::size_t, std::size_t> {
            if (!comma) return {static_cast<std::size_t>(field - 1), static_cast<std::size_t>(width)};
            std::size_t from = 0;
            for (long i = 1; i < field; ++i) from = line.find(',', from) + 1;
            return {from, line.find(',', from) - from};
        };
        // The second digit of a number of three or more: inside it, neither its first nor its last.
        auto garble = [&](long field, long width, char c) {
            const auto [from, size] = range(field, width);
            const std::size_t digit = line.find_first_of("0123456789", from);
            ASSERT_LT(digit + 2, from + size) << line;
            line[digit + 1] = c;
        };
        switch (family) {
            case Family::DigitToLetter: return garble(f.number, f.numberWidth, 'A');
            case Family::DigitToPoint: return garble(f.number, f.numberWidth, '.');
            case Family::DigitToPlus: return garble(f.number, f.numberWidth, '+');
            case Family::DigitToMinus: return garble(f.number, f.numberWidth, '-');
            case Family::DigitToBlank: return garble(f.number, f.numberWidth, ' ');
            case Family::AttributeDigitToPoint: return garble(f.attribute, f.attributeWidth, '.');
            case Family::CutInsideANumber: {
                // After the number's first digit (a comma-separated line then holds fewer fields than the
                // layout reads).
                const auto [from, size] = range(f.cut, f.cutWidth);
                line.resize(line.find_first_of("0123456789", from) + 1);
                return;
            }
            case Family::LastLineCutInsideX: {
                // The file ends after the first digit of the last record's X, without a line end.
                const auto [from, size] = range(f.number, f.numberWidth);
                line.resize(line.find_first_of("0123456789", from) + 1);
                return;
            }
            case Family::CutInsideTheMeshCode: line.resize(5); return;  // after the code's second digit
            case Family::NulInAText: line[range(f.text, 4).first + 1] = '\0'; return;
            case Family::NulInTheKind: line[1] = '\0'; return;
            case Family::NulInTheHeader: line[17] = '\0'; return;  // in the data code, which tells the item
            case Family::BlanksAfterEveryLine:
                for (std::string& l : lines) l += "   ";
                return;
            case Family::TabAfterEveryLine:
                for (std::string& l : lines) l += "\t";
                return;
            case Family::EmptyLineAmongRecords: lines.insert(lines.begin() + static_cast<long>(at), ""); return;
        }
    }
};

// The first 0-based record with a record after it whose garbled field holds three digits or more.
std::size_t recordWithLongNumber(JobKind kind, const Fields& f, const std::vector<std::string>& lines,
                                 std::size_t header) {
    for (std::size_t r = 0; header + r + 1 < lines.size(); ++r) {
        const std::string& line = lines[header + r];
        std::string field;
        if (delimited(kind)) {
            std::size_t from = 0;
            for (long i = 1; i < f.number; ++i) from = line.find(',', from) + 1;
            field = line.substr(from, line.find(',', from) - from);
        } else if (line.size() >= static_cast<std::size_t>(f.number + f.numberWidth - 1)) {
            field = line.substr(static_cast<std::size_t>(f.number - 1), static_cast<std::size_t>(f.numberWidth));
        }
        if (std::count_if(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }) >= 3) return r;
    }
    ADD_FAILURE() << "no record with a number of three digits";
    return 0;
}

std::size_t featureCount(const std::string& info) {
    const std::size_t at = info.find("Feature Count: ");
    return at == std::string::npos ? 0 : std::stoul(info.substr(at + 15));
}

TEST_P(DamagedFieldJobRun, NeverBecomesAValue) {
    const JobKind kind = GetParam();
    const JobSetup job = setUp(kind);
    const Fields f = fieldsOf(kind);
    const std::string soundInput = readFile(input_);
    const Result sound = convert(job, f);
    ASSERT_EQ(sound.run.exitCode, 0) << sound.run.output;
    ASSERT_FALSE(sound.dbf.empty());

    forEachCaseOf(everyCase(), &Case::job, kind, &Case::family, [&](const Case& c) {
        std::vector<std::string> lines = linesOf(soundInput);
        // A record among others whose number has three digits or more (a garbled digit inside it, neither the
        // first nor the last: a number that lost its first or last digit to a blank is a number still).
        const bool last = c.family == Family::LastLineCutInsideX;
        const std::size_t record = last ? lines.size() - 1 - static_cast<std::size_t>(job.headerLines)
                                        : recordWithLongNumber(c.job, f, lines, static_cast<std::size_t>(job.headerLines));
        const std::size_t at = c.family == Family::NulInTheHeader ? 0 : static_cast<std::size_t>(job.headerLines) + record;
        damage(c.job, c.family, f, lines, at);
        std::string bytes = joined(lines);
        if (last) bytes.resize(bytes.size() - 2);
        writeBytes(input_, bytes);
        const std::string place = input_ + " の " + std::to_string(at + 1) + "行目";
        const Result damaged = convert(job, f);

        switch (expected(c)) {
            case Outcome::Refused:
                expectRefusalNaming(damaged.run, place);
                EXPECT_TRUE(damaged.dbf.empty());
                break;
            case Outcome::SkippedAndTold: {
                expectSuccessTelling(damaged.run, place);
                EXPECT_EQ(featureCount(damaged.info), featureCount(sound.info) - 1) << damaged.info;
                // Every other record as the undamaged file gives it.
                std::vector<std::string> names = fieldValues(sound.info, "名称");
                names.erase(names.begin() + static_cast<long>(record));
                EXPECT_EQ(fieldValues(damaged.info, "名称"), names);
                break;
            }
            case Outcome::SameOutput:
                EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
                EXPECT_EQ(damaged.dbf, sound.dbf);
                EXPECT_EQ(damaged.shp, sound.shp);
                EXPECT_THAT(damaged.run.output, Not(HasSubstr("box: ﾒｯｾｰｼﾞ | 入力ファイル")));
                break;
        }
    });
}

bool applies(const Case& c) {
    // The mesh code that comes before a point's coordinates; the kind a fixed-column record is told by.
    if (c.family == Family::CutInsideTheMeshCode) return c.job == JobKind::PointFixed;
    if (c.family == Family::NulInTheKind || c.family == Family::NulInTheHeader)
        return c.job == JobKind::Table || c.job == JobKind::PointFixed || c.job == JobKind::Mesh;
    // A delimited file has no columns to garble into a point or a blank that would still split alike; its
    // items are no part of the coordinates' reading.
    if (c.job == JobKind::PointComma)
        return c.family != Family::DigitToBlank && c.family != Family::AttributeDigitToPoint;
    // Counts only, comma-separated: the padding and a count garbled into what no number holds.
    if (c.job == JobKind::MeshCensus)
        return c.family == Family::DigitToLetter || c.family == Family::DigitToPlus || c.family == Family::DigitToMinus ||
               c.family == Family::BlanksAfterEveryLine || c.family == Family::TabAfterEveryLine;
    // The table's number is its one number item.
    if (c.job == JobKind::Table || c.job == JobKind::Mesh)
        return c.family != Family::AttributeDigitToPoint && c.family != Family::LastLineCutInsideX;
    return true;
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (JobKind j : {JobKind::PointFixed, JobKind::PointComma, JobKind::Table, JobKind::Mesh, JobKind::MeshCensus})
        for (Family f : {Family::DigitToLetter, Family::DigitToPoint, Family::DigitToPlus, Family::DigitToMinus,
                         Family::DigitToBlank, Family::AttributeDigitToPoint, Family::CutInsideANumber,
                         Family::LastLineCutInsideX, Family::CutInsideTheMeshCode, Family::NulInAText,
                         Family::NulInTheKind, Family::NulInTheHeader, Family::BlanksAfterEveryLine, Family::TabAfterEveryLine,
                         Family::EmptyLineAmongRecords})
            if (applies({j, f})) cases.push_back({j, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryJobKind, DamagedFieldJobRun, ::testing::ValuesIn(kindsOf(everyCase(), &Case::job)), KindName());

}  // namespace
