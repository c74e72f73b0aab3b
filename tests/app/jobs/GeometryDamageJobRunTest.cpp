// Damaged geometry through every job kind that reads link vertices, as the convert button runs the job: a
// coordinate, a vertex line or a vertex count garbled or cut, a NUL byte, a link's vertex lines broken by
// an empty line. No right shape can be made of such a file: the job is refused with a box naming the file
// and the line, nothing is written and the output of an earlier job at the same path is kept byte for byte.
// Padding between and after the geometry records is no damage: the output is the undamaged file's, byte
// for byte. Each job kind converts its undamaged file once; every family of damage is then held against
// that output.
#include <gmock/gmock.h>

#include <cctype>
#include <filesystem>
#include <map>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/NamedEnum.h"
#include "tests/tools/gen/BasinFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

VELMORA_NAMED_ENUM(Job, Coastline, Road, Railway, NationwideLine, AreaLinesAndPoints, AreaRepairing, AreaCleaning, AreaRural,
                   Catchments);

// Each family damages the first link of the file: its first vertex line (five vertices, another line
// after it), at the X of the second vertex (columns 17-24), its record line's vertex count, or a mesh code
// of its end nodes (columns 4-9, 16-21), which joins it to its nodes and areas (garbled, or put outside every
// mesh: a second-level digit 8 or 9, a first level 0000); or the first ledger record
// of a line file (a NUL in its text after the leading columns, or in its kind); or the header line (a NUL
// in its data code). The sound
// ones pad around the geometry records.
VELMORA_NAMED_ENUM(Family,
    DigitIntoLetter,
    DigitIntoPoint,
    DigitIntoPlus,
    DigitIntoMinus,
    DigitIntoBlank,
    FirstDigitIntoPlus,
    FirstDigitIntoMinus,
    CutInsideX,
    CutAfterX,
    CutInsideY,
    CutAtAVertex,
    Nul,
    EmptyLineAmongVertexLines,
    CountIntoLetter,
    CountIntoPoint,
    CountIntoBlank,
    CountCut,
    StartMeshCodeIntoPoint,
    EndMeshCodeIntoPlus,
    StartMeshCodeSecondLevelInto8,
    StartMeshCodeFirstLevelInto0000,
    EndMeshCodeSecondLevelInto9,
    NulInALedgerRecord,
    NulInALedgerKind,
    NulInTheHeader,
    LineEndInsideTheHeaderKey,
    LedgerRecordsJoined,
    // Sound:
    BlanksAfterGeometryLines,
    TabAfterGeometryLines,
    EmptyLineBetweenLinks,
    BlankLineBetweenLinks,
    FullWidthBlankLineBetweenLinks,
    EndMarkLineBetweenLinks
);

bool sound(Family f) { return f >= Family::BlanksAfterGeometryLines; }

// What a damaged file must be refused for: the line named (1-based) and a text the box holds after it.
struct Refusal {
    long line = 0;
    std::string what;
};

