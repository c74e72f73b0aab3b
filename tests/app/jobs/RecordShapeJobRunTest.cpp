// Fixed-column point and mesh records whose shape was damaged the way files get damaged (a byte added in a
// copy, a double-byte or half-width kana character typed into a code, a line end put inside a record, a
// record kind in lower case or moved, a code no mesh can have, a record given twice, a control byte in a
// text, a full-width digit in a number or over its last digit), and census lines whose code stands twice,
// through every point and mesh job kind as the convert button runs it, outputs read back with ogrinfo. A
// record matches its layout as a whole or it is damage: a damaged point record is left out and told (every
// other point as the undamaged file gives it), a damaged number refuses the job naming file and line, and a
// damaged mesh record refuses the job naming file and line; a record repeated byte for byte is written
// once and told. Never a value the file does not hold. Each job kind converts its undamaged file once; every
// family of damage is then held against that output.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/text/Sjis.h"
#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/NamedEnum.h"
#include "tests/tools/gen/MeshFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

VELMORA_NAMED_ENUM(Job, Point, LandPrice, Mesh, MeshTenth, MeshFifth, Forest, Lake, FourWay, Census);

bool isPoint(Job j) { return j == Job::Point || j == Job::LandPrice; }

VELMORA_NAMED_ENUM(Family,
    StatedLengthKept,
    ByteInserted,
    KanjiInCode,
    KanaInCode,
    LineEndCrLfInside,
    LineEndCrInside,
    LineEndLfInside,
    LowerCaseKind,
    KindAfterBlank,
    SecondLevelDigit8,
    SecondLevelDigit9,
    FirstLevel9999,
    FirstLevel0000,
    CodeTwiceOtherContent,
    RecordRepeated,
    EofMarkInText,
    DeleteInText,
    FullWidthDigitInNumber,
    FullWidthDigitOverNumberEnd
);

struct Case {
    Job job;
    Family family;
};

// 0-based byte offsets in a record of each job kind: its code (the mesh code), a text item and a number
// item (the number's last two bytes take the full-width digit), as tests/tools/gen lays them out.
struct Places {
    std::size_t code, text, numberEnd;
};
Places placesOf(Job j) {
    switch (j) {
        case Job::Point: return {3, 25, 64};       // mesh code 4-9; 名称 26-45; 出力 58-65
        case Job::LandPrice: return {3, 25, 32};   // mesh code; item 1 (text) 26-29; item 2 (number) 30-33
        case Job::Mesh: return {5, 26, 25};        // code 6-13; 区分 27-34; 面積 20-26
        case Job::MeshTenth: return {5, 14, 17};   // code; cell 00's 土地利用 15 and 標高 16-18
        case Job::MeshFifth: return {5, 14, 17};   // second-level code 6-11; the cells as above
        case Job::Forest: return {5, 14, 55};      // code; 行政コード 15-19; 区分02 55-56
        case Job::Lake: return {5, 14, 32};        // code; 行政コード 15-20; 湖沼面積 27-33
        case Job::FourWay: return {5, 17, 16};     // second-level code 6-11; 漁場 18-21; 海霧 15-17
        case Job::Census: return {0, 0, 0};        // comma-separated: the code first (its 8 digits and the comma)
    }
    return {};
}

// The first character boundary at or after byte `from` of a CP932 line.
std::size_t boundaryFrom(const std::string& line, std::size_t from) {
    std::size_t at = 0;
    while (at < from) at += text::isSjisLeadByte(static_cast<unsigned char>(line[at])) ? 2 : 1;
    return at;
}

enum class Outcome { SameOutput, PointSkippedAndTold, Refused, RepeatedToldOnce };

Outcome expected(const Case& c) {
    switch (c.family) {
        case Family::StatedLengthKept: return Outcome::SameOutput;
        case Family::RecordRepeated: return Outcome::RepeatedToldOnce;
        // A number that is no number refuses the job, in points as in meshes.
        case Family::FullWidthDigitInNumber:
        case Family::FullWidthDigitOverNumberEnd: return Outcome::Refused;
        default: return isPoint(c.job) ? Outcome::PointSkippedAndTold : Outcome::Refused;
    }
}

bool applies(const Case& c) {
    // A census line is a record of separated values: its code once per cell is what it shares with these.
    if (c.job == Job::Census) return c.family == Family::CodeTwiceOtherContent || c.family == Family::RecordRepeated;
    switch (c.family) {
        // A point's mesh code names a mesh as a mesh record's does (a point outside it is left out and
        // told); no point layout has an id.
        case Family::CodeTwiceOtherContent:
        // Two points alike are two points: a point record names no id of its own.
        case Family::RecordRepeated: return !isPoint(c.job);
        // The forest and lake layers hold no text item in their records (行政コード is a code).
        case Family::EofMarkInText:
        case Family::DeleteInText: return c.job != Job::Forest && c.job != Job::Lake;
        default: return true;
    }
}

std::vector<Case> everyCase();

class RecordShapeJobRun : public JobKindFixture, public ::testing::WithParamInterface<Job> {
protected:
    struct Result {
        JobRun run;
        std::string shp, dbf, info;
    };

