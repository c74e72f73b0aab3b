// The four-way seasonal layer against a stand-in Brunhale that keeps the pair of every run: one shape
// number over four outputs, seasons passed over, empty seasons, the selection, failed runs and failures.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "convert/mesh/MeshSeasonConversion.h"
#include "tests/convert/mesh/MeshFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class Seasons : public MeshFixture {
protected:
    Seasons() {
        layer(gen::MeshLayerKind::FourWay);
        keepEveryRun(0);
    }
    // The stand-in copies run n's pair to "run<n>_H" / "run<n>_D"; run `failing` exits 1.
    void keepEveryRun(int failing) {
        const std::string path = program_.file("Brunhale");
        std::ofstream(path, std::ios::trunc)
            << "#!/bin/sh\nd=$(dirname \"$0\")\necho run >> \"$d/runs\"\nn=$(wc -l < \"$d/runs\")\n"
               "cp \"$d/MakeShapeFile.fil_H\" \"$d/run${n}_H\"\ncp \"$d/MakeShapeFile.fil_D\" \"$d/run${n}_D\"\n"
               "[ \"$n\" = \""
            << failing << "\" ] && exit 1\nexit 0\n";
        ::chmod(path.c_str(), 0755);
    }
    std::string file(const std::vector<std::string>& seasons) {
        gen::MeshFileOptions o;
        o.kind = gen::MeshLayerKind::FourWay;
        o.records = static_cast<int>(seasons.size());
        gen::MeshFileModel m = gen::makeMeshFileModel(o);
        for (std::size_t r = 0; r < seasons.size(); ++r) m.records[r].season = seasons[r];
        return input("a.txt", m);
    }
    bool convert(const std::vector<std::string>& files, const std::vector<std::string>& codes = {}) {
        return ModMesh::TokusyuMakeShape(files, conversionState().OutputPath, codes);
    }
    std::vector<std::string> numbers(int run, const char* key = "LINKNO") {
        std::vector<std::string> n;
        for (const std::string& l : keyed(linesOf("run" + std::to_string(run) + (key[4] == 'N' ? "_H" : "_D")), key))
            n.push_back(l.substr(l.find(',') + 1));
        return n;
    }
    void expectNoSeasonFiles() {
        for (const char* f : {"_H", "_D", "_H1", "_D1", "_H2", "_D2", "_H3", "_D3", "_H4", "_D4"})
            EXPECT_FALSE(fs::exists(program_.file(std::string("MakeShapeFile.fil") + f))) << f;
    }
};

TEST_F(Seasons, OneShapeNumberRunsThroughTheFourOutputs) {
    // A season digit of 0 or 5-9, or a blank, is passed over; it still moves the bar.
    ASSERT_TRUE(convert({file({"1", "2", "3", "4", "0", "5", " ", "9", "1"})}));
    EXPECT_EQ(writerRuns(), 4);
    EXPECT_THAT(numbers(1), ElementsAre("1", "5"));
    EXPECT_THAT(numbers(1, "LINKIDX"), ElementsAre("1", "5"));
    EXPECT_THAT(numbers(2), ElementsAre("2"));
    EXPECT_THAT(numbers(3), ElementsAre("3"));
    EXPECT_THAT(numbers(4), ElementsAre("4"));
    const std::vector<std::string> h = linesOf("run3_H");
    EXPECT_THAT(std::vector<std::string>(h.begin(), h.begin() + 8),
                ElementsAre("MAKEFILE_NAME," + program_.file("out3"), "SHAPE_TYPE,7,2000", "DBFITEM_COUNT,5",
                            "DBFITEM_NAME,1MCODE,C,4,0", "DBFITEM_NAME,2MCODE,C,6,0", "DBFITEM_NAME,波向,C,2,0",
                            "DBFITEM_NAME,海霧,N,3,0", "DBFITEM_NAME,漁場,C,4,0"));
    EXPECT_EQ(keyed(h, "DBFITEM")[0], "DBFITEM,5339,533902,12,3,好漁");
    EXPECT_EQ(keyed(h, "BOX")[0], "BOX,139.25,35.3333333333333,139.375,35.4166666666667");
    EXPECT_EQ(bar_.value(), bar_.maximum());
    expectNoSeasonFiles();
    expectCleanEnd();
}

