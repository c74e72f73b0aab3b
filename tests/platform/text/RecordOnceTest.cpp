/*
 * Tests RecordOnce, which takes each record with its read position and, through first(), returns
 * true when the record is new and false when it has been met before. Under an id, the same bytes
 * again, trailing blanks aside, count as a repeat. Other content under a known id throws a
 * RunTimeError with InputRefused whose text names the earlier line. Without an id, records are
 * told apart by their bytes alone and never refused. clear() forgets the records met and resets
 * the repeat count.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/errors/RunTimeError.h"
#include "platform/text/RecordOnce.h"

using namespace velmora::text;

namespace {
// Builds the read position of the given line in one fixed file path, so messages can be matched
// whole.
const ReadPosition at(long line) { return {"/d/x.txt", line, true}; }
}  // namespace

// A record repeated byte for byte is one record, told; another record under an id met before is damage.
TEST(RecordOnce, ARepeatedRecordIsOneAndAnIdTwiceWithOtherContentIsDamage) {
    struct Step {
        const char* what;
        std::string id, record;
        enum { First, Repeated, Refused } outcome;
    };
    const Step steps[] = {
        {"a record", "0001", "N 0001 120 340", Step::First},
        {"another id", "0002", "N 0002 120 341", Step::First},
        {"the first again", "0001", "N 0001 120 340", Step::Repeated},
        {"again, its trailing blanks trimmed or added", "0001", "N 0001 120 340   ", Step::Repeated},
        {"the first id, other content", "0001", "N 0001 120 999", Step::Refused},
        {"a blank inside is other content", "0002", "N 0002 120  341", Step::Refused},
    };
    RecordOnce once("ノード番号");
    long line = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ++line;
        if (s.outcome == Step::Refused) {
            try {
                once.first(s.id, s.record, at(line));
                ADD_FAILURE() << "not refused";
            } catch (const velmora::RunTimeError& e) {
                EXPECT_EQ(e.number(), velmora::err::InputRefused);
                // Only a fragment of the message is matched here; the whole text is checked
                // through sameIdText below.
                EXPECT_NE(std::string(e.what()).find("行目のレコードと同じですが"), std::string::npos);
            }
        } else {
            EXPECT_EQ(once.first(s.id, s.record, at(line)), s.outcome == Step::First);
        }
    }
    EXPECT_EQ(once.repeated(), 2);
    EXPECT_EQ(once.firstRepeated(), 4);
    EXPECT_EQ(sameIdText(at(6), "ノード番号", "0001", 2),
              "入力ファイル /d/x.txt の 6行目のノード番号「0001」は2行目のレコードと同じですが、内容が異なります。");

    // Records of no id: told apart by their bytes, never refused.
    RecordOnce points;
    EXPECT_TRUE(points.first("P  533946  1  2", at(2)));
    EXPECT_TRUE(points.first("P  533946  1  3", at(3)));
    EXPECT_FALSE(points.first("P  533946  1  2", at(4)));
    points.clear();
    EXPECT_TRUE(points.first("P  533946  1  2", at(2)));
    EXPECT_EQ(points.repeated(), 0);
}