    // The catalogue rows and the sound input's lines of a job kind; its jobrun arguments.
    std::string setUpJob(Job j, std::vector<std::string>& lines) {
        const auto meshRow = [&](int row, const char* layerName, const std::vector<CatalogueItem>& items, int level,
                                 int subdivision, gen::MeshFileOptions o) {
            writeCatalogue(program_.path(), {{CatalogKind::Mesh, row, layerName, "M99", items, level, subdivision}});
            lines = gen::formatMeshFile(gen::makeMeshFileModel(o));
            return "--kind mesh --row " + std::to_string(row) + " --answer no";
        };
        gen::MeshFileOptions o;
        o.records = 6;
        switch (j) {
            case Job::Point: {
                writeCatalogue(program_.path(), {{CatalogKind::Point, 12, "発電所", "P03", pointItems(layer_)}});
                gen::PointFileOptions p;
                p.points = 6;
                gen::writeFixedPointFile(input_, layer_, p);
                lines = linesOf(readFile(input_));
                return "--kind point --row 12 --answer no";
            }
            case Job::LandPrice: {
                writeLandPriceInput(program_, input_, 6);
                lines = linesOf(readFile(input_));
                // Split the attributes (yes); no map.
                return "--kind point --row 8 --answer yes --answer no";
            }
            case Job::Mesh:
                return meshRow(0, "指定地域メッシュ", meshCatalogueItems(gen::MeshFileFormat::Fixed, 0), 3, 0, o);
            case Job::MeshTenth:
                o.subdivision = 10;
                return meshRow(12, "土地利用メッシュ・1/10細分区画", meshCatalogueItems(gen::MeshFileFormat::Fixed, 10), 3, 10, o);
            case Job::MeshFifth:
                o.subdivision = 5;
                o.level = 2;
                return meshRow(10, "谷密度メッシュ・1/5細分区画", meshCatalogueItems(gen::MeshFileFormat::Fixed, 5), 2, 5, o);
            case Job::Forest:
                o.kind = gen::MeshLayerKind::Forest;
                o.ledgerRecords = 3;
                return meshRow(2, "森林・国公有地メッシュ", lineItems(gen::layerItems(o.kind)), 3, 0, o);
            case Job::Lake:
                o.kind = gen::MeshLayerKind::Lake;
                o.ledgerRecords = 3;
                return meshRow(17, "湖沼メッシュ", lineItems(gen::layerItems(o.kind)), 3, 0, o);
            case Job::FourWay:
                o.kind = gen::MeshLayerKind::FourWay;
                o.records = 8;
                return meshRow(4, "波向・海霧・自然漁場２次メッシュ", lineItems(gen::layerItems(o.kind)), 2, 0, o);
            case Job::Census:
                o.format = gen::MeshFileFormat::Comma;
                o.dashes = true;
                return meshRow(25, "農業センサスメッシュ", meshCatalogueItems(gen::MeshFileFormat::Comma, 0), 3, 0, o);
        }
        return {};
    }

    // The output read back: the four-way layer's first season, the land-price points, else the shapefile.
    Result convert(Job j, const std::string& arguments) {
        Result r;
        const std::string out = program_.file("out/result");
        r.run = jobrun(arguments + " --out '" + out + ".shp' '" + input_ + "'");
        const std::string shp = j == Job::FourWay ? out + "1" : out;
        if (fs::exists(shp + ".dbf")) {
            r.dbf = readFile(shp + ".dbf");
            r.shp = readFile(shp + ".shp");
            r.info = ogrinfo(shp + ".shp");
        }
        emptyOutputsAndLogs();
        return r;
    }

    void write(const std::vector<std::string>& lines) { writeBytes(input_, joined(lines)); }
};

// Columns 30-33 of the header line (1行の桁数): the length the file's records keep within.
void stateRecordLength(std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) longest = std::max(longest, lines[i].size());
    const std::string figure = std::to_string(longest);
    lines[0].replace(29, 4, std::string(4 - figure.size(), ' ') + figure);
}

// Columns 34-41 of the header line: the file's line count.
void stateLineCount(std::vector<std::string>& lines) {
    const std::string count = std::to_string(lines.size());
    lines[0].replace(33, 8, std::string(8 - count.size(), ' ') + count);
}

