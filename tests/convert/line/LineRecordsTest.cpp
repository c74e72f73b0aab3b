// The fixed-column cuts of the records shared by line and area-structure files.
#include <gtest/gtest.h>

#include "convert/line/LineRecords.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/RecordLayout.h"

using namespace ModLine;
using velmora::text::toCp932;

namespace {

// A field of a sound record as its layout reads it (its bytes as cut).
std::string find(const RecordTable& table, std::string_view line, std::string_view field) {
    // The read must succeed or the test fails with the reading's own fault text; field i of the
    // reading matches field i of the layout, so the name is looked up in the layout and the cut
    // bytes are taken from the reading at the same index.
    velmora::text::RecordReading reading(table.layout);
    EXPECT_TRUE(reading.read(line, 80)) << reading.faultText();
    for (std::size_t i = 0; i < table.layout.fields.size(); ++i)
        if (table.layout.fields[i].name == field) return std::string(reading.field(i).bytes);
    // With no field of that name the test fails and gets an empty string back, so the caller's
    // comparison fails too.
    ADD_FAILURE() << "no field " << field;
    return {};
}

}  // namespace

// HasHeaderKey searches the whole first line for the key as written: the match is byte for byte
// and case-sensitive, and an empty key matches any line.
TEST(LineRecords, HeaderKeyIsAnExactSubstringAnywhereInLineOne) {
    const std::string line = toCp932("H         N01-07L     2006   1     100 鉄道");
    EXPECT_TRUE(HasHeaderKey(line, "N01-07L"));
    EXPECT_TRUE(HasHeaderKey(line, toCp932("鉄道")));   // not only in the data-code columns
    EXPECT_FALSE(HasHeaderKey(line, "n01-07l"));       // letter case matters
    EXPECT_TRUE(HasHeaderKey(line, ""));               // the selected row's empty key takes every file
    // A line shorter than the key cannot contain it.
    EXPECT_FALSE(HasHeaderKey("H", "N01"));
    // The kind-name search: an empty key names no file.
    EXPECT_TRUE(KeyNamesFile(line, "N01-07L"));
    EXPECT_FALSE(KeyNamesFile(line, ""));
    EXPECT_FALSE(KeyNamesFile(line, "n01-07l"));
}

// All seven counts land in stated as read. In places, count 6 goes to place 3 and place 6 keeps
// its earlier value: 10,2,2,0,3,5,7 over a prior -99 at index 5 gives 10,2,5,0,3,-99,7.
TEST(LineRecords, CountSixTakesPlaceThreeAndPlaceSixKeepsItsValue) {
    velmora::text::RecordReading counts(CountsLine());
    // Each count is right-aligned in eight columns.
    ASSERT_TRUE(counts.read("      10       2       2       0       3       5       7"));
    std::array<std::int32_t, 7> places{0, 0, 0, 0, 0, -99, 0}, stated{};
    PlaceCounts(counts, places, stated);
    EXPECT_EQ(places, (std::array<std::int32_t, 7>{10, 2, 5, 0, 3, -99, 7}));
    EXPECT_EQ(stated, (std::array<std::int32_t, 7>{10, 2, 2, 0, 3, 5, 7}));
}

// The counts line is rejected if any of its seven counts is missing, blank or not a number.
TEST(LineRecords, ACountsLineHoldsSevenCounts) {
    velmora::text::RecordReading counts(CountsLine());
    // Count 3 is read although place 3 receives count 6.
    EXPECT_FALSE(counts.read("      10       2     abc       0       3       5       7"));
    EXPECT_FALSE(counts.read("      10"));  // the line ends after count 1
    EXPECT_FALSE(counts.read("      10       2       2       0       3       5       "));  // count 7 blank
}

// The cases fit five entries per continuation line, rounded up: 5 gives 1, 7 and 10 give 2, 11
// gives 3. Zero and negative counts give no lines.
TEST(LineRecords, ContinuationLines) {
    struct Case { int n; int lines; } cases[] = {{0, 0}, {7, 2}, {5, 1}, {10, 2}, {11, 3}, {-3, 0}};
    for (const Case& c : cases) EXPECT_EQ(ContinuationLineCount(c.n), c.lines) << c.n;
}

// The field widths are 3, 6, 6, 8, 8, 2, 10, 3, 2, 6 and 6, which add up to the 60 bytes checked
// below.
TEST(LineRecords, NodeColumns) {
    //                  1  4     10    16      24      32 34        44 47 49    55
    const std::string line = "N  533945000012 5040000 1272000 1       123  2 0533946000013";
    // The hand-built line must match the layout's full width, or every field after a miscount
    // would be cut at the wrong place.
    ASSERT_EQ(line.size(), 60u);
    EXPECT_EQ(find(NodeRecord(), line, "レイヤコード"), "N  ");
    EXPECT_EQ(find(NodeRecord(), line, "メッシュコード"), "533945");
    EXPECT_EQ(find(NodeRecord(), line, "ノード一連番号"), "000012");
    EXPECT_EQ(find(NodeRecord(), line, "Ｘ座標"), " 5040000");
    EXPECT_EQ(find(NodeRecord(), line, "Ｙ座標"), " 1272000");
    EXPECT_EQ(find(NodeRecord(), line, "ノード台帳の有無"), " 1");
    EXPECT_EQ(find(NodeRecord(), line, "ノード属性番号"), "       123");
    EXPECT_EQ(find(NodeRecord(), line, "接続リンク数"), "  2");
    EXPECT_EQ(find(NodeRecord(), line, "図郭情報"), " 0");
    EXPECT_EQ(find(NodeRecord(), line, "対応点メッシュコード"), "533946");
    EXPECT_EQ(find(NodeRecord(), line, "対応点番号"), "000013");
    // kNodeMeshField must index the mesh-code field, so code that uses the constant reads column
    // 4.
    EXPECT_EQ(NodeRecord().layout.fields[kNodeMeshField].name, "メッシュコード");
}