class GeometryDamageJobRun : public JobRunFixture, public ::testing::WithParamInterface<Job> {
protected:
    GeometryDamageJobRun() {
        fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", program_.file("libOstrand.so"),
                      fs::copy_options::overwrite_existing);
    }

    // Writes the job's catalogue rows and its sound input; gives the job's arguments.
    std::string setUp(Job job) {
        switch (job) {
            case Job::Coastline:
            case Job::Road:
            case Job::Railway:
            case Job::NationwideLine: {
                const int row = job == Job::Road ? 25 : job == Job::Railway ? 26 : 3;
                gen::LineFileOptions o = coastlineFile(1);
                o.item = job == Job::Road ? gen::LineItem::Road : job == Job::Railway ? gen::LineItem::Railway
                                                                                       : gen::LineItem::Ordinary;
                o.stations = job == Job::Railway ? 4 : 0;
                writeCatalogue(program_.path(), {{CatalogKind::Line, row, "線" + std::to_string(row), o.headerKey,
                                                  lineItems(job == Job::Road ? gen::roadLedgerItems()
                                                                             : gen::ordinaryLedgerItems())}});
                gen::writeLineFile(input_, gen::makeLineFileModel(o));
                if (job != Job::NationwideLine) return "--kind line --row " + std::to_string(row);
                writeLines(program_.file("DataView.csv"), {"1,01,北海道", "2,01,533945,a", "2,01,533946,b"});
                return "--nationwide --all --kind line --row 3";
            }
            case Job::AreaLinesAndPoints:
            case Job::AreaRepairing:
            case Job::AreaCleaning:
            case Job::AreaRural: {
                const int row = job == Job::AreaCleaning ? 1 : job == Job::AreaRural ? 3 : 0;
                writeAreaInput(program_, input_, row, 7, "面");  // a full vertex line of five and a short one
                const std::string polygons = job == Job::AreaLinesAndPoints ? " --polygons no --attached both"
                                                                            : " --polygons yes --attached none";
                return "--kind area --row " + std::to_string(row) + polygons;
            }
            case Job::Catchments: {
                writeCatalogue(program_.path(), {});
                std::ofstream(program_.file("DataDBF.csv"), std::ios::binary | std::ios::app)
                    << text::toCp932("2,10,流域界・非集水域,0,0,0,0,0,0,W12-52A,0") << "\r\n";
                writeLines(program_.file("DataSyusui.csv"), {"1,81", "2,81,81001,一の川", "2,81,81002,二の川"});
                datagen::BasinGenOptions o;
                o.vertices_per_link = 7;
                const datagen::BasinGenResult basins = datagen::generate_basin_files(program_.file("in/basin"), o);
                fs::rename(basins.files.front(), input_);
                return "--kind area --row 10 --attached none --catchments 81001,81002";
            }
        }
        return {};
    }

    // Damages or pads the input as the family says; gives the refusal a damaged file must get.
    Refusal vary(Family family) {
        std::vector<std::string> lines = linesOf(readFile(input_));
        std::size_t link = 0;
        while (link < lines.size() && lines[link].rfind("L  ", 0) != 0) ++link;
        EXPECT_LT(link + 2, lines.size());
        std::string& record = lines[link];
        std::string& first = lines[link + 1];
        EXPECT_EQ(first.size(), 80u) << "a full vertex line follows the first link record";
        EXPECT_EQ(record.substr(45, 6), "     7");
        const long recordLine = static_cast<long>(link) + 1, vertexLine = recordLine + 1;
        // The X of the second vertex: a digit among digits, and the field's first digit.
        const std::size_t x = 16, inner = x + 5, lead = first.find_first_not_of(' ', x);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(first[inner])) && std::isdigit(static_cast<unsigned char>(first[inner - 1])));
        auto notNumber = [&](std::size_t column, const std::string& value) {
            return Refusal{vertexLine, "の" + std::to_string(column) + "桁目からの値「" + value + "」が数値ではありません。"};
        };
        auto garbled = [&](std::size_t at, char c) {
            first[at] = c;
            std::string value = first.substr(x, 8);
            value = value.substr(value.find_first_not_of(' '));
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return notNumber(x + 1, value);
        };
        // The count's one digit (column 51) garbled.
        auto garbledCount = [&](char c) {
            record[50] = c;
            return Refusal{recordLine, "の46桁目からの値「" + std::string(c == ' ' ? "" : std::string(1, c)) +
                                           "」が数値ではありません。"};
        };
        // A digit inside a node's mesh code (a field of 6 columns from `start`) garbled.
        auto garbledCode = [&](std::size_t start, char c) {
            record[start] = c;
            return Refusal{recordLine, "の" + std::to_string(start) + "桁目からの値「" + record.substr(start - 1, 6) +
                                           "」が数値ではありません。"};
        };
        // A node's mesh code (a field of 6 columns from `start`) put outside every mesh: `digits` from its
        // digit `at` on.
        auto outOfDomain = [&](std::size_t start, std::size_t at, const std::string& digits) {
            record.replace(start - 1 + at, digits.size(), digits);
            return Refusal{recordLine, "の" + std::to_string(start) + "桁目からのコード「" + record.substr(start - 1, 6) +
                                           "」はありえない値です。"};
        };
        auto cut = [&](std::size_t length, std::size_t layoutEnd) {
            first.resize(length);
            return Refusal{vertexLine, "のレコードが途中で切れています（長さ" + std::to_string(length) + "、項目の配置は" +
                                           std::to_string(layoutEnd) + "桁目まで）。"};
        };
        // Every link record and its vertex lines.
        auto padAfterGeometry = [&](const std::string& pad) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].rfind("L  ", 0) != 0) continue;
                const std::size_t vertexLines = (std::stoul(lines[i].substr(45, 6)) + 4) / 5;
                for (std::size_t j = i; j <= i + vertexLines; ++j) lines[j] += pad;
                i += vertexLines;
            }
        };
        auto lineBeforeSecondLink = [&](const std::string& padding) {
            std::size_t second = link + 1;
            while (second < lines.size() && lines[second].rfind("L  ", 0) != 0) ++second;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(second), padding);
        };
        Refusal r;
        switch (family) {
            case Family::DigitIntoLetter: r = garbled(inner, 'A'); break;
            case Family::DigitIntoPoint: r = garbled(inner, '.'); break;
            case Family::DigitIntoPlus: r = garbled(inner, '+'); break;
            case Family::DigitIntoMinus: r = garbled(inner, '-'); break;
            case Family::DigitIntoBlank: r = garbled(inner, ' '); break;
            case Family::FirstDigitIntoPlus: r = garbled(lead, '+'); break;
            case Family::FirstDigitIntoMinus: r = garbled(lead, '-'); break;
            case Family::CutInsideX: r = cut(20, 24); break;
            case Family::CutAfterX: r = cut(24, 32); break;
            case Family::CutInsideY: r = cut(28, 32); break;
            case Family::CutAtAVertex: r = cut(32, 40); break;
            case Family::Nul:
                first[inner] = '\0';
                r = {vertexLine, "の" + std::to_string(inner + 1) + "桁目にNUL文字があります。"};
                break;
            case Family::EmptyLineAmongVertexLines:
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(link) + 2, "");
                r = {vertexLine + 1, "のレコードが途中で切れています（長さ0、項目の配置は8桁目まで）。"};
                break;
            case Family::CountIntoLetter: r = garbledCount('A'); break;
            case Family::CountIntoPoint: r = garbledCount('.'); break;
            case Family::CountIntoBlank: r = garbledCount(' '); break;
            case Family::CountCut:
                // "    17" cut after its first digit: not a count of 1.
                record.replace(45, 6, "    17");
                record.resize(50);
                r = {recordLine, "のレコードが途中で切れています（長さ50、項目の配置は51桁目まで）。"};
                break;
            case Family::StartMeshCodeIntoPoint: r = garbledCode(4, '.'); break;
            case Family::EndMeshCodeIntoPlus: r = garbledCode(16, '+'); break;
            case Family::StartMeshCodeSecondLevelInto8: r = outOfDomain(4, 5, "8"); break;
            case Family::StartMeshCodeFirstLevelInto0000: r = outOfDomain(4, 0, "0000"); break;
            case Family::EndMeshCodeSecondLevelInto9: r = outOfDomain(16, 4, "9"); break;
            case Family::NulInALedgerRecord:
            case Family::NulInALedgerKind: {
                std::size_t ledger = 0;
                while (ledger < lines.size() && lines[ledger].rfind("D", 0) != 0) ++ledger;
                EXPECT_LT(ledger, lines.size());
                EXPECT_GT(lines[ledger].size(), 19u) << lines[ledger];
                const std::size_t column = family == Family::NulInALedgerKind ? 2 : 19;
                lines[ledger][column - 1] = '\0';
                r = {static_cast<long>(ledger) + 1, "の" + std::to_string(column) + "桁目にNUL文字があります。"};
                break;
            }
            case Family::NulInTheHeader:
                // Inside the data code, which tells the file's item: not a file of another item.
                lines[0][17] = '\0';
                r = {1, "の18桁目にNUL文字があります。"};
                break;
            case Family::LineEndInsideTheHeaderKey:
                // Split inside the data code, which tells the file's item: not a file of another item.
                lines.insert(lines.begin() + 1, lines[0].substr(15));
                lines[0].resize(15);
                r = {1, "のレコードが途中で切れています（長さ15、項目の配置は33桁目まで）。"};
                break;
            case Family::LedgerRecordsJoined: {
                // The line end between the first two "DS" records taken out: the second read as bytes after
                // the first one's items would leave its lines without attributes.
                std::size_t ledger = 0;
                while (ledger + 1 < lines.size() && !(lines[ledger].rfind("DS", 0) == 0 && lines[ledger + 1].rfind("DS", 0) == 0))
                    ++ledger;
                EXPECT_LT(ledger + 1, lines.size());
                const std::size_t column = lines[ledger].size() + 1;
                lines[ledger] += lines[ledger + 1];
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(ledger) + 1);
                r = {static_cast<long>(ledger) + 1, "の" + std::to_string(column) + "桁目から次のレコードが続いています"};
                break;
            }
            case Family::BlanksAfterGeometryLines: padAfterGeometry("   "); break;
            case Family::TabAfterGeometryLines: padAfterGeometry("\t"); break;
            case Family::EmptyLineBetweenLinks: lineBeforeSecondLink(""); break;
            case Family::BlankLineBetweenLinks: lineBeforeSecondLink("    "); break;
            case Family::FullWidthBlankLineBetweenLinks: lineBeforeSecondLink("\x81\x40\x81\x40"); break;
            case Family::EndMarkLineBetweenLinks: lineBeforeSecondLink("\x1A"); break;
        }
        writeBytes(input_, joined(lines));
        return r;
    }

    // A job into out/folder; over an earlier job's output the user agrees to replace it.
    JobRun convert(const std::string& arguments, const std::string& folder) const {
        const bool earlier = fs::exists(program_.file("out/" + folder));
        fs::create_directories(program_.file("out/" + folder));
        return jobrun(arguments + (earlier ? " --answer yes" : "") + " --answer no --out '" +
                      program_.file("out/" + folder + "/result") + "' '" + input_ + "'");
    }

    Files outputs(const std::string& folder) const {
        return filesIn(program_.file("out/" + folder));
    }

    std::string input_ = program_.file("in/input.txt");
};