// A season that is no digit, or a record that ends before its season, would send the record to no
// output unseen: the job is refused naming file and line. A blank season is passed over, logged and told
// before the closing question. A header whose record count the line end cuts is refused too: the count
// read from what is left would pass a file cut to match it.
TEST_F(Seasons, AGarbledOrMissingSeasonIsRefusedOrTold) {
    struct Case {
        const char* what;
        std::string record2;  // the second record's line; empty: as generated
        std::size_t headerCut;  // the file cut inside its header to this many bytes; 0: whole
        bool converted;
        std::string told;  // the box (refused) or the notice (converted) from "の " on
    } cases[] = {
        {"a letter", "M   2533901A10 99", 0, false, " の 3行目の12桁目からの値「A」が数値ではありません。"},
        {"a sign", "M   2533901+10 99", 0, false, " の 3行目の12桁目からの値「+」が数値ではありません。"},
        {"cut before the season", "M   2533901", 0, false, " の 3行目のレコードが途中で切れています（長さ11、項目の配置は12桁目まで）。"},
        {"a blank", "M   2533901 10 99", 0, true, " の 3行目は季節（12桁目）が空白のため変換しませんでした。"},
        {"the file cut inside the header's count", "", 40, false,
         " の 1行目のレコードが途中で切れています（長さ40、項目の配置は41桁目まで）。"},
        {"the file cut inside its header, before the count", "", 29, false,
         " の 1行目のレコードが途中で切れています（長さ29、項目の配置は33桁目まで）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        if (!c.converted) ui_.answer(Answer::Ok);
        conversionState().FewerRecordNotices.clear();
        gen::MeshFileOptions o;
        o.kind = gen::MeshLayerKind::FourWay;
        o.records = 3;
        gen::MeshFileModel m = gen::makeMeshFileModel(o);
        if (!c.record2.empty()) m.records[1].line = c.record2 + (c.record2.size() > 11 ? text::toCp932("好漁") : "");
        if (c.headerCut > 0) m.declaredCount = 13;  // two digits, the line cut after the first
        std::string path = input("a.txt", m);
        if (c.headerCut > 0) {
            std::string bytes = TempProgramFolder::read(path);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, c.headerCut);
        }
        EXPECT_EQ(convert({path}), c.converted);
        if (c.converted) {
            EXPECT_TRUE(ui_.boxes().empty());
            EXPECT_THAT(conversionState().FewerRecordNotices, ElementsAre("入力ファイル " + path + c.told));
            EXPECT_EQ(logLines().back(), "入力ファイル " + path + c.told);
            EXPECT_THAT(numbers(1), ElementsAre("1"));
            EXPECT_THAT(numbers(3), ElementsAre("2"));
        } else {
            ASSERT_EQ(ui_.boxes().size(), 1u);
            EXPECT_EQ(ui_.boxes()[0].title, "Error: ModMesh (TokusyuMakeShape)");
            EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + path + c.told);
        }
        expectNoSeasonFiles();
    }
}

// As the mesh layer's records (MeshFixture::expectLastLines): the last number is 海霧, columns 15-17.
TEST_F(Seasons, AnUnendedLastRecordEndingBeforeItsLastNumberIsSkippedAndTold) {
    gen::MeshFileOptions o;
    o.kind = gen::MeshLayerKind::FourWay;
    o.records = 3;
    expectLastLines({{"after its first item, the file's end", 14, false, 2},
                     {"inside its last number, the file's end", 16, false, 2},
                     {"after its first item, a line end", 14, true, 3},
                     {"whole, the file's end", 0, false, 3}},
                    gen::formatMeshFile(gen::makeMeshFileModel(o)), [&](const std::string& path) {
                        fs::remove(program_.file("runs"));
                        EXPECT_TRUE(convert({path}));
                        std::size_t shapes = 0;
                        for (int run = 1; run <= 4; ++run) shapes += numbers(run).size();
                        return shapes;
                    });
}

