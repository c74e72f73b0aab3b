/*
 * Runs the header check of a freshly opened fixed-column point file and keeps the scan of the last
 * file opened. openPointInput first stores ScanPointFile's result and then opens the file through
 * ModLine::OpenRecordInput, with SetPointTextToTbl_Hed as the header check. That check uses
 * SelectPointFileKind to name a file's kind in its messages. openedPointFileShape returns the
 * stored scan until the next open replaces it.
 */
#include "convert/point/PointHeader.h"

#include "convert/core/ConversionState.h"
#include "convert/line/LineHeader.h"
#include "convert/line/LineRecords.h"
#include "convert/point/PointRecords.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

namespace ModPoint {

using namespace velmora;

const LayerDef& selectedPointLayer() {
    ConversionState& s = conversionState();
    return layerRow(s.PointLayers, s.SelectedIndex);
}

bool SetPointTextToTbl_Hed(std::int16_t& skip) {
    try {
        // The layer is passed as a function and the kind text as a lambda, so both are produced by
        // the shared line-file check.
        return ModLine::CheckRecordHeaderLine(
            selectedPointLayer, kForeignPointFile,
            [](std::string_view line) {
                std::string kind;
                SelectPointFileKind(line, kind);
                return kind;
            },
            skip, false);
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (SetPointTextToTbl_Hed)");
        return false;
    }
}

void SelectPointFileKind(std::string_view headerLine, std::string& kindText) {
    try {
        for (const LayerDef& row : conversionState().PointLayers) {
            // Rows are tried in PointLayers order; the first whose key occurs in the line wins.
            if (ModLine::KeyNamesFile(headerLine, row.HeaderKey)) {
                kindText = text::toCp932("ファイル種別：") + row.Name;
                return;
            }
        }
        kindText = text::toCp932("ファイル種別：不明");
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint SelectPointFileKind)");
        kindText.clear();
    }
}

namespace {
PointFileShape& openedShape() {
    // One instance is shared by openPointInput and openedPointFileShape; each open overwrites it.
    static PointFileShape shape;
    return shape;
}
}  // namespace

InputStart openPointInput(const std::string& path) {
    // Before the reader opens, whose position the refusals name: a line end put inside a record is told
    // by the line after it.
    openedShape() = ScanPointFile(path);
    return ModLine::OpenRecordInput(path, SetPointTextToTbl_Hed);
}

const PointFileShape& openedPointFileShape() { return openedShape(); }

}  // namespace ModPoint
