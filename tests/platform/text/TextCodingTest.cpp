// Shift-JIS files are read, UTF-8 files refused, though the two codings overlap: a line that reads both
// ways takes the coding its file shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors/RunTimeError.h"
#include "platform/text/LineReader.h"
#include "platform/text/TextCoding.h"

using namespace velmora::text;
namespace fs = std::filesystem;

namespace {

// Names of people and places whose Shift-JIS bytes are also valid UTF-8.
const char* const kNamesThatAreUtf8Too[] = {
    "\xED\x95\x8E\x52",  // 﨑山 (U+D54E and "R" as UTF-8)
    "\xED\x9E\x8E\x52",  // 德山
    "\xED\x81\x93\x63",  // 增田
    "\xEA\xA0\x93\x63",  // 槇田 (U+A813)
    "\xE7\xB2\x93\x63",  // 邊田 (U+7C93, an ideograph that Shift-JIS lacks)
};
// Shift-JIS 縺ゅ＞, whose bytes are あい in UTF-8: a line of it alone cannot tell.
const std::string kSjisReadingAsUtf8Kana = "\xE3\x81\x82\xE3\x81\x84";
const std::string kSjisTokyo = "\x93\x8C\x8B\x9E";         // 東京 in Shift-JIS: no UTF-8
const std::string kUtf8Tokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";  // 東京 in UTF-8: CP932 pairs and kana too
const std::string kUtf8A = "\xE3\x81\x82";                  // あ in UTF-8: its last byte a lone lead byte

TEST(LineCoding, TellsEachCodingOnlyWhereALineReadsOneWay) {
    struct Case {
        std::string bytes;
        LineCoding coding;
    };
    std::vector<Case> cases = {
        {"P  533945 5000000 1300000", LineCoding::Plain},
        {"\xC3\xB1 \xB1\xB2\xB3", LineCoding::ShiftJis},  // ﾃｱ ｱｲｳ: the kana pair reads as ñ, the rest not at all
        {"\xC3\xB1", LineCoding::Plain},                  // ﾃｱ alone tells nothing
        {kSjisTokyo + " \xB1\xB2\xB3", LineCoding::ShiftJis},
        {kSjisReadingAsUtf8Kana + " 1234", LineCoding::Either},
        {kUtf8Tokyo, LineCoding::Either},
        {kUtf8A + " 1", LineCoding::Utf8},
        {"\xEF\xBB\xBFH  W07", LineCoding::Utf8},  // the UTF-8 byte order mark
        {"abc\x80xyz", LineCoding::NotCp932},
        {"abc\x93", LineCoding::NotCp932},  // a lead byte alone
        {"\x93\x20", LineCoding::NotCp932},  // a trail byte below 0x40
        {"\xFD\x40", LineCoding::NotCp932},
    };
    for (const char* name : kNamesThatAreUtf8Too) cases.push_back({std::string("T  ") + name + "  1200", LineCoding::ShiftJis});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(lineCoding(c.bytes), c.coding);
        if (c.coding != LineCoding::Utf8 && c.coding != LineCoding::NotCp932) EXPECT_TRUE(isCp932Text(c.bytes));
    }
}

