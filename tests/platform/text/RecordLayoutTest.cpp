#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/RecordLayout.h"
#include "tests/support/TempFolder.h"

using namespace velmora::text;

namespace {

bool evenDigits(std::string_view digits) { return (digits.back() - '0') % 2 == 0; }

// A small record of every field kind: kind "R" in 1-3, a code 4-7 (even), a coordinate 8-13, a signed
// number 14-17, a text 18-25; 25 bytes, in a file of lines of 30.
constexpr std::array<LayoutField, 4> kFields{{
    {"code", 4, 4, ValueKind::Code, false, evenDigits},
    {"x", 8, 6, ValueKind::Coordinate},
    {"n", 14, 4, ValueKind::Number, true},
    {"name", 18, 8, ValueKind::Text},
}};
constexpr RecordLayout kLayout{"R", 1, 3, 25, kFields, LayoutCut::Byte};
constexpr RecordLayout kCharLayout{"R", 1, 3, 25, kFields, LayoutCut::Character};
constexpr long kLineWidth = 30;

const char* faultName(RecordFaultKind k) {
    switch (k) {
        case RecordFaultKind::None: return "None";
        case RecordFaultKind::Kind: return "Kind";
        case RecordFaultKind::TooLong: return "TooLong";
        case RecordFaultKind::NotNumber: return "NotNumber";
        case RecordFaultKind::Cut: return "Cut";
        case RecordFaultKind::Nul: return "Nul";
        case RecordFaultKind::Control: return "Control";
        case RecordFaultKind::Domain: return "Domain";
        case RecordFaultKind::Straddle: return "Straddle";
        case RecordFaultKind::Short: return "Short";
    }
    return "?";
}

struct Case {
    const char* what;
    std::string record;  // UTF-8, turned into CP932
    RecordFaultKind fault;
    long column;
};

}  // namespace

TEST(RecordLayout, ARecordMatchesItsLayoutAsAWhole) {
    const std::string sound = "R  0012  4567 -12ab      ";
    const Case cases[] = {
        {"sound", sound, RecordFaultKind::None, 0},
        {"text padding missing", "R  0012  4567 -12ab", RecordFaultKind::None, 0},
        {"no text at all", "R  0012  4567 -12", RecordFaultKind::None, 0},
        {"blanks up to the line width", sound + "     ", RecordFaultKind::None, 0},
        {"a blank code", "R        4567 -12", RecordFaultKind::None, 0},
        {"a mark in a number", "R  0012  4567****", RecordFaultKind::None, 0},
        {"double-byte text", "R  0012  4567 -12北海道  ", RecordFaultKind::None, 0},
        // the kind exactly as written
        {"kind in lower case", "r  0012  4567 -12ab      ", RecordFaultKind::Kind, 1},
        {"kind moved", " R 0012  4567 -12ab      ", RecordFaultKind::Kind, 1},
        {"rest of a split record", "北海道", RecordFaultKind::Kind, 1},
        // a byte inserted or removed
        {"byte inserted in the code", "R  00102  4567 -12ab      ", RecordFaultKind::NotNumber, 8},
        {"byte inserted before a full text", "R  0012  4567 -12 abcdefgh", RecordFaultKind::TooLong, 26},
        // a blank before a text with padding to spare reads as another sound text: no layout tells it
        {"blank inserted before a padded text", "R  0012  4567 -12 ab     ", RecordFaultKind::None, 0},
        {"byte removed from the code", "R  012  4567 -12ab      ", RecordFaultKind::NotNumber, 4},
        {"data beyond the length", sound + "x", RecordFaultKind::TooLong, 26},
        {"blanks beyond the line width: padding", sound + "      ", RecordFaultKind::None, 0},
        // shorter than the record yet ending in a blank: no editor trims so
        {"a blank of a text's padding lost", "R  0012  4567 -12ab     ", RecordFaultKind::Short, 24},
        {"trimmed to a blank text", "R  0012  4567 -12 ", RecordFaultKind::Short, 18},
        {"a tab after the data: padding", "R  0012  4567 -12ab\t", RecordFaultKind::None, 0},
        // double-byte and half-width katakana in single-byte fields
        {"full-width digit in a number", "R  0012  4567 １２ab      ", RecordFaultKind::NotNumber, 14},
        {"full-width digits filling a number", "R  0012  4567１２ab      ", RecordFaultKind::NotNumber, 14},
        {"half-width katakana in a code", "R  00ｱ2  4567 -12ab      ", RecordFaultKind::NotNumber, 4},
        {"kanji across a coordinate", "R  0012  45北 -12ab      ", RecordFaultKind::NotNumber, 8},
        // values and bytes no field holds
        {"code outside its domain", "R  0013  4567 -12ab      ", RecordFaultKind::Domain, 4},
        {"blank coordinate", "R  0012       -12ab      ", RecordFaultKind::NotNumber, 8},
        {"coordinate cut before", "R  0012", RecordFaultKind::Cut, 8},
        {"number cut after a digit", "R  0012  4567 -1", RecordFaultKind::Cut, 14},
        {"end mark in a text", "R  0012  4567 -12a\x1A" "b     ", RecordFaultKind::Control, 19},
        {"DEL in a text", "R  0012  4567 -12a\x7F" "b     ", RecordFaultKind::Control, 19},
        {"CR in a text", "R  0012  4567 -12a\rb     ", RecordFaultKind::Control, 19},
        {"NUL anywhere", std::string("R  0012  4567 -12a\0b     ", 25), RecordFaultKind::Nul, 19},
    };
    RecordReading reading(kLayout);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = toCp932(c.record);
        const bool sound = reading.read(record, kLineWidth);
        EXPECT_EQ(sound, c.fault == RecordFaultKind::None);
        EXPECT_STREQ(faultName(reading.fault().kind), faultName(c.fault));
        if (!sound) {
            EXPECT_EQ(reading.fault().column, c.column);
            EXPECT_FALSE(reading.faultText().empty());
        }
    }
}