TEST(LineRecords, LinkAndLineColumns) {
    // Nine fields of widths 3, 6, 6, 6, 6, 6, 2, 10 and 6 add up to the 51 bytes checked.
    const std::string link = "L  533945    12533945    13    12 1       555     7";
    ASSERT_EQ(link.size(), 51u);
    EXPECT_EQ(find(LinkRecord(), link, "リンク一連番号"), "    12");
    EXPECT_EQ(find(LinkRecord(), link, "リンク台帳の有無"), " 1");
    EXPECT_EQ(find(LinkRecord(), link, "リンク属性番号"), "       555");
    EXPECT_EQ(find(LinkRecord(), link, "リンク構成中間点数"), "     7");

    // The line is built from its fields so each width can be seen: 3+6+6+6+6+8+2+10+6 = 53. The
    // ledger flag "12" comes back as cut, with no check of its value.
    const std::string line = std::string("S  ") + "533945" + "    12" + "533946" + "     1" + "      42" + "12" +
                             "    200004" + "     3";
    ASSERT_EQ(line.size(), 53u);
    EXPECT_EQ(find(LineRecord(), line, "ライン一連番号"), "      42");
    EXPECT_EQ(find(LineRecord(), line, "ライン台帳の有無"), "12");
    EXPECT_EQ(find(LineRecord(), line, "ライン属性番号"), "    200004");
    EXPECT_EQ(find(LineRecord(), line, "ライン構成リンク数"), "     3");
}

// The third argument is the number of fields the count promises. Two points need exactly 2 *
// kFieldsPerVertex fields on the line.
TEST(LineRecords, VertexAndReferenceLinesHoldTheEntriesTheCountStates) {
    velmora::text::RecordReading v(VertexLine());
    ASSERT_TRUE(v.read(" 5040000 1272000 5040010 1272010", 80, 2 * kFieldsPerVertex));
    EXPECT_EQ(v.wholeNumber(0), 5040000);
    // Field 3 is the second point's Y, so the fields run X, Y per point.
    EXPECT_EQ(v.wholeNumber(3), 1272010);
    // The read fails when the line ends before the promised fields, and also when it holds more
    // fields than promised.
    EXPECT_FALSE(v.read(" 5040000 1272000 5040010 1272010", 80, 3 * kFieldsPerVertex));  // cut before point 3
    EXPECT_FALSE(v.read(" 5040000 1272000 5040010 1272010", 80, 1 * kFieldsPerVertex));  // a point after the count

    velmora::text::RecordReading r(ReferenceLine());
    // Each reference takes 14 columns: a 6-byte mesh, a 6-byte serial and a 2-byte flag. value is
    // the trimmed text, while bytes keeps the padding.
    ASSERT_TRUE(r.read("533945   -12 1533946    13 0", 80, 2 * kFieldsPerReference));
    EXPECT_EQ(r.field(0).value, "533945");
    // A negative serial keeps its sign in the value.
    EXPECT_EQ(r.field(1).value, "-12");
    EXPECT_EQ(r.field(2).value, "1");
    EXPECT_EQ(r.field(4).value, "13");
}

// A kind is one of N, DS, DA, A, H or DP, in upper case from column 1. It must be followed by a
// space or by the end of the line, and anything else gives an empty kind. A tab does not count as
// a separator, and "D" alone is no kind.
TEST(LineRecords, AKindIsExactlyAsWritten) {
    struct Case { const char* line; const char* kind; } cases[] = {
        {"N  533945", "N"}, {"DS         1  1", "DS"}, {"DA ", "DA"}, {"A", "A"}, {"H  GSI", "H"}, {"DP", "DP"},
        {" N 533945", ""}, {"n  533945", ""}, {"ds         1", ""}, {"NX 533945", ""}, {"", ""}, {"北海道", ""},
        {" H ", ""}, {"HX ", ""}, {"DPX", ""}, {"N\t 533945", ""}, {"D  1", ""}, {"   123", ""},
    };
    // Each line is converted to CP932 so the non-ASCII case is tested as the bytes a file would
    // hold.
    for (const Case& c : cases) EXPECT_EQ(KindOf(velmora::text::toCp932(c.line)), c.kind) << c.line;
}

TEST(LineRecords, CharacterColumnsCountADoubleByteCharacterOnce) {
    // The station name stands at characters 17-44, whatever its bytes.
    const std::string dp = toCp932("DP     900001  1東京駅") + std::string(25, ' ');
    EXPECT_EQ(find(StationLedgerRecord(), dp, "駅名"), toCp932("東京駅") + std::string(25, ' '));
    // After a double-byte character, byte and character positions part.
    const std::string s = toCp932("あいう") + "abc";
    // あいう are characters 1-3 but bytes 0-5, so character 4 starts at the byte of "a". Two
    // characters from there give "ab".
    EXPECT_EQ(CharColumns(s, 4, 2), "ab");
}
