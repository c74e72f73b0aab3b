/*
 * Runs the port layer's conversion from a point file to one point shapefile and nine tables.
 * MakePoint_Kouwan opens the nine extra header files, writes the ten header blocks, writes the
 * points, closes every file, and then runs Brunhale once on the pair and once for each table. The
 * nine files live in the static array from KouwanFileNo, and MakeShapePointFileData_ini_Kouwan and
 * MakeShapeDbfData_Kouwan write into them, so those two need the files opened first. Every
 * failure, whether returned or thrown, ends in portFailed, which closes what is open and resets
 * the progress display; outputs and intermediate files stay on disk.
 */
#include "convert/point/PortLayer.h"

#include <span>
#include <vector>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/point/PointFieldBlock.h"
#include "convert/point/PointHeader.h"
#include "convert/point/PointRecords.h"
#include "convert/point/PointWriters.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/ui/UiService.h"

namespace ModPoint {

using namespace velmora;

namespace {

// Given to PutLogFileMsg only after a successful job, as the log's end line.
constexpr std::int16_t kEndLine = 99;

// Table k is written to header suffix "_k", so the nine tables use "_0" to "_8".
std::string tableSuffix(int k) { return "_" + std::to_string(k); }
// Items of table k are item 126 + 52k up to 177 + 52k: table 0 holds items 126 to 177, and table 8
// holds items 542 to 593.
int firstItemOfTable(int k) { return kPortBasicItems + 1 + kPortTableItems * k; }
int lastItemOfTable(int k) { return firstItemOfTable(k) + kPortTableItems - 1; }

void yield() { ui::service().yield(); }

void resetProgress() {
    progress::setValue(0);
    progress::setCaption("");
}

// Step 9 of the driver: every file the job holds open is closed; outputs and intermediate files stay.
bool portFailed(const std::exception* pending = nullptr) {
    // The error box is shown before anything is closed.
    if (pending) ui::showError(*pending, "Error: ModPoint (ModPoint MakePoint_Kouwan)");
    ConversionState& s = conversionState();
    for (WriterSlot& slot : KouwanFileNo()) slot.closeQuietly();
    s.FilHFileNo.closeQuietly();
    s.FilDFileNo.closeQuietly();
    s.LogFileNo.closeQuietly();
    resetProgress();
    return false;
}

bool writePoints(const std::string& path) {
    // A MeshRangeCount of -1 means no mesh was chosen, so every record is written.
    if (conversionState().MeshRangeCount == -1) return MakeShapePointFileData(path);
    bool written = false;
    if (!MakeShapePointFileData_ALL(path, written)) return false;
    // The mesh-filtered writer can succeed and still write nothing; that case is told as no data
    // in the chosen meshes, and the false result sends the job through portFailed.
    if (!written) {
        ui::message(modCommon::kNoDataOfChosenMeshes, "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return false;
    }
    return true;
}

// The ten runs of Brunhale: the shapefile over the pair, then each table's header file moved onto the
// pair's header name.
bool writeOutputs() {
    // The pair is never deleted by the run, because the coordinate file has to outlive all ten
    // runs. Only the header file is deleted after each run, which frees its name for the next
    // table's header.
    if (!shapedesc::runShapeWriterOnPair(shapedesc::PairDeletion::Never)) return false;
    yield();
    shapedesc::deleteDescriptionFile(shapedesc::HeaderSuffix);
    yield();
    for (int k = 0; k < kPortTables; ++k) {
        // The table's own header file takes the pair's header name, so the next run describes that
        // table.
        shapedesc::moveOntoHeaderFile(tableSuffix(k));
        if (!shapedesc::runShapeWriterOnPair(shapedesc::PairDeletion::Never, "S属性ﾃﾞｰﾀﾌｧｲﾙ作成に失敗しました。"))
            return false;
        shapedesc::deleteDescriptionFile(shapedesc::HeaderSuffix);
        yield();
    }
    return true;
}

}  // namespace

std::array<WriterSlot, kPortTables>& KouwanFileNo() {
    static std::array<WriterSlot, kPortTables> files;
    return files;
}

bool MakePoint_Kouwan(const std::string& path, bool& made) {
    made = false;
    try {
        ConversionState& s = conversionState();
        // All nine files must be open before the header blocks are written into them.
        for (int k = 0; k < kPortTables; ++k) shapedesc::openDescriptionFile(KouwanFileNo()[k], tableSuffix(k));
        if (!MakeShapePointFileData_ini_Kouwan() || !writePoints(path)) return portFailed();

        // Brunhale reads the files, so the pair and every table file are closed before any run.
        shapedesc::closePair();
        for (WriterSlot& slot : KouwanFileNo()) slot.close();
        progress::setCaption("Shapeﾌｧｲﾙ出力中・・・");
        yield();
        if (!writeOutputs()) return portFailed();

        // The coordinate file goes only after the last table's run has used the pair.
        shapedesc::deleteDescriptionFile(shapedesc::CoordinateSuffix);
        yield();
        resetProgress();
        modCommon::PutLogFileMsg(kEndLine, "");
        // The log is closed plainly only on success; failure paths close it through portFailed.
        s.LogFileNo.close();
        made = true;
        return true;
    } catch (const std::exception& e) {
        return portFailed(&e);
    }
}

bool MakeShapePointFileData_ini_Kouwan() {
    try {
        ConversionState& s = conversionState();
        const LayerDef& layer = selectedPointLayer();
        const std::string base = shapedesc::shapeBaseName(s.OutputPath);
        text::LineWriter& h = s.FilHFileNo.file();
        shapedesc::writeMakeFileName(h, base);
        shapedesc::writeShapeType(h, shapedesc::Kind::Point, s.DatumCode);
        for (int k = 0; k < kPortTables; ++k) {
            text::LineWriter& t = KouwanFileNo()[k].file();
            // Each table's base gets "_S" and its number: table 0 is base_S53 and table 8 is
            // base_S61.
            shapedesc::writeMakeFileName(t, base + "_S" + std::to_string(kFirstPortTableNumber + k));
            // Tables are of Kind::Table, a dBASE table without shapes, but still carry the datum
            // code.
            shapedesc::writeShapeType(t, shapedesc::Kind::Table, s.DatumCode);
        }
        // The field blocks follow the name and type lines in every file; the shapefile takes items
        // 1 to 125.
        writeFieldBlock(h, layer, 1, kPortBasicItems, true);
        for (int k = 0; k < kPortTables; ++k)
            writeFieldBlock(KouwanFileNo()[k].file(), layer, firstItemOfTable(k), lastItemOfTable(k), true);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapePointFileData_ini_Kouwan)");
        return false;
    }
}

bool MakeShapeDbfData_Kouwan(const PointRecordCheck& record, std::int32_t id) {
    try {
        const LayerDef& layer = selectedPointLayer();
        // Every group is keyed by the same id text, which lets the ten outputs join on it.
        const std::string key = std::to_string(id);
        // Each group gives one field per written item and the key; a group with no written item gives the
        // key alone.
        std::vector<std::string_view> values;
        writeKeyedValues(conversionState().FilHFileNo.file(), record, 1, kPortBasicItems, key, values);
        for (int k = 0; k < kPortTables; ++k)
            writeKeyedValues(KouwanFileNo()[k].file(), record, firstItemOfTable(k), lastItemOfTable(k), key, values);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapeDbfData_Kouwan)");
        return false;
    }
}

}  // namespace ModPoint
