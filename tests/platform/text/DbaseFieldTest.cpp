// What a dBASE field holds: the cell a value becomes, and the names and widths a field may have.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp932.h"
#include "platform/text/DbaseField.h"

using namespace velmora::text;

namespace {

// One row of the cell table: a field's type letter, width and decimals, the UTF-8 value offered,
// the outcome expected and the cell that outcome must leave; decimals comes last with a default of
// 0, so only rows for fields with decimals give it, after the cell.
struct CellCase {
    const char* what;
    char type;
    int width;
    const char* value;  // UTF-8
    DbaseCell expected;
    const char* cell;   // UTF-8, for DbaseCell::Value
    int decimals = 0;
};

class DbaseCellTest : public ::testing::TestWithParam<CellCase> {};

// The value goes through toCp932 before dbaseCell, so widths count CP932 bytes: "東京都" is six
// bytes, refused at width 5 and whole at width 6, while each half-width kana is one byte, so four
// of them overflow width 3.
TEST_P(DbaseCellTest, Cell) {
    const CellCase& c = GetParam();
    std::string cell;
    // ASSERT rather than EXPECT: a wrong outcome ends the case, so the cell is never compared
    // after a refusal it did not expect.
    ASSERT_EQ(dbaseCell(c.type, c.width, c.decimals, toCp932(c.value), cell), c.expected) << c.what;
    // Only a Value leaves a cell to compare; for Null, TooWide and NotANumber the rows give "" and
    // whatever dbaseCell left in the string is not looked at.
    if (c.expected == DbaseCell::Value) {
        EXPECT_EQ(fromCp932(cell), c.cell) << c.what;
    }
}

// Traced for numbers: "1.50" in a width-6 field of no decimals rounds to 2 and is right-aligned as
// five blanks then 2; "-9.5" rounds to even, giving -10, three bytes that fill width 3 exactly;
// "999.5" rounds to 1000, four bytes, so width 3 refuses it.
INSTANTIATE_TEST_SUITE_P(
    Values, DbaseCellTest,
    ::testing::Values(
        CellCase{"text as it stands", 'C', 8, "abc", DbaseCell::Value, "abc"},
        CellCase{"text keeps its blanks", 'C', 8, " a ", DbaseCell::Value, " a "},
        CellCase{"text filling its field", 'C', 3, "abc", DbaseCell::Value, "abc"},
        CellCase{"blanks beyond the width are no text", 'C', 3, "abc  \t", DbaseCell::Value, "abc"},
        CellCase{"text longer than its field is refused, never cut", 'C', 3, "abcdef", DbaseCell::TooWide, ""},
        CellCase{"a character beyond the width is refused, blanks after it or not", 'C', 3, "abcd  ", DbaseCell::TooWide, ""},
        CellCase{"double-byte text the width would cut inside a character", 'C', 5, "東京都", DbaseCell::TooWide, ""},
        CellCase{"double-byte text filling its field", 'C', 6, "東京都", DbaseCell::Value, "東京都"},
        CellCase{"half-width kana are one byte each", 'C', 3, "ｱｲｳｴ", DbaseCell::TooWide, ""},
        CellCase{"empty text", 'C', 4, "", DbaseCell::Value, ""},
        CellCase{"number right-aligned, not reformatted", 'N', 6, "012", DbaseCell::Value, "   012"},
        CellCase{"number with blanks from a fixed column", 'N', 5, "   42", DbaseCell::Value, "   42"},
        CellCase{"decimal number kept as written where the field has decimals", 'N', 6, "1.50", DbaseCell::Value, "  1.50", 2},
        // A field of no decimals holds whole numbers; a reader would cut "8.5" to 8 and warn about it.
        CellCase{"fraction in a whole-number field rounded", 'N', 6, "1.50", DbaseCell::Value, "     2"},
        CellCase{"a point without a fraction", 'N', 3, "8.", DbaseCell::Value, "  8"},
        CellCase{"halves rounded to even", 'N', 3, "8.5", DbaseCell::Value, "  8"},
        CellCase{"halves rounded to even, upwards", 'N', 3, "-9.5", DbaseCell::Value, "-10"},
        CellCase{"exponent form with a fraction rounded", 'N', 3, "2.5E-1", DbaseCell::Value, "  0"},
        CellCase{"rounded number wider than its field is refused", 'N', 3, "999.5", DbaseCell::TooWide, ""},
        CellCase{"number beyond the range of any field is refused", 'N', 10, "2D413", DbaseCell::TooWide, ""},
        CellCase{"negative number", 'N', 3, "-7", DbaseCell::Value, " -7"},
        CellCase{"number filling its field", 'N', 3, "123", DbaseCell::Value, "123"},
        CellCase{"exponent form laid out as plain decimal", 'N', 8, "1.5E3", DbaseCell::Value, "    1500"},
        CellCase{"empty number is NULL", 'N', 5, "", DbaseCell::Null, ""},
        CellCase{"blank number is NULL", 'N', 5, "    ", DbaseCell::Null, ""},
        CellCase{"a text in a number field is refused, never NULL", 'N', 5, "12a", DbaseCell::NotANumber, ""},
        CellCase{"a double-byte digit is no number", 'N', 5, "１２", DbaseCell::NotANumber, ""},
        CellCase{"wider than its field is refused", 'N', 3, "1234", DbaseCell::TooWide, ""},
        CellCase{"decimal wider than its field is refused", 'N', 4, "1.234", DbaseCell::TooWide, "", 3}));

// Names are checked as CP932 bytes with ten as the most the table accepts: ten ASCII letters or
// five double-byte characters fit, eleven bytes never do, and an empty name is refused.
TEST(DbaseField, NamesWidthsAndDecimals) {
    const struct {
        const char* name;  // UTF-8
        bool fits;
    } names[] = {
        {"", false},
        {"ID", true},
        {"ABCDEFGHIJ", true},
        {"ABCDEFGHIJK", false},
        {"行政区域コ", true},      // 10 bytes
        {"行政区域コー", false},   // 12 bytes
        {"abc行政区域", false},    // 11 bytes: never cut, so never cut inside a character
        {"ｱｲｳｴｵｶｷｸｹｺ", true},  // half-width kana: one byte each
    };
    for (const auto& c : names) EXPECT_EQ(dbaseNameFits(toCp932(c.name)), c.fits) << c.name;

    // Width and decimals are judged apart: the width fits from 1 to 254, while decimals depend on
    // the width too, as 3 with 1 fits but 3 with 2 does not, 20 with 16 does not, and a negative
    // count never fits.
    const struct {
        long width, decimals;
        bool widthFits, decimalsFit;
    } sizes[] = {
        {0, 0, false, true}, {1, 0, true, true}, {254, 0, true, true}, {255, 0, false, true},
        {3, 1, true, true},  {3, 2, true, false}, {20, 15, true, true}, {20, 16, true, false}, {5, -1, true, false},
    };
    for (const auto& c : sizes) {
        EXPECT_EQ(dbaseWidthFits(c.width), c.widthFits) << c.width;
        EXPECT_EQ(dbaseDecimalsFit(c.decimals, c.width), c.decimalsFit) << c.width << "," << c.decimals;
    }
}

// Readers find a column by its name, letter case aside: two names alike are one column twice.
TEST(DbaseField, NamesAlike) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"LinkKey", "LINKKEY", true},
        {"linkkey", "LinkKey", true},
        {"名称", "名称", true},
        {"ａｂ", "ＡＢ", false},       // full-width letters are no ASCII letters
        {"ア", "ヂ", false},           // 0x83 0x41 and 0x83 0x61: a second byte is no letter
        {"Aア", "aア", true},
        {"名称1", "名称", false},
    };
    // The same pairs are compared as CP932 and as UTF-8 bytes and must agree, so only ASCII
    // letters fold case; the ア/ヂ row shows a CP932 second byte that equals an ASCII letter is not
    // folded.
    for (const auto& c : cases) {
        EXPECT_EQ(sameFieldName(toCp932(c.a), toCp932(c.b)), c.same) << c.a << " / " << c.b << " (CP932)";
        EXPECT_EQ(sameFieldName(c.a, c.b), c.same) << c.a << " / " << c.b << " (UTF-8)";
    }
}

}  // namespace