// As the mesh layer's records (MeshFixture::expectUnchosenRecordsUnread): one filter of chosen codes.
TEST_F(Seasons, RecordsOutsideTheChosenMeshesAreNotRead) {
    gen::MeshFileOptions o;
    o.kind = gen::MeshLayerKind::FourWay;
    o.records = 3;
    // 波向's two digits end in column 14.
    expectUnchosenRecordsUnread(gen::formatMeshFile(gen::makeMeshFileModel(o)), 2, 14, "533901", "533902",
                                [&](const std::string& path, const std::vector<std::string>& codes) {
                                    fs::remove(program_.file("runs"));
                                    return convert({path}, codes);
                                });
}

TEST_F(Seasons, ASeasonWithoutRecordsStillGetsItsRunAndTheSelectionKeepsChosenCodes) {
    conversionState().OutputPath = program_.file("wave");  // without ".shp": the whole path is the base
    ASSERT_TRUE(convert({file({"1", "2", "1", "2", "4", "1"})}, {"533902", "533905"}));
    EXPECT_EQ(writerRuns(), 4);
    EXPECT_THAT(numbers(1), ElementsAre("1", "2"));  // records 3 (cell 533902) and 6 (533905)
    EXPECT_TRUE(numbers(2).empty());
    EXPECT_TRUE(numbers(3).empty());
    EXPECT_EQ(linesOf("run3_H").size(), 8u);
    EXPECT_EQ(linesOf("run2_H")[0], "MAKEFILE_NAME," + program_.file("wave2"));
}

TEST_F(Seasons, AFailedRunLetsTheOtherSeasonsBeWrittenAndFails) {
    keepEveryRun(2);
    ui_.answer(Answer::Ok);
    EXPECT_FALSE(convert({file({"1", "2", "3", "4"})}));
    EXPECT_EQ(writerRuns(), 4);
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "Shapeﾌｧｲﾙの作成に失敗しました。");
    EXPECT_THAT(numbers(4), ElementsAre("4"));
    expectNoSeasonFiles();
    expectCleanEnd();
}

// A code cut short, or one whose second-level digit 8 would draw the cell in the next first-level mesh.
TEST_F(Seasons, ACodeOfNoCellRefusesTheJobAndRemovesTheSeasonFiles) {
    const struct {
        const char* code;
        std::string told;  // after "の 3行目の6桁目からのメッシュコード"
    } cases[] = {
        {"53390", "「53390 」に数字でない文字があります。"},
        {"533980", "「533980」はどのメッシュの範囲にもありません（1次メッシュの上2桁は30～68、下2桁は22～54、2次メッシュの各桁は0～7）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ui_.clearRecords();
        gen::MeshFileOptions o;
        o.kind = gen::MeshLayerKind::FourWay;
        o.records = 3;
        gen::MeshFileModel m = gen::makeMeshFileModel(o);
        m.records[1].code = c.code;
        ui_.answer(Answer::Ok);
        const std::string in = input("a.txt", m);
        EXPECT_FALSE(convert({in}));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, "Error: ModMesh (TokusyuMakeShape)");
        EXPECT_EQ(ui_.boxes()[0].text, "入力ファイル " + in + " の 3行目の6桁目からのメッシュコード" + c.told);
        EXPECT_EQ(writerRuns(), 0);
        expectNoSeasonFiles();
        expectCleanEnd();
    }
}

TEST_F(Seasons, ARunTimeErrorShowsItsBoxAndCleansUp) {
    ui_.answer(Answer::Ok);
    EXPECT_FALSE(convert({file({"1", "2"}), program_.file("in/missing.txt")}));
    EXPECT_EQ(ui_.boxes().at(0).title, "Error: ModMesh (TokusyuMakeShape)");
    EXPECT_EQ(writerRuns(), 0);
    expectNoSeasonFiles();
}

TEST_F(Seasons, DuplicatesAndFilesOfAnotherItemAreLogged) {
    const std::string a = file({"1"});
    EXPECT_FALSE(convert({a, a}));
    gen::MeshFileOptions other;
    other.headerKey = "C13";
    const std::string b = input("b.txt", other);
    EXPECT_FALSE(convert({a, b}));
    EXPECT_THAT(logLines(), ElementsAre("同一入力ファイルが複数指定されています。" + a,
                                        "ファイルの種別が「波向・海霧・自然漁場２次メッシュ」ではありません。 (" + b + ")"));
    EXPECT_EQ(writerRuns(), 0);
}

}  // namespace
