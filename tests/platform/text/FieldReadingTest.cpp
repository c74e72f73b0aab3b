#include <gtest/gtest.h>

#include <string>

#include "platform/text/FieldReading.h"

using namespace velmora::text;

namespace {

const char* stateName(FieldState s) {
    switch (s) {
        case FieldState::Value: return "Value";
        case FieldState::Blank: return "Blank";
        case FieldState::NotNumber: return "NotNumber";
        case FieldState::Cut: return "Cut";
        case FieldState::Damaged: return "Damaged";
    }
    return "?";
}

struct Case {
    std::string bytes;
    FieldForm form;
    bool endsInside;
    FieldState state;
    std::string value;    // Value: the value; else the shown bytes
    std::size_t offset;   // Damaged only
};

}  // namespace

TEST(FieldReading, EveryKindTellsValuePaddingAndDamage) {
    const FieldForm signedDecimal{FieldKind::Number, true, true};
    const Case cases[] = {
        // numbers: right-aligned with padding the layouts allow
        {"  4728600", kNumberField, false, FieldState::Value, "4728600", 0},
        {"1234 ", kNumberField, false, FieldState::Value, "1234", 0},  // last digit left blank
        {"\t12\t", kNumberField, false, FieldState::Value, "12", 0},
        {"     ", kNumberField, false, FieldState::Blank, "", 0},
        {"", kNumberField, false, FieldState::Blank, "", 0},
        {"*****", kNumberField, false, FieldState::NotNumber, "*****", 0},
        {"-", kNumberField, false, FieldState::NotNumber, "-", 0},
        // a digit garbled: into a letter, a point, a sign, a blank
        {"  47A8600", kNumberField, false, FieldState::Damaged, "47A8600", 4},
        {"  47.8600", kNumberField, false, FieldState::Damaged, "47.8600", 4},
        {"  47+8600", kNumberField, false, FieldState::Damaged, "47+8600", 4},
        {"  -728600", kNumberField, false, FieldState::Damaged, "-728600", 2},
        {"  +728600", kNumberField, false, FieldState::Damaged, "+728600", 2},
        {"  47 8600", kNumberField, false, FieldState::Damaged, "47 8600", 4},
        {"1E3", kNumberField, false, FieldState::Damaged, "1E3", 1},
        {std::string("  47\0" "8600", 9), kNumberField, false, FieldState::Damaged, std::string("47\0" "8600", 7), 4},
        // a double-byte or half-width katakana character: damage where it stands, with digits or none,
        // never a mark that stands for none nor a number the line's end cut
        {" \x82\x50\x82\x58", kNumberField, false, FieldState::Damaged, "\x82\x50\x82\x58", 1},  // "１９"
        {"  19\x82\x53", kNumberField, false, FieldState::Damaged, "19\x82\x53", 4},              // "19４"
        {"\xB1   ", kNumberField, false, FieldState::Damaged, "\xB1", 0},                           // "ｱ"
        {"*\x93\x8C", kNumberField, false, FieldState::Damaged, "*\x93\x8C", 1},                  // "*東"
        {" -\x82\x50", FieldForm{FieldKind::Number, true, false}, false, FieldState::Damaged, "-\x82\x50", 2},
        {"  1\x82", kNumberField, true, FieldState::Damaged, "1\x82", 3},  // half a character at the line's end
        {"\x82\x50", kNumberField, true, FieldState::Damaged, "\x82\x50", 0},
        // signs and points where the layout has them
        {" -12.5", signedDecimal, false, FieldState::Value, "-12.5", 0},
        {" 39.163918", signedDecimal, false, FieldState::Value, "39.163918", 0},
        {" 39.16.918", signedDecimal, false, FieldState::Damaged, "39.16.918", 6},
        {" 3-.163918", signedDecimal, false, FieldState::Damaged, "3-.163918", 2},
        // the line ends inside
        {"  4728", kNumberField, true, FieldState::Cut, "4728", 0},
        {"   ", kNumberField, true, FieldState::Blank, "", 0},
        {"", kNumberField, true, FieldState::Blank, "", 0},
        // codes: digits filling the width
        {"533946", kCodeField, false, FieldState::Value, "533946", 0},
        {"      ", kCodeField, false, FieldState::Blank, "", 0},
        {"53394", kCodeField, true, FieldState::Cut, "53394", 0},
        {"53 946", kCodeField, false, FieldState::Damaged, "53 946", 2},
        {"5339.6", kCodeField, false, FieldState::Damaged, "5339.6", 4},
        {std::string("53394\0", 6), kCodeField, false, FieldState::Damaged, std::string("53394\0", 6), 5},
        {"5339\x82\x55", kCodeField, false, FieldState::Damaged, "5339\x82\x55", 4},
        {"533\x82", kCodeField, true, FieldState::Damaged, "533\x82", 3},  // cut, but a character begun there
        // a text holds any character
        {"\x82\x50\x82\x58", kTextField, false, FieldState::Value, "\x82\x50\x82\x58", 0},
        // texts: as they stand, a NUL their damage
        {"北海道  ", kTextField, false, FieldState::Value, "北海道  ", 0},
        {"ab", kTextField, true, FieldState::Value, "ab", 0},
        {std::string("a\0b", 3), kTextField, false, FieldState::Damaged, std::string("a\0b", 3), 1},
    };
    for (const Case& c : cases) {
        const FieldRead r = readField(c.bytes, c.form, c.endsInside);
        SCOPED_TRACE("bytes \"" + c.bytes + "\"");
        EXPECT_STREQ(stateName(r.state), stateName(c.state));
        EXPECT_EQ(std::string(r.value), c.value);
        if (c.state == FieldState::Damaged) {
            EXPECT_EQ(r.offset, c.offset);
        }
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(r.sound(), c.state == FieldState::Value || c.state == FieldState::Blank);
    }
}

