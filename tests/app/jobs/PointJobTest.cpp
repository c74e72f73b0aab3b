// The point job against recording fakes of the point converters: which converters run for which input,
// the writer runs the job makes itself, the refusals before anything is opened, the failure path, and the
// layer row that every job starts from.
#include <QLabel>
#include <QProgressBar>
#include <functional>

#include "platform/errors/RunTimeError.h"
#include "tests/app/jobs/FakeConversions.h"
#include "tests/app/jobs/JobTest.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

constexpr int kOrdinaryRow = 0;
constexpr int kPortRow = 1;
constexpr int kLandPriceRow = 8;

class PointJob : public JobTest {
protected:
    PointJob() {
        ConversionState& s = conversionState();
        // The third argument is the row's ItemCount: EveryJobStartsFromTheRowAsLoaded expects 313
        // back on the land-price row after every job.
        setRow(s.PointLayers[kOrdinaryRow], "漁港", 3);
        setRow(s.PointLayers[kPortRow], "港湾", 600);
        setRow(s.PointLayers[kLandPriceRow], "地価公示", 313);
        // Row 9 is the second land-price row; the dispatch table uses it by number.
        setRow(s.PointLayers[9], "都道府県地価調査", 313);
        standInWriter(0);
    }
    // The input files by what they hold: fixed columns, commas, tabs, both.
    std::string file(const std::string& name) {
        // The name's first letter picks the content. 'f' gets a fixed-column header and record,
        // 'c' comma lines and 't' a tab line; rfind(prefix, 0) == 0 is a prefix test.
        if (name.rfind("f", 0) == 0) return in(name, "H  P99\r\nP  0001 0001\r\n");
        if (name.rfind("c", 0) == 0) return in(name, "a,b,c\r\n1,2,3\r\n");
        if (name.rfind("t", 0) == 0) return in(name, "a\tb\tc\r\n");
        // Any other name, such as "m.txt", gets one line holding both a comma and a tab. The
        // format check refuses that line with "ファイルの形式が正しくありません。".
        return in(name, "a,b\tc\r\n");
    }
    // The paths keep the order of the names. The fake records them in that order, so "f1.txt",
    // "f2.txt" is expected as "ChkMakePoint_FileType(f1.txt,f2.txt)".
    std::vector<std::string> files(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& n : names) paths.push_back(file(n));
        return paths;
    }
    // This is true only when the log's last line starts with "変換終了。". An empty log gives false
    // before back() could be called on it.
    static bool endsWithEndLine(const std::vector<std::string>& log) {
        return !log.empty() && log.back().rfind("変換終了。", 0) == 0;
    }

    // Tests steer the recording fake through failing and onCall and read its calls. It lives as
    // long as the fixture, so looping tests clear calls themselves between cases.
    RecordingPoint point_;
};

// Each case gives the row and item count set before the job, the input names and the answers
// queued for the split question. It also gives the converter calls expected in order and the
// writer runs read back from runs.log.
struct DispatchCase {
    const char* name;
    int row;
    int items;
    std::vector<std::string> files;
    std::vector<Answer> split;  // the answer to the land-price question, when asked
    // Each entry is a converter name with its files in parentheses, e.g.
    // "MakePoint_Chika(f1.txt)".
    std::vector<std::string> calls;
    // An empty list means the job started no writer run of its own for that case.
    std::vector<std::string> runs;
    bool announced = false;  // the port row's split announcement comes first
};

