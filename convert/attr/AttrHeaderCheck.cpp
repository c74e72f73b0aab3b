/*
 * Checks the header line of an attribute file against the selected attribute catalogue row and
 * opens attribute input through that check. Exceptions from either step become a step error box,
 * and the caller gets false or an empty kind text.
 */
#include "convert/attr/AttrHeaderCheck.h"

#include "convert/core/ConversionState.h"
#include "convert/line/LineHeader.h"
#include "platform/ui/UiService.h"

namespace ModAttr {

using namespace velmora;

namespace {
constexpr std::int16_t kForeignAttrFile = 14;
}

const LayerDef& selectedAttrLayer() {
    ConversionState& s = conversionState();
    return layerRow(s.AttrLayers, s.SelectedIndex);
}

bool SetAttrTextToTbl_Hed(std::int16_t& skip) {
    try {
        // The row lookup is passed as a function, not as its result, and the last argument is true
        // only when the selected row is kLedgerJoinedRow.
        return ModLine::CheckRecordHeaderLine(
            selectedAttrLayer, kForeignAttrFile,
            [](std::string_view line) {
                std::string kind;
                SelectAttrFileKind(line, kind);
                return kind;
            },
            skip, conversionState().SelectedIndex == kLedgerJoinedRow);
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr SetAttrTextToTbl_Hed)");
        return false;
    }
}

InputStart openAttrInput(const std::string& path) { return ModLine::OpenRecordInput(path, SetAttrTextToTbl_Hed); }

// Matches the header against every AttrLayers row, not only a leading subset. On failure the kind
// text is left empty.
void SelectAttrFileKind(std::string_view headerLine, std::string& kindText) {
    try {
        kindText = ModLine::FileKindText(conversionState().AttrLayers, headerLine);
    } catch (const std::exception& e) {
        ui::showStepError(e, "Error: ModAttr (ModAttr SelectAttrFileKind)");
        kindText.clear();
    }
}

}  // namespace ModAttr