TEST_P(RecordShapeJobRun, ARecordIsReadOnlyWhenItMatchesItsLayoutAsAWhole) {
    const Job job = GetParam();
    std::vector<std::string> soundLines;
    const std::string arguments = setUpJob(job, soundLines);
    // The damaged record: the second of the file, after the header line.
    const std::size_t at = 2;
    stateRecordLength(soundLines);
    write(soundLines);
    const Result sound = convert(job, arguments);
    ASSERT_EQ(sound.run.exitCode, 0) << sound.run.output;
    ASSERT_FALSE(sound.dbf.empty());

    forEachCaseOf(everyCase(), &Case::job, job, &Case::family, [&](const Case& c) {
        std::vector<std::string> lines = soundLines;
        const Places p = placesOf(c.job);
        std::string& line = lines[at];
        std::vector<std::size_t> named = {at};  // 0-based lines a refusal names
        switch (c.family) {
            case Family::StatedLengthKept: break;
            case Family::ByteInserted: line.insert(p.code + 8, " "); break;
            case Family::KanjiInCode: line.replace(p.code + 2, 2, "\x82\x54"); break;  // "５" for two digits
            case Family::KanaInCode: line[p.code + 2] = '\xB1'; break;                  // "ｱ"
            case Family::LineEndCrLfInside:
            case Family::LineEndCrInside:
            case Family::LineEndLfInside: {
                const char* end = c.family == Family::LineEndCrLfInside ? "\r\n" : c.family == Family::LineEndCrInside ? "\r" : "\n";
                line.insert(boundaryFrom(line, p.text + 2), end);
                // The record (a refusal may stop at its first part, cut inside its cells or keys); points tell
                // its rest, the line after it, too.
                if (isPoint(c.job)) named = {at, at + 1};
                break;
            }
            case Family::LowerCaseKind: line[0] = static_cast<char>(line[0] - 'A' + 'a'); break;
            case Family::KindAfterBlank: line.insert(0, " "); break;
            case Family::SecondLevelDigit8: line[p.code + 4] = '8'; break;
            case Family::SecondLevelDigit9: line[p.code + 5] = '9'; break;
            case Family::FirstLevel9999: line.replace(p.code, 4, "9999"); break;
            case Family::FirstLevel0000: line.replace(p.code, 4, "0000"); break;
            case Family::CodeTwiceOtherContent:
                // The code (and a four-way record's season) of the record before it.
                line.replace(p.code, 9, lines[at - 1].substr(p.code, 9));
                named = {at - 1, at};
                break;
            case Family::RecordRepeated:
                lines.insert(lines.begin() + static_cast<long>(at) + 1, line);
                stateLineCount(lines);
                named = {at + 1};
                break;
            case Family::EofMarkInText:
            case Family::DeleteInText: {
                const std::size_t text = boundaryFrom(line, p.text);
                const bool doubleByte = text::isSjisLeadByte(static_cast<unsigned char>(line[text]));
                line.replace(text, doubleByte ? 2 : 1, std::string(c.family == Family::EofMarkInText ? "\x1A" : "\x7F") +
                                                           (doubleByte ? " " : ""));
                break;
            }
            case Family::FullWidthDigitInNumber: line.replace(p.numberEnd - 1, 2, "\x82\x50"); break;  // "１"
            // "０" typed over the number's last digit and the byte after it: half of it in the number.
            case Family::FullWidthDigitOverNumberEnd: line.replace(p.numberEnd, 2, "\x82\x4f"); break;
        }
        write(lines);
        const Result damaged = convert(c.job, arguments);
        // The record told or refused: the first line named (a record and its rest), or the later of two records.
        const bool two = c.family == Family::CodeTwiceOtherContent;
        const std::string place = input_ + " の " + std::to_string((two ? named.back() : named.front()) + 1) + "行目";

        switch (expected(c)) {
            case Outcome::SameOutput:
            case Outcome::RepeatedToldOnce:
                EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
                EXPECT_EQ(damaged.dbf, sound.dbf);
                EXPECT_EQ(damaged.shp, sound.shp);
                if (expected(c) == Outcome::SameOutput)
                    EXPECT_THAT(damaged.run.output, ::testing::Not(HasSubstr("入力ファイル"))) << damaged.run.output;
                else
                    expectSuccessTelling(damaged.run, place);
                break;
            case Outcome::PointSkippedAndTold: {
                expectSuccessTelling(damaged.run, place);
                std::vector<std::string> others = featuresOf(sound.info);
                ASSERT_GT(others.size(), at - 1);
                others.erase(others.begin() + static_cast<long>(at) - 1);
                if (c.job == Job::Point) {
                    EXPECT_EQ(featuresOf(damaged.info), others) << damaged.run.output;
                } else {
                    // The split land-price points keep the number the undamaged file gives them (LinkKey).
                    EXPECT_EQ(featuresOf(damaged.info).size(), others.size()) << damaged.run.output;
                }
                break;
            }
            case Outcome::Refused:
                expectRefusalNaming(damaged.run, place);
                for (std::size_t n : named)
                    EXPECT_THAT(damaged.run.output, HasSubstr(std::to_string(n + 1) + "行目")) << damaged.run.output;
                EXPECT_TRUE(damaged.dbf.empty());
                break;
        }
    });
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (Job j : {Job::Point, Job::LandPrice, Job::Mesh, Job::MeshTenth, Job::MeshFifth, Job::Forest, Job::Lake,
                  Job::FourWay, Job::Census})
        for (int f = 0; f <= static_cast<int>(Family::FullWidthDigitOverNumberEnd); ++f)
            if (applies({j, static_cast<Family>(f)})) cases.push_back({j, static_cast<Family>(f)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryJob, RecordShapeJobRun, ::testing::ValuesIn(kindsOf(everyCase(), &Case::job)), KindName());

}  // namespace