TEST(RecordLayout, ADoubleByteCharacterAcrossATextsEdgeIsAShiftedRecord) {
    // Two texts side by side, 4-7 and 8-11, counted in bytes: a byte put in or taken out before the edge
    // moves a character across it, which a cut by bytes would drop.
    static constexpr std::array<LayoutField, 2> texts{{{"a", 4, 4, ValueKind::Text}, {"b", 8, 4, ValueKind::Text}}};
    constexpr RecordLayout byByte{"R", 1, 3, 11, texts, LayoutCut::Byte};
    constexpr RecordLayout byChar{"R", 1, 3, 11, texts, LayoutCut::Character};
    const Case cases[] = {
        {"sound", "R  北  道ab", RecordFaultKind::None, 0},
        {"sound, a character on each side of the edge", "R  北海道ab", RecordFaultKind::None, 0},
        {"a blank of the first text's padding taken out", "R  北 道ab", RecordFaultKind::Straddle, 8},
        {"a byte put before the first text", "R  x北海道ab", RecordFaultKind::Straddle, 8},
        {"a character across the second text's end", "R  北  xab道", RecordFaultKind::Straddle, 12},
    };
    RecordReading reading(byByte);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reading.read(toCp932(c.record)), c.fault == RecordFaultKind::None);
        EXPECT_STREQ(faultName(reading.fault().kind), faultName(c.fault));
        EXPECT_EQ(reading.fault().column, c.column);
    }
    // Counted in characters, no character has halves in the columns.
    RecordReading characters(byChar);
    EXPECT_TRUE(characters.read(toCp932("R  北海道ab")));
    EXPECT_EQ(recordFaultText({"/d/x.txt", 3, true}, {RecordFaultKind::Straddle, 8, {}, 11, 0}),
              "入力ファイル /d/x.txt の 3行目の8桁目で2バイト文字が項目の境目をまたいでいます（レコードの桁がずれています）。");
}

TEST(RecordLayout, FieldsAreTheValuesTheRecordHolds) {
    RecordReading reading(kLayout);
    const std::string record = toCp932("R  0012  4567 -12北海道  ");
    ASSERT_TRUE(reading.read(record, kLineWidth));
    EXPECT_EQ(reading.field(0).value, "0012");
    EXPECT_EQ(reading.wholeNumber(1), 4567);
    EXPECT_EQ(reading.wholeNumber(2), -12);
    EXPECT_EQ(fromCp932(reading.field(3).value), "北海道  ");
}

TEST(RecordLayout, CharacterColumnsCountADoubleByteCharacterOnce) {
    // A kanji in the text before the record's end: by character the record keeps within its 25 columns; by
    // byte it runs two bytes past them (no blank at the end, which would be padding either way).
    const std::string record = toCp932("R  0012  4567 -12北海道abcd");
    RecordReading byChar(kCharLayout), byByte(kLayout);
    EXPECT_TRUE(byChar.read(record, 25));
    EXPECT_FALSE(byByte.read(record, 25));
    EXPECT_EQ(byByte.fault().kind, RecordFaultKind::TooLong);
}

