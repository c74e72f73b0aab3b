// Attribute numbers of all ten digits through the line and area jobs as the convert button runs them. The
// administrative-boundary item keeps its prefecture and municipality codes in the number's last five
// digits, so sound files hold numbers beyond 2^31; the work databases once held them in 32 bits and
// refused such a file (3349). Every output must give each number back exactly as ogrinfo reads it, the
// ledger values joined to it, and the boundary item's codes taken from its digits.
#include <gmock/gmock.h>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/CommandOutput.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Values = std::vector<std::string>;

enum class Job { Road, Coastline, AreaLinesAndPoints, AreaWithPolygons, Boundary };

struct Case {
    const char* what;
    Job job;
    long long first;  // the first attribute number; the others count on from it
};

Values sorted(Values v) {
    std::sort(v.begin(), v.end());
    return v;
}
Values counting(long long first, int n) {
    Values v;
    for (int i = 0; i < n; ++i) v.push_back(std::to_string(first + i));
    return sorted(v);
}

class AttributeNumberJobRun : public JobRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    AttributeNumberJobRun() {
        fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", program_.file("libOstrand.so"),
                      fs::copy_options::overwrite_existing);
    }

    // A line file whose numbered links (road) or lines and their ledger records count on from `first`;
    // gives the job's arguments and the numbers of the features it writes.
    std::string lineJob(bool road, long long first, Values& numbers) {
        const int row = road ? 25 : 3;
        gen::LineFileOptions o = coastlineFile(1);
        o.item = road ? gen::LineItem::Road : gen::LineItem::Ordinary;
        gen::LineFileModel m = gen::makeLineFileModel(o);
        std::map<long long, long long> renumbered;
        const auto renumber = [&](long long n) {
            return renumbered.emplace(n, first + static_cast<long long>(renumbered.size())).first->second;
        };
        for (gen::GenLink& l : m.links)
            if (road && l.attribute) numbers.push_back(std::to_string(*l.attribute = renumber(*l.attribute)));
        for (gen::GenLine& l : m.lines) numbers.push_back(std::to_string(l.attribute = renumber(l.attribute)));
        for (gen::GenRoadLedger& d : m.roadLedgers) d.attribute = renumber(d.attribute);
        for (gen::GenLineLedger& d : m.lineLedgers) d.attribute = renumber(d.attribute);
        writeCatalogue(program_.path(), {{CatalogKind::Line, row, "線", o.headerKey,
                                          lineItems(road ? gen::roadLedgerItems() : gen::ordinaryLedgerItems())}});
        gen::writeLineFile(input_, m);
        return "--kind line --row " + std::to_string(row) + " --answer no";
    }
    std::string info(const std::string& suffix) const {
        return ogrinfoReport(program_.file("out/out" + suffix + ".shp"), "-q");
    }
    // Every feature of an output joined to its ledger row: a ledger item that every row holds is never
    // null.
    void expectJoined(const std::string& suffix, std::size_t features, const std::string& item) const {
        const std::string report = info(suffix);
        EXPECT_EQ(featuresOf(report).size(), features) << report;
        const Values values = fieldValues(report, item);
        EXPECT_EQ(values.size(), features) << report;
        EXPECT_EQ(std::count(values.begin(), values.end(), "(null)"), 0) << report;
    }

    std::string input_ = program_.file("in/in.txt");
};

TEST_P(AttributeNumberJobRun, EveryTenDigitNumberConvertsAndReadsBackExactly) {
    const Case& c = GetParam();
    std::string arguments;
    Values numbers;
    switch (c.job) {
        case Job::Road: arguments = lineJob(true, c.first, numbers); break;
        case Job::Coastline: arguments = lineJob(false, c.first, numbers); break;
        case Job::AreaLinesAndPoints:
            writeAreaInput(program_, input_, 0, 4, "面", c.first);
            arguments = "--kind area --row 0 --polygons no --attached both";
            break;
        case Job::AreaWithPolygons:
            writeAreaInput(program_, input_, 0, 4, "面", c.first);
            arguments = "--kind area --row 0 --polygons yes --attached both";
            break;
        case Job::Boundary:
            writeAreaInput(program_, input_, 8, 4, "行政界", c.first);
            arguments = "--kind area --row 8 --polygons no --attached points";
            break;
    }
    const JobRun run = jobrun(arguments + " --out '" + program_.file("out/out") + "' '" + input_ + "'");
    ASSERT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("3349"))) << run.output;
    // An area joined to no ledger row would be left out and logged (code 7).
    EXPECT_THAT(onlyLog(), ::testing::Not(::testing::HasSubstr("エリア属性台帳にリンクするデータがありません"))) << onlyLog();
    switch (c.job) {
        case Job::Road:
        case Job::Coastline:
            EXPECT_EQ(sorted(fieldValues(info(""), "属性番号")), sorted(numbers));
            expectJoined("", numbers.size(), c.job == Job::Road ? "路線名" : "名称");
            break;
        case Job::AreaWithPolygons:
            EXPECT_EQ(sorted(fieldValues(info(""), "属性番号")), counting(c.first, 4));
            [[fallthrough]];
        case Job::AreaLinesAndPoints:
            // The points' first field is the area's serial; the number joins the ledger's items to it.
            expectJoined("_P", 4, "細区分");
            break;
        case Job::Boundary: {
            // Columns 9-10 and 11-13 of the number are the prefecture's and the municipality's codes.
            const std::string report = info("_P");
            EXPECT_EQ(fieldValues(report, "都道府県CD"), Values(4, "13")) << report;
            EXPECT_EQ(sorted(fieldValues(report, "市区町村CD")), (Values{"101", "102", "103", "104"})) << report;
            break;
        }
    }
}

const Case kCases[] = {
    {"RoadLinksBeyondThirtyTwoBits", Job::Road, 2147483648LL},
    {"RoadLinksAtTheLargestTenDigits", Job::Road, 9999999990LL},
    {"CoastlineLinesAndTheirLedger", Job::Coastline, 4294967295LL},
    {"AreaBoundaryLinesAndRepresentativePoints", Job::AreaLinesAndPoints, 2147483646LL},
    {"AreaPolygonsAndTheirAttachedOutputs", Job::AreaWithPolygons, 9999999996LL},
    {"BoundaryCodesFromTheNumbersDigits", Job::Boundary, 4711113101LL},
};

INSTANTIATE_TEST_SUITE_P(TenDigits, AttributeNumberJobRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
