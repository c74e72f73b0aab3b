/*
 * Writes the header block's field list and the value lines of keyed outputs. writeFieldBlock first
 * counts the written items of the range (plus the key), then names each one with its dBASE type
 * letter and width. writeKeyedValues cuts a record's item values, runs them through the width fit
 * and then appends the key.
 */
#include "convert/core/CatalogueRules.h"
#include "convert/point/PointFieldBlock.h"

#include <span>
#include <string>

#include "convert/core/ConversionRoutines.h"
#include "convert/core/LayerDef.h"
#include "convert/core/ValueFit.h"
#include "convert/point/PointRecordShape.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"

namespace ModPoint {

using namespace velmora;

void writeFieldBlock(text::LineWriter& h, const LayerDef& layer, int first, int last, bool linkKey) {
    if (last > layer.ItemCount) last = layer.ItemCount;
    // The count must come before the names, so the range is walked twice; e.g. items 1..3 with
    // item 2 not written and linkKey set gives 3.
    long count = linkKey ? 1 : 0;
    for (int i = first; i <= last; ++i) count += layer.ItemOutput.at(static_cast<std::size_t>(i)) ? 1 : 0;
    shapedesc::writeFieldCount(h, count);
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!layer.ItemOutput.at(k)) continue;
        shapedesc::writeFieldName(h, layer.ItemName.at(k), catalogue::dbaseLetter(layer.ItemType.at(k)), layer.ItemWidth.at(k));
    }
    if (linkKey) shapedesc::writeFieldName(h, kLinkKeyField, "N", 6);
}

void writeKeyedValues(text::LineWriter& out, const PointRecordCheck& record, int first, int last,
                      std::string_view key, std::vector<std::string_view>& values) {
    // Cleared first because the caller reuses the same vector for every record.
    values.clear();
    record.appendItemValues(first, last, ValueCut::AsCut, values);
    modCommon::FitItemValues(record.layer(), first, last, values, modCommon::InputRecord);
    // The key goes on after the fit, so only item values are checked against field widths.
    values.push_back(key);
    shapedesc::writeDbfItem(out, std::span<const std::string_view>(values));
}

}  // namespace ModPoint
