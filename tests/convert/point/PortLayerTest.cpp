// The port layer: ten header blocks, ten runs of the shape writer (a stand-in that keeps a copy of the
// header file of every run), LinkKey values, item groups, and the driver's failures.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "convert/point/PointHeader.h"
#include "convert/point/PointRecordShape.h"
#include "convert/point/PortLayer.h"
#include "platform/text/Sjis.h"
#include "tests/convert/point/PointTestSupport.h"

using namespace velmora;
using namespace velmora::pointtest;
using ui::Answer;
namespace fs = std::filesystem;

namespace {

// Fixture for the port-layer driver. SetUp builds the layer, writes a five-point input file and
// installs a script as Brunhale. The script copies each header under runs/, so every test can read
// back, in order, the header of each writer invocation.
class PortLayer : public PointFixture {
protected:
    void SetUp() override {
        PointFixture::SetUp();
        // The tests count the layer's items this way: 125 in the shape run (126 DBFITEM names less
        // LinkKey), plus nine tables of 52 (53 names less LinkKey), so 125 + 9 × 52 = 593.
        layer_ = gen::portLayer(593);
        // Item 4 of the layer is numeric, item 1 of table 4 (item 334) a text.
        layer_.items[3].type = "Long";
        layer_.items[333].type = "Text1";
        LayerDef row;
        gen::fillPointLayerRow(row, layer_);
        // Table 3 (_S56, items 282-333) has no written item.
        for (int i = 282; i <= 333; ++i) row.ItemOutput[i] = false;
        select(1, row);
        conversionState().MeshRangeCount = -1;
        // failRun 0 never matches, because the script numbers its runs from 1, so every run exits
        // 0.
        standIn(0);
        openLogAndPair();
        options_.points = 5;
        options_.blankYEvery = 2;  // points 2 and 4 are logged: the ids are 1, 3, 5
        gen::writeFixedPointFile(folder.file("port.txt"), layer_, options_);
    }
    // Brunhale as a script that keeps the header file of run n as runs/n and fails run `failRun`.
    void standIn(int failRun) {
        // runs/ must exist before the first run, because the script counts its entries to number
        // itself.
        fs::create_directories(folder.path() / "runs");
        const std::string path = folder.file("Brunhale");
        std::ofstream f(path, std::ios::trunc);
        // Each run takes as its number one more than the files already in runs/. It copies the
        // header file there, then exits 1 only when that number equals failRun. The copy comes
        // before the exit, so a failing run is counted too.
        f << "#!/bin/sh\nd=$(dirname \"$0\")\nn=$(($(ls \"$d/runs\" | wc -l) + 1))\n"
             "cp \"$d/MakeShapeFile.fil_H\" \"$d/runs/$n\"\n"
             "[ \"$n\" = \""
          << failRun << "\" ] && exit 1\nexit 0\n";
        f.close();
        ::chmod(path.c_str(), 0755);
    }
    std::vector<std::string> run(int n) { return utf8Lines(folder.read(folder.path() / "runs" / std::to_string(n))); }
    // Counts the runs so far by the same directory count the script uses.
    int runs() const { return static_cast<int>(std::distance(fs::directory_iterator(folder.path() / "runs"), {})); }
    // Splits on every comma with no quoting, so n commas give n + 1 fields: "DBFITEM,1,3" gives
    // DBFITEM, 1 and 3, and a line without commas gives itself.
    static std::vector<std::string> fields(const std::string& line) {
        std::vector<std::string> f;
        std::size_t from = 0;
        for (std::size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
            f.push_back(line.substr(from, at - from));
        f.push_back(line.substr(from));
        return f;
    }
    static std::vector<std::string> valueLines(const std::vector<std::string>& lines) {
        std::vector<std::string> v;
        for (const std::string& l : lines)
            if (l.rfind("DBFITEM,", 0) == 0) v.push_back(l);
        return v;
    }

    gen::PointGenLayer layer_;
    gen::PointFileOptions options_;
};

TEST_F(PortLayer, TenRunsWithLinkKeysEqualToThePointIds) {
    bool made = false;
    ASSERT_TRUE(ModPoint::MakePoint_Kouwan(folder.file("port.txt"), made));
    EXPECT_TRUE(made);
    // One shape run plus nine table runs.
    ASSERT_EQ(runs(), 10);
    const std::string base = folder.file("out/点");

    const std::vector<std::string> shape = run(1);
    EXPECT_EQ(shape[0], "MAKEFILE_NAME," + base);
    EXPECT_EQ(shape[1], "SHAPE_TYPE,1,2000");
    EXPECT_EQ(shape[2], "DBFITEM_COUNT,126");
    EXPECT_EQ(shape[128], "DBFITEM_NAME,LinkKey,N,6,0");
    std::vector<std::string> keys;
    for (const std::string& l : valueLines(shape)) {
        // 127 fields: the DBFITEM tag and 126 values, the last of which is the key.
        EXPECT_EQ(fields(l).size(), 127u);
        keys.push_back(fields(l).back());
    }
    // Points 2 and 4 are skipped, so the keys are the ids of the three points written.
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "3", "5"}));

    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // Run k + 2 writes table _S(53 + k). k == 3 is _S56, whose items SetUp left unwritten.
        const std::vector<std::string> table = run(k + 2);
        EXPECT_EQ(table[0], "MAKEFILE_NAME," + base + "_S" + std::to_string(53 + k));
        EXPECT_EQ(table[1], "SHAPE_TYPE,6,2000");
        const std::vector<std::string> values = valueLines(table);
        ASSERT_EQ(values.size(), 3u);
        if (k == 3) {
            // A group with no written item: the key alone.
            EXPECT_EQ(table[2], "DBFITEM_COUNT,1");
            EXPECT_EQ(table[3], "DBFITEM_NAME,LinkKey,N,6,0");
            EXPECT_EQ(values, (std::vector<std::string>{"DBFITEM,1", "DBFITEM,3", "DBFITEM,5"}));
            continue;
        }
        // 52 items plus LinkKey, so with the tag each value line has 54 fields. Its key must match
        // the shape's key for the same point.
        EXPECT_EQ(table[2], "DBFITEM_COUNT,53");
        for (std::size_t p = 0; p < values.size(); ++p) {
            const std::vector<std::string> f = fields(values[p]);
            ASSERT_EQ(f.size(), 54u);
            EXPECT_EQ(f.back(), keys[p]);
        }
    }
    // Table 4 starts with item 334, a text of its own type: its bytes as cut, blanks kept.
    const gen::GenPoint first = gen::genPoint(layer_, options_, 0);
    // Run 6 is table _S57 (k == 4). Its first value is point 1's item 334 in CP932, cut or
    // blank-padded to 4 bytes.
    std::string expected = text::toCp932(first.values[333]);
    expected.resize(4, ' ');
    EXPECT_EQ(fields(valueLines(run(6))[0])[1], text::fromCp932(expected));

    // A successful conversion leaves none of these intermediate files in the program folder.
    for (const char* left : {"MakeShapeFile.fil_H", "MakeShapeFile.fil_D", "MakeShapeFile.fil_0", "MakeShapeFile.fil_8"})
        EXPECT_FALSE(fs::exists(folder.file(left))) << left;
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_EQ(utf8Lines(folder.read(folder.file("Log/point.log"))).back().rfind("変換終了。", 0), 0u);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(PortLayer, AFailedTableRunKeepsTheMadeFlagDown) {
    // Run 4 is the writer for _S55 (k == 2), so runs 5 to 10 never happen.
    standIn(4);  // the third table, _S55
    ui.answer(Answer::Ok);
    bool made = true;
    EXPECT_FALSE(ModPoint::MakePoint_Kouwan(folder.file("port.txt"), made));
    EXPECT_FALSE(made);
    // The failed run still counts, because the script copies the header before it exits.
    EXPECT_EQ(runs(), 4);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "S属性ﾃﾞｰﾀﾌｧｲﾙ作成に失敗しました。");
    EXPECT_EQ(ui.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui.boxes()[0].icon, ui::Icon::Critical);
    ConversionState& s = conversionState();
    EXPECT_FALSE(s.LogFileNo.isOpen());
    EXPECT_FALSE(s.FilHFileNo.isOpen());
    // Every table writer slot must be closed after the failure, not only the log and the header.
    for (WriterSlot& slot : ModPoint::KouwanFileNo()) EXPECT_FALSE(slot.isOpen());
    // The tables after it were never moved.
    EXPECT_TRUE(fs::exists(folder.file("MakeShapeFile.fil_3")));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(PortLayer, FailuresBeforeAnyRun) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string text;
    };
    const Case cases[] = {
        {"ShapefileRun", [&] { standIn(1); }, "Shapeﾌｧｲﾙの作成に失敗しました。"},
        {"NoSelectedMeshCode",
         [&] {
             conversionState().MeshRangeCount = 1;
             conversionState().MeshRanges = {{}, {100000, 100001}};
         },
         "選択されたメッシュコードに該当するデータがありませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing runs/ restarts the script's numbering at 1 for each case.
        fs::remove_all(folder.path() / "runs");
        standIn(0);
        c.arrange();
        openLogAndPair();
        ui.clearRecords();
        ui.answer(Answer::Ok);
        bool made = true;
        EXPECT_FALSE(ModPoint::MakePoint_Kouwan(folder.file("port.txt"), made));
        EXPECT_FALSE(made);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, c.text);
        // The shape failure comes from run 1, whose header is still copied. The mesh case fails
        // before any run.
        EXPECT_EQ(runs(), c.text.rfind("Shape", 0) == 0 ? 1 : 0);
        EXPECT_FALSE(conversionState().LogFileNo.isOpen());
        // Restores the value SetUp sets, so the next case starts without the mesh selection.
        conversionState().MeshRangeCount = -1;
    }
}

TEST_F(PortLayer, TheValueWriterNeedsTheNineTables) {
    ui.answer(Answer::Ok);
    const ModPoint::PointFileShape shape;
    ModPoint::PointRecordCheck check(ModPoint::selectedPointLayer(), shape);
    // The record must pass the check first, so the failure below comes only from the tables.
    ASSERT_EQ(check.fault("P  533945", 2), "");
    // Called directly, without the nine table writers the driver would open, it refuses with error
    // 52.
    EXPECT_FALSE(ModPoint::MakeShapeDbfData_Kouwan(check, 1));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "52 ファイル名またはファイル番号が不正です。");
    EXPECT_EQ(ui.boxes()[0].title, "Error: ModPoint (ModPoint MakeShapeDbfData_Kouwan)");
}

}  // namespace
