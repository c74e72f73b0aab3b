// The line count a point, table or mesh file states in its header (columns 34-41) held against the lines
// it holds, through each job kind as the convert button runs it, outputs read back with ogrinfo. The
// layouts count every line, the header line included; files made elsewhere may count the records alone:
// both are sound and convert without a word, as does a blank or zero count. A file holding fewer lines
// than either reading (two lines joined, a line lost) or more is told in a box before the closing
// question, naming the file, the count it states and the lines it holds, and every record it holds is
// converted as it reads. Each kind converts its file as generated once; every count is then held against that
// output.
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/convert/attr/AttrTableItems.h"
#include "tests/support/NamedEnum.h"
#include "tests/tools/gen/MeshFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

VELMORA_NAMED_ENUM(Kind, Point, MergedPoints, LandPrice, Table, LedgerTable, Mesh, FourWay);
VELMORA_NAMED_ENUM(Count, Lines, Records, Blank, Zero, OneLineFewer, OneLineMore, LinesJoined);

struct Case {
    Kind kind;
    Count count;
};

// Columns 34-41 of the header line as `figure`, right-aligned.
void stateCount(std::vector<std::string>& lines, const std::string& figure) {
    lines[0].replace(33, 8, std::string(8 - figure.size(), ' ') + figure);
}

std::vector<std::string> withoutLinkKey(std::vector<std::string> features) {
    for (std::string& f : features)
        if (const std::size_t at = f.find("  LinkKey ("); at != std::string::npos) f.erase(at, f.find('\n', at) + 1 - at);
    return features;
}

// A ledger-joined table of three records, each a "T" row and its "DT" ledger row, under `header`; the
// job's arguments.
std::string ledgerTableJob(const BrunhaleFolder& program, const gen::AttrHeader& header, std::vector<std::string>& lines) {
    writeCatalogue(program.path(), {{CatalogKind::Attr, 10, "河川・水系域テーブル", "W03", riverTableItems(true)}});
    lines = {gen::attrHeaderLine(header)};
    for (int r = 1; r <= 3; ++r) {
        const std::string system = std::to_string(81000 + r), river = std::to_string(r);
        lines.push_back(
            gen::attrTRow(riverTableColumns(), {system, river, "川" + river, "1", "1200", "300", "", "1977", "7", "名"}));
        lines.push_back(gen::attrDtRow(system + "00" + river, "1", "水系" + river));
    }
    return "--kind attr --row 10 --answer no";
}

std::vector<Case> everyCase();

class StatedCountJobRun : public JobKindFixture, public ::testing::WithParamInterface<Kind> {
protected:
    struct Result {
        JobRun run;
        std::string dbf, info;
    };

    // The catalogue rows and the input's lines of a kind (its header stating its lines); the arguments.
    std::string setUpJob(Kind k, std::vector<std::string>& lines) {
        const auto meshRow = [&](int row, const char* layerName, const std::vector<CatalogueItem>& items, int level,
                                 gen::MeshFileOptions o) {
            writeCatalogue(program_.path(), {{CatalogKind::Mesh, row, layerName, "M99", items, level, 0}});
            lines = gen::formatMeshFile(gen::makeMeshFileModel(o));
            return "--kind mesh --row " + std::to_string(row) + " --answer no";
        };
        switch (k) {
            case Kind::Point:
            case Kind::MergedPoints: {
                writeCatalogue(program_.path(), {{CatalogKind::Point, 12, "発電所", "P03", pointItems(layer_)}});
                gen::PointFileOptions p;
                p.points = 5;
                gen::writeFixedPointFile(input_, layer_, p);
                lines = linesOf(readFile(input_));
                if (k == Kind::Point) return "--kind point --row 12 --answer no";
                // Two files go through the work database; the first one sound.
                p.first = 100;
                gen::writeFixedPointFile(program_.file("in/first.txt"), layer_, p);
                return "--kind point --row 12 --answer no '" + program_.file("in/first.txt") + "'";
            }
            case Kind::LandPrice: {
                writeLandPriceInput(program_, input_, 5);
                lines = linesOf(readFile(input_));
                // Split the attributes (yes); no map.
                return "--kind point --row 8 --answer yes --answer no";
            }
            case Kind::Table: {
                writeCatalogue(program_.path(), {{CatalogKind::Attr, 3, "海水浴台帳", "W07", kBeachItems}});
                const auto cols = std::vector<gen::AttrGenColumn>{{4, 5, false}, {9, 20, false}, {29, 8, true}};
                lines = {gen::attrHeaderLine({"", "W07", "", "2008", "1", 5}), gen::attrTRow(cols, {"A0001", "由比ヶ浜", "120"}),
                         gen::attrTRow(cols, {"A0002", "逗子", "7"}), gen::attrTRow(cols, {"A0003", "葉山", "15"}),
                         gen::attrTRow(cols, {"A0004", "片瀬", "3"})};
                return "--kind attr --row 3 --answer no";
            }
            case Kind::LedgerTable: return ledgerTableJob(program_, {"", "W03", "", "1977", "1", 7}, lines);
            case Kind::Mesh: {
                gen::MeshFileOptions o;
                o.records = 6;
                return meshRow(0, "指定地域メッシュ", meshCatalogueItems(gen::MeshFileFormat::Fixed, 0), 3, o);
            }
            case Kind::FourWay: {
                gen::MeshFileOptions o;
                o.kind = gen::MeshLayerKind::FourWay;
                o.records = 8;
                return meshRow(4, "波向・海霧・自然漁場２次メッシュ", lineItems(gen::layerItems(o.kind)), 2, o);
            }
        }
        return {};
    }

