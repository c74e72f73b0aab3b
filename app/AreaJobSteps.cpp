#include "app/AreaJobSteps.h"

#include <unistd.h>

#include <filesystem>

#include "app/CheckLayer.h"
#include "app/FileListJobSteps.h"
#include "app/OutputPath.h"
#include "brunhale/Failure.h"
#include "brunhale/ProjectionFile.h"
#include "convert/area/AreaShapeWriters.h"
#include "convert/area/ChosenCatchments.h"
#include "convert/area/PolygonDb.h"
#include "convert/area/PolygonLoader.h"
#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "platform/db/Database.h"
#include "platform/files/ReplaceTogether.h"
#include "platform/text/Cp932.h"

namespace velmora::jobs {

namespace {

// One attached output: its suffix, the texts of its refusal, log line and failure, and its writers.
struct AttachedKind {
    const char* suffix;
    const char* onMapRefusal;
    const char* logLabel;
    const char* failure;
    bool (*whole)(db::Database&, const ModPolygon::MapOffer&);
    bool (*select)(db::Database&, const ModPolygon::MapOffer&);
};

const AttachedKind kPoints{"_P.shp", "既にマップに追加されているシェープファイル(_p)は上書きできません。", "代表点データ",
                           "代表点データ変換中にエラーが発生しました。ログファイルを参照してください。",
                           &ModPolygon::MakeShapePolygon_PointFileData,
                           &ModPolygon::MakeShapePolygon_PointFileData_Select};
const AttachedKind kLines{"_L.shp", "既にマップに追加されているシェープファイル(_l)は上書きできません。", "線データ",
                          "線データ変換中にエラーが発生しました。ログファイルを参照してください。",
                          &ModPolygon::MakeShapeArcFileData, &ModPolygon::MakeShapeArcFileData_Select};

// The library writes no .prj: the one the datum choice asks for goes beside its polygons, in the shape
// writer's bytes, and an earlier one goes when none is wanted, as the shape writer does for its outputs.
// It is one of the polygons' files: in a job's set of outputs it is put in place with them, never beside
// the earlier ones.
void writePolygonProjection(const std::string& outputPath) {
    const int datum = conversionState().DatumCode;
    files::ReplaceTogether prj(outputBase(outputPath, DataKind::Area), "", static_cast<long>(::getpid()));
    std::string written;
    if (!brunhale::projectionWkt(datum).empty()) written = prj.place(".prj");
    else prj.removeOnCommit(".prj");
    if (const auto failure = prj.commit([&] {
            if (!written.empty()) brunhale::writeProjectionFile(written, prj.finalPath(".prj"), datum);
        }))
        throw brunhale::Failure(brunhale::ExitCode::NotWritable, "cannot replace " + failure->path + ": " + failure->reason);
}

// An area job asks up to three times whether to add a shapefile (polygons, points, lines): each question
// names the file it offers, as the map will be given it, so that the three are told apart.
std::string offering(const std::string& question, const std::string& shapefile) {
    return question + "\r" + shapedesc::shapeBaseName(shapefile) + ".shp";
}

// False: the writer failed (its box shown) and the job must end.
bool writeAttached(db::Database& db, const AttachedKind& kind, const AttachedOutputs& o) {
    if (modCommon::checkLayer(modCommon::mainMap(), outputBase(conversionState().OutputPath, DataKind::Area) + kind.suffix)) {
        ui::message(kind.onMapRefusal, "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return true;
    }
    modCommon::PutLogFileMsg(0, text::toCp932(kind.logLabel));
    const ModPolygon::MapOffer offer = [](const std::string& shapefile) {
        askToAddToMap(offering(kAddShapefileQuestion, shapefile).c_str(), {shapefile}, MapAddition::Layers);
    };
    if ((o.selection ? kind.select : kind.whole)(db, offer)) return true;
    ui::message(kind.failure, {}, o.failureIcon);
    return false;
}

// One line added to the log the library wrote (or left empty); the line is lost with a log that cannot be
// opened.
void appendToLibraryLog(const std::string& line) {
    ConversionState& s = conversionState();
    try {
        modCommon::openLogFile(text::LineWriter::Mode::Append);
        modCommon::PutLogFileMsg(modCommon::kFreeLogLine, modCommon::logBytes(line));
        s.LogFileNo.close();
    } catch (const std::exception&) {
        s.LogFileNo.closeQuietly();
    }
}

// The library writes no log when it refuses its input before it starts (its box has said why): the job's
// log, created empty for it, then gets the end of the job and the files.
void keepLibraryRefusalInLog(std::int16_t status) {
    ConversionState& s = conversionState();
    std::error_code ec;
    if (s.LogFilePath.empty() || std::filesystem::file_size(s.LogFilePath, ec) != 0 || ec) return;
    std::string line = "ポリゴンデータの作成を中止しました（状態 " + std::to_string(status) + "）。入力ファイル：";
    for (const std::string& f : s.JobInputFiles) line += " " + f;
    appendToLibraryLog(line);
}

}  // namespace

bool refuseCommaPaths(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        if (f.find(',') == std::string::npos) continue;
        ui::message("ファイル名またはフォルダ名に「,」を含む入力ファイルからはポリゴンを作成できません。\r" + f,
                    "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return true;
    }
    return false;
}

std::string joinInputFiles(const std::vector<std::string>& files) {
    std::string list;
    for (const std::string& f : files) {
        if (f.empty()) continue;
        if (!list.empty()) list += ',';
        list += f;
    }
    return list;
}

void prepareLibraryLog(const std::vector<std::string>& files) {
    openJobLog();
    // The library reads the files itself: what the converters' reader refuses (no regular file, a line
    // too long or not CP932) is refused here, while the log is open for the cause.
    for (const std::string& f : files)
        if (!f.empty()) modCommon::ChkInputText(f);
    conversionState().LogFileNo.close();
}

bool refuseNothingToMake(bool polygons, bool points, bool lines) {
    if (polygons || points || lines) return false;
    ui::message("作成するデータがありません。ポリゴンを作成しない場合は、付属変換の「代表点データ」または「ラインデータ」を"
                "選択してください。",
                "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
    return true;
}

bool offerPolygons(std::int16_t status, const std::string& outputPath, const std::string& nothingMade) {
    if (status != 0) {
        keepLibraryRefusalInLog(status);
        return false;
    }
    if (conversionState().PolygonCounts[1] == 0) {
        appendToLibraryLog(nothingMade);
        ui::message(nothingMade, "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return false;
    }
    writePolygonProjection(outputPath);
    const auto& counts = conversionState().PolygonCounts;
    std::string text = "全ポリゴンデータ = " + std::to_string(counts[0]) + "　中　ポリゴンデータ = " +
                       std::to_string(counts[1]) + " 件作成されました。\r";
    // Polygons whose rings could not all be closed are among the made ones: the user must not need the log
    // to learn that some of them may be short.
    if (counts[2] > 0)
        text += "（うち " + std::to_string(counts[2]) + " 件は不完全である可能性があります。ログファイル " +
                conversionState().LogFilePath + " を参照してください。）\r";
    text += offering(kAddShapefileQuestion, outputPath);
    askToAddToMap(text.c_str(), {outputPath}, MapAddition::Layers);
    return true;
}

bool makeAttachedOutputs(const std::vector<std::string>& files, const AttachedOutputs& o) {
    if (!o.points && !o.lines) return true;
    ConversionState& s = conversionState();
    if (s.PolygonMakeMode != 1) s.LogFilePath = modCommon::makeLogFilePath();
    modCommon::openLogFile(text::LineWriter::Mode::Append);
    modCommon::ChkSelectedItemRows();
    modCommon::PutLogFileMsg(16, text::toCp932("面データ"));
    if (!ModPolygon::MakePolygonDb()) return false;
    db::Database db = db::Database::open(ModPolygon::PolygonDbPath());
    s.LinkIdxCounter = {0, 0};
    std::optional<ModPolygon::ChosenCatchments> chosen;
    if (o.catchments) chosen.emplace(*o.catchments);
    {
        progress::FileShares shares(files.size());
        for (const std::string& f : files) {
            if (!f.empty() && !ModPolygon::PolySetTextToTbl(db, f, chosen ? &*chosen : nullptr)) return false;
            shares.next();
        }
    }
    if (chosen && ModPolygon::KeepChosenCatchments(db) == 0) {
        modCommon::ShowInputRefusal(kNoDataOfChosenCatchments, "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return false;
    }
    // Attached outputs alone and nothing of the file in the ticked meshes: the job would write nothing. Said
    // once, as the other kinds say it, and the job fails. (With polygons written, each writer says it.)
    if (o.selection && s.PolygonMakeMode != 1 && !ModPolygon::SelectionHoldsData(db)) {
        modCommon::ShowInputRefusal(modCommon::kNoDataOfChosenMeshes, "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return false;
    }
    if (o.points && !writeAttached(db, kPoints, o)) return false;
    if (o.lines && !writeAttached(db, kLines, o)) return false;
    endJobLog();
    db.closeToDelete();
    std::filesystem::remove(ModPolygon::PolygonDbPath());
    return true;
}

void endAreaJob() {
    hideProgress();
    shapedesc::deletePair();
}

}  // namespace velmora::jobs
