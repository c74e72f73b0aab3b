/*
 * Loads one area-structure file into the work database's tables. PolySetTextToTbl opens InFileNo,
 * checks the header and returns at once for a file of another item. Otherwise it sets up one
 * appender per table, one ledger reader for the whole file and the stated-part counter.
 * ModLine::LoadRecordLines then hands each record line, with its kind, to the lambda. That lambda
 * dispatches to the record readers, and each reader returns false only after showing its own error
 * box.
 */
#include "convert/area/PolygonLoader.h"

#include <span>

#include "convert/area/ChosenCatchments.h"
#include "convert/area/PolygonErrors.h"
#include "convert/area/PolygonLedger.h"
#include "convert/core/ConversionState.h"
#include "convert/line/LineHeader.h"
#include "convert/line/LineLoaderSteps.h"
#include "convert/line/LineRecords.h"
#include "convert/line/LinkVertexStore.h"
#include "convert/line/LineRecordIds.h"
#include "convert/line/StatedPartCounts.h"
#include "platform/db/Database.h"

namespace velmora::ModPolygon {

using db::Appender;

// The text is cleared before the guarded call, so a failure leaves it empty. Only the first
// kAreaItemRows catalogue rows are matched against the header.
bool SelectFileKind(std::string_view headerLine, std::string& kindText) {
    kindText.clear();
    return guardedProcedure("SelectFileKind", [&] {
        const auto& rows = conversionState().PolygonLayers;
        kindText = ModLine::FileKindText(std::span(rows.data(), kAreaItemRows), headerLine);
        return true;
    });
}

// Reset first, so a failed check never reports a skip.
bool SetTextToTbl_Hed(std::int16_t& skip) {
    skip = 0;
    return guardedProcedure("SetTextToTbl_Hed", [&] {
        auto& s = conversionState();
        // SelectFileKind's result is ignored here: after its error box the kind text is simply
        // empty.
        auto fileKind = [](std::string_view line) {
            std::string t;
            SelectFileKind(line, t);
            return t;
        };
        return ModLine::CheckHeaderLines({layerRow(s.PolygonLayers, s.SelectedIndex), 1, fileKind}, skip);
    });
}

// Each reader wraps its append in RunRecordReader under its own title, so the error box names the
// reader that failed.
bool SetTextToTbl_Node(std::string_view line, Appender& nodes) {
    return ModLine::RunRecordReader(errorTitle("SetTextToTbl_Node"), [&] { ModLine::AppendNodeRecord(line, nodes); });
}

bool SetTextToTbl_Link(std::string_view line, Appender& links, ModLine::LinkVertexStore& vertices) {
    return ModLine::RunRecordReader(errorTitle("SetTextToTbl_Link"),
                                    [&] { ModLine::AppendLinkRecord(line, links, vertices); });
}

bool SetTextToTbl_Pliy(std::string_view line, Appender& areas, Appender& references) {
    return ModLine::RunRecordReader(errorTitle("SetTextToTbl_Pliy"), [&] {
        ModLine::AppendReferencingRecord(line, ModLine::AreaRecord(), areas, references);
    });
}

bool PolySetTextToTbl(db::Database& db, const std::string& path, const ChosenCatchments* chosen) {
    auto& s = conversionState();
    try {
        s.InFileNo.open(path);
        std::int16_t skip = 0;
        if (!SetTextToTbl_Hed(skip)) return false;
        // A file of another data item is closed and counted as done, so the job goes on to its
        // next file.
        if (skip == 1) {
            s.InFileNo.close();
            return true;
        }
        Appender& nodes = db.appender("ノードデータ");
        Appender& links = db.appender("リンクデータ");
        links.writeInGroups();  // keyed by LinkIdx, which the loader numbers
        ModLine::LinkVertexStore& vertices = ModLine::linkVertexStore(db);
        Appender& areas = db.appender("ポリゴンデータ");
        areas.writeInGroups();  // keyed by LinkIdx, which the loader numbers
        Appender& references = db.appender("ポリゴンリンクデータ");
        Appender& ledger = db.appender("エリア台帳データ");
        ledger.dropRepeatedKeys();  // the first record of an attribute number is the one kept
        // Built once per file with the path, so item decoding and the kept record length serve
        // every "DA" record.
        const AreaLedgerReader ledgerReader(s.SelectedIndex, layerRow(s.PolygonLayers, s.SelectedIndex), path);
        // Counts the records of each kind as they pass through counting, to be compared with the
        // header's stated counts by check.
        ModLine::StatedPartCounts parts(s.HedCountsStated);
        // Holds the file's record-id scope for the whole load; endFile is called only after a
        // successful load.
        const ModLine::LineRecordIds::Scope ids(path);
        const bool loaded =
            ModLine::LoadRecordLines(db, s.HedCounts[0], parts.counting([&](std::string_view kind, std::string_view line) {
                if (kind == "N") return SetTextToTbl_Node(line, nodes);
                if (kind == "L") return SetTextToTbl_Link(line, links, vertices);
                if (kind == "A") return SetTextToTbl_Pliy(line, areas, references);
                // With no choice every ledger is read. With one, a record outside the chosen
                // catchments is passed, and passing still consumes its further lines so none is
                // read as a record.
                if (kind == "DA")
                    return chosen && !chosen->holds(line) ? ledgerReader.pass(line) : ledgerReader.read(line, ledger);
                // Any other kind is refused through RefuseNonRecordLine, which shows the loader's
                // own error box.
                return ModLine::RunRecordReader(errorTitle("PolySetTextToTbl"),
                                                [&] { ModLine::RefuseNonRecordLine(line); });
            }));
        // On a failed load a box has already been shown, so the count check and endFile are not
        // run.
        if (loaded) {
            parts.check(path);
            ModLine::lineRecordIds().endFile();
        }
        return loaded;
    } catch (const RunTimeError& e) {
        s.InFileNo.closeQuietly();
        ui::showRunTimeError(e, errorTitle("PolySetTextToTbl"));
        return false;
    }
}

}  // namespace velmora::ModPolygon