// The item counts trace the thresholds on the land-price rows. At 59 items nothing is asked, while
// 60 asks. After Yes, 313 items give the POINT and Z runs and 314 add a Z2 run.
const DispatchCase kDispatch[] = {
    {"OneFixedColumnFile", kOrdinaryRow, 3, {"f1.txt"}, {},
     {"ChkMakePoint_FileType(f1.txt)", "MakeShapePointFileData_ini()", "MakeShapePointFileData(f1.txt)"}, {"run:POINT"}},
    {"SeveralFixedColumnFiles", kOrdinaryRow, 3, {"f1.txt", "f2.txt"}, {},
     {"ChkMakePoint_FileType(f1.txt,f2.txt)", "MakeShapePointFileData_ini()", "MakePoint_Multi(f1.txt,f2.txt)"},
     {"run:POINT"}},
    {"OneCsvFile", kOrdinaryRow, 3, {"c1.csv"}, {},
     {"ChkMakePoint_FileType(c1.csv)", "MakeShapePointFileData_ini()", "MakeShapePointFileCSV(c1.csv)"}, {"run:POINT"}},
    {"SeveralCsvFiles", kOrdinaryRow, 3, {"c1.csv", "c2.csv"}, {},
     {"ChkMakePoint_FileType(c1.csv,c2.csv)", "MakeShapePointFileData_ini()", "MakeShapePointFileCSV(c1.csv)",
      "MakeShapePointFileCSV(c2.csv)"},
     {"run:POINT"}},
    {"OneTabFile", kOrdinaryRow, 3, {"t1.txt"}, {},
     {"ChkMakePoint_FileType(t1.txt)", "MakeShapePointFileData_ini()", "MakeShapePointFileCSV(t1.txt)"}, {"run:POINT"}},
    {"LandPriceSplit313Items", kLandPriceRow, 313, {"f1.txt"}, {Answer::Yes},
     {"ChkMakePoint_FileType(f1.txt)", "ChkMakePoint_FileYear(f1.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini_Chika()", "MakePoint_Chika(f1.txt)"},
     {"run:POINT", "run:Z"}},
    {"LandPriceSplit314Items", kLandPriceRow, 314, {"f1.txt"}, {Answer::Yes},
     {"ChkMakePoint_FileType(f1.txt)", "ChkMakePoint_FileYear(f1.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini_Chika()", "MakePoint_Chika(f1.txt)"},
     {"run:POINT", "run:Z", "run:Z2"}},
    {"LandPriceSplitSeveralFixedColumnFiles", 9, 313, {"f1.txt", "f2.txt"}, {Answer::Yes},
     {"ChkMakePoint_FileType(f1.txt,f2.txt)", "ChkMakePoint_FileYear(f1.txt,f2.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini_Chika()", "MakePoint_Chika2(f1.txt,f2.txt)"},
     {"run:POINT", "run:Z"}},
    {"LandPriceSplitOneCsvFile", kLandPriceRow, 313, {"c1.csv"}, {Answer::Yes},
     {"ChkMakePoint_FileType(c1.csv)", "ChkMakePoint_FileYear(c1.csv)", "MakePoint_ChikaCSV(c1.csv)"},
     {"run:POINT", "run:Z"}},
    {"LandPriceSplitSeveralCsvFiles", kLandPriceRow, 313, {"c1.csv", "c2.csv"}, {Answer::Yes},
     {"ChkMakePoint_FileType(c1.csv,c2.csv)", "ChkMakePoint_FileYear(c1.csv,c2.csv)",
      "MakePoint_ChikaCSV2(c1.csv,c2.csv)"},
     {"run:POINT", "run:Z"}},
    // Items the point shapefile keeps all: nothing to split, nothing asked.
    {"LandPriceOfFewItemsOneTableUnasked", kLandPriceRow, 59, {"f1.txt"}, {},
     {"ChkMakePoint_FileType(f1.txt)", "ChkMakePoint_FileYear(f1.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini()", "MakeShapePointFileData(f1.txt)"},
     {"run:POINT"}},
    {"LandPriceOfFewItemsSeveralCsvFilesUnasked", 9, 30, {"c1.csv", "c2.csv"}, {},
     {"ChkMakePoint_FileType(c1.csv,c2.csv)", "ChkMakePoint_FileYear(c1.csv,c2.csv)",
      "MakePoint_ChikaCSV3(c1.csv,c2.csv)"},
     {}},
    {"LandPriceOf60ItemsAsks", kLandPriceRow, 60, {"f1.txt"}, {Answer::Yes},
     {"ChkMakePoint_FileType(f1.txt)", "ChkMakePoint_FileYear(f1.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini_Chika()", "MakePoint_Chika(f1.txt)"},
     {"run:POINT", "run:Z"}},
    {"LandPriceOneTableOneFixedColumnFile", kLandPriceRow, 313, {"f1.txt"}, {Answer::No},
     {"ChkMakePoint_FileType(f1.txt)", "ChkMakePoint_FileYear(f1.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini()", "MakeShapePointFileData(f1.txt)"},
     {"run:POINT"}},
    {"LandPriceOneTableSeveralFixedColumnFiles", kLandPriceRow, 313, {"f1.txt", "f2.txt"}, {Answer::No},
     {"ChkMakePoint_FileType(f1.txt,f2.txt)", "ChkMakePoint_FileYear(f1.txt,f2.txt)", "MakePoint_Chika_SetIniData()",
      "MakeShapePointFileData_ini()", "MakePoint_Chika3(f1.txt,f2.txt)"},
     {}},
    {"LandPriceOneTableOneCsvFile", kLandPriceRow, 313, {"c1.csv"}, {Answer::No},
     {"ChkMakePoint_FileType(c1.csv)", "ChkMakePoint_FileYear(c1.csv)", "MakePoint_ChikaCSV4(c1.csv)"}, {}},
    {"LandPriceOneTableSeveralCsvFiles", kLandPriceRow, 313, {"c1.csv", "c2.csv"}, {Answer::No},
     {"ChkMakePoint_FileType(c1.csv,c2.csv)", "ChkMakePoint_FileYear(c1.csv,c2.csv)",
      "MakePoint_ChikaCSV3(c1.csv,c2.csv)"},
     {}},
    {"PortOneFile", kPortRow, 600, {"f1.txt"}, {}, {"ChkMakePoint_FileType(f1.txt)", "MakePoint_Kouwan(f1.txt)"}, {},
     true},
};

