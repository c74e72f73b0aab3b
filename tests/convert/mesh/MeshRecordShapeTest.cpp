// A mesh record is converted only when it matches its layout as a whole: damage that changes its shape (a
// byte put in, a full-width digit or a half-width katakana typed into a code or number, a kind in lower
// case or moved, a control byte, a code no mesh has, a character across an item's edge) refuses the job
// naming file, line and column, where it would otherwise give values the file does not hold. Values at
// the edges of their fields convert exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/convert/mesh/MeshFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Lines = std::vector<std::string>;

// The items of the generated records: 行政コード (a code) 15-19, 面積 (a number) 20-26, 区分 (a text of
// double-byte characters) 27-34, 予備 (a number) 35-37.
class MeshRecordShape : public MeshFixture {
protected:
    // The file of two records, the first one changed by `damage` (its CP932 line, without line end). Its
    // header states the line width (columns 30-33) the sound records keep, 37.
    std::string file(const std::function<void(std::string&)>& damage) {
        gen::MeshFileModel m = gen::makeMeshFileModel(options());
        Lines lines = gen::formatMeshFile(m);
        lines[0].replace(29, 4, "  37");
        damage(lines[1]);
        const std::string path = program_.file("in/a.txt");
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) f << l << "\r\n";
        return path;
    }
    static gen::MeshFileOptions options() {
        gen::MeshFileOptions o;
        o.records = 2;
        return o;
    }
    // The item values of the first cell's "DBFITEM" line, after its three code values.
    std::vector<std::string> firstCellItems() {
        const auto lines = keyed(header(), "DBFITEM");
        if (lines.empty()) return {};
        std::vector<std::string> v;
        std::stringstream ss(lines[0].substr(std::string("DBFITEM,").size()));
        for (std::string x; std::getline(ss, x, ',');) v.push_back(x);
        if (lines[0].back() == ',') v.push_back("");
        return {v.begin() + 3, v.end()};
    }
};

std::string cp932(const char* utf8) { return text::toCp932(utf8); }

TEST_F(MeshRecordShape, ARecordThatDoesNotMatchItsLayoutRefusesTheJobNamingLineAndColumn) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string told;  // from "の 2行目" on
    } cases[] = {
        {"a full-width digit in the cell code", [](std::string& l) { l.replace(11, 2, cp932("３")); },
         "の6桁目からのメッシュコード「533900３」に数字でない文字があります。"},
        {"a second-level digit 8 in the cell code", [](std::string& l) { l[9] = '8'; },
         "の6桁目からのメッシュコード「53398000」はどのメッシュの範囲にもありません（1次メッシュの上2桁は30～68、下2桁は22～54、"
         "2次メッシュの各桁は0～7）。"},
        {"a full-width digit in the mesh size", [](std::string& l) { l.replace(3, 2, cp932("３")); },
         "の4桁目からの値「３」が数値ではありません。"},
        {"a full-width digit in a code item", [](std::string& l) { l.replace(17, 2, cp932("１")); },
         "の15桁目からの値「131１」が数値ではありません。"},
        {"a half-width katakana in a number", [](std::string& l) { l[25] = '\xB1'; },
         "の20桁目からの値「"},
        // A digit lost and the next field's first byte moved in: the number would be written as 1234.
        {"a blank after a number's digits", [](std::string& l) { l.replace(19, 7, "  1234 "); },
         "の20桁目からの数値「  1234 」が右詰めではありません（数値の後に空白があります）。"},
        {"a control byte in a text", [](std::string& l) { l.replace(26, 2, "\x1A "); }, "の27桁目に制御文字があります。"},
        {"a double-byte character across a text's end", [](std::string& l) { l.replace(26, 10, cp932(" 北海道南")); },
         "の35桁目で2バイト文字が項目の境目をまたいでいます（レコードの桁がずれています）。"},
        // 面積 gets 行政コード's last digit and its own 0 moves out: read as 1 were it not for its alignment.
        {"a byte put in before the items", [](std::string& l) { l.insert(13, " "); },
         "の20桁目からの数値「1      」が右詰めではありません（数値の後に空白があります）。"},
        // Every field still reads as a value of its kind: the line width alone tells.
        {"a byte put in after the items", [](std::string& l) { l.insert(l.find_last_not_of(' ') + 1, "0"); },
         "のレコードが長すぎます（長さ38、レコードは37桁目まで）。"},
        {"the kind in lower case", [](std::string& l) { l[0] = 'm'; },
         "はこのファイルのレコードではありません（1桁目からの種別「m」）。"},
        {"the kind after a blank", [](std::string& l) { l.insert(0, " "); },
         "はこのファイルのレコードではありません（1桁目からの種別「 M」）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        ui_.answer(Answer::Ok);
        const std::string path = file(c.damage);
        EXPECT_FALSE(convert({path}));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, "Error: ModMesh (MakeShapeMESHFileData)");
        EXPECT_EQ(ui_.boxes()[0].text.substr(0, ("入力ファイル " + path + " の 2行目" + c.told).size()),
                  "入力ファイル " + path + " の 2行目" + c.told);
        EXPECT_EQ(writerRuns(), 0);
    }
}