// Names whose Shift-JIS bytes read as UTF-8 Japanese text too: a second-level kanji whose trail byte,
// with the next kanji's lead byte, completes a UTF-8 ideograph, and that kanji's trail byte an ASCII
// letter. Read as UTF-8 they yield at most what they yield as Shift-JIS.
struct Reading {
    const char* text;
    std::string bytes;
    std::size_t shiftJis, utf8;
};
const std::vector<Reading> kShiftJisNamesReadingAsUtf8Too = {
    {"豐田", "\xE6\xB2\x93\x63", 1, 1},  // 沓 and "c" as UTF-8
    {"關山", "\xE8\x90\x8E\x52", 1, 1},  // 萎R
    {"邉本", "\xE7\xB3\x96\x7B", 1, 1},  // 糖{
};
// Running text in UTF-8 whose bytes are CP932 pairs too.
const std::vector<Reading> kUtf8TextReadingAsShiftJisToo = {
    {"東京", "\xE6\x9D\xB1\xE4\xBA\xAC", 0, 2},
    {"東京都", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", 0, 3},
    {"ひらがな", "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA", 2, 4},
};

TEST(ReadingWeights, CountTheRunningJapaneseTextOfEachReading) {
    for (const auto* table : {&kShiftJisNamesReadingAsUtf8Too, &kUtf8TextReadingAsShiftJisToo})
        for (const Reading& r : *table) {
            SCOPED_TRACE(r.text);
            ASSERT_EQ(lineCoding("T  " + r.bytes + "  1200"), LineCoding::Either);
            const ReadingWeights w = readingWeights("T  " + r.bytes + "  1200");
            EXPECT_EQ(w.shiftJis, r.shiftJis);
            EXPECT_EQ(w.utf8, r.utf8);
        }
    // Half-width katakana and the second level count for nothing; kana, punctuation, full-width letters,
    // digits and the first level count once each.
    const Reading shiftJisOnly[] = {
        {"ｱｲｳ", "\xB1\xB2\xB3", 0, 0},
        {"漾", "\xE0\x40", 0, 0},
        {"あア、Ａ１東", "\x82\xA0\x83\x41\x81\x41\x82\x60\x82\x50\x93\x8C", 6, 0},
    };
    for (const Reading& r : shiftJisOnly) {
        SCOPED_TRACE(r.text);
        const ReadingWeights w = readingWeights(r.bytes);
        EXPECT_EQ(w.shiftJis, r.shiftJis);
        EXPECT_EQ(w.utf8, r.utf8);
    }
}

class FileCoding : public ::testing::Test {
protected:
    ~FileCoding() override { fs::remove(path_); }

    // The lines read, or the refusal's text.
    std::string read(const std::vector<std::string>& lines) {
        {
            std::ofstream out(path_, std::ios::binary | std::ios::trunc);
            for (const std::string& l : lines) out << l << "\r\n";
        }
        std::string got;
        try {
            LineReader r(path_);
            for (std::string line; r.next(line);) got += line + "|";
        } catch (const velmora::RunTimeError& e) {
            return e.description();
        }
        return got;
    }
    std::string refusedAsUtf8(int line) const {
        return "入力ファイル " + path_ + " の " + std::to_string(line) +
               "行目はUTF-8の文字で書かれています。Shift-JIS（CP932）のファイルを指定してください。";
    }

    const std::string path_ = (fs::temp_directory_path() / ("velmora-coding-" + std::to_string(::getpid()))).string();
};

TEST_F(FileCoding, AShiftJisFileWhoseOnlyDoubleByteTextIsANameThatIsUtf8TooIsRead) {
    for (const char* name : kNamesThatAreUtf8Too) {
        SCOPED_TRACE(name);
        const std::string record = std::string("T  ") + name + "  1200";
        EXPECT_EQ(read({"H  W07", record, "T  x  1"}), "H  W07|" + record + "|T  x  1|");
    }
}

// When no line tells, the file is what gives more running Japanese text; a tie is Shift-JIS.
TEST_F(FileCoding, AFileWhereNoLineTellsIsTheCodingThatGivesMoreJapaneseText) {
    std::vector<std::string> names = {"H  W07"}, texts = {"H  W07"};
    for (const Reading& r : kShiftJisNamesReadingAsUtf8Too) {
        SCOPED_TRACE(r.text);
        const std::string record = "T  " + r.bytes + "  1200";
        EXPECT_EQ(read({"H  W07", record}), "H  W07|" + record + "|");
        names.push_back(record);
    }
    std::string all;
    for (const std::string& l : names) all += l + "|";
    EXPECT_EQ(read(names), all);
    for (const Reading& r : kUtf8TextReadingAsShiftJisToo) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(read({"H  W07", "T  " + r.bytes}), refusedAsUtf8(2));
        texts.push_back("T  " + r.bytes);
    }
    EXPECT_EQ(read(texts), refusedAsUtf8(2));
    // Names and text together: the text outweighs the names.
    texts.insert(texts.end(), names.begin() + 1, names.end());
    EXPECT_EQ(read(texts), refusedAsUtf8(2));
}

TEST_F(FileCoding, ALineThatReadsEitherWayIsShiftJisWhenAnyLineOfItsFileTellsShiftJis) {
    const std::string either = "T  " + kSjisReadingAsUtf8Kana;
    // The telling line after it, or before it.
    EXPECT_EQ(read({"H", either, "T  " + kSjisTokyo}), "H|" + either + "|T  " + kSjisTokyo + "|");
    EXPECT_EQ(read({"T  " + kSjisTokyo, either, either}), "T  " + kSjisTokyo + "|" + either + "|" + either + "|");
}

TEST_F(FileCoding, AFileWhoseDoubleByteTextIsUtf8ThroughoutIsRefusedAtItsFirstLineOfIt) {
    EXPECT_EQ(read({"H  W07", "T  " + kUtf8Tokyo, "T  " + kSjisReadingAsUtf8Kana}), refusedAsUtf8(2));
    // A later line that reads only as UTF-8 tells the file's coding for the earlier one.
    EXPECT_EQ(read({"H", "T  " + kUtf8Tokyo, "T", "T  " + kUtf8A + " 1", "T  " + kSjisTokyo}), refusedAsUtf8(2));
    EXPECT_EQ(read({"\xEF\xBB\xBFH  W07", "T  1"}), refusedAsUtf8(1));
    // A Shift-JIS file is still refused at a line that only UTF-8 reads.
    EXPECT_EQ(read({"T  " + kSjisTokyo, "T  " + kUtf8A + " 1"}), refusedAsUtf8(2));
}

}  // namespace