TEST_F(PointJob, ConvertersAndWriterRunsByRowFormatAndAnswer) {
    // All cases share one fixture, so boxes, logs and answers pile up across iterations. Each
    // iteration therefore measures from counts taken at its start.
    for (const DispatchCase& c : kDispatch) {
        SCOPED_TRACE(c.name);
        point_.calls.clear();
        // The runs log is removed so runs() holds only this case's writer runs.
        std::filesystem::remove(program("runs.log"));
        LayerDef& row = conversionState().PointLayers[static_cast<std::size_t>(c.row)];
        // ItemCount is what drives the split question and the number of split tables; the rest of
        // the row is left as loaded.
        row.ItemCount = static_cast<std::int16_t>(c.items);
        // The announcement is counted into boxesBefore so that boxesBefore - 1 indexes it. For
        // example, with 5 boxes already shown, the port case gets 6, finds the announcement at
        // index 5 and asserts 6 + 0 + 1 = 7 boxes.
        const std::size_t boxesBefore = ui_.boxes().size() + (c.announced ? 1 : 0);
        // Answers are queued in the order the boxes come: the port announcement, then the split
        // answer, then the closing question.
        if (c.announced) ui_.answer(Answer::Ok);
        for (Answer a : c.split) ui_.answer(a);
        ui_.answer(Answer::No);  // the closing question

        auto d = dialog(DataKind::Point, c.row, files(c.files), out(std::string(c.name) + ".shp"));
        EXPECT_TRUE(convert(*d));
        EXPECT_EQ(point_.calls, c.calls);
        EXPECT_EQ(runs(), c.runs);
        // The job's pair of work files is gone after a success too.
        EXPECT_FALSE(pairOnDisk());
        EXPECT_TRUE(endsWithEndLine(lines(logs().back())));
        // OutputPath must hold the chosen output for this case, not one left from an earlier case.
        EXPECT_EQ(conversionState().OutputPath, out(std::string(c.name) + ".shp"));

        ASSERT_EQ(ui_.boxes().size(), boxesBefore + c.split.size() + 1);
        if (c.announced) {
            const ui::BoxRecord& a = ui_.boxes()[boxesBefore - 1];
            EXPECT_EQ(a.text, "港湾データは属性データ属性データのフィールド数が、２５６フィールドを超えている為\r\n"
                              "基礎データと年別情報毎に分割して作成します。");
            EXPECT_EQ(a.title, "ﾒｯｯｾｰｼﾞ");
            EXPECT_EQ(a.icon, Icon::Information);
        }
        if (!c.split.empty()) {
            const ui::BoxRecord& q = ui_.boxes()[boxesBefore];
            EXPECT_EQ(q.title, "確認ﾒｯｾｰｼﾞ");
            EXPECT_EQ(q.icon, Icon::Question);
            // The question starts with the row's name converted from CP932, e.g. "地価公示" for row 8
            // and "都道府県地価調査" for row 9.
            EXPECT_EQ(q.text, text::fromCp932(row.Name) +
                                  "データは属性データのフィールド数が、２５６フィールドを超えています。属性データを分割して出力しますか？\r"
                                  "分割する場合は「はい」を、分割しない場合は「いいえ」を選択してください。");
        }
        const ui::BoxRecord& closing = ui_.boxes().back();
        EXPECT_EQ(closing.text, "変換されたシェープファイルをマップに追加しますか？");
        EXPECT_EQ(closing.title, "ﾒｯｾｰｼﾞ");
        EXPECT_EQ(closing.icon, Icon::Question);
        EXPECT_EQ(closing.buttons, ui::Buttons::YesNo);
    }
}