    // The output read back: the four-way layer's first season, the table's .dbf, else the shapefile.
    Result convert(Kind k, const std::string& arguments) {
        Result r;
        const std::string out = program_.file("out/result");
        const bool table = k == Kind::Table || k == Kind::LedgerTable;
        r.run = jobrun(arguments + " --out '" + out + (table ? "" : ".shp") + "' '" + input_ + "'");
        const std::string base = k == Kind::FourWay ? out + "1" : out;
        if (fs::exists(base + ".dbf")) {
            r.dbf = readFile(base + ".dbf");
            r.info = ogrinfo(base + (table ? ".dbf" : ".shp"));
        }
        emptyOutputsAndLogs();
        return r;
    }
};

TEST_P(StatedCountJobRun, ACountOfEitherReadingIsSoundAndOtherCountsAreToldWithEveryRecordKept) {
    const Kind kind = GetParam();
    std::vector<std::string> soundLines;
    const std::string arguments = setUpJob(kind, soundLines);
    const long held = static_cast<long>(soundLines.size());
    ASSERT_EQ(std::stol(soundLines[0].substr(33, 8)), held) << "the generator states the file's lines";
    writeBytes(input_, joined(soundLines));
    const Result sound = convert(kind, arguments);
    ASSERT_EQ(sound.run.exitCode, 0) << sound.run.output;
    ASSERT_FALSE(featuresOf(sound.info).empty()) << sound.run.output;
    EXPECT_THAT(sound.run.output, Not(HasSubstr("入力ファイル"))) << sound.run.output;

    forEachCaseOf(everyCase(), &Case::kind, kind, &Case::count, [&](const Case& c) {
        std::vector<std::string> lines = soundLines;
        long stated = held;  // what the notice names
        std::string told;    // "少なく" or "多く": the notice expected
        switch (c.count) {
            case Count::Lines: break;
            case Count::Records: stateCount(lines, std::to_string(held - 1)); break;
            case Count::Blank: stateCount(lines, ""); break;
            case Count::Zero: stateCount(lines, "0"); break;
            case Count::OneLineFewer:
                stated = held + 1;
                stateCount(lines, std::to_string(stated));
                told = "少なく";
                break;
            case Count::OneLineMore:
                stated = held - 2;
                stateCount(lines, std::to_string(stated));
                told = "多く";
                break;
            case Count::LinesJoined:
                lines[1] += lines[2];
                lines.erase(lines.begin() + 2);
                told = "少なく";
                break;
        }
        writeBytes(input_, joined(lines));
        const Result damaged = convert(c.kind, arguments);
        EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
        if (told.empty()) {
            EXPECT_EQ(damaged.dbf, sound.dbf);
            EXPECT_EQ(damaged.info, sound.info);
            EXPECT_THAT(damaged.run.output, Not(HasSubstr("入力ファイル"))) << damaged.run.output;
            return;
        }
        const long read = static_cast<long>(lines.size());
        expectSuccessTelling(damaged.run, input_ + " の行数（" + std::to_string(read) + "）がヘッダーに記載の件数（" +
                                              std::to_string(stated) + "）より" + told + "なっています。");
        if (c.count != Count::LinesJoined) {
            // A count alone drops nothing.
            EXPECT_EQ(damaged.dbf, sound.dbf);
            EXPECT_EQ(damaged.info, sound.info);
            return;
        }
        if (c.kind == Kind::LedgerTable) {
            // The first "T" row took its "DT" ledger row as bytes after its fields: every row is there, the
            // first without its ledger title (the notice says the file lost lines).
            EXPECT_EQ(featuresOf(damaged.info).size(), featuresOf(sound.info).size());
            EXPECT_EQ(fieldValues(damaged.info, "水系名").at(0), "(null)");
            return;
        }
        // The joined line reads as its first record at most: every feature is one of the sound file's (a
        // land-price point with the number of the written points, LinkKey, left aside).
        const std::vector<std::string> all = withoutLinkKey(featuresOf(sound.info)), left = withoutLinkKey(featuresOf(damaged.info));
        // The four-way layer's first season need not hold the joined records.
        if (c.kind == Kind::FourWay) EXPECT_LE(left.size(), all.size());
        else EXPECT_LT(left.size(), all.size());
        for (const std::string& f : left) EXPECT_THAT(all, ::testing::Contains(f));
    });
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (Kind k : {Kind::Point, Kind::MergedPoints, Kind::LandPrice, Kind::Table, Kind::LedgerTable, Kind::Mesh,
                   Kind::FourWay})
        for (int n = 0; n <= static_cast<int>(Count::LinesJoined); ++n) cases.push_back({k, static_cast<Count>(n)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StatedCountJobRun, ::testing::ValuesIn(kindsOf(everyCase(), &Case::kind)), KindName());

}  // namespace

// A ledger-joined table's header states its "T" and "DT" lines apart as well (columns 42-49 and 50-57): a
// file whose lines of one kind are fewer or more than stated is told naming the kind, though its lines in
// all match the count of the whole; a file of the counts it states converts without a word.
class HeaderPartCountJobRun : public JobKindFixture {};

TEST_F(HeaderPartCountJobRun, EachRecordKindIsHeldToTheLinesTheHeaderStatesForIt) {
    struct PartCase {
        const char* what;
        long tableLines, ledgerLines;
        bool ledgerRowForATableRow;  // the second "T" row given as a "DT" row of another number
        std::vector<std::string> told;
    };
    const std::string t = " の表データの行数", dt = " の表台帳の行数";
    const PartCase cases[] = {
        {"as stated", 3, 3, false, {}},
        {"one T line fewer than stated", 4, 3, false, {t + "（3）がヘッダーに記載の行数（4）より少なく"}},
        {"one DT line more than stated", 3, 2, false, {dt + "（3）がヘッダーに記載の行数（2）より多く"}},
        {"a T line turned into a DT line", 3, 3, true,
         {t + "（2）がヘッダーに記載の行数（3）より少なく", dt + "（4）がヘッダーに記載の行数（3）より多く"}},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        gen::AttrHeader header{"", "W03", "", "1977", "1", 7};
        header.tableLines = c.tableLines;
        header.ledgerLines = c.ledgerLines;
        const std::string arguments = ledgerTableJob(program_, header, lines);
        if (c.ledgerRowForATableRow) lines[3] = gen::attrDtRow("8100900", "1", "水系9");
        writeBytes(input_, joined(lines));
        const JobRun run = jobrun(arguments + " --out '" + program_.file("out/result") + "' '" + input_ + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::size_t question = run.output.find("変換されたシェープファイルをマップに追加しますか？");
        if (c.told.empty()) EXPECT_THAT(run.output, Not(HasSubstr("入力ファイル"))) << run.output;
        for (const std::string& told : c.told) {
            const std::size_t at = run.output.find(input_ + told + "なっています。");
            EXPECT_NE(at, std::string::npos) << run.output;
            EXPECT_LT(at, question) << run.output;
        }
        emptyOutputsAndLogs();
    }
}

// The header's 1行の桁数 (columns 30-33) stated as the length the records keep within, and the first
// record one byte longer (a byte after its last item): the records after it keep within the figure, so it
// holds and the first record is damaged (refused naming its line; a point record left out and told). A
// first record past the figure once decided that the file held another figure there, and the byte went by.
class StatedLengthJobRun : public StatedCountJobRun {};

TEST_P(StatedLengthJobRun, AFirstRecordPastTheStatedLengthBesideRecordsWithinItIsDamage) {
    const Kind k = GetParam();
    std::vector<std::string> lines;
    const std::string arguments = setUpJob(k, lines);
    std::size_t longest = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) longest = std::max(longest, lines[i].size());
    const std::string figure = std::to_string(longest);
    lines[0].replace(29, 4, std::string(4 - figure.size(), ' ') + figure);
    writeBytes(input_, joined(lines));
    const Result sound = convert(k, arguments);
    ASSERT_EQ(sound.run.exitCode, 0) << sound.run.output;
    EXPECT_THAT(sound.run.output, Not(HasSubstr("入力ファイル"))) << sound.run.output;

    lines[1].resize(longest, ' ');
    lines[1] += "9";
    writeBytes(input_, joined(lines));
    const Result damaged = convert(k, arguments);
    const std::string place = input_ + " の 2行目";
    if (k == Kind::Point) {
        expectSuccessTelling(damaged.run, place);
        EXPECT_EQ(featuresOf(damaged.info).size() + 1, featuresOf(sound.info).size());
    } else {
        expectRefusalNaming(damaged.run, place + "のレコードが長すぎます");
        EXPECT_TRUE(damaged.dbf.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(FixedColumnKinds, StatedLengthJobRun,
                         ::testing::Values(Kind::Point, Kind::Table, Kind::LedgerTable, Kind::Mesh), KindName());
