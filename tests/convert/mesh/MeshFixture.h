#pragma once
// A mesh conversion ready to run: an own program folder with "Log" and "in", the conversion log open, a
// progress bar and label, the scripted user interface, mesh layer row 1 describing the generator's files,
// and a stand-in for Brunhale that keeps a copy of the pair it was given ("captured_H", "captured_D"),
// counts its runs and exits with a chosen code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionState.h"
#include "convert/mesh/MeshLayerConversion.h"
#include "platform/text/Cp932.h"
#include "platform/ui/TestApplication.h"
#include "platform/ui/TestUi.h"
#include "tests/convert/core/BrunhaleStandIn.h"
#include "tests/convert/core/TempProgramFolder.h"
#include "tests/tools/gen/MeshFileGen.h"

namespace velmora::testsupport {

// What the mesh converter's tests name, once for all of them.
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ui::Answer;
using ui::Icon;

class MeshFixture : public ::testing::Test {
protected:
    static constexpr int kRow = 1;

    MeshFixture() {
        ConversionState& s = conversionState();
        s.AppFolder = program_.path().string() + "/";
        std::filesystem::create_directory(program_.path() / "in");
        s.SelectedKind = DataKind::Mesh;
        s.SelectedIndex = kRow;
        s.DatumCode = 2000;
        s.OutputPath = program_.file("out.shp");
        layer(3, 0);
        s.LogFilePath = program_.file("Log/mesh.log");
        modCommon::openLogFile(text::LineWriter::Mode::Replace);
        s.ConvProgressBar = &bar_;
        s.ConvMsgLabel = &label_;
        label_.setText("before");
        installStandIn(0);
    }
    ~MeshFixture() override { conversionState().LogFileNo.closeQuietly(); }

    // Row kRow describes the generator's files of a level and subdivision (census: the census layer).
    MeshLayerDef& layer(int level, int subdivision, gen::MeshFileFormat format = gen::MeshFileFormat::Fixed) {
        MeshLayerDef& row = conversionState().MeshLayers[kRow];
        const std::string name = format == gen::MeshFileFormat::Fixed ? "標高・傾斜度メッシュ" : ModMesh::kCensusLayerName;
        gen::fillMeshLayerRow(row, name, "M99", level, subdivision, gen::meshItems(format, subdivision));
        return row;
    }

    // Row kRow as the forest, lake or four-way layer of the generator's files.
    MeshLayerDef& layer(gen::MeshLayerKind kind) {
        static const std::map<gen::MeshLayerKind, std::pair<const char*, int>> names = {
            {gen::MeshLayerKind::Forest, {"森林・国公有地メッシュ", 3}},
            {gen::MeshLayerKind::Lake, {"湖沼メッシュ", 3}},
            {gen::MeshLayerKind::FourWay, {"波向・海霧・自然漁場２次メッシュ", 2}}};
        MeshLayerDef& row = conversionState().MeshLayers[kRow];
        const auto& [name, level] = names.at(kind);
        gen::fillMeshLayerRow(row, name, "M99", level, 0, gen::layerItems(kind));
        return row;
    }

    void installStandIn(int exitCode) { installBrunhaleStandIn(program_, exitCode, CountRuns::Yes); }

    std::string input(const std::string& name, const gen::MeshFileModel& model) {
        const std::string path = program_.file("in/" + name);
        gen::writeMeshFile(path, model);
        return path;
    }
    std::string input(const std::string& name, const gen::MeshFileOptions& options) {
        return input(name, gen::makeMeshFileModel(options));
    }

    bool convert(const std::vector<std::string>& files, const std::vector<std::string>& codes = {}) {
        return ModMesh::MakeShapeMESHFileData(files, conversionState().OutputPath, codes);
    }

    std::vector<std::string> linesOf(const std::string& name) const { return cp932LinesOf(program_, name); }
    std::vector<std::string> header() const { return linesOf("captured_H"); }
    std::vector<std::string> coordinates() const { return linesOf("captured_D"); }
    std::vector<std::string> logLines() {
        conversionState().LogFileNo.file().close();
        modCommon::openLogFile(text::LineWriter::Mode::Append);
        return linesOf("Log/mesh.log");
    }
    int writerRuns() const {
        const std::string runs = TempProgramFolder::read(program_.file("runs"));
        return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
    }

