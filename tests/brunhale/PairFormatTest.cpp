// Splitting lines of the pair and reading coordinate values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brunhale/PairFormat.h"

using namespace velmora::brunhale;

TEST(PairFormat, KeyAndValues) {
    KeyLine k = splitKey("DBFITEM,1,,abc,");
    EXPECT_EQ(k.key, "DBFITEM");
    EXPECT_TRUE(k.hasComma);
    std::vector<std::string_view> v;
    splitValues(k.rest, v);
    EXPECT_EQ(v, (std::vector<std::string_view>{"1", "", "abc", ""}));

    splitValues("", v);
    EXPECT_EQ(v.size(), 1u) << "an empty value list is one empty value";

    KeyLine bare = splitKey("DBFITEM");
    EXPECT_EQ(bare.key, "DBFITEM");
    EXPECT_FALSE(bare.hasComma);
}

// The values of a "DBFITEM," line as the converter had them: split at the line's commas, each 0x1F a
// comma again. Bytes are CP932: "，" is 0x81 0x43, 東 0x93 0x8C.
TEST(PairFormat, ItemValuesGetTheirCommasBack) {
    struct {
        const char* what;
        std::string rest;
        std::vector<std::string> values;
    } cases[] = {
        {"no comma in a value", "1,,abc", {"1", "", "abc"}},
        {"a comma inside", "1\x1F" "234,b", {"1,234", "b"}},
        {"at the start and at the end", "\x1F" "a,b\x1F,", {",a", "b,", ""}},
        {"only commas", "\x1F,\x1F\x1F\x1F", {",", ",,,"}},
        {"filling a field with a double-byte text", "\x93\x8C\x1F\x93\x8C  ", {"\x93\x8C,\x93\x8C  "}},
        {"full-width comma as it stands", "\x81\x43,a\x81\x43" "b", {"\x81\x43", "a\x81\x43" "b"}},
        {"an empty line", "", {""}},
    };
    std::string decoded = "left from an earlier row";
    std::vector<std::string_view> v;
    for (const auto& c : cases) {
        splitItemValues(c.rest, decoded, v);
        EXPECT_EQ(std::vector<std::string>(v.begin(), v.end()), c.values) << c.what;
    }
}

TEST(PairFormat, CoordinateValues) {
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"139.75", true, 139.75},
        {"35", true, 35},
        {" 139.5 ", true, 139.5},
        {"\"35.25\"", true, 35.25},
        {" \" 35.25 \" ", true, 35.25},
        {"-0.5", true, -0.5},
        {"", false, 0},
        {"\"\"", false, 0},
        {"abc", false, 0},
        {"\"\"1\"\"", false, 0},  // one pair of quotes only
        {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(parseCoordinate(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
