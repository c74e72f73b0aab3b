#include <gtest/gtest.h>

#include <string>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/HeaderLine.h"

namespace velmora::text {
namespace {

using header::HeaderReading;

TEST(HeaderLine, EachFileKindsHeaderGivesItsFieldsAndFigures) {
    struct Case {
        const char* line;
        const char* dataCode;
        std::int32_t width, fileLines, tableLines, ledgerLines;
    };
    const Case cases[] = {
        {"H  GSI       C28-59L    21984  80", "C28-59L   ", 80, 0, 0, 0},                          // line file
        {"H  NLA       L01-08P    11996 488    1234", "L01-08P   ", 488, 1234, 0, 0},             // point file
        {"H  NLA       W03-52T    51977 221    3000    2000    1000", "W03-52T   ", 221, 3000, 2000, 1000},
        {"H  GSI       C28-59L    21984  80                        ", "C28-59L   ", 80, 0, 0, 0},  // padded
    };
    for (const Case& c : cases) {
        HeaderReading h;
        h.read(c.line);
        EXPECT_EQ(h.text(header::kKind), "H  ") << c.line;
        EXPECT_EQ(h.text(header::kDataCode), c.dataCode) << c.line;
        EXPECT_EQ(h.number(header::kLineWidth), c.width) << c.line;
        EXPECT_EQ(h.number(header::kFileLines), c.fileLines) << c.line;
        EXPECT_EQ(h.number(header::kTableLines), c.tableLines) << c.line;
        EXPECT_EQ(h.number(header::kTableLedgerLines), c.ledgerLines) << c.line;
        EXPECT_EQ(statedLineWidth(c.line), c.width) << c.line;
    }
}

TEST(HeaderLine, ColumnsCountCharactersAsTheConvertersCutThem) {
    HeaderReading h;
    const std::string line = toCp932("H  国土庁       C28-59L    21984  80");
    h.read(line);
    EXPECT_EQ(fromCp932(h.text(header::kMaker)), "国土庁       ");
    EXPECT_EQ(h.number(header::kLineWidth), 80);
    EXPECT_EQ(statedLineWidth(line), 80);
}

// A header whose figures or kind an editor or a copy damaged: refused naming the column, never a figure
// read as 0 or as its first digits.
TEST(HeaderLine, ADamagedHeaderIsRefusedNamingTheColumn) {
    struct Case {
        const char* line;
        const char* told;
    };
    const Case cases[] = {
        {"H  GSI       C28-59L    21984  8", "レコードが途中で切れています"},  // cut inside the width
        {"H  GSI       C28-59L    21984", "レコードが途中で切れています"},     // ends before it
        {"H  GSI       C28-59L    21984    ", "30桁目からの値「」が数値ではありません"},
        {"H  GSI       C28-59L    21984 8 0", "30桁目からの値「8 0」が数値ではありません"},
        {" H GSI       C28-59L    21984  80", "このファイルのレコードではありません"},  // kind moved
        {"H  GSI\x1a      C28-59L    21984  80", "7桁目に制御文字があります"},
    };
    for (const Case& c : cases) {
        HeaderReading h;
        try {
            h.read(c.line);
            ADD_FAILURE() << c.line;
        } catch (const RunTimeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
        }
    }
    // A figure of letters passes the reading and is refused where a reader takes it.
    HeaderReading h;
    h.read("H  NLA       L01-08P    11996 488     abc");
    EXPECT_THROW(h.number(header::kFileLines), RunTimeError);
    // Read for its figure alone (the mesh and polygon readers' limit), a header without one states none.
    EXPECT_EQ(statedLineWidth("H  GSI       C28-59L    21984 8 0"), 0);
    EXPECT_EQ(statedLineWidth("H  GSI       C28-59L    21984    "), 0);
}

// A file held to the lines its header states: the count must stand whole after the line width. A header
// that ends before it or inside it was cut (a count read from what is left would pass a file cut to match
// it), and one of letters or a mark is no count.
TEST(HeaderLine, ACountedHeaderHoldsItsCountWhole) {
    struct Case {
        const char* line;
        std::int32_t fileLines;  // -1: refused
        const char* told;
    };
    const Case cases[] = {
        {"H  NLA       L01-08P    11996 488    1234", 1234, ""},
        {"H  NLA       L01-08P    11996 488    1234        ", 1234, ""},  // padded
        {"H  NLA       L01-08P    11996 488       0", 0, ""},
        {"H  NLA       L01-08P    11996 488    123", -1, "（長さ40、項目の配置は41桁目まで）"},  // cut inside it
        {"H  NLA       L01-08P    11996 488", -1, "（長さ33、項目の配置は41桁目まで）"},       // ends before it
        {"H  NLA       L01-08P    11996 488     abc", -1, "34桁目からの値「abc」が数値ではありません"},
        {"H  NLA       L01-08P    11996 488   *****", -1, "34桁目からの値「*****」が数値ではありません"},
    };
    for (const Case& c : cases) {
        HeaderReading h(header::kCountedLayout);
        try {
            h.read(c.line);
            EXPECT_EQ(h.number(header::kFileLines), c.fileLines) << c.line;
            EXPECT_EQ(h.number(header::kLineWidth), 488) << c.line;
        } catch (const RunTimeError& e) {
            EXPECT_EQ(c.fileLines, -1) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace velmora::text
