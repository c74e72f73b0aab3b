// The attribute-table job: the table rows into the pair (through the temporary database for the
// ledger-joined row), one run of Brunhale for the dBASE table.
#include <exception>

#include "convert/core/ConversionProgress.h"
#include "app/FileListJobSteps.h"
#include "app/FileListJobs.h"
#include "app/JobRowGuard.h"
#include "app/OutputChecks.h"
#include "app/TableOnMap.h"
#include "convert/attr/AttrHeaderCheck.h"
#include "convert/attr/AttrLoader.h"
#include "convert/attr/AttrWriters.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/ui/UiService.h"

namespace velmora::jobs {

namespace {

constexpr const char* kProcedure = "MakeAttr";

// Ends a failed job through the shared failure handler under this procedure's name, with the pair
// files and FilZFileNo passed to it; a caught exception is handed on to be shown.
bool attrFailed(const std::exception* pending = nullptr) {
    ConversionState& s = conversionState();
    return failed(kProcedure, {&s.FilHFileNo, &s.FilDFileNo, &s.FilZFileNo}, pending);
}

// Loads every input file into the temporary attribute database, then writes the joined table from
// it; the database is closed and deleted only on the success path.
bool writeLedgerJoined(const JobSettings& job) {
    if (!ModAttr::MakeAttrDb()) return attrFailed();
    const std::string path = conversionState().AppFolder + ModAttr::kAttrDbName;
    db::Database db = db::Database::open(path);
    {
        // Scoped so the per-file progress shares end before the joined writer runs.
        progress::FileShares shares(job.files.size());
        for (const std::string& file : job.files) {
            if (!ModAttr::SetAttrTextToTbl(db, file)) return attrFailed();
            shares.next();
        }
    }
    if (!ModAttr::MakeAttrFileData_Toku(db)) {
        ui::message("表データ変換中にエラーが発生しました。ログファイルを参照してください。", {}, ui::Icon::Exclamation);
        return attrFailed();
    }
    db.closeToDelete();
    db::removeFile(path);
    return true;
}

// The pair is initialised once, then each input file streams its rows into it, one progress share
// per file.
bool writeStreamed(const JobSettings& job) {
    if (!ModAttr::MakeShapeAttrFileData_ini()) return attrFailed();
    progress::FileShares shares(job.files.size());
    for (const std::string& file : job.files) {
        if (!ModAttr::MakeAttrFileData(file)) return attrFailed();
        shares.next();
    }
    return true;
}

bool convert(frmDataSet& dialog, const JobSettings& job) {
    ConversionState& s = conversionState();
    connectProgress(dialog);
    // The pair's files are closed first, so the pair opened next does not meet handles left by an
    // earlier job.
    s.FilHFileNo.closeQuietly();
    s.FilDFileNo.closeQuietly();
    shapedesc::openPair();
    openJobLog();
    s.OutputPath = job.output;

    // Either writer has already ended the job on failure, so false is just passed on.
    if (!(s.SelectedIndex == ModAttr::kLedgerJoinedRow ? writeLedgerJoined(job) : writeStreamed(job))) return false;
    // Turns the filled pair into the dBASE table; its failure text names the DBF file.
    if (!runShapeWriter({&s.FilHFileNo, &s.FilDFileNo}, "DBFﾌｧｲﾙ出力中・・・", "DBFﾌｧｲﾙの作成に失敗しました。"))
        return attrFailed();

    yield();
    shapedesc::deletePair();
    yield();
    fillAndHideProgress();
    endJobLog();
    // The result is offered as a table, not as layers.
    askToAddToMap(kAddTableQuestion, {s.OutputPath}, MapAddition::Table);
    return true;
}

}  // namespace

bool MakeAttr(frmDataSet& dialog) {
    ConversionState& s = conversionState();
    JobRowGuard row(layerRow(s.AttrLayers, s.SelectedIndex));
    const JobSettings job = readSettings(dialog);
    // The job asks nothing before it writes: the table the map reads and a shapefile's own table are
    // refused, never overwritten.
    if (tableOnMap(shapedesc::tableBaseName(job.output) + ".dbf")) {
        ui::message("既にマップに追加されているDBFファイルは上書きできません。", "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return false;
    }
    // -1 means the output check refused the path and has already told the user.
    if (modCommon::ChkTableOutPutFilePath(job.output) == -1) return false;
    try {
        return convert(dialog, job);
    } catch (const std::exception& e) {
        // A run-time error goes through the same failure end, with the exception shown.
        return attrFailed(&e);
    }
}

}  // namespace velmora::jobs
