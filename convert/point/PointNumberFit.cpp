/*
 * Decides whether a point item's value is too wide for its dBASE field and refuses it by naming
 * the record, item and value. Number fitting and the refusal itself are left to
 * ModAttr::NumberFit. inputRecord names the current line of the open input file.
 */
#include "convert/point/PointNumberFit.h"

#include "convert/attr/AttrNumberFit.h"
#include "convert/attr/AttrRecords.h"
#include "convert/core/ConversionState.h"

namespace ModPoint {

bool overflowingNumber(const velmora::LayerDef& layer, int k, std::string_view value) {
    const auto i = static_cast<std::size_t>(k);
    return !ModAttr::isTextItem(layer.ItemType.at(i)) && ModAttr::NumberFit::overflows(value, layer.ItemWidth.at(i));
}

bool overflowingText(const velmora::LayerDef& layer, int k, std::string_view value) {
    const auto i = static_cast<std::size_t>(k);
    if (static_cast<long>(value.size()) <= layer.ItemWidth.at(i) || !ModAttr::isTextItem(layer.ItemType.at(i))) return false;
    // Trailing blanks and tabs are not counted. With width 4, "ab  \t" has 5 bytes but ends at
    // index 1, so it fits. For an all-blank value, npos + 1 wraps to 0.
    return static_cast<long>(value.find_last_not_of(" \t") + 1) > layer.ItemWidth.at(i);
}

void refuseOverflow(const velmora::LayerDef& layer, int k, std::string_view value, const std::string& record) {
    const auto i = static_cast<std::size_t>(k);
    ModAttr::NumberFit::refuse(layer.ItemName.at(i), value, layer.ItemWidth.at(i), record);
}

std::string inputRecord() {
    const velmora::text::LineReader& in = velmora::conversionState().InFileNo.file();
    return ModAttr::recordInFile(in.path(), in.lineNumber());
}

}  // namespace ModPoint
