// A mesh record is converted only when it matches its layout as a whole: damage that changes its shape (a
// byte put in, a full-width digit or a half-width katakana typed into a code or number, a kind in lower
// case or moved, a control byte, a code no mesh has, a character across an item's edge) refuses the job
// naming file, line and column, where it would otherwise give values the file does not hold. Values at
// the edges of their fields convert exactly.
#include <gtest/gtest.h>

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
         "の6桁目からのメッシュコード「53398000」はどのメッシュの範囲にもありません（1次メッシュの上2桁は30～68、下2桁は22～53、"
         "2次メッシュの各桁は0～7）。"},
        {"a full-width digit in the mesh size", [](std::string& l) { l.replace(3, 2, cp932("３")); },
         "の4桁目からの値「３」が数値ではありません。"},
        {"a full-width digit in a code item", [](std::string& l) { l.replace(17, 2, cp932("１")); },
         "の15桁目からの値「131１」が数値ではありません。"},
        {"a half-width katakana in a number", [](std::string& l) { l[25] = '\xB1'; },
         "の20桁目からの値「"},
        {"a control byte in a text", [](std::string& l) { l.replace(26, 2, "\x1A "); }, "の27桁目に制御文字があります。"},
        {"a double-byte character across a text's end", [](std::string& l) { l.replace(26, 10, cp932(" 北海道南")); },
         "の35桁目で2バイト文字が項目の境目をまたいでいます（レコードの桁がずれています）。"},
        // Every field still reads as a value of its kind (面積 0 as 1): the line width alone tells.
        {"a byte put in before the items", [](std::string& l) { l.insert(13, " "); },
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

// A catalogue row placing a written item before column 1 gives the record no place to read it from: the
// job stops with the run-time error of a cut at no place, rather than writing the item empty.
TEST_F(MeshRecordShape, AWrittenItemPlacedBeforeColumnOneIsARunTimeError) {
    layer(3, 0).ItemStart[2] = 0;
    ui_.answer(Answer::Ok);
    EXPECT_FALSE(convert({file([](std::string&) {})}));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: ModMesh (MakeShapeMESHFileData)");
    EXPECT_EQ(ui_.boxes()[0].text.rfind("5 ", 0), 0u) << ui_.boxes()[0].text;
    EXPECT_EQ(writerRuns(), 0);
}

}  // namespace