TEST_F(PointJob, ThePortRowConvertsItsOneFileAsTheNationwideJobDoes) {
    // MeshRangeCount is set to 3 first, so the -1 the fake saw can only have been set by the job
    // before it called the port converter.
    conversionState().MeshRangeCount = 3;
    // Ok answers the split announcement and No answers the closing question.
    ui_.answer(Answer::Ok).answer(Answer::No);
    auto d = dialog(DataKind::Point, kPortRow, files({"f1.txt"}), out("port.shp"));
    ASSERT_TRUE(convert(*d));
    EXPECT_EQ(point_.meshRangeCountAtPort, -1);
    // The converter wrote the end line and closed the log; the job writes no second one.
    const std::vector<std::string> log = lines(logs().back());
    // Exactly one end line: the converter's own.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("変換終了。", 0) == 0; }), 1);
}

TEST_F(PointJob, APortTableTheMapShowsIsRefusedBeforeAnythingIsOpened) {
    // The map holds the 61st table as part of a written layer. The two .dbf files get placeholder
    // bytes only so that they exist.
    writeLayer(out("port_S61.shp"));
    for (const char* f : {"port_S55.dbf", "port_S61.dbf"}) TempProgramFolder::write(out(f), "on the map");
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* refusal;
    };
    // The cases build on each other. The second leaves the 61st layer on the map and adds the 55th
    // table, so the refusal naming _S55 shows the order of the check.
    const Case cases[] = {
        {"LayerWhoseTableIsThe61st", [&] { ASSERT_TRUE(mapTool().AddLayer(out("port_S61.shp"))); },
         "既にマップに追加されている属性ファイル(_S61)は上書きできません。"},
        // The tables are checked in order: the 55th is found before the 61st.
        {"TableOfThe55th", [&] { ASSERT_TRUE(mapTool().AddTable(out("port_S55.dbf"))); },
         "既にマップに追加されている属性ファイル(_S55)は上書きできません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.clearRecords();
        point_.calls.clear();
        c.show();
        // One Ok answers the announcement and one the refusal; the test then expects exactly those
        // two boxes.
        ui_.answer(Answer::Ok).answer(Answer::Ok);
        auto d = dialog(DataKind::Point, kPortRow, files({"f1.txt"}), out("port.shp"));
        EXPECT_FALSE(convert(*d));
        ASSERT_EQ(ui_.boxes().size(), 2u);
        EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｯｾｰｼﾞ");
        EXPECT_EQ(ui_.boxes()[1].text, c.refusal);
        EXPECT_EQ(ui_.boxes()[1].title, "ｴﾗｰﾒｯｾｰｼﾞ");
        EXPECT_EQ(ui_.boxes()[1].icon, Icon::Exclamation);
        // Refused before any input is read or the log opened.
        EXPECT_TRUE(point_.calls.empty());
        EXPECT_TRUE(logs().empty());
        EXPECT_FALSE(pairOnDisk());
    }
}