TEST(RecordLayout, OnlyTheFieldsThatCountMakeTheRecord) {
    // Points of a vertex line: the count states two; a third standing after them is a byte too many.
    static constexpr std::array<LayoutField, 4> points{{
        {"x1", 1, 4, ValueKind::Coordinate}, {"y1", 5, 4, ValueKind::Coordinate},
        {"x2", 9, 4, ValueKind::Coordinate}, {"y2", 13, 4, ValueKind::Coordinate},
    }};
    constexpr RecordLayout vertexLine{"", 1, 0, 0, points, LayoutCut::Character};
    RecordReading reading(vertexLine);
    EXPECT_TRUE(reading.read("   1   2   3   4", 16));
    EXPECT_TRUE(reading.read("   1   2", 16, 2));
    EXPECT_TRUE(reading.read("   1   2        ", 16, 2));
    EXPECT_FALSE(reading.read("   1   2   3   4", 16, 2));
    EXPECT_EQ(reading.fault().kind, RecordFaultKind::TooLong);
    EXPECT_EQ(reading.fault().column, 12);
}

TEST(RecordLayout, RefusalsNameFileLineAndColumn) {
    const ReadPosition at{"/d/x.txt", 7, true};
    RecordFault f{RecordFaultKind::Domain, 4, "0013", 25, 0};
    EXPECT_EQ(recordFaultText(at, f), "入力ファイル /d/x.txt の 7行目の4桁目からのコード「0013」はありえない値です。");
    f = {RecordFaultKind::TooLong, 26, {}, 26, 25};
    EXPECT_EQ(recordFaultText(at, f), "入力ファイル /d/x.txt の 7行目のレコードが長すぎます（長さ26、レコードは25桁目まで）。");
    f = {RecordFaultKind::Control, 19, {}, 25, 0};
    EXPECT_EQ(recordFaultText(at, f), "入力ファイル /d/x.txt の 7行目の19桁目に制御文字があります。");
    EXPECT_EQ(notRecordText(at, "r  "), "入力ファイル /d/x.txt の 7行目はこのファイルのレコードではありません（1桁目からの種別「r  」）。");
}

TEST(RecordLayout, ARecordShortOfTheLengthItsFileKeepsLostBytesInside) {
    // A layout of no stated length: the file's records tell it. Records padded to 25 bytes, some trimmed.
    static constexpr std::array<LayoutField, 2> fields{{{"n", 4, 4, ValueKind::Number}, {"name", 8, 18, ValueKind::Text}}};
    constexpr RecordLayout kind{"R", 1, 3, 0, fields, LayoutCut::Byte};
    const std::string full = "R     1abc               ";  // 25
    struct FileCase {
        const char* what;
        std::vector<std::string> records;
        long kept;
    };
    const FileCase files[] = {
        {"every record padded", {full, full, "R     2xyz               "}, 25},
        {"every record trimmed", {"R     1abc", "R     2xy"}, 0},
        {"one record lost a blank", {full, full, "R     1abc              "}, 25},
        {"one record gained one: the common length holds", {full, full + " ", full}, 25},
        {"as common: the longer", {full, full.substr(0, 24)}, 25},
        {"by character", {toCp932("R     1北海道           ")}, 21},
    };
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.what);
        KeptLength kept;
        const LayoutCut cut = std::string_view(f.what) == "by character" ? LayoutCut::Character : LayoutCut::Byte;
        for (const std::string& r : f.records) kept.note(r, cut);
        EXPECT_EQ(kept.length(), f.kept);
    }
    const Case cases[] = {
        {"full", full, RecordFaultKind::None, 0},
        {"trimmed", "R     1abc", RecordFaultKind::None, 0},
        {"trimmed to the number", "R     1", RecordFaultKind::None, 0},
        {"padding of the text lost", full.substr(0, 21), RecordFaultKind::Short, 21},
        {"a letter of the text lost", "R     1ab               ", RecordFaultKind::Short, 24},
        {"blanks beyond: padding", full + "   ", RecordFaultKind::None, 0},
    };
    RecordReading reading(kind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reading.setFullLength(25);
        EXPECT_EQ(reading.read(c.record), c.fault == RecordFaultKind::None);
        EXPECT_STREQ(faultName(reading.fault().kind), faultName(c.fault));
        EXPECT_EQ(reading.fault().column, c.column);
    }
    // Where nothing tells the full length, a short record is what it is.
    reading.setFullLength(0);
    EXPECT_TRUE(reading.read(full.substr(0, 21)));
    EXPECT_EQ(recordFaultText({"/d/x.txt", 3, true}, {RecordFaultKind::Short, 21, {}, 21, 25}),
              "入力ファイル /d/x.txt の 3行目のレコードが短すぎます（長さ21、このファイルのレコードは25桁）。途中の文字が抜けています。");
}