TEST_F(MeshRecordShape, ValuesAtTheEdgesOfTheirFieldsConvertExactly) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit;
        std::vector<std::string> items;  // 行政コード, 面積, 区分, 予備
    } cases[] = {
        {"leading zeros, a negative number filling its field, a text of whole characters filling its field",
         [](std::string& l) { l.replace(14, 23, "00001-999999" + cp932("北海道南") + "999"); },
         {"00001", "-999999", "北海道南", "999"}},
        {"a mark without digits for a number, blank fields", [](std::string& l) { l.replace(14, 23, "     *******" + std::string(11, ' ')); },
         {"", "*******", "", ""}},
        {"the record's trailing blanks trimmed away", [](std::string& l) { l.replace(14, 23, "13101      7" + cp932("好漁")); },
         {"13101", "7", "好漁", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        ASSERT_TRUE(convert({file(c.edit)}));
        EXPECT_TRUE(ui_.boxes().empty());
        EXPECT_EQ(firstCellItems(), c.items);
    }
}

// A record short of its full length that ends in a blank lost bytes inside (trimming takes every blank at
// the end), its later fields moved into their neighbours' columns: a digit of 面積 lost, or a whole item.
// The full length is the layout's, or, where the records run past their items (cells of a code after
// the items, as a land-use file's totals are followed by its 1/10 cells), the length the file's records
// keep. An editor's trimmed records, each ending in a non-blank, read as the whole ones.
TEST_F(MeshRecordShape, ARecordShortOfItsLengthEndingInABlankLostBytesAndIsRefused) {
    struct Case {
        const char* what;
        std::string tail;  // after every record's items
        std::function<void(std::string&)> edit;  // of the second record
        std::string told;  // from "の 3行目" on; empty: converts
    } cases[] = {
        {"a digit of 面積 lost, 予備 blank", "", [](std::string& l) { l.replace(34, 3, "   "); l.erase(24, 1); },
         "のレコードが短すぎます（長さ36、このファイルのレコードは37桁）。途中の文字が抜けています。"},
        {"a whole item lost, 予備 blank", "", [](std::string& l) { l.replace(34, 3, "   "); l.erase(14, 5); },
         "のレコードが短すぎます（長さ32、このファイルのレコードは37桁）。途中の文字が抜けています。"},
        {"a byte lost from the cells after the items", "5AF1    ", [](std::string& l) { l.erase(38, 1); },
         "のレコードが短すぎます（長さ44、このファイルのレコードは45桁）。途中の文字が抜けています。"},
        {"the cells after the items trimmed", "5AF1    ", [](std::string& l) { l.resize(l.find_last_not_of(' ') + 1); }, ""},
        {"a record trimmed of its blank last item", "", [](std::string& l) {
             l.replace(34, 3, "   ");
             l.resize(l.find_last_not_of(' ') + 1);
         }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        if (!c.told.empty()) ui_.answer(Answer::Ok);
        gen::MeshFileOptions o = options();
        o.records = 3;
        Lines lines = gen::formatMeshFile(gen::makeMeshFileModel(o));
        for (std::size_t k = 1; k < lines.size(); ++k) lines[k] += c.tail;
        c.edit(lines[2]);
        const std::string path = program_.file("in/a.txt");
        {
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            for (const std::string& l : lines) f << l << "\r\n";
        }
        EXPECT_EQ(convert({path}), c.told.empty());
        if (c.told.empty()) {
            EXPECT_TRUE(ui_.boxes().empty());
            EXPECT_EQ(keyed(header(), "DBFITEM").size(), 3u);
            continue;
        }
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + path + " の 3行目" + c.told);
    }
}

// The file's last line without its line end may have been cut at the file's end: short of its full length
// and ending in a blank, it is passed over and told as such a line is, whatever field its lost bytes moved.
TEST_F(MeshRecordShape, TheUnendedLastRecordShortAndEndingInABlankIsPassedOverAndTold) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit;  // of the last record
        std::size_t cells;
    } cases[] = {
        {"a digit of 面積 lost, 予備 blank", [](std::string& l) { l.replace(34, 3, "   "); l.erase(24, 1); }, 2},
        {"whole", [](std::string&) {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        conversionState().FewerRecordNotices.clear();
        gen::MeshFileOptions o = options();
        o.records = 3;
        Lines lines = gen::formatMeshFile(gen::makeMeshFileModel(o));
        c.edit(lines.back());
        const std::string path = program_.file("in/a.txt");
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        bytes.resize(bytes.size() - 2);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_TRUE(convert({path}));
        EXPECT_TRUE(ui_.boxes().empty());
        EXPECT_EQ(keyed(header(), "DBFITEM").size(), c.cells);
        if (c.cells == 3) {
            EXPECT_TRUE(conversionState().FewerRecordNotices.empty());
            continue;
        }
        EXPECT_THAT(conversionState().FewerRecordNotices,
                    ElementsAre("入力ファイル " + path +
                                " の 4行目は行末の改行がなく、項目の途中で終わっているため変換しませんでした。"
                                "ファイルが途中で切れている可能性があります。"));
    }
}

// A record repeated byte for byte (trailing blanks aside) is one record: written once, logged and told
// before the closing question, in every layer, the mountain layer too, whose records stand per mountain
// and so may share a cell. Where a file holds one record per cell, a code met again with other content is
// damage naming both lines; in the mountain layer it is another mountain of the cell.
TEST_F(MeshRecordShape, ARecordRepeatedIsWrittenOnceAndACodeAgainWithOtherContentIsToldByLayer) {
    const std::string kRepeated = " の 3行目は前の行と同じ内容のレコード（重複）のため変換しませんでした。";
    struct Case {
        const char* layerName;
        bool sameContent;
        bool trimmed;      // the repeat without its trailing blanks
        std::size_t cells; // 0: refused
        std::string told;  // the notice or the box, from the file's path on
    } cases[] = {
        {"標高・傾斜度メッシュ", true, false, 2, kRepeated},
        {"標高・傾斜度メッシュ", true, true, 2, kRepeated},
        {"山岳メッシュ", true, false, 2, kRepeated},
        {"標高・傾斜度メッシュ", false, false, 0,
         " の 3行目のメッシュコード「53390000」は2行目のレコードと同じですが、内容が異なります。"},
        {"山岳メッシュ", false, false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layerName) + (c.sameContent ? " same" : " other") + (c.trimmed ? " trimmed" : ""));
        ui_.clearRecords();
        conversionState().FewerRecordNotices.clear();
        if (c.cells == 0) ui_.answer(Answer::Ok);
        layer(3, 0).Name = text::toCp932(c.layerName);
        gen::MeshFileModel m = gen::makeMeshFileModel(options());
        Lines lines = gen::formatMeshFile(m);
        std::string again = lines[1];
        if (c.trimmed) again.resize(again.find_last_not_of(' ') + 1);
        else again += "   ";
        if (!c.sameContent) again.replace(19, 7, "   4321");
        lines.insert(lines.begin() + 2, again);
        const std::string path = program_.file("in/a.txt");
        {
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            for (const std::string& l : lines) f << l << "\r\n";
        }
        const int runs = writerRuns();
        EXPECT_EQ(convert({path}), c.cells != 0);
        if (c.cells != 0) EXPECT_EQ(keyed(header(), "DBFITEM").size(), c.cells);
        else EXPECT_EQ(writerRuns(), runs);
        std::vector<std::string> told(conversionState().FewerRecordNotices.begin(), conversionState().FewerRecordNotices.end());
        for (const auto& box : ui_.boxes()) told.push_back(box.text);
        EXPECT_EQ(told, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{"入力ファイル " + path + c.told});
    }
}

}  // namespace