TEST_F(PointJob, ASplitTableTheMapShowsIsRefusedAfterTheQuestion) {
    // A single split table, the second one (_Z2), is put on the map.
    for (const char* f : {"chika_Z2.dbf"}) TempProgramFolder::write(out(f), "on the map");
    ASSERT_TRUE(mapTool().AddTable(out("chika_Z2.dbf")));
    // Yes answers the split question, since only a split job writes the _Z tables; Ok answers the
    // refusal.
    ui_.answer(Answer::Yes).answer(Answer::Ok);
    auto d = dialog(DataKind::Point, kLandPriceRow, files({"f1.txt"}), out("chika.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 2u);
    EXPECT_EQ(ui_.boxes()[1].text, "既にマップに追加されている属性ファイル(_Z2)は上書きできません。");
    EXPECT_EQ(ui_.boxes()[1].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[1].icon, Icon::Exclamation);
    // The refusal comes after both input checks but before MakePoint_Chika_SetIniData. No _Z work
    // file is made and the log is left closed.
    EXPECT_EQ(point_.calls, (std::vector<std::string>{"ChkMakePoint_FileType(f1.txt)", "ChkMakePoint_FileYear(f1.txt)"}));
    EXPECT_FALSE(std::filesystem::exists(program("MakeShapeFile.fil_Z")));
    EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    EXPECT_TRUE(d->ProgressBar->isHidden());
}

TEST_F(PointJob, SeveralPortFilesAreRefusedBeforeAnythingIsOpened) {
    // An existing output is written, yet only one answer is queued. The refusal of several port
    // files must therefore come before any overwrite question.
    TempProgramFolder::write(out("port.shp"), "old");  // no overwrite question is asked either
    ui_.answer(Answer::Ok);
    auto d = dialog(DataKind::Point, kPortRow, files({"f1.txt", "f2.txt"}), out("port.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "港湾データは１ファイルずつ変換してください。");
    EXPECT_EQ(ui_.boxes()[0].title, "ｴﾗｰﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
    EXPECT_TRUE(point_.calls.empty());
    EXPECT_TRUE(logs().empty());
    EXPECT_FALSE(pairOnDisk());
}

// The output check refuses before the job has a log; the checks of the input files leave their causes
// in the job's log. Neither leaves the pair.
TEST_F(PointJob, RefusedChecksLeaveNoPairAndTheInputChecksTheirLog) {
    struct Case {
        const char* name;
        int row;
        std::string failing;    // the check the fake refuses
        bool existingOutput;    // answered No at the overwrite question
        std::vector<std::string> calls;
    };
    // OutputCheck stops at the No to the overwrite question, before any converter call or log. The
    // two input cases each leave exactly one log behind.
    const Case cases[] = {
        {"OutputCheck", kOrdinaryRow, "", true, {}},
        {"InputFormats", kOrdinaryRow, "ChkMakePoint_FileType", false, {"ChkMakePoint_FileType(f1.txt,c1.csv)"}},
        {"DataYears", kLandPriceRow, "ChkMakePoint_FileYear", false,
         {"ChkMakePoint_FileType(f1.txt,c1.csv)", "ChkMakePoint_FileYear(f1.txt,c1.csv)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point_.calls.clear();
        // The fake refuses the named check. For OutputCheck the list holds an empty name, and that
        // job stops before any call.
        point_.failing = {c.failing};
        const std::string output = out(std::string(c.name) + ".shp");
        if (c.existingOutput) {
            TempProgramFolder::write(output, "old");
            ui_.answer(Answer::No);
        }
        // Logs from earlier cases remain, so the count is taken before the job.
        const std::size_t logsBefore = logs().size();
        auto d = dialog(DataKind::Point, c.row, files({"f1.txt", "c1.csv"}), output);
        EXPECT_FALSE(convert(*d));
        EXPECT_EQ(point_.calls, c.calls);
        EXPECT_EQ(logs().size(), logsBefore + (c.failing.empty() ? 0u : 1u));
        EXPECT_FALSE(pairOnDisk());
    }
}

TEST_F(PointJob, AnAcceptedJobHasItsLogBeforeAnyInputIsRead) {
    std::size_t logsAtFirstConversion = 0;
    // The hook samples the log count at the first conversion call, after both checks have passed.
    point_.onCall = [&](const std::string& name) {
        if (name == "MakeShapePointFileData_ini") logsAtFirstConversion = logs().size();
    };
    // No answers the closing question; no other box comes for an ordinary fixed-column file.
    ui_.answer(Answer::No);
    auto d = dialog(DataKind::Point, kOrdinaryRow, files({"f1.txt"}), out("a.shp"));
    ASSERT_TRUE(convert(*d));
    EXPECT_EQ(logsAtFirstConversion, 1u);
}

TEST_F(PointJob, NeighbouringFilesOfDifferentFormatsFailWithALogLine) {
    ui_.answer(Answer::Ok);
    // Two fixed-column files beside a CSV file. The job fails only after
    // MakeShapePointFileData_ini has run, leaving no writer run and the H work file closed.
    auto d = dialog(DataKind::Point, kOrdinaryRow, files({"f1.txt", "f2.txt", "c1.csv"}), out("a.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "ファイル形式の違うデータを同時に変換はできません");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Exclamation);
    // This box alone has an empty title, not the program's name.
    EXPECT_EQ(ui_.boxes()[0].title, "");
    // The log holds the refusal text as its only line.
    EXPECT_EQ(lines(logs().back()), std::vector<std::string>{"ファイル形式の違うデータを同時に変換はできません"});
    EXPECT_EQ(point_.calls.back(), "MakeShapePointFileData_ini()");
    EXPECT_TRUE(runs().empty());
    EXPECT_FALSE(conversionState().FilHFileNo.isOpen());
}

TEST_F(PointJob, InputOfNoUsableFormatEndsTheJobThroughTheFailurePath) {
    struct Case {
        const char* name;
        int row;
        std::string file;
        std::vector<std::string> boxes;
    };
    // The missing path is built under the input folder but never written.
    const std::string missing = (folder_.path() / "in" / "missing.txt").string();
    const Case cases[] = {
        {"BothSeparatorsOrdinary", kOrdinaryRow, "m.txt", {"ファイルの形式が正しくありません。"}},
        {"BothSeparatorsLandPrice", kLandPriceRow, "m.txt", {"ファイルの形式が正しくありません。"}},
        // The format check says once that the file is missing.
        {"MissingFileOrdinary", kOrdinaryRow, "", {"指定されたファイルが存在しません\r\n" + missing}},
        {"MissingFileLandPrice", kLandPriceRow, "", {"指定されたファイルが存在しません\r\n" + missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.clearRecords();
        std::filesystem::remove(program("runs.log"));
        // One Ok is queued per box expected. An extra box would find no answer and the box texts
        // would differ.
        for (std::size_t i = 0; i < c.boxes.size(); ++i) ui_.answer(Answer::Ok);
        // A missing case passes the unwritten path; the others write the named input first.
        auto d = dialog(DataKind::Point, c.row, {c.file.empty() ? missing : file(c.file)}, out("x.shp"));
        EXPECT_FALSE(convert(*d));
        std::vector<std::string> shown;
        for (const ui::BoxRecord& b : ui_.boxes()) shown.push_back(b.text);
        EXPECT_EQ(shown, c.boxes);
        // Title and icon are checked only for the format refusal. The missing-file box is left to
        // its own text.
        if (c.file == "m.txt") {
            EXPECT_EQ(ui_.boxes().back().title, "ｴﾗｰﾒｯｾｰｼﾞ");
            EXPECT_EQ(ui_.boxes().back().icon, Icon::Critical);
        }
        EXPECT_TRUE(runs().empty());
        // The failure path leaves the log without an end line and closes it.
        EXPECT_FALSE(endsWithEndLine(lines(logs().back())));
        EXPECT_FALSE(conversionState().LogFileNo.isOpen());
    }
}

TEST_F(PointJob, AFailedWriterRunTakesThePairWithItAndARetryFinishes) {
    // 1 makes the point writer run fail; the single Ok answers the failure box.
    standInWriter(1);
    ui_.answer(Answer::Ok);
    auto d = dialog(DataKind::Point, kOrdinaryRow, files({"f1.txt"}), out("a.shp"));
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, "Shapeﾌｧｲﾙの作成に失敗しました。");
    EXPECT_EQ(ui_.boxes()[0].title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Critical);
    // The job's work files go with the job, whatever its end.
    EXPECT_FALSE(pairOnDisk());
    EXPECT_FALSE(endsWithEndLine(lines(logs().back())));
    // The progress bar is hidden again on the failure path.
    EXPECT_TRUE(d->ProgressBar->isHidden());

    // The retry in the same dialog empties the pair when it opens it and finishes.
    standInWriter(0);
    ui_.answer(Answer::No);
    EXPECT_TRUE(convert(*d));
    // runs.log is not removed between the two jobs, so it holds the failed run and the retry's
    // run.
    EXPECT_EQ(runs(), (std::vector<std::string>{"run:POINT", "run:POINT"}));
    EXPECT_FALSE(pairOnDisk());
    EXPECT_EQ(logs().size(), 2u);
}

TEST_F(PointJob, AFailedRunOfASplitTableHasItsOwnMessage) {
    // Only the Z run fails. The POINT run before it succeeds, and the box names the attribute file
    // rather than the shapefile.
    standInWriter(1, "Z");
    ui_.answer(Answer::Yes).answer(Answer::Ok);
    auto d = dialog(DataKind::Point, kLandPriceRow, files({"f1.txt"}), out("chika.shp"));
    EXPECT_FALSE(convert(*d));
    EXPECT_EQ(runs(), (std::vector<std::string>{"run:POINT", "run:Z"}));
    EXPECT_EQ(ui_.boxes().back().text, "属性ﾃﾞｰﾀﾌｧｲﾙ作成に失敗しました。");
    EXPECT_EQ(ui_.boxes().back().title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(ui_.boxes().back().icon, Icon::Critical);
}

TEST_F(PointJob, EveryJobStartsFromTheRowAsLoaded) {
    // The loaded values are changed first, ItemStart[5] to 40 and ItemOutput[5] to true, so that
    // the restore can be told apart from the defaults.
    LayerDef& row = conversionState().PointLayers[kLandPriceRow];
    row.ItemStart[5] = 40;
    row.ItemOutput[5] = true;
    std::vector<int> startsSeen;
    // The land-price converters adapt the row to the data year in place.
    point_.onCall = [&](const std::string& name) {
        // The hook changes the row in place the way the land-price converters do. It first records
        // the start it finds, to show the job began from the loaded value.
        if (name != "MakePoint_Chika_SetIniData") return;
        startsSeen.push_back(row.ItemStart[5]);
        row.ItemStart[5] = 77;
        row.ItemOutput[5] = false;
        row.ItemCount = 400;
    };
    struct Ending {
        const char* name;
        std::function<void()> arrange;
        bool finished;
    };
    const Ending endings[] = {
        {"Finished", [&] { ui_.answer(Answer::No).answer(Answer::No); }, true},
        {"ConverterFailed", [&] { point_.failing = {"MakePoint_Chika"}; ui_.answer(Answer::Yes); }, false},
        {"RunTimeError",
         [&] {
             point_.failing.clear();
             // The wrapper captures the old hook by value as inner and keeps it recording. A
             // capture by reference would make the new hook call itself.
             point_.onCall = [&, inner = point_.onCall](const std::string& name) {
                 inner(name);
                 // MakeShapePointFileData is on the unsplit path, which is chosen by the No queued
                 // below.
                 if (name == "MakeShapePointFileData") throw RunTimeError(err::DeviceIoError, "Device I/O error");
             };
             // No answers the split question and Ok answers the error box.
             ui_.answer(Answer::No).answer(Answer::Ok);
         },
         false},
    };
    // One dialog serves all three endings in order, so each ending starts from whatever the one
    // before it left.
    auto d = dialog(DataKind::Point, kLandPriceRow, files({"f1.txt"}), out("chika.shp"));
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        e.arrange();
        EXPECT_EQ(convert(*d), e.finished);
        EXPECT_EQ(row.ItemStart[5], 40);
        EXPECT_TRUE(row.ItemOutput[5]);
        EXPECT_EQ(row.ItemCount, 313);
    }
    // Three entries of 40 show that every job began from the loaded row, even after the row was
    // changed and one job failed.
    EXPECT_EQ(startsSeen, (std::vector<int>{40, 40, 40}));
}

TEST_F(PointJob, ARunTimeErrorShowsTheProcedureBoxAndClosesTheJobFiles) {
    point_.onCall = [](const std::string& name) {
        if (name == "MakeShapePointFileData") throw RunTimeError(err::DeviceIoError, "Device I/O error");
    };
    ui_.answer(Answer::Ok);
    auto d = dialog(DataKind::Point, kOrdinaryRow, files({"f1.txt"}), out("a.shp"));
    // The progress bar is shown first, so that the hidden check proves the error path hides it.
    d->ProgressBar->show();
    EXPECT_FALSE(convert(*d));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    // The box may name where reading stood after its text.
    EXPECT_EQ(ui_.boxes()[0].text.rfind("57 デバイス I/O エラーが発生しました。", 0), 0u);
    EXPECT_EQ(ui_.boxes()[0].title, "Error: frmDataSet (frmDataSet MakePoint)");
    EXPECT_EQ(ui_.boxes()[0].icon, Icon::Critical);
    ConversionState& s = conversionState();
    // All three job files are closed after the error.
    EXPECT_FALSE(s.LogFileNo.isOpen());
    EXPECT_FALSE(s.FilHFileNo.isOpen());
    EXPECT_FALSE(s.FilDFileNo.isOpen());
    EXPECT_TRUE(d->ProgressBar->isHidden());
    EXPECT_TRUE(d->lblMsg->isHidden());
}

TEST_F(PointJob, YesAtTheClosingQuestionAddsTheOutputAsALayer) {
    point_.onCall = [&](const std::string& name) {
        // The hook writes a real layer at the output during conversion, so that Yes has a file to
        // add to the map.
        if (name == "MakeShapePointFileData") writeLayer(out("a.shp"));
    };
    ui_.answer(Answer::Yes);
    auto d = dialog(DataKind::Point, kOrdinaryRow, files({"f1.txt"}), out("a.shp"));
    ASSERT_TRUE(convert(*d));
    EXPECT_EQ(mapLayers(), std::vector<std::string>{out("a.shp")});
}

}  // namespace