bool applies(Job job, Family family);

TEST_P(GeometryDamageJobRun, IsRefusedNamingFileAndLineOrGivesTheUndamagedOutput) {
    const Job job = GetParam();
    const std::string arguments = setUp(job);
    const std::string soundInput = readFile(input_);
    const JobRun plain = convert(arguments, "plain");
    ASSERT_THAT(plain.output, ::testing::EndsWith("result: success\n")) << plain.output;
    const Files undamaged = outputs("plain");
    ASSERT_FALSE(undamaged.empty());
    // GDAL reads what the undamaged file gave, which every sound variant must give byte for byte.
    for (const auto& [file, bytes] : undamaged) {
        if (file.ends_with(".shp")) {
            EXPECT_THAT(ogrinfo(program_.file("out/plain/" + file)), HasSubstr("Feature Count: "));
        }
    }

    for (int f = 0; f <= static_cast<int>(Family::EndMarkLineBetweenLinks); ++f) {
        const Family family = static_cast<Family>(f);
        if (!applies(job, family)) continue;
        SCOPED_TRACE(name(family));
        writeBytes(input_, soundInput);
        const Refusal refusal = vary(family);
        const std::string folder = name(family);
        if (sound(family)) {
            const JobRun padded = convert(arguments, folder);
            EXPECT_THAT(padded.output, ::testing::EndsWith("result: success\n")) << padded.output;
            EXPECT_EQ(outputs(folder), undamaged) << padded.output;
            continue;
        }
        // Over the undamaged output, as an earlier job left it: the refused job must leave it as it was.
        fs::create_directories(program_.file("out/" + folder));
        putBack(program_.file("out/" + folder), undamaged);
        const JobRun damaged = convert(arguments, folder);
        EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
        EXPECT_THAT(damaged.output, ::testing::EndsWith("result: failure\n"));
        EXPECT_THAT(damaged.output, HasSubstr(input_ + " の " + std::to_string(refusal.line) + "行目" + refusal.what))
            << damaged.output;
        EXPECT_EQ(outputs(folder), undamaged);
    }
}

bool applies(Job job, Family family) {
    switch (family) {
        // The polygon library reads no link's end node code (the areas' references give the rings): the
        // jobs it alone reads convert such a file.
        case Family::EndMeshCodeIntoPlus:
        case Family::EndMeshCodeSecondLevelInto9:
        // The polygon library reads the header on its own: the main program's header check stands before
        // the line jobs and the area lines and points.
        case Family::LineEndInsideTheHeaderKey: return job < Job::AreaRepairing;
        // Ledgers: line files' only (the area ledgers: LedgerDamageJobRunTest).
        case Family::NulInALedgerRecord:
        case Family::NulInALedgerKind: return job < Job::AreaLinesAndPoints;
        // The line ledger "DS" whose items the catalogue places: the ordinary line files'.
        case Family::LedgerRecordsJoined: return job == Job::Coastline || job == Job::NationwideLine;
        default: return true;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGeometryJob, GeometryDamageJobRun,
                         ::testing::Values(Job::Coastline, Job::Road, Job::Railway, Job::NationwideLine,
                                           Job::AreaLinesAndPoints, Job::AreaRepairing, Job::AreaCleaning,
                                           Job::AreaRural, Job::Catchments),
                         KindName());

}  // namespace
