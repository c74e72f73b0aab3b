// Code items (catalogue type "Text1": digits whose leading zeros matter, kept as text) through the point,
// table and mesh jobs as the convert button runs them. A sound code (leading zeros, right-aligned, blank, a
// mark without digits) gives the output the same item typed "Text" gives, byte for byte; a digit garbled in
// transfer or a record cut inside the code never becomes a value: the job is refused naming file, line and
// column, or (a point record) the record is left out and told.
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

enum class Outcome { AsText, Refused, SkippedAndTold };

struct Content {
    const char* name;
    std::string bytes;  // the code's five columns; with `cut`, what stands before the line ends
    bool cut;
    Outcome outcome;
    const char* shown;  // ogrinfo's value of a converted code; nullptr: not looked at
    const char* refusal;  // the refusal's words after "の<column>桁目" or after the line
};

const std::vector<Content> kContents = {
    {"LeadingZeros", "01101", false, Outcome::AsText, "01101", nullptr},
    {"RightAligned", "  101", false, Outcome::AsText, nullptr, nullptr},
    {"Blank", "     ", false, Outcome::AsText, nullptr, nullptr},
    {"NoDigitMark", "*****", false, Outcome::AsText, "*****", nullptr},
    {"DigitToLetter", "131A7", false, Outcome::Refused, nullptr, "からの値「131A7」が数値ではありません。"},
    {"DigitToBlank", "13 07", false, Outcome::Refused, nullptr, "からの値「13 07」が数値ではありません。"},
    {"CutInside", "13", true, Outcome::Refused, nullptr, "のレコードが途中で切れています"},
};

// A point record cut short is left out and told, as every point record cut inside a number is.
Outcome expected(JobKind kind, const Content& content) {
    return content.cut && kind == JobKind::PointFixed ? Outcome::SkippedAndTold : content.outcome;
}

struct Case {
    JobKind kind;
    std::size_t content;
};

// A kind's job: the catalogue row with the code item typed `codeType`, and where its records stand.
struct Layout {
    std::string arguments;
    long headerLines = 1;
    long codeStart = 0;  // the code's first byte column
    std::string output;  // the file read back
};

class CodeFieldJobRun : public JobRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Writes the catalogue of `kind` with its code item typed `codeType`; the first time, the sound input.
    Layout setUp(JobKind kind, const std::string& codeType, bool writeInput) {
        switch (kind) {
            case JobKind::PointFixed: {
                const gen::PointGenLayer layer = gen::pointLayer(
                    "発電所", "P03",
                    {gen::coordinateItem("経度", gen::PointRole::X), gen::coordinateItem("緯度", gen::PointRole::Y),
                     gen::valueItem("行政コード", codeType, 5), gen::valueItem("名称", "Text", 12),
                     gen::valueItem("出力", "Long", 8)});
                writeCatalogue(program_.path(), {pointCatalogueRow(12, layer)});
                gen::PointFileOptions o;
                o.points = 3;
                if (writeInput) gen::writeFixedPointFile(input_, layer, o);
                return {"--kind point --row 12", 1, layer.items[2].start, ".shp"};
            }
            case JobKind::Table: {
                writeCatalogue(program_.path(), {{CatalogKind::Attr, 3, "海水浴台帳", "W07",
                                                  {{"行政コード", codeType, 4, 5}, {"名称", "Text", 9, 20},
                                                   {"人数", "Long", 29, 8}}}});
                const auto cols = std::vector<gen::AttrGenColumn>{{4, 5, false}, {9, 20, false}, {29, 8, true}};
                if (writeInput)
                    gen::writeLines(input_, {gen::attrHeaderLine({"", "W07", "", "2008", "1", 4}),
                                             gen::attrTRow(cols, {"13101", "由比ヶ浜", "120"}),
                                             gen::attrTRow(cols, {"13102", "逗子", "7"}),
                                             gen::attrTRow(cols, {"13103", "葉山", "15"})});
                return {"--kind attr --row 3", 1, 4, ".dbf"};
            }
            case JobKind::Mesh: {
                std::vector<CatalogueItem> items = meshCatalogueItems(gen::MeshFileFormat::Fixed, 0);
                items[0].type = codeType;
                writeCatalogue(program_.path(), {{CatalogKind::Mesh, 0, "指定地域メッシュ", "M99", items, 3, 0}});
                gen::MeshFileOptions o;
                o.records = 3;
                if (writeInput) gen::writeMeshFile(input_, gen::makeMeshFileModel(o));
                return {"--kind mesh --row 0", 1, items[0].start, ".shp"};
            }
            default: break;  // the kinds without a fixed-column code item
        }
        ADD_FAILURE() << "no code item in " << name(kind);
        return {};
    }

    struct Result {
        JobRun run;
        std::string dbf, shp, info;
    };
    Result convert(const Layout& job) {
        Result r;
        const std::string out = program_.file("out/result");
        r.run = jobrun(job.arguments + " --answer no --out '" + out + "' '" + input_ + "'");
        if (std::filesystem::exists(out + ".dbf")) {
            r.dbf = readFile(out + ".dbf");
            if (job.output == ".shp") r.shp = readFile(out + ".shp");
            r.info = ogrinfo(out + job.output);
        }
        for (const auto& e : std::filesystem::directory_iterator(program_.file("out"))) std::filesystem::remove(e.path());
        for (const std::string& log : logs()) std::filesystem::remove(program_.file("Log/" + log));
        return r;
    }

    std::string input_ = program_.file("in/input.txt");
};