// The file's last line without its line end may have lost its end with the file's: one that stops before
// the last number every whole record holds (column 17), ends inside a field, or is short and ends in a
// blank was cut there; one that keeps that number is a line an editor trimmed. With its line end every line
// is judged as any record is.
TEST(RecordLayout, TheFilesUnendedLastLineStoppingBeforeItsLastNumberIsCutAtTheFilesEnd) {
    const velmora::testsupport::TempFolder folder("recordlayout");
    const std::string full = "R  0012  4567 -12ab      ";
    const struct {
        const char* what;
        std::string record;
        bool lineEnd;
        RecordFaultKind fault;
        bool cutAtFileEnd;
    } cases[] = {
        {"whole", full, false, RecordFaultKind::None, false},
        {"trimmed after its text", "R  0012  4567 -12ab", false, RecordFaultKind::None, false},
        {"trimmed to its last number", "R  0012  4567 -12", false, RecordFaultKind::None, false},
        {"cut before its last number", "R  0012  4567", false, RecordFaultKind::None, true},
        {"cut inside its last number", "R  0012  4567 -1", false, RecordFaultKind::Cut, true},
        {"cut inside its text's padding", full.substr(0, 21), false, RecordFaultKind::Short, true},
        {"cut before its last number, a line end", "R  0012  4567", true, RecordFaultKind::None, false},
        {"cut inside its last number, a line end", "R  0012  4567 -1", true, RecordFaultKind::Cut, false},
        {"bytes lost inside, a line end", full.substr(0, 21), true, RecordFaultKind::Short, false},
        {"a digit garbled", "R  0012  4567 -1x", false, RecordFaultKind::NotNumber, false},
    };
    RecordReading reading(kLayout);
    EXPECT_EQ(reading.reach(), 17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("r.txt");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "H\r\n" << full << "\r\n" << c.record << (c.lineEnd ? "\r\n" : "");
        LineReader in(path);
        std::string line;
        while (in.next(line) && in.lineNumber() < 3) {
        }
        EXPECT_EQ(reading.read(line, kLineWidth), c.fault == RecordFaultKind::None);
        EXPECT_STREQ(faultName(reading.fault().kind), faultName(c.fault));
        EXPECT_EQ(reading.cutAtFileEnd(), c.cutAtFileEnd);
    }
}

// A kind whose every record holds its last number, right-aligned, closing it: a line that ends before its
// length was cut at a field's edge, its line end kept or not, and is told as a cut record.
TEST(RecordLayout, ARecordThatReachesItsLengthIsCutWhenItEndsSooner) {
    static constexpr std::array<LayoutField, 2> fields{{{"key", 4, 4, ValueKind::Number}, {"amount", 8, 5, ValueKind::Number}}};
    constexpr RecordLayout closed{"D", 1, 3, 12, fields, LayoutCut::Byte, true};
    const Case cases[] = {
        {"whole", "D     1  250", RecordFaultKind::None, 0},
        {"a blank amount, whole", "D     1     ", RecordFaultKind::None, 0},
        {"cut before the amount", "D     1", RecordFaultKind::Cut, 8},
        {"the amount's padding trimmed", "D     1   ", RecordFaultKind::Cut, 11},
        {"cut inside the amount", "D     1  25", RecordFaultKind::Cut, 8},
    };
    RecordReading reading(closed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reading.read(c.record), c.fault == RecordFaultKind::None);
        EXPECT_STREQ(faultName(reading.fault().kind), faultName(c.fault));
        EXPECT_EQ(reading.fault().column, c.column);
    }
    reading.read("D     1");
    EXPECT_EQ(recordFaultText({"/d/x.txt", 4, true}, reading.fault()),
              "入力ファイル /d/x.txt の 4行目のレコードが途中で切れています（長さ7、項目の配置は12桁目まで）。");
}

// One field cut as the reading cuts it, the rest of the record not judged.
TEST(RecordLayout, OneFieldIsCutWithoutJudgingTheRecord) {
    const RecordReading reading(kLayout);
    EXPECT_EQ(reading.cut("R  0012\x01\x02garbage and more than its line width allows", 0), "0012");
    EXPECT_EQ(reading.cut("R  00", 0), "00");
    EXPECT_EQ(reading.cut("R", 0), "");
    const RecordReading byChar(kCharLayout);
    EXPECT_EQ(byChar.cut(toCp932("R  0012  4567 -12漢字ab"), 3), toCp932("漢字ab"));
}