TEST(FieldReading, FixedColumnsTellTheLineEndInsideAField) {
    const std::string record = "P  533946 4728600  12";  // Y (columns 18-25) cut after two digits
    EXPECT_EQ(readFieldAt(record, 4, 6, kCodeField).state, FieldState::Value);
    EXPECT_EQ(readFieldAt(record, 10, 8, kNumberField).value, "4728600");
    EXPECT_EQ(readFieldAt(record, 18, 8, kNumberField).state, FieldState::Cut);
    EXPECT_EQ(readFieldAt(record, 30, 4, kNumberField).state, FieldState::Blank);
    EXPECT_EQ(readFieldAt(record, 18, 8, kTextField).value, "  12");
    EXPECT_EQ(nulOffset(record), std::string_view::npos);
    EXPECT_EQ(nulOffset(std::string("P\0", 2)), 1u);
}

// A double-byte character across a number's edge ("０" over the last digit of X, columns 10-17) leaves
// half of it in the field: damage, never the shorter number the digits before it make. A text keeps the
// characters whole within it.
TEST(FieldReading, HalfADoubleByteCharacterInANumberIsDamage) {
    const std::string record = "P  533946 472860\x82\x4f 1260000";
    EXPECT_EQ(readFieldAt(record, 10, 8, kNumberField).state, FieldState::Damaged);
    EXPECT_EQ(readFieldAt(record, 18, 8, kNumberField).state, FieldState::Damaged);
    EXPECT_EQ(readFieldAt(record, 10, 8, kTextField).value, " 472860");
}

TEST(FieldReading, MessagesNameFileLineAndColumn) {
    const ReadPosition at{"in.txt", 7, true};
    const std::string bytes = "  47.8600";
    const FieldRead damaged = readField(bytes, kNumberField);
    EXPECT_EQ(fieldFaultText(at, damaged, bytes, 10, 17, 30),
              "入力ファイル in.txt の 7行目の10桁目からの値「47.8600」が数値ではありません。");
    const std::string nul("  47\0" "8600", 9);
    EXPECT_EQ(fieldFaultText(at, readField(nul, kNumberField), nul, 10, 17, 30),
              "入力ファイル in.txt の 7行目の14桁目にNUL文字があります。");
    EXPECT_EQ(fieldFaultText(at, readField("  12", kNumberField, true), "  12", 18, 25, 21),
              "入力ファイル in.txt の 7行目のレコードが途中で切れています（長さ21、項目の配置は25桁目まで）。");
    EXPECT_EQ(fieldFaultText(at, readField(" 12", kNumberField), " 12", 1, 3, 3), "");
    EXPECT_EQ(notNumberItemText(at, 9, " 3-.16 "), "入力ファイル in.txt の 7行目の9番目の項目の値「3-.16」が数値ではありません。");
    EXPECT_EQ(notNumberText(at, 3, "\x85\x01"), "入力ファイル in.txt の 7行目の3桁目からの値「??」が数値ではありません。");
}
