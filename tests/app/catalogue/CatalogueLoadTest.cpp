// The catalogue loader over small catalogues written by each case: what is stored, what is ignored, what
// ends the load, and which boxes a user sees.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Catalogue.h"
#include "convert/core/ConversionState.h"
#include "platform/text/Cp932.h"
#include "platform/ui/TestUi.h"
#include "tests/convert/core/TempProgramFolder.h"

using namespace velmora;
using velmora::text::toCp932;

namespace {

// One expected message box: its text and title, compared in order with the boxes the TestUi
// records.
struct Box {
    std::string text;
    std::string title;
};

// Builds the title of an error box, e.g. error("x", "SetKisoJyoho") gives the title "Error:
// frmDataSelect (SetKisoJyoho)". runCase recognises error boxes by the "Error: " prefix.
Box error(const std::string& text, const std::string& procedure) {
    return {text, "Error: frmDataSelect (" + procedure + ")"};
}

// A catalogue file: its lines (UTF-8, written as CP932) after our heading line, or nothing for a missing
// file. `raw` replaces the whole file when set (an empty file, odd line ends).
struct File {
    // Written after the heading line, each line converted to CP932 and ended with the run's line
    // end.
    std::vector<std::string> lines = {};
    // When set, no file is written, so the loader finds none.
    bool missing = false;
    // Written byte for byte, with neither heading nor line ends added. It can therefore hold
    // UTF-8, a byte-order mark or mixed line ends.
    std::optional<std::string> raw = std::nullopt;
};

// One parameterized case, run once with CR LF and once with LF line ends.
struct Case {
    const char* name;
    File data;
    File items;
    // The value SetKisoJyoho must return.
    bool loads;
    // Expected in the order shown. runCase queues one Ok answer for each.
    std::vector<Box> boxes;
    // Runs after the load and the box checks, against the loaded state.
    std::function<void(ConversionState&)> check;
    // Runs after the files are written and before the load. It seeds values that the load must
    // replace.
    std::function<void(ConversionState&)> before = {};
    const char* eol = "\r\n";
};

// Converts a UTF-8 literal to CP932 for comparing with stored names, which the files hold as
// CP932. Messages kept in Unreadable are compared as plain UTF-8 literals.
std::string n(const char* utf8) { return toCp932(utf8); }

// A data line of kind 0-3: kind, row, name, six flags, header key, item count.
std::string head(int kind, int row, const char* name, const char* count = "2") {
    // Example: head(3, 0, "t", "1") gives "3,0,t,0,1,0,0,0,0,KEY,1". The second flag is 1, which
    // sets AllowNationwide. Mesh lines are written out by hand, because they take two more
    // columns: mesh level and subdivision.
    return std::to_string(kind) + "," + std::to_string(row) + "," + name + ",0,1,0,0,0,0,KEY," + count;
}

// Shared endings of expected messages, appended to each case's varying start.
const char* const kKinds = "（0 点、1 線、2 面、3 属性表、4 メッシュ）。この行は読みません。";
// The count in these messages comes from the row's data line, e.g. 600 for a row whose count is
// 600.
const char* const kToTheCount = "、DataDBF.csv の項目数まで）にありません。";

// Built once as a static, so ValuesIn and the name generator both read the same list.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"HeadingsOnlyLoadWithEveryRowEmptyAndOneBox", {}, {}, true,
         {error("DataDBF.csv には1行目の見出しのほかに行がありません。データ項目がひとつも定義されていないので、"
                "どのデータも変換できません。",
                "SetKisoJyoho")},
         [](ConversionState& s) {
             // With headings alone, every row stays empty and the load still returns true,
             // although an error box is shown.
             EXPECT_EQ(s.PointLayers[0].Name, "");
             EXPECT_EQ(s.MeshLayers[26].ItemCount, 0);
         }},
        // Its items are refused at their jobs, naming DataDBFItem.csv; items without items convert.
        {"AnItemFileOfItsHeadingAloneLoadsWithoutABox", {{head(3, 0, "t", "1"), head(3, 1, "u", "1")}}, {}, true, {},
         [](ConversionState& s) {
             // Item counts without item lines give no box here, and Unreadable stays empty.
             EXPECT_EQ(s.AttrLayers[0].Name, "t");
             EXPECT_EQ(s.AttrLayers[0].Unreadable, "");
         }},
        {"KindsOutsideZeroToFourAreNamedAndIgnored",
         {{"5,0,five,1,1,1,1,1,1,K,1", "-1,0,minus,1,1,1,1,1,1,K,1", "0.5,0,half,1,1,1,1,1,1,K,1",
           head(0, 0, "point", "1")}},
         {{"5,0,x,1,,F,T,1,1,1", "0,0,point,1,,F,Text,1,1,1"}}, true,
         {error(std::string("DataDBF.csv の 2行目: 種別「5」が0～4のどれでもありません") + kKinds, "SetKisoJyoho"),
          error(std::string("DataDBF.csv の 3行目: 種別「-1」が0～4のどれでもありません") + kKinds, "SetKisoJyoho"),
          error(std::string("DataDBF.csv の 4行目: 種別「0.5」が0～4のどれでもありません") + kKinds, "SetKisoJyoho"),
          error(std::string("DataDBFItem.csv の 2行目: 種別「5」が0～4のどれでもありません") + kKinds, "SetKisoJyoho")},
         [](ConversionState& s) {
             // Kinds 5, -1 and 0.5 are each reported and skipped without ending the load, in both
             // files. The valid point row still takes its item.
             EXPECT_EQ(s.PointLayers[0].Name, "point");
             EXPECT_EQ(s.PointLayers[0].ItemName[1], "F");
             EXPECT_EQ(s.PointLayers[0].Unreadable, "");
         }},
        {"AKindThatIsNotANumberEndsTheLoad",
         {{head(1, 0, "kept"), "A,1,letter,0,0,0,0,0,0,K,1", head(1, 2, "never")}}, {}, false,
         {error("DataDBF.csv の 3行目: 種別「A」が数値ではありません。", "SetKisoJyoho")},
         [](ConversionState& s) {
             // A kind that is not a number stops reading at that line: row 0 before it is kept,
             // row 2 after it is never read, and the load returns false.
             EXPECT_EQ(s.LineLayers[0].Name, "kept");
             EXPECT_EQ(s.LineLayers[2].Name, "");
         }},
        {"AnEmptyKindEndsTheLoad", {{",1,nothing,0,0,0,0,0,0,K,1"}}, {}, false,
         {error("DataDBF.csv の 2行目: 種別「」が数値ではありません。", "SetKisoJyoho")}, [](ConversionState&) {}},
        {"ARowThatIsNotANumberEndsTheLoad", {{"1,x,name,0,0,0,0,0,0,K,1"}}, {}, false,
         {error("DataDBF.csv の 2行目: 行「x」が数値ではありません。", "SetKisoJyoho")}, [](ConversionState&) {}},
        {"ARowOutsideItsTableEndsTheLoad", {{head(0, 15, "last"), head(0, 16, "beyond")}}, {}, false,
         {error("DataDBF.csv の 3行目: 行「16」が範囲（0～15）にありません。", "SetKisoJyoho")},
         [](ConversionState& s) { EXPECT_EQ(s.PointLayers[15].Name, "last"); }},
        {"AnItemRowOutsideItsTableEndsTheLoad", {{head(3, 13, "attr")}}, {{"3,14,attr,1,,F,Text,2,1,1"}},
         false, {error("DataDBFItem.csv の 2行目: 行「14」が範囲（0～13）にありません。", "SetKisoJyoho")},
         [](ConversionState& s) { EXPECT_EQ(s.AttrLayers[13].Name, "attr"); }},
        {"MeshRowsEndAt26", {{"4,26,mesh,1,0,1,0,1,0,MK,3,3,10", "4,27,beyond,0,0,0,0,0,0,K,1,2,0"}}, {},
         false, {error("DataDBF.csv の 3行目: 行「27」が範囲（0～26）にありません。", "SetKisoJyoho")},
         [](ConversionState& s) {
             // Traces "4,26,mesh,1,0,1,0,1,0,MK,3,3,10": the flags map in order to Flag1,
             // AllowNationwide, Flag3, Flag4, Flag5 and Flag6, then come the key, the count 3,
             // mesh level 3 and subdivision 10.
             const MeshLayerDef& m = s.MeshLayers[26];
             EXPECT_EQ(m.Name, "mesh");
             EXPECT_TRUE(m.Flag1);
             EXPECT_FALSE(m.AllowNationwide);
             EXPECT_TRUE(m.Flag3);
             EXPECT_TRUE(m.Flag5);
             EXPECT_EQ(m.HeaderKey, "MK");
             EXPECT_EQ(m.ItemCount, 3);
             EXPECT_EQ(m.MeshLevel, 3);
             EXPECT_EQ(m.Subdivision, 10);
         }},
        {"AreaRow12IsFilledThoughNoButtonOffersIt", {{head(2, 12, "row12", "1")}}, {{"2,12,row12,1,,F,Long,8,1,5"}},
         true, {},
         [](ConversionState& s) {
             // The area table accepts row 12, although the area display names count only 12
             // entries, rows 0 to 11.
             EXPECT_EQ(s.PolygonLayers[12].Name, "row12");
             EXPECT_EQ(s.PolygonLayers[12].ItemType[1], "Long");
         }},
        {"ItemKeysMayContainTheNameExceptForMeshes",
         {{head(2, 9, "湖沼", "3"), "4,17,湖沼メッシュ,0,0,0,0,0,0,K,2,3,0"}},
         {{"2,9,湖沼,1,,A,Text,1,1,1", "2,9,湖沼台帳,2,,B,Text,1,1,2", "2,9,湖,3,,C,Text,1,1,3",
           "4,17,湖沼メッシュ,1,,M1,Long,4,1,1", "4,17,湖沼メッシュ台帳,2,,M2,Long,4,1,5"}},
         true,
         {{"CSVファイルの情報が不正です。\rDataDBFItem.csv の 4行目: レイヤキー「湖」に名称「湖沼」がありません。\r"
           "CSVファイルを確認後、再度変換処理を行ってください。",
           "ｴﾗｰﾒｯｾｰｼﾞ"},
          {"CSVファイルの情報が不正です。\rDataDBFItem.csv の 6行目: レイヤキー「湖沼メッシュ台帳」が名称「湖沼メッシュ」と"
           "違います。\rCSVファイルを確認後、再度変換処理を行ってください。",
           "ｴﾗｰﾒｯｾｰｼﾞ"}},
         [](ConversionState& s) {
             // For area rows, an item's key only has to contain the row's name: "湖沼台帳" is accepted
             // as item 2. The key "湖" lacks the name, so its line is refused and the row is
             // marked, which leaves item 3 empty. For meshes the key must equal the name, so M2 is
             // refused. These boxes do not carry the error title, so runCase expects no icon and
             // no system-modal flag.
             EXPECT_EQ(s.PolygonLayers[9].ItemName[1], "A");
             EXPECT_EQ(s.PolygonLayers[9].ItemName[2], "B");
             EXPECT_EQ(s.PolygonLayers[9].ItemName[3], "");
             // A line keyed to another name leaves its item unconverted.
             EXPECT_EQ(s.PolygonLayers[9].Unreadable, "DataDBFItem.csv の 4行目: レイヤキー「湖」に名称「湖沼」がありません。");
             EXPECT_EQ(s.MeshLayers[17].ItemName[1], "M1");
             EXPECT_EQ(s.MeshLayers[17].ItemName[2], "");
             EXPECT_FALSE(s.MeshLayers[17].Unreadable.empty());
         }},
        {"KeysMatchWholeCharactersOnly",
         // "ア" is 0x83 0x41: its trail byte is an "A", which is no character of the key.
         {{head(0, 1, "A")}}, {{"0,1,アA,1,,Y,Text,1,1,1", "0,1,ア,2,,X,Text,1,1,1"}},
         true,
         {{"CSVファイルの情報が不正です。\rDataDBFItem.csv の 3行目: レイヤキー「ア」に名称「A」がありません。\r"
           "CSVファイルを確認後、再度変換処理を行ってください。",
           "ｴﾗｰﾒｯｾｰｼﾞ"}},
         [](ConversionState& s) {
             // "アA" contains "A" as a whole character and is accepted. "ア" alone is refused,
             // although one of its bytes matches.
             EXPECT_EQ(s.PointLayers[1].ItemName[1], "Y");
             EXPECT_EQ(s.PointLayers[1].ItemName[2], "");
         }},
        {"ItemLinesOfRowsThatDataDBFDoesNotNameAreToldOncePerRow", {{head(1, 0, "a", "1")}},
         {{"1,0,a,1,,L,Text,3,0,7", "1,5,anything,1,,L,Text,3,0,7", "1,5,anything,2,,M,Text,3,0,9",
           "4,3,,1,,E,Text,3,0,9"}},
         true,
         {error("DataDBFItem.csv の 3行目: 種別1・行5のデータ項目の行がDataDBF.csvにありません。この行は読みません。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 5行目: 種別4・行3のデータ項目の行がDataDBF.csvにありません。この行は読みません。",
                "SetCsvFile2ToTableMesh")},
         [](ConversionState& s) {
             // Item lines for rows that DataDBF.csv never defined give one box per row: the second
             // row-5 line adds none. Mesh lines are reported under the mesh procedure, and row 5
             // stays undefined.
             EXPECT_EQ(s.LineLayers[0].ItemName[1], "L");
             EXPECT_FALSE(s.LineLayers[5].Defined);
             EXPECT_EQ(s.LineLayers[5].ItemName[1], "");
             EXPECT_EQ(s.MeshLayers[3].ItemName[1], "");
         }},
        {"EmptyItemNumbersAreSkippedSilently", {{head(3, 0, "t")}}, {{"3,0,t,,,X,Text,1,1,1", "3,0,t,"}}, true,
         {}, [](ConversionState& s) { EXPECT_EQ(s.AttrLayers[0].ItemName[0], ""); }},
        {"ItemNumbersRunFromOneToTheCount",
         {{head(0, 0, "p", "600"), "4,0,m,0,0,0,0,0,0,K,256,3,0", head(0, 1, "q", "1"), head(0, 2, "r", "2")}},
         {{"0,0,p,600,,Last,Text,1,1,1", "0,0,p,601,,Over,Text,1,1,1", "0,0,p,-1,,Neg,Text,1,1,1",
           "4,0,m,256,,MLast,Text,1,1,1", "4,0,m,257,,MOver,Text,1,1,1", "0,1,q,1,,One,Text,1,1,1",
           "0,1,q,2,,Two,Text,1,1,2", "0,2,r,0,,Zero,Text,1,1,1"}},
         true,
         {error(std::string("DataDBFItem.csv の 3行目: 項目番号「601」が範囲（1～600") + kToTheCount, "SetCsvFile2ToTable"),
          error(std::string("DataDBFItem.csv の 6行目: 項目番号「257」が範囲（1～256") + kToTheCount, "SetCsvFile2ToTableMesh"),
          error(std::string("DataDBFItem.csv の 8行目: 項目番号「2」が範囲（1～1") + kToTheCount, "SetCsvFile2ToTable"),
          error(std::string("DataDBFItem.csv の 9行目: 項目番号「0」が範囲（1～2") + kToTheCount, "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // The highest numbers allowed are the row's count: 600 for the point row and 256 for
             // the mesh row.
             EXPECT_EQ(s.PointLayers[0].ItemName[600], "Last");
             EXPECT_EQ(s.MeshLayers[0].ItemName[256], "MLast");
             // The first fault of each row is kept for its jobs; its later lines are not read.
             EXPECT_EQ(s.PointLayers[0].Unreadable,
                       std::string("DataDBFItem.csv の 3行目: 項目番号「601」が範囲（1～600") + kToTheCount);
             // Line "-1" gets no box of its own, because row 0 was already refused at item 601.
             EXPECT_EQ(s.PointLayers[0].ItemName[1], "");
             EXPECT_EQ(s.MeshLayers[0].Unreadable,
                       std::string("DataDBFItem.csv の 6行目: 項目番号「257」が範囲（1～256") + kToTheCount);
             // Row q has a count of 1, so item 2 is refused; row r rejects item 0 as below 1.
             EXPECT_EQ(s.PointLayers[1].ItemName[2], "");
             EXPECT_FALSE(s.PointLayers[2].Unreadable.empty());
         }},
        {"AnItemNumberTwiceRefusesItsRowAlone", {{head(3, 0, "t", "2"), head(3, 1, "u", "1")}},
         {{"3,0,t,1,,A,Text,1,1,1", "3,0,t,1,,B,Text,1,1,5", "3,0,t,2,,C,Text,1,1,2", "3,1,u,1,,D,Text,1,1,1"}}, true,
         {error("DataDBFItem.csv の 3行目: 項目番号「1」の行が二つあります（2行目にもあります）。", "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // The first line for item 1 keeps its value while the row is marked. Its later item-2
             // line is not read, and the other row is untouched.
             EXPECT_EQ(s.AttrLayers[0].Unreadable, "DataDBFItem.csv の 3行目: 項目番号「1」の行が二つあります（2行目にもあります）。");
             EXPECT_EQ(s.AttrLayers[0].ItemName[1], "A");
             EXPECT_EQ(s.AttrLayers[1].ItemName[1], "D");
             EXPECT_EQ(s.AttrLayers[1].Unreadable, "");
         }},
        {"AGapRefusesItsRow", {{head(3, 0, "t", "4"), head(3, 1, "u", "1")}},
         {{"3,0,t,1,,A,Text,1,1,1", "3,0,t,3,,C,Text,1,1,3", "3,1,u,1,,D,Text,1,1,1"}}, true,
         {error("DataDBFItem.csv: 「t」の項目番号 2、4 の行がありません（DataDBF.csv の 2行目で項目数 4）。", "SetKisoJyoho")},
         [](ConversionState& s) {
             // The gap is found after the whole item file is read, so the box comes under
             // SetKisoJyoho. It names the missing numbers 2 and 4 and the data line that gave the
             // count of 4.
             EXPECT_EQ(s.AttrLayers[0].Unreadable, "DataDBFItem.csv: 「t」の項目番号 2、4 の行がありません（DataDBF.csv の 2行目で項目数 4）。");
             EXPECT_EQ(s.AttrLayers[1].Unreadable, "");
         }},
        {"TheRiverTablesTitleItemStandsBeyondTheCount", {{head(3, 10, "river", "1"), head(3, 11, "lake", "1")}},
         {{"3,10,river,1,,A,Text,40,1,17", "3,10,river,46,,A,Text,40,1,17", "3,11,lake,1,,L,Text,1,1,1",
           "3,11,lake,46,,L,Text,1,1,1"}},
         true, {error(std::string("DataDBFItem.csv の 5行目: 項目番号「46」が範囲（1～1") + kToTheCount, "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // Attribute row 10 stores item 46 beyond its count of 1. Row 11 gets the same line
             // refused.
             EXPECT_EQ(s.AttrLayers[10].ItemName[46], "A");
             EXPECT_EQ(s.AttrLayers[10].Unreadable, "");
             EXPECT_FALSE(s.AttrLayers[11].Unreadable.empty());
         }},
        {"ASecondDataLineForARowRefusesIt", {{head(3, 0, "t", "1"), head(3, 0, "t2", "2"), head(3, 1, "u", "1")}},
         {{"3,0,t,1,,A,Text,1,1,1", "3,1,u,1,,D,Text,1,1,1"}}, true,
         {error("DataDBF.csv の 3行目: 種別3・行0のデータ項目の行が二つあります（2行目にもあります）。", "SetCsvFile1ToTable")},
         [](ConversionState& s) {
             // A second data line for row 0 leaves the first line's name and count, marks the row,
             // and stops its item lines from being stored.
             EXPECT_EQ(s.AttrLayers[0].Name, "t");
             EXPECT_EQ(s.AttrLayers[0].ItemCount, 1);
             EXPECT_EQ(s.AttrLayers[0].ItemName[1], "");
             EXPECT_EQ(s.AttrLayers[0].Unreadable, "DataDBF.csv の 3行目: 種別3・行0のデータ項目の行が二つあります（2行目にもあります）。");
             EXPECT_EQ(s.AttrLayers[1].ItemName[1], "D");
         }},
        {"ACommaInARemarkRefusesItsRowButEmptyColumnsAfterTheLastDoNot",
         {{head(3, 0, "t", "1"), head(3, 1, "u", "1") + ",,,,"}},
         {{"3,0,t,1,a,b,F,Text,1,1,4", "3,1,u,1,,G,Text,1,1,5,,,"}}, true,
         {error("DataDBFItem.csv の 2行目: 列が11列あり、10列より多くなっています（備考や名称に「,」を書くと、そこで列が分かれます）。",
                "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // A comma in a remark makes 11 columns instead of 10 and refuses the row. Trailing
             // empty columns (",,,") are accepted, and the start 5 is still read.
             EXPECT_EQ(s.AttrLayers[0].ItemName[1], "");
             EXPECT_FALSE(s.AttrLayers[0].Unreadable.empty());
             EXPECT_EQ(s.AttrLayers[1].ItemName[1], "G");
             EXPECT_EQ(s.AttrLayers[1].ItemStart[1], 5);
         }},
        {"ATypeNameTheProgramDoesNotKnowRefusesItsRow", {{head(3, 0, "t", "1"), head(3, 1, "u", "1")}},
         {{"3,0,t,1,,F,text,1,1,4", "3,1,u,1,,G,Text3,1,1,5"}}, true,
         {error("DataDBFItem.csv の 2行目: 項目の型「text」は使えません（使える型は Integer、Long、Text、Text1、Text2、Text3）。",
                "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // Type names match case-sensitively: "text" is refused, while "Text3" is accepted.
             EXPECT_FALSE(s.AttrLayers[0].Unreadable.empty());
             EXPECT_EQ(s.AttrLayers[1].ItemType[1], "Text3");
         }},
        {"ALineInUtf8RefusesItsRowAlone", {{head(3, 0, "t", "1"), head(3, 1, "u", "1")}},
         {.raw = n("種別,行,キー,番号") + "\r\n" + n("3,1,u,1,,D,Text,1,1,1") + "\r\n" + "3,0,t,1,,テスト,Text,1,1,1\r\n"},
         true,
         {error("DataDBFItem.csv の 3行目はUTF-8の文字で書かれています（Shift-JIS（CP932）で保存してください）。"
                "この行のデータ項目は変換できません。",
                "SetKisoJyoho")},
         [](ConversionState& s) {
             // The box says the line is written in UTF-8, while Unreadable keeps the same fault in
             // its "file, line: fault" form. The CP932 line for row u still loads.
             EXPECT_EQ(s.AttrLayers[0].Unreadable,
                       "DataDBFItem.csv の 3行目: UTF-8の文字で書かれています（Shift-JIS（CP932）で保存してください）。");
             EXPECT_EQ(s.AttrLayers[0].ItemName[1], "");
             EXPECT_EQ(s.AttrLayers[1].ItemName[1], "D");
         }},
        {"AFileSavedAsUtf8GivesOneBox",
         {.raw = std::string("種別,行,名称\r\n") + "3,0,テスト,0,0,0,0,0,0,K,1\r\n" + "3,1,u,0,0,0,0,0,0,K,1\r\n" +
                 "3,2,テスト2,0,0,0,0,0,0,K,1\r\n" + "3,3,テスト3,0,0,0,0,0,0,K,1\r\n" + "3,4,テスト4,0,0,0,0,0,0,K,1\r\n"},
         {{"3,1,u,1,,D,Text,1,1,1"}}, true,
         {error("DataDBF.csv の 2行目、4行目、5行目ほか1行はどれもUTF-8の文字で書かれています（Shift-JIS（CP932）で保存してください）。"
                "これらの行のデータ項目は変換できません。",
                "SetKisoJyoho")},
         [](ConversionState& s) {
             // Lines with non-ASCII names are gathered into one box, which names three lines and
             // counts the rest. Such a row is still Defined, but without a name, and it is marked.
             // The ASCII-only line loads normally.
             EXPECT_TRUE(s.AttrLayers[0].Defined);
             EXPECT_EQ(s.AttrLayers[0].Name, "");
             EXPECT_FALSE(s.AttrLayers[0].Unreadable.empty());
             EXPECT_EQ(s.AttrLayers[1].ItemName[1], "D");
             EXPECT_EQ(s.AttrLayers[1].Unreadable, "");
         }},
        {"ShortLinesStoreTheirPrefix",
         {{"4,2,short,1,1,0,0,0,0,K,5,3", "0,4,p4,1,True", head(0, 5, "p5", "8"), head(0, 6, "p6", "8"),
           head(0, 7, "p7", "1")}},
         {{"0,5,p5,7,,Name7,Long,9", "0,6,p6,8,,Name8,Long,9,x,3", "0,7", "0,5,p5,8,,Never,Long,9,1,3"}},
         true,
         {error("DataDBF.csv の 2行目: 行が途中で切れています（12列しかなく、細分区画の列がありません）。",
                "SetCsvFile1ToTableMesh"),
          error("DataDBF.csv の 3行目: 行が途中で切れています（5列しかなく、フラグ3の列がありません）。", "SetCsvFile1ToTable"),
          error("DataDBFItem.csv の 2行目: 行が途中で切れています（8列しかなく、項目の出力の列がありません）。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 3行目: 項目の出力「x」が数値でも True、False でもありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 4行目: 行が途中で切れています（2列しかなく、レイヤキーの列がありません）。",
                "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // A cut-off line stores the columns it has and marks its row.
             EXPECT_EQ(s.MeshLayers[2].Unreadable,
                       "DataDBF.csv の 2行目: 行が途中で切れています（12列しかなく、細分区画の列がありません）。");
             EXPECT_EQ(s.PointLayers[4].Unreadable,
                       "DataDBF.csv の 3行目: 行が途中で切れています（5列しかなく、フラグ3の列がありません）。");
             const MeshLayerDef& m = s.MeshLayers[2];
             EXPECT_EQ(m.Name, "short");
             EXPECT_EQ(m.ItemCount, 5);
             EXPECT_EQ(m.MeshLevel, 3);
             // The before step set 10. The load resets the missing column instead of keeping it.
             EXPECT_EQ(m.Subdivision, 0);  // nothing of the last load stays
             const LayerDef& p = s.PointLayers[4];
             // "0,4,p4,1,True": Flag1 is set from 1 and AllowNationwide from True. The header-key
             // column is absent, so "old key" is cleared.
             EXPECT_EQ(p.Name, "p4");
             EXPECT_TRUE(p.Flag1);
             EXPECT_TRUE(p.AllowNationwide);
             EXPECT_EQ(p.HeaderKey, "");
             // The line ends after the width, so name, type and width are stored and the output
             // flag stays false. The row is then refused, so the later "Never" line is not read.
             const LayerDef& p5 = s.PointLayers[5];
             EXPECT_EQ(p5.ItemName[7], "Name7");
             EXPECT_EQ(p5.ItemType[7], "Long");
             EXPECT_EQ(p5.ItemWidth[7], 9);
             EXPECT_FALSE(p5.ItemOutput[7]);
             EXPECT_EQ(p5.ItemName[8], "");  // a refused row reads no further line
             // The width before the bad output flag "x" is kept. The start after it is not read.
             const LayerDef& p6 = s.PointLayers[6];
             EXPECT_EQ(p6.ItemName[8], "Name8");
             EXPECT_EQ(p6.ItemWidth[8], 9);
             EXPECT_EQ(p6.ItemStart[8], 0);  // after the failing output flag
         },
         [](ConversionState& s) {
             // Seeds values as if from an earlier load, so the check can see them reset.
             s.MeshLayers[2].Subdivision = 10;
             s.PointLayers[4].HeaderKey = "old key";
         }},
        // 19.5 or 2E1 as a width would be some other width: a count, width or start is written whole.
        {"CountsWidthsAndStartsAreWholeNumbers",
         {{"1,1.5,rounded,0,0,0,0,0,0,K, 2 ", "1,3,frac,0,0,0,0,0,0,K,3.5", "1,4,big,0,0,0,0,0,0,K,32768",
           head(1, 5, "w", "1"), head(1, 6, "e", "1"), head(1, 7, "s", "1")}},
         {{"1,2,rounded,1,,I4,Integer, 4 ,1,16", "1,2,rounded,2,,I2,Integer,2,1,20", "1,5,w,1,,W,Text,19.5,1,1",
           "1,6,e,1,,E,Text,2E1,1,1", "1,7,s,1,,S,Integer,1,1,100000"}},
         true,
         {error("DataDBF.csv の 3行目: 項目数「3.5」が整数ではありません。", "SetCsvFile1ToTable"),
          error("DataDBF.csv の 4行目: 項目数「32768」が範囲（0～600）にありません。", "SetCsvFile1ToTable"),
          error("DataDBFItem.csv の 4行目: 項目の幅「19.5」が整数ではありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 5行目: 項目の幅「2E1」が整数ではありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 6行目: 項目の開始位置「100000」が範囲を超えています。", "SetCsvFile2ToTable")},
         [](ConversionState& s) {
             // Row column 1.5 lands on row 2 without a box. Blanks around " 2 " and " 4 " are
             // accepted, but counts, widths and starts must be whole numbers.
             EXPECT_EQ(s.LineLayers[2].Name, "rounded");
             EXPECT_EQ(s.LineLayers[2].ItemCount, 2);
             EXPECT_EQ(s.LineLayers[2].ItemWidth[1], 4);
             EXPECT_EQ(s.LineLayers[2].Unreadable, "");
             // Rows 3 to 7 are each refused: a count of 3.5, a count of 32768, a width of 19.5, a
             // width of 2E1 and a start of 100000.
             for (std::size_t row : {3, 4, 5, 6, 7}) EXPECT_FALSE(s.LineLayers[row].Unreadable.empty()) << row;
         }},
        {"BooleansAreNumbersOrTheWordsTrueAndFalse",
         {{"0,0,words,True,False,true,FALSE,-1,0,K,1", "0,1,numbers,2,0,0.5,0,0,1,K,1",
           "0,2,bad,yes,1,1,1,1,1,K,1"}},
         {{"0,0,words,1,,F,Text,1,1,1"}}, true,
         {error("DataDBF.csv の 4行目: フラグ1「yes」が数値でも True、False でもありません。", "SetCsvFile1ToTable")},
         [](ConversionState& s) {
             // "True,False,true,FALSE,-1,0" maps to true, false, true, false, true, false. Words
             // are read in any case, and -1 counts as true.
             const LayerDef& w = s.PointLayers[0];
             EXPECT_TRUE(w.Flag1);
             EXPECT_FALSE(w.AllowNationwide);
             EXPECT_TRUE(w.Flag3);
             EXPECT_FALSE(w.Flag4);
             EXPECT_TRUE(w.Flag5);
             EXPECT_FALSE(w.Flag6);
             // "2,0,0.5,0,0,1": any non-zero number is true, 0.5 included.
             const LayerDef& m = s.PointLayers[1];
             EXPECT_TRUE(m.Flag1);
             EXPECT_FALSE(m.AllowNationwide);
             EXPECT_TRUE(m.Flag3);
             EXPECT_TRUE(m.Flag6);
             // "yes" in Flag1 refuses the line, but the name is already stored, and
             // AllowNationwide stays false instead of taking the 1 after it.
             EXPECT_EQ(s.PointLayers[2].Name, "bad");
             EXPECT_FALSE(s.PointLayers[2].AllowNationwide);
         }},
        {"TextColumnsAreStoredExactly", {{"0,3, name with blanks ,0,0,0,0,0,0, H01 ,1"}},
         {{"0,3,x name with blanks x,1,,Field,Long,3,0,1"}}, true, {},
         [](ConversionState& s) {
             // Blanks around a name or a key are kept. The item key "x name with blanks x"
             // contains the blank-edged name, so item 1 matches.
             EXPECT_EQ(s.PointLayers[3].Name, " name with blanks ");
             EXPECT_EQ(s.PointLayers[3].HeaderKey, " H01 ");
             EXPECT_EQ(s.PointLayers[3].ItemName[1], "Field");
         }},
        // Every writer honours a definition that keeps these rules; one that breaks one is refused with its
        // line, its item alone, whatever the writer.
        {"FieldDefinitionsKeepOneSetOfRules",
         {{head(3, 0, "a", "1"), head(3, 1, "b", "1"), head(3, 2, "c", "1"), head(3, 3, "d", "2"), head(1, 0, "e", "1"),
           head(3, 4, "f", "1"), head(3, 5, "g", "1"), head(3, 6, "h", "1"), head(3, 7, "i", "1"), head(3, 8, "j", "1"),
           head(3, 9, "k", "1"), head(0, 0, "l", "1"), head(2, 0, "m", "1"), "4,0,n,0,0,0,0,0,0,K,1,4,10",
           "4,1,o,0,0,0,0,0,0,K,1,3,0", head(3, 10, "river", "2"), "4,2,p,0,0,0,0,0,0,K,1,3,0"}},
         {{"3,0,a,1,,海水浴場名称です,Text,20,1,1", "3,1,b,1,, 名称,Text,20,1,1", "3,2,c,1,,名称.1,Text,20,1,1",
           "3,3,d,1,,abc,Text,20,1,1", "3,3,d,2,,ABC,Text,20,1,21", "1,0,e,1,,属性番号,Long,9,1,1",
           "3,4,f,1,,属性番号,Long,9,1,1", "3,5,g,1,,G,Text,0,1,1", "3,6,h,1,,H,Text,255,1,1",
           "3,7,i,1,,海水浴場名,Text,254,1,1", "3,8,j,1,,J,Integer,6,1,1", "3,9,k,1,,K,Long,11,1,1",
           "0,0,l,1,,L,Text,5,1,0", "2,0,m,1,,M,Text,5,1,0", "4,1,o,1,,1MCODE,Text,5,1,14",
           "3,10,river,1,,台帳名称,Text,40,1,17", "3,10,river,2,,追加,Text,5,1,57", "3,10,river,46,,台帳名称,Text,40,1,17",
           "4,2,p,1,,P,Text,5,1,0"}},
         true,
         {error("DataDBF.csv の 15行目: メッシュ階層「4」と細分区画「10」の組はメッシュにできません（使える組は 2と0、3と0、4と0、"
                "2と5、3と4、3と10）。",
                "SetCsvFile1ToTableMesh"),
          error("DataDBFItem.csv の 2行目: 項目名「海水浴場名称です」が16バイトあり、dBASEの項目名の10バイト（全角5文字）を超えています。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 3行目: 項目名「 名称」の前か後ろに空白があります（項目名に空白は付けられません）。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 4行目: 項目名「名称.1」に使えない文字があります（. ! ` [ ] と制御文字は項目名に使えません）。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 6行目: 項目名「ABC」が同じデータ項目の 5行目の項目と同じです（大文字と小文字は区別されません）。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 7行目: 項目名「属性番号」は変換で付け加える項目の名前です（別の名前にしてください）。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 9行目: 項目の幅「0」が Text の範囲（1～254バイト）にありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 10行目: 項目の幅「255」が Text の範囲（1～254バイト）にありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 12行目: 項目の幅「6」が Integer の範囲（1～5桁）にありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 13行目: 項目の幅「11」が Long の範囲（1～10桁）にありません。", "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 14行目: 項目の開始位置「0」が1より小さくなっています（レコードの1バイト目が1です）。",
                "SetCsvFile2ToTable"),
          error("DataDBFItem.csv の 16行目: 項目名「1MCODE」は変換で付け加える項目の名前です（別の名前にしてください）。",
                "SetCsvFile2ToTableMesh"),
          error("DataDBFItem.csv の 20行目: 項目の開始位置「0」が1より小さくなっています（レコードの1バイト目が1です）。",
                "SetCsvFile2ToTableMesh"),
          error("DataDBFItem.csv の 18行目: 「river」の最後の項目（項目番号 2）が台帳の名称の項目ではありません（最後の項目は項目番号 46 "
                "の行と同じ名前の Text にしてください）。",
                "SetKisoJyoho")},
         [](ConversionState& s) {
             // The refused rows, in order: a name of 16 bytes, a leading blank, a '.', a duplicate
             // differing only in case, a 0 width, a 255 Text width, a 6 Integer width, an 11 Long
             // width, and river's last item not matching item 46. The river box comes last, out of
             // file order, because it is checked after reading under SetKisoJyoho.
             for (std::size_t row : {0, 1, 2, 3, 5, 6, 8, 9, 10}) EXPECT_FALSE(s.AttrLayers[row].Unreadable.empty()) << row;
             // Line row 0 uses 属性番号, which the attribute row f, row 4, may use.
             EXPECT_FALSE(s.LineLayers[0].Unreadable.empty());
             // A point item starting at 0 is refused. Mesh row 0 has the pair 4 and 10, and mesh
             // row 1 uses the name 1MCODE.
             EXPECT_FALSE(s.PointLayers[0].Unreadable.empty());
             EXPECT_FALSE(s.MeshLayers[0].Unreadable.empty());
             EXPECT_FALSE(s.MeshLayers[1].Unreadable.empty());
             // A mesh item placed before column 1 never reaches the mesh reader.
             EXPECT_FALSE(s.MeshLayers[2].Unreadable.empty());
             // A name one writer adds is another writer's to give; the edges of a rule pass.
             EXPECT_EQ(s.AttrLayers[4].Unreadable, "");
             // Row 7 passes at the Text limit of 254.
             EXPECT_EQ(s.AttrLayers[7].Unreadable, "");
             EXPECT_EQ(s.AttrLayers[7].ItemWidth[1], 254);
             // Area items are placed by their widths: the start column is not read.
             EXPECT_EQ(s.PolygonLayers[0].Unreadable, "");
         }},
        // A file kept in a spreadsheet: a byte-order mark, quoted columns, cleared rows saved as commas.
        {"ASpreadsheetsHabitsReadAsThePlainFile",
         {.raw = "\xEF\xBB\xBF" + n("種別,行,名称") + "\r\n" + head(3, 0, "t", "2") + ",,\r\n,,,,,,,,,,,,\r\n" +
                 "\"3\",\"1\",\"u\",0,0,0,0,0,0,\"K,1\",\"1\",,\r\n , ,\t,\r\n"},
         {.raw = "\xEF\xBB\xBF" + n("種別,行,キー,番号") + "\r\n3,0,t,1,\"remark, with a comma\",A,Text,1,1,1\r\n" +
                 ",,,,,,,,,\r\n3,0,t,2,,\"B\"\"\",Text,1,1,2\r\n3,1,u,1,,\"U\",Text,1,1,1\r\n,,,,,,,,,\r\n"},
         true, {},
         [](ConversionState& s) {
             // The byte-order mark is skipped and quoted columns are unquoted. "K,1" in quotes
             // stays one column, and a doubled quote becomes one. Comma-only and blank-only lines
             // are skipped without a box.
             EXPECT_EQ(s.AttrLayers[0].Unreadable, "");
             EXPECT_EQ(s.AttrLayers[0].ItemName[1], "A");
             EXPECT_EQ(s.AttrLayers[0].ItemName[2], "B\"");
             EXPECT_EQ(s.AttrLayers[1].Name, "u");
             EXPECT_EQ(s.AttrLayers[1].HeaderKey, "K,1");
             EXPECT_EQ(s.AttrLayers[1].ItemName[1], "U");
             EXPECT_EQ(s.AttrLayers[1].Unreadable, "");
         }},
        {"AMissingCatalogueFileEndsTheLoad", {.missing = true}, {}, false,
         {error("カタログファイル {folder}DataDBF.csv を読み込めません（53 ファイルが見つかりません）。", "SetKisoJyoho")},
         [](ConversionState&) {}},
        {"AMissingItemFileEndsTheLoadAfterTheDataItems", {{head(1, 25, "道路")}}, {.missing = true},
         false,
         {error("カタログファイル {folder}DataDBFItem.csv を読み込めません（53 ファイルが見つかりません）。", "SetKisoJyoho")},
         [](ConversionState& s) { EXPECT_EQ(s.LineLayers[25].Name, n("道路")); }},
        {"AFileWithoutAFirstLineEndsTheLoad", {.raw = ""}, {}, false,
         {error("DataDBF.csv に見出しの行がありません。", "SetKisoJyoho")}, [](ConversionState&) {}},
        {"EmptyLinesAreSkipped",
         {.raw = "heading\r\n\r\n" + head(1, 0, "a", "1") + "\r\n\r\n\n" + head(1, 1, "b", "1") + "\r\n\r\n"},
         {.raw = "heading\n\n1,0,a,1,,I,Text,1,1,1\n\n"}, true, {},
         [](ConversionState& s) {
             // Empty lines are skipped whatever their ends. The item file uses LF alone, even in
             // the CR LF run.
             EXPECT_EQ(s.LineLayers[0].Name, "a");
             EXPECT_EQ(s.LineLayers[1].Name, "b");
             EXPECT_EQ(s.LineLayers[0].ItemName[1], "I");
         }},
        {"ALoadReplacesWhatTheLastLoadRead", {{head(1, 7, "new", "1")}}, {{"1,7,new,1,,Second,Long,5,0,12"}}, true, {},
         [](ConversionState& s) {
             // The load rewrites row 7 from its new lines, and items 2 and 3 from before are
             // cleared.
             const LayerDef& r = s.LineLayers[7];
             EXPECT_EQ(r.Name, "new");
             EXPECT_EQ(r.ItemCount, 1);
             EXPECT_TRUE(r.Defined);
             EXPECT_EQ(r.ItemName[1], "Second");
             EXPECT_EQ(r.ItemType[1], "Long");
             EXPECT_EQ(r.ItemWidth[1], 5);
             EXPECT_FALSE(r.ItemOutput[1]);
             EXPECT_EQ(r.ItemStart[1], 12);
             EXPECT_EQ(r.ItemName[2], "");  // not in the catalogue any more: gone
             EXPECT_EQ(r.ItemName[3], "");
             // A row removed from the catalogue is no row any more.
             EXPECT_FALSE(s.LineLayers[8].Defined);
             // Row 8 is absent from the new catalogue, so its name and count are reset too.
             EXPECT_EQ(s.LineLayers[8].Name, "");
             EXPECT_EQ(s.LineLayers[8].ItemCount, 0);
         },
         [](ConversionState& s) {
             // Stands in for an earlier load: row 7 with three items, and a defined row 8.
             LayerDef& r = s.LineLayers[7];
             r.Name = "old";
             r.ItemName[1] = "First";
             r.ItemName[2] = "Second";
             r.ItemName[3] = "Third";
             s.LineLayers[8].Defined = true;
             s.LineLayers[8].Name = "removed";
             s.LineLayers[8].ItemCount = 4;
         }},
    };
    return all;
}

// Returns raw as it is. Otherwise every line, the last included, ends with eol after CP932
// conversion.
std::string fileBytes(const File& f, const char* eol, const char* heading) {
    if (f.raw) return *f.raw;
    std::string bytes = toCp932(heading) + eol;
    for (const std::string& line : f.lines) bytes += toCp932(line) + eol;
    return bytes;
}

// Loads the case's catalogue with the given line ends and checks the outcome.
void runCase(const Case& c, const char* eol) {
    // A fresh folder per run. AppFolder needs its trailing slash, because file names are joined
    // straight onto it, as the "{folder}DataDBF.csv" box text shows.
    testsupport::TempProgramFolder folder;
    ConversionState& s = conversionState();
    s.AppFolder = folder.path().string() + "/";
    if (!c.data.missing)
        folder.write(folder.path() / "DataDBF.csv", fileBytes(c.data, eol, "種別,行,名称"));
    if (!c.items.missing)
        folder.write(folder.path() / "DataDBFItem.csv", fileBytes(c.items, eol, "種別,行,キー,番号"));
    // Seeding happens only now, so that the load is what must reset it.
    if (c.before) c.before(s);

    ui::TestUi ui;
    // One Ok answer per expected box, queued before the load asks.
    for (std::size_t i = 0; i < c.boxes.size(); ++i) ui.answer(ui::Answer::Ok);
    EXPECT_EQ(catalogue::SetKisoJyoho(s), c.loads);
    // A count mismatch stops here, so the index below stays in range.
    ASSERT_EQ(ui.boxes().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        const ui::BoxRecord& b = ui.boxes()[i];
        std::string expected = c.boxes[i].text;
        // The temporary path changes with each run, so the placeholder is filled from AppFolder; 8
        // is the length of "{folder}".
        if (const auto at = expected.find("{folder}"); at != std::string::npos) expected.replace(at, 8, s.AppFolder);
        EXPECT_EQ(b.text, expected) << "box " << i;
        EXPECT_EQ(b.title, c.boxes[i].title) << "box " << i;
        EXPECT_EQ(b.buttons, ui::Buttons::Ok);
        // Boxes titled by error() must be critical and system-modal. Others, such as the
        // key-mismatch boxes, have no icon and are not system-modal.
        const bool isError = b.title.rfind("Error: ", 0) == 0;
        EXPECT_EQ(b.icon, isError ? ui::Icon::Critical : ui::Icon::None) << "box " << i;
        EXPECT_EQ(b.systemModal, isError) << "box " << i;
    }
    // The state checks run last, after every box has been matched.
    c.check(s);
}

// gtest prints the case name on a failure instead of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CatalogueLoad : public ::testing::TestWithParam<Case> {};

TEST_P(CatalogueLoad, WithCrLf) { runCase(GetParam(), "\r\n"); }
// A line ending in LF alone loads the same; a CR of CR LF never reaches the last column.
TEST_P(CatalogueLoad, WithLf) { runCase(GetParam(), "\n"); }

// Each test is named after its case, so case names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueLoad, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Quoted columns may hold commas, and a doubled quote inside them yields one quote. A quote inside
// an unquoted column is kept. An empty line gives one empty column, and a lone comma gives two.
TEST(CatalogueSplit, QuotedColumnsAsASpreadsheetWritesThem) {
    struct Split {
        const char* line;
        std::vector<std::string> columns;
    };
    for (const Split& c : {Split{"a,\"b,c\",,d", {"a", "b,c", "", "d"}}, Split{"\"x\"\"y\",z", {"x\"y", "z"}},
                           Split{"a\"b,c", {"a\"b", "c"}}, Split{"", {""}}, Split{",", {"", ""}}})
        EXPECT_EQ(catalogue::splitFields(c.line), c.columns) << c.line;
}

// SetDataName fills one list of display names per kind: 16 point, 28 line, 12 area, 14 attribute
// and 27 mesh entries, each checked at one row.
TEST(CatalogueNames, DisplayNamesFollowTheCatalogueKinds) {
    testsupport::TempProgramFolder folder;
    ConversionState& s = conversionState();
    ui::TestUi ui;
    catalogue::SetDataName(s);
    struct Row { CatalogKind kind; std::size_t count; std::size_t row; const char* name; };
    for (Row r : {Row{CatalogKind::Point, 16, 15, "街区レベル"}, Row{CatalogKind::Line, 28, 27, "流路"},
                  Row{CatalogKind::Area, 12, 11, "湖岸線"}, Row{CatalogKind::Attr, 14, 0, "高潮・津波ﾃｰﾌﾞﾙ"},
                  Row{CatalogKind::Mesh, 27, 4, "波向・海霧・自然漁場２次メッシュ"}}) {
        ASSERT_EQ(s.dataNames(r.kind).size(), r.count);
        EXPECT_EQ(s.dataNames(r.kind)[r.row], r.name);
    }
    // Loading again fills the lists afresh rather than adding to them.
    catalogue::SetDataName(s);
    // Loading again still gives 27 entries, not 54.
    EXPECT_EQ(s.dataNames(CatalogKind::Mesh).size(), 27u);
}

}  // namespace