// A catalogue item's field from column 4: a double-byte or half-width katakana character in a number is no
// number, with digits beside it or none (a full-width digit is no mark that stands for none); a code item
// holds digits as a number without sign does, or a name in any characters, kept as its text, cut as a text.
TEST(RecordLayout, ACatalogueNumberHoldsDigitsAloneAndACodeItsDigitsOrAName) {
    const struct {
        const char* what;
        const char* field;  // UTF-8: the field, then the record's end
        long width;
        ValueKind kind;
        RecordFaultKind fault;
        const char* kept;   // the field's bytes trimmed (UTF-8)
    } cases[] = {
        {"digits", "  1947   ", 6, ValueKind::Number, RecordFaultKind::None, "1947"},
        {"a mark", " *****   ", 6, ValueKind::Number, RecordFaultKind::None, "*****"},
        {"full-width digits alone", "１９４７   ", 8, ValueKind::Number, RecordFaultKind::NotNumber, nullptr},
        {"half-width katakana alone", "    ｱ    ", 6, ValueKind::Number, RecordFaultKind::NotNumber, nullptr},
        {"a full-width digit among digits", "  19４   ", 6, ValueKind::Number, RecordFaultKind::NotNumber, nullptr},
        {"a code of digits", "013101   ", 6, ValueKind::CodeOrName, RecordFaultKind::None, "013101"},
        {"a code right-aligned", "  3101   ", 6, ValueKind::CodeOrName, RecordFaultKind::None, "3101"},
        {"a blank code", "         ", 6, ValueKind::CodeOrName, RecordFaultKind::None, ""},
        {"a code named in kanji", "東京都   ", 6, ValueKind::CodeOrName, RecordFaultKind::None, "東京都"},
        {"a code in full-width digits", "０１３１   ", 8, ValueKind::CodeOrName, RecordFaultKind::None, "０１３１"},
        {"a code of digits and a full-width one", "01310１   ", 7, ValueKind::CodeOrName, RecordFaultKind::NotNumber, nullptr},
        {"a code of digits and a letter", "013A01   ", 6, ValueKind::CodeOrName, RecordFaultKind::NotNumber, nullptr},
        {"a code cut after a digit", "0131", 6, ValueKind::CodeOrName, RecordFaultKind::Cut, nullptr},
        {"a name across the code's end", "東京都   ", 5, ValueKind::CodeOrName, RecordFaultKind::Straddle, nullptr},
        {"a control byte in a name", "東\x01京   ", 6, ValueKind::CodeOrName, RecordFaultKind::Control, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordReading reading({"P", 1, 3, 0, {}, LayoutCut::Byte}, {{"item", 4, c.width, c.kind, true}});
        const std::string record = "P  " + toCp932(c.field);
        EXPECT_EQ(reading.read(record), c.fault == RecordFaultKind::None);
        EXPECT_STREQ(faultName(reading.fault().kind), faultName(c.fault));
        if (c.kept) {
            EXPECT_EQ(fromCp932(trimBlanks(reading.field(0).bytes)), c.kept);
        }
    }
    // Refused as any number is, naming the field's first column and what it holds.
    RecordReading code({"P", 1, 3, 0, {}, LayoutCut::Byte}, {{"item", 4, 7, ValueKind::CodeOrName}});
    const std::string garbled = toCp932("P  01310１");
    ASSERT_FALSE(code.read(garbled));
    EXPECT_EQ(recordFaultText({"/d/x.txt", 3, true}, code.fault()),
              "入力ファイル /d/x.txt の 3行目の4桁目からの値「01310１」が数値ではありません。");
}

// A number without sign reaches the file's last column for the last line's judgement only where the layout
// says every whole record holds it there; a code item never does, as it may hold a name, left-aligned.
TEST(RecordLayout, TheReachCountsSignedReachedNumbersAndCoordinatesOnly) {
    const struct {
        const char* what;
        LayoutField last;
        long reach;
    } cases[] = {
        {"a signed number", {"n", 8, 4, ValueKind::Number, true}, 11},
        {"a number said to be reached", {.name = "n", .start = 8, .width = 4, .kind = ValueKind::Number, .reached = true}, 11},
        {"a coordinate", {"n", 8, 4, ValueKind::Coordinate}, 11},
        {"a number without sign", {"n", 8, 4, ValueKind::Number}, 7},
        {"a code item", {"n", 8, 4, ValueKind::CodeOrName}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordReading reading({"P", 1, 3, 0, {}, LayoutCut::Byte},
                                    {{.name = "x", .start = 4, .width = 4, .kind = ValueKind::Number, .reached = true}, c.last});
        EXPECT_EQ(reading.reach(), c.reach);
    }
}
