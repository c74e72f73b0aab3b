// Records of comma- and tab-separated files as spreadsheets quote them: separators, line ends and doubled
// marks inside quoted fields, the marks themselves no part of the value, and what no quoting allows.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/SeparatedFields.h"
#include "tests/support/TempFolder.h"

using namespace velmora;
using namespace velmora::text;

namespace {

// Copies each field of the last split into a std::string, so the result compares directly with a
// vector of expected strings.
std::vector<std::string> fieldsOf(const SeparatedFields& f) { return {f.all().begin(), f.all().end()}; }

// Quoting tells how a split ended. Closed means every mark was paired. Inside means a mark stands
// in an unquoted field. Open means a mark was never closed. Stray means text follows a closing
// mark. Fields are checked only for Closed. For example, "a""b" and """" yield a"b and a lone
// mark.
TEST(SeparatedFields, SplitsAsQuotingSays) {
    struct Case {
        const char* record;
        char separator;
        Quoting quoting;
        std::vector<std::string> fields;  // when Closed
    };
    const Case cases[] = {
        {"a,b,c", ',', Quoting::Closed, {"a", "b", "c"}},
        {"", ',', Quoting::Closed, {""}},
        {"a,,", ',', Quoting::Closed, {"a", "", ""}},
        {"\"岡花,四丁目\",12", ',', Quoting::Closed, {"岡花,四丁目", "12"}},
        {"\"a\"\"b\",\"\"\"\"", ',', Quoting::Closed, {"a\"b", "\""}},
        {"\"\",x", ',', Quoting::Closed, {"", "x"}},
        {"x,\"\"", ',', Quoting::Closed, {"x", ""}},
        {"\"a\",", ',', Quoting::Closed, {"a", ""}},
        {"\"a\nb\",c", ',', Quoting::Closed, {"a\nb", "c"}},
        // A mark inside an unquoted field: its opening mark lost, or never a spreadsheet's.
        {"a\"b,5", ',', Quoting::Inside, {}},
        {"川滝寺山門\",1947", ',', Quoting::Inside, {}},
        {"x,5\"", ',', Quoting::Inside, {}},
        {"x\ta \"b\"", '\t', Quoting::Inside, {}},
        // Blanks after a closing mark are padding; blanks before an opening one make the field unquoted.
        {"\"a\" ,\"b\"  \t", ',', Quoting::Closed, {"a", "b"}},
        {" \"a\",b", ',', Quoting::Closed, {" \"a\"", "b"}},
        {"\"a,b\"\t\"c\td\"\t", '\t', Quoting::Closed, {"a,b", "c\td", ""}},
        {"\"ab", ',', Quoting::Open, {}},
        {"a,\"b\"\"", ',', Quoting::Open, {}},
        {"\"ab\"c,d", ',', Quoting::Stray, {}},
        {"\"ab\" c", ',', Quoting::Stray, {}},
    };
    // One SeparatedFields serves every case, so each split must replace the fields of the one
    // before.
    SeparatedFields f;
    for (const Case& c : cases) {
        const std::string record = toCp932(c.record);
        SCOPED_TRACE(c.record);
        ASSERT_EQ(f.split(record, c.separator), c.quoting);
        if (c.quoting != Quoting::Closed) continue;
        std::vector<std::string> expected;
        // The expected values go through CP932 as the record did, so both sides hold the same
        // bytes.
        for (const std::string& e : c.fields) expected.push_back(toCp932(e));
        EXPECT_EQ(fieldsOf(f), expected);
    }
}

// A doubled mark's copy and the plain views of one record stay valid together, however many fields follow.
TEST(SeparatedFields, CopiedValuesStayValidBesideTheOthers) {
    std::string record;
    // Each pass adds a quoted field holding a doubled mark, then a plain one, then a comma. The
    // comma after the last plain field leaves one empty field at the end, so 200 passes give
    // 2*200+1 = 401 fields.
    for (int i = 0; i < 200; ++i) record += "\"v\"\"" + std::to_string(i) + "\",w" + std::to_string(i) + ",";
    SeparatedFields f;
    ASSERT_EQ(f.split(record, ','), Quoting::Closed);
    ASSERT_EQ(f.size(), 401u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(f[2 * static_cast<std::size_t>(i)], "v\"" + std::to_string(i));
        EXPECT_EQ(f[2 * static_cast<std::size_t>(i) + 1], "w" + std::to_string(i));
    }
}

// Writes the given bytes to a temporary file and reads it record by record, as readSeparatedRecord
// joins lines.
class SeparatedRecords : public ::testing::Test {
protected:
    std::string file(const std::string& bytes) {
        const std::string path = folder_.file("f.csv");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    // Every record of the file: its first line, quoting and fields.
    struct Read {
        long line;
        Quoting quoting;
        std::vector<std::string> fields;
    };
    std::vector<Read> records(const std::string& bytes) {
        LineReader in(file(bytes));
        std::vector<Read> list;
        std::string record;
        SeparatedFields f;
        while (in.next(record)) {
            // Taken before readSeparatedRecord, which may pull further lines into a record whose
            // quote spans a line end, so each Read keeps the line its record starts on.
            const long line = in.lineNumber();
            const Quoting q = readSeparatedRecord(in, record, ',', f);
            list.push_back({line, q, fieldsOf(f)});
        }
        return list;
    }
    testsupport::TempFolder folder_{"separated"};
};

TEST_F(SeparatedRecords, AQuotedLineEndJoinsTheLinesOfOneRecord) {
    const std::vector<Read> r = records("a,\"b\r\nc\",d\r\ne,f\r\n\"g\n\nh\"\r\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].line, 1);
    EXPECT_EQ(r[0].fields, (std::vector<std::string>{"a", "b\nc", "d"}));
    EXPECT_EQ(r[1].line, 3);
    EXPECT_EQ(r[1].fields, (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(r[2].line, 4);
    EXPECT_EQ(r[2].quoting, Quoting::Closed);
    EXPECT_EQ(r[2].fields, (std::vector<std::string>{"g\n\nh"}));
}

TEST_F(SeparatedRecords, AMarkNeverClosedTakesTheRestAndIsTold) {
    const std::vector<Read> r = records("a,b\r\n\"c,d\r\ne,f\r\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].line, 2);
    EXPECT_EQ(r[1].quoting, Quoting::Open);

    // Nor past the longest line: the lines after stay lines of their own.
    std::string bytes = "\"x\r\n";
    // 2000 lines of 60 bytes follow an unclosed mark. Joining must stop short of taking them all,
    // so more than one record comes back.
    for (int i = 0; i < 2000; ++i) bytes += std::string(60, 'y') + "\r\n";
    const std::vector<Read> many = records(bytes);
    ASSERT_GT(many.size(), 1u);
    EXPECT_EQ(many[0].quoting, Quoting::Open);
}

TEST_F(SeparatedRecords, ANulInALineJoinedOnIsRefusedNamingItsLine) {
    const std::string path = file(std::string("\"a\r\nb\0c\"\r\n", 10));
    LineReader in(path);
    std::string record;
    SeparatedFields f;
    // The record's first line is read with next(), as records() does, before readSeparatedRecord
    // joins the rest.
    ASSERT_TRUE(in.next(record));
    try {
        readSeparatedRecord(in, record, ',', f);
        FAIL() << "no refusal";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), err::InputRefused);
        EXPECT_NE(std::string(e.what()).find(path + " の 2行目の2桁目"), std::string::npos) << e.what();
    }
}

TEST(SeparatedNumber, FullWidthDigitsAreDamageAndMarksNoNumber) {
    struct Case {
        const char* value;
        FieldState state;
    };
    // Blank covers empty and all-blank values. NotNumber covers a mark such as "*" or a lone "-".
    // Damaged covers full-width digits, half-width katakana, and a letter after digits.
    const Case cases[] = {
        {"1947", FieldState::Value},     {"-12.5", FieldState::Value}, {"", FieldState::Blank},
        {" ", FieldState::Blank},        {"*", FieldState::NotNumber}, {"-", FieldState::NotNumber},
        {"１９４７", FieldState::Damaged}, {"19４7", FieldState::Damaged}, {"ｱ", FieldState::Damaged},
        {"1A", FieldState::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(readSeparatedNumber(toCp932(c.value)).state, c.state);
    }
}

}  // namespace
