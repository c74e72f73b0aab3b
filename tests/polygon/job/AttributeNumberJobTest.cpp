// Attribute numbers of all ten digits through a whole polygon job: the administrative-boundary item keeps
// its municipality code in the last five digits, so sound files hold numbers above 2^31 (once refused as
// "Invalid attribute number"). Each number must come back from the written table exactly, as a user's
// reader sees it, and sort as a number, and every maker (cleaning, rural, repairing) must keep it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "polygon/core/job/PolygonJob.h"
#include "tests/polygon/job/RecordingJobUi.h"
#include "tests/polygon/support/TempFolder.h"
#include "tests/tools/gen/AreaFileGen.h"

namespace {

namespace gen = velmora::datagen;
using ostrand::JobResult;
using ostrand::PolygonJob;
using ostrand::PolygonStats;
using polygontest::RecordingJobUi;
using polygontest::TempFolder;

// The 属性番号 of every feature, in the order ogrinfo reads them.
std::vector<std::string> attr_numbers_read_back(const std::string& shp) {
    const std::string report = polygontest::run_command("ogrinfo -ro -al -q '" + shp + "'");
    static const std::regex field("属性番号 \\([A-Za-z0-9]+\\) = ([^\\r\\n]*)");
    std::vector<std::string> out;
    for (std::sregex_iterator it(report.begin(), report.end(), field), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

struct Case {
    int data_id;
    long long first;  // the first area's number; the grid's others count on from it
    std::vector<std::string> expected;
};

TEST(AttributeNumbers, TenDigitsConvertAndReadBackExactly) {
    const std::vector<Case> cases = {
        {8, 2147483646, {"2147483646", "2147483647"}},
        {8, 2147483647, {"2147483647", "2147483648"}},
        {8, 4294967295, {"4294967295", "4294967296"}},
        {8, 9999999998, {"9999999998", "9999999999"}},
        {3, 9999999998, {"9999999998", "9999999999"}},  // rural: nesting keyed by the number
        {0, 2147483647, {"2147483647", "2147483648"}},  // repairing maker
        {5, 999999999, {"999999999", "1000000000"}},    // nine digits turning ten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.data_id) + ", from " + std::to_string(c.first));
        TempFolder dir("attr-no");
        gen::AreaGenOptions o;
        o.data_id = c.data_id;
        o.cols = 2;
        o.rows = 1;
        o.first_attr_no = c.first;
        const gen::AreaGenResult files = gen::generate_area_files(dir.file("area"), o);
        const std::string out = dir.file("out.shp"), log = dir.file("job.log");
        RecordingJobUi ui;
        PolygonJob job(c.data_id, files.files.at(0).c_str(), out.c_str(), log.c_str(), "", nullptr, ui);
        PolygonStats stats;
        ASSERT_EQ(job.run(&stats), JobResult::Ok);
        EXPECT_EQ(stats.total, 2);
        EXPECT_EQ(stats.made, 2);
        for (const polygontest::SeenBox& box : ui.boxes) ADD_FAILURE() << box.text;
        EXPECT_EQ(attr_numbers_read_back(out), c.expected);
    }
}

}  // namespace
