#pragma once
// A catalogue row filled in code as the catalogue loader fills it: defined, its name, header key and items
// (texts stored as CP932), each item from a definition holding name, type, start, width and output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/core/LayerDef.h"
#include "platform/text/Cp932.h"

namespace velmora::gen {

template <std::size_t N, class Item>
void fillCatalogueRow(BasicLayerDef<N>& row, const std::string& name, const std::string& headerKey,
                      const std::vector<Item>& items) {
    row.Defined = true;
    row.Name = text::toCp932(name);
    row.HeaderKey = text::toCp932(headerKey);
    row.ItemCount = static_cast<std::int16_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        row.ItemName[i + 1] = text::toCp932(items[i].name);
        row.ItemType[i + 1] = items[i].type;
        row.ItemStart[i + 1] = static_cast<std::int16_t>(items[i].start);
        row.ItemWidth[i + 1] = static_cast<std::int16_t>(items[i].width);
        row.ItemOutput[i + 1] = items[i].output;
    }
}

}  // namespace velmora::gen