    // The lines of a key ("LINKNO", "LINKIDX", "DBFITEM", ...) in order.
    static std::vector<std::string> keyed(const std::vector<std::string>& lines, const std::string& key) {
        std::vector<std::string> found;
        for (const std::string& l : lines)
            if (l.rfind(key + ",", 0) == 0) found.push_back(l);
        return found;
    }

    // The file's last line without its line end that ends before its last number's last column: it may have
    // been cut there as well as trimmed, so the record is passed over and told before the closing question
    // rather than written with the numbers it lacks left empty. A short line with its line end is whole
    // (its blank fields trimmed away), and so is a whole last line without its end.
    struct LastLineCase {
        const char* what;
        std::size_t length;  // the last line cut to this many bytes; 0: whole
        bool lineEnd;
        std::size_t written;  // records written
    };
    // Each case over the file of `lines` (the last one a record) written as in/a.txt: `run` converts it and
    // gives the records written.
    void expectLastLines(const std::vector<LastLineCase>& cases, const std::vector<std::string>& lines,
                         const std::function<std::size_t(const std::string& path)>& run) {
        for (const LastLineCase& c : cases) {
            SCOPED_TRACE(c.what);
            ui_.clearRecords();
            conversionState().FewerRecordNotices.clear();
            std::vector<std::string> cut = lines;
            if (c.length > 0) cut.back().resize(c.length);
            const std::string path = program_.file("in/a.txt");
            std::string bytes;
            for (const std::string& l : cut) bytes += l + "\r\n";
            if (!c.lineEnd) bytes.resize(bytes.size() - 2);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            EXPECT_EQ(run(path), c.written);
            EXPECT_TRUE(ui_.boxes().empty());
            if (c.written + 1 < lines.size())
                EXPECT_THAT(conversionState().FewerRecordNotices,
                            ElementsAre("入力ファイル " + path + " の " + std::to_string(lines.size()) +
                                        "行目は行末の改行がなく、項目の途中で終わっているため変換しませんでした。"
                                        "ファイルが途中で切れている可能性があります。"));
            else
                EXPECT_TRUE(conversionState().FewerRecordNotices.empty());
        }
    }

    // A record outside the chosen meshes is passed over unread: a letter typed over the last digit of a
    // number (at `digit`) is neither judged nor told; chosen, the same record refuses the job naming its
    // line. `record`:
    // the index among `lines` of the record damaged, whose code begins with `code` and not with `other`;
    // `run` converts the file at its path with the chosen codes it is given.
    void expectUnchosenRecordsUnread(std::vector<std::string> lines, std::size_t record, std::size_t digit,
                                     const std::string& code,
                                     const std::string& other,
                                     const std::function<bool(const std::string&, const std::vector<std::string>&)>& run) {
        lines[record].at(digit - 1) = 'X';
        const std::string path = program_.file("in/a.txt");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\r\n";
        out.close();
        ui_.answer(ui::Answer::Ok);
        EXPECT_TRUE(run(path, {other}));
        EXPECT_TRUE(ui_.boxes().empty());
        EXPECT_FALSE(run(path, {code}));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_THAT(ui_.boxes()[0].text, ::testing::HasSubstr(path + " の " + std::to_string(record + 1) + "行目"));
    }

    // Nothing of the job is left in the program folder, and the progress display is full, hidden and empty.
    void expectCleanEnd() {
        for (const char* name : {"MakeShapeFile.fil_H", "MakeShapeFile.fil_D", "xxtmpMesh.mdb", "xxtmpMeshdm.mdb"})
            EXPECT_FALSE(std::filesystem::exists(program_.file(name))) << name;
        EXPECT_TRUE(bar_.isHidden());
        EXPECT_EQ(bar_.value(), bar_.maximum());
        EXPECT_TRUE(label_.isHidden());
        EXPECT_EQ(label_.text().toStdString(), "");
    }

    QApplication& app_ = ui::testApplication();
    TempProgramFolder program_;
    ui::TestUi ui_;
    QProgressBar bar_;
    QLabel label_;
};

}  // namespace velmora::testsupport
