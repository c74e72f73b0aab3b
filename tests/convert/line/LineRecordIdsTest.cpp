// Ids once within a file, whatever order the file lists them in: each sequence is offered as a file lists
// it, and as the same records with the first moved last (the ids then no longer arrive in order, which
// the tracker holds another way).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/line/LineRecordIds.h"
#include "platform/errors/RunTimeError.h"
#include "tests/support/TempFolder.h"

using ModLine::LineRecordIds;
using ModLine::lineRecordIds;

namespace {

struct Offered {
    LineRecordIds::Kind kind;
    std::string mesh, serial;
    std::uint64_t digest;
};
enum class Outcome { First, Repeat, Refused };

struct IdCase {
    const char* what;
    std::vector<Offered> records;
    std::vector<Outcome> expected;  // each record's outcome in the order given
};

constexpr auto Node = LineRecordIds::Kind::Node, Link = LineRecordIds::Kind::Link;
constexpr Outcome F = Outcome::First, R = Outcome::Repeat, X = Outcome::Refused;

std::vector<Outcome> offer(const std::string& path, const std::vector<Offered>& records) {
    const LineRecordIds::Scope scope(path);
    std::vector<Outcome> got;
    long line = 0;
    for (const Offered& r : records) {
        try {
            got.push_back(lineRecordIds().first(r.kind, r.mesh, r.serial, r.digest, ++line) ? F : R);
        } catch (const velmora::RunTimeError&) {
            got.push_back(X);
            break;
        }
    }
    return got;
}

class LineRecordIdsTest : public ::testing::TestWithParam<IdCase> {
protected:
    velmora::testsupport::TempFolder folder_{"ids"};
    std::string path_ = folder_.file("ids.txt");
};

TEST_P(LineRecordIdsTest, EachIdIsTakenOnceARepeatIsToldOtherContentRefused) {
    const IdCase& c = GetParam();
    EXPECT_EQ(offer(path_, c.records), c.expected);
    // The same records in another order: the ids that were in order now are not.
    std::vector<Offered> moved(c.records.begin() + 1, c.records.end());
    moved.push_back(c.records.front());
    const std::vector<Outcome> got = offer(path_, moved);
    const auto count = [](const std::vector<Outcome>& o, Outcome k) { return std::count(o.begin(), o.end(), k); };
    EXPECT_EQ(count(got, X), count(c.expected, X));
    if (count(c.expected, X) == 0) {
        EXPECT_EQ(count(got, R), count(c.expected, R));
    }
}

// Many ids out of order: the table that holds them grows past its first size and still finds each.
TEST_F(LineRecordIdsTest, ManyIdsOutOfOrderAreEachFoundAgain) {
    std::vector<Offered> records;
    for (int mesh = 0; mesh < 40; ++mesh)
        for (int serial = 1; serial <= 200; ++serial)
            records.push_back({serial % 2 ? Node : Link, std::to_string(533900 + mesh), std::to_string(serial), 7});
    std::vector<Offered> interleaved;
    for (int serial = 0; serial < 200; ++serial)
        for (int mesh = 0; mesh < 40; ++mesh) interleaved.push_back(records[static_cast<std::size_t>(mesh * 200 + serial)]);
    interleaved.insert(interleaved.end(), records.begin(), records.end());  // every one again, byte for byte
    const std::vector<Outcome> got = offer(path_, interleaved);
    ASSERT_EQ(got.size(), interleaved.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i < records.size() ? F : R) << i;
}

const IdCase kCases[] = {
    {"AllDifferent", {{Node, "533900", "1", 1}, {Node, "533900", "2", 2}, {Link, "533900", "1", 3}}, {F, F, F}},
    {"NodeAndLinkOfOneIdAreTwo", {{Node, "533900", "1", 1}, {Link, "533900", "1", 1}}, {F, F}},
    {"RepeatByteForByte", {{Node, "533900", "1", 1}, {Node, "533900", "2", 2}, {Node, "533900", "1", 1}}, {F, F, R}},
    {"SameIdOtherContent", {{Link, "533900", "5", 1}, {Link, "533901", "5", 2}, {Link, "533900", "5", 9}}, {F, F, X}},
    {"LeadingZeroIsAnotherSerial", {{Node, "533900", "1", 1}, {Node, "533900", "01", 2}, {Node, "533900", "001", 3}}, {F, F, F}},
    {"BlanksAroundAreNoPartOfTheId", {{Node, "533900", "  12", 1}, {Node, " 533900", "12", 1}}, {F, R}},
    {"MarksAreHeldByTheirText", {{Node, "533900", "*****", 1}, {Node, "533900", "****", 2}, {Node, "533900", "*****", 4}}, {F, F, X}},
    {"DigitsLongerThanAPackedIdAreHeldByTheirText", {{Link, "533900", "123456789", 1}, {Link, "533900", "123456789", 1}}, {F, R}},
};

INSTANTIATE_TEST_SUITE_P(Ids, LineRecordIdsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
