// The ids of a line file's records, through the line job as the convert button runs it. A node is known by
// its mesh code and serial within the mesh, a link by its start node's mesh code and serial: one given
// twice with other content (a record an editor replaced by a changed copy of another) is refused naming
// both lines rather than put two shapes under one id in silence; one given again byte for byte
// converts once and is told before the question, its lines not held against the counts line.
#include <gmock/gmock.h>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/CommandOutput.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Lines = std::vector<std::string>;

// Where the n-th record of a kind begins (0-based).
std::size_t nth(const Lines& lines, const std::string& kind, int n) {
    for (std::size_t i = 2; i < lines.size(); ++i)
        if (lines[i].rfind(kind, 0) == 0 && n-- == 0) return i;
    return lines.size();
}
// A node's or link's id as refusals name it: its mesh code and its serial at 0-based column `serialAt`.
std::string idOf(const std::string& record, std::size_t serialAt) {
    return record.substr(3, 6) + " " + std::to_string(std::stol(record.substr(serialAt, 6)));
}

class LineIdsJobRun : public JobRunFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    JobRun convert() const {
        const bool earlier = fs::exists(program_.file("out/coast.shp"));
        return jobrun(std::string("--kind line --row 3") + (earlier ? " --answer yes" : "") + " --answer no --out '" +
                      program_.file("out/coast") + "' '" + input_ + "'");
    }
    std::string input_ = program_.file("in/coast.txt");
};

TEST_P(LineIdsJobRun, AnIdTwiceWithOtherContentIsRefusedARepeatIsTold) {
    writeCatalogue(program_.path(), {{CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())}});
    gen::writeLineFile(input_, gen::makeLineFileModel(coastlineFile(1)));
    const JobRun plain = convert();
    ASSERT_THAT(plain.output, ::testing::EndsWith("result: success\n")) << plain.output;
    const std::map<std::string, std::string> undamaged = filesIn(program_.file("out"));
    const std::string features = ogrinfoReport(program_.file("out/coast.shp"), "");

    const DamageExpected e = damageLines(input_, GetParam());
    const JobRun run = convert();
    if (e.refusal.empty()) {
        ASSERT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
        EXPECT_EQ(ogrinfoReport(program_.file("out/coast.shp"), ""), features);
        expectToldBefore(run.output, e.told, "マップに追加しますか");
        return;
    }
    EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n"));
    EXPECT_THAT(run.output, HasSubstr(input_ + " の " + e.refusal)) << run.output;
    EXPECT_EQ(filesIn(program_.file("out")), undamaged);
}

const DamageCase kCases[] = {
    {"NodeReplacedByAChangedCopyOfAnother",
     [](Lines& l, const std::string&) {
         const std::size_t first = nth(l, "N", 0), third = nth(l, "N", 2);
         l[third] = l[first];
         l[third][20] = l[third][20] == '9' ? '8' : '9';  // its X
         return DamageExpected{lineNo(third) + "のレコードは" + lineNo(first) + "と同じノード（" + idOf(l[first], 9) +
                             "）で内容が異なります。",
                         ""};
     }},
    {"LinkReplacedByACopyOfAnotherWithItsOwnVertices",
     [](Lines& l, const std::string&) {
         const std::size_t first = nth(l, "L", 0), second = nth(l, "L", 1);
         l[second] = l[first];
         return DamageExpected{lineNo(second) + "のレコードは" + lineNo(first) + "と同じリンク（" + idOf(l[first], 27) +
                             "）で内容が異なります。",
                         ""};
     }},
    {"NodeRepeated",
     [](Lines& l, const std::string& in) {
         const std::size_t first = nth(l, "N", 0);
         l.insert(l.begin() + static_cast<long>(first + 1), l[first]);
         return DamageExpected{"", "入力ファイル " + in + " の " + lineNo(first + 1) + "は前の行と同じ内容のレコード（重複）"};
     }},
    {"LinkRepeatedWithItsVertices",
     [](Lines& l, const std::string& in) {
         const std::size_t first = nth(l, "L", 0);
         const Lines link = recordAt(l, first);
         l.insert(l.begin() + static_cast<long>(first + link.size()), link.begin(), link.end());
         return DamageExpected{"", "入力ファイル " + in + " の " + lineNo(first + link.size()) + "は前の行と同じ内容のレコード（重複）"};
     }},
};

INSTANTIATE_TEST_SUITE_P(LineFile, LineIdsJobRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.what); });

}  // namespace