TEST_P(CodeFieldJobRun, SoundCodesAsTextDamagedOnesNeverValues) {
    const Case c = GetParam();
    const Content& content = kContents[c.content];
    Layout job = setUp(c.kind, "Text1", true);

    // The second of three records holds the code.
    std::vector<std::string> lines = linesOf(readFile(input_));
    const std::size_t at = static_cast<std::size_t>(job.headerLines) + 1;
    std::string& line = lines[at];
    const auto from = static_cast<std::size_t>(job.codeStart - 1);
    ASSERT_GE(line.size(), from + 5) << line;
    if (content.cut) line.resize(from);
    line.replace(from, content.cut ? 0 : 5, content.bytes);
    writeBytes(input_, joined(lines));
    const std::string place = input_ + " の " + std::to_string(at + 1) + "行目";

    const Result code = convert(job);
    switch (expected(c.kind, content)) {
        case Outcome::AsText: {
            ASSERT_EQ(code.run.exitCode, 0) << code.run.output;
            EXPECT_THAT(code.run.output, Not(HasSubstr("box: ﾒｯｾｰｼﾞ | 入力ファイル")));
            EXPECT_THAT(code.info, HasSubstr("行政コード: String (5.0)"));
            if (content.shown) {
                EXPECT_EQ(fieldValues(code.info, "行政コード").at(1), content.shown) << code.info;
            }
            // The same file with the item typed "Text": the same output, byte for byte.
            job = setUp(c.kind, "Text", false);
            const Result text = convert(job);
            ASSERT_EQ(text.run.exitCode, 0) << text.run.output;
            EXPECT_EQ(code.dbf, text.dbf);
            EXPECT_EQ(code.shp, text.shp);
            break;
        }
        case Outcome::Refused:
            EXPECT_EQ(code.run.exitCode, 1) << code.run.output;
            EXPECT_THAT(code.run.output,
                        HasSubstr(content.cut ? place + content.refusal
                                              : place + "の" + std::to_string(job.codeStart) + "桁目" + content.refusal))
                << code.run.output;
            EXPECT_THAT(code.run.output, ::testing::EndsWith("result: failure\n"));
            EXPECT_TRUE(code.dbf.empty());
            break;
        case Outcome::SkippedAndTold: {
            // The other records converted.
            expectSuccessTelling(code.run, place);
            EXPECT_EQ(fieldValues(code.info, "行政コード").size(), 2u) << code.info;
            EXPECT_THAT(code.info, Not(HasSubstr("= 13\n")));
            break;
        }
    }
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (JobKind k : {JobKind::PointFixed, JobKind::Table, JobKind::Mesh})
        for (std::size_t i = 0; i < kContents.size(); ++i) cases.push_back({k, i});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryContent, CodeFieldJobRun, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(name(info.param.kind)) + "_" + kContents[info.param.content].name;
                         });

}  // namespace
