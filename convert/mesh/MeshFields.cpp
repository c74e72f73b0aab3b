/*
 * Builds the dBase field list of a mesh layer and writes it into the shape description header.
 * BuildMeshFieldList fixes the column order. It puts one code column per level up to the layer's,
 * then an optional subdivision code, then each output item followed by the ledger fields placed
 * after it. sources records in that order where each item's or ledger entry's values come from.
 * CodeValues cuts one code into the level columns.
 */
#include "convert/core/CatalogueRules.h"
#include "convert/mesh/MeshFields.h"

#include "convert/core/ConversionRoutines.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"

namespace ModMesh {

namespace sd = velmora::shapedesc;

MeshFieldList BuildMeshFieldList(const velmora::MeshLayerDef& layer) {
    MeshFieldList list;
    static constexpr int kCodeWidths[] = {4, 6, 8, 9};
    // Code columns exist only for levels 2 to 4. Level 3 gives 1MCODE to 3MCODE of widths 4, 6 and
    // 8.
    if (layer.MeshLevel >= 2 && layer.MeshLevel <= 4)
        for (int level = 1; level <= layer.MeshLevel; ++level) {
            list.codeWidths.push_back(kCodeWidths[level - 1]);
            list.fields.push_back({std::to_string(level) + "MCODE", "C", kCodeWidths[level - 1]});
        }
    // Only subdivisions 4, 5 and 10 get a two-character code column, such as "1/10CODE".
    if (layer.Subdivision == 4 || layer.Subdivision == 5 || layer.Subdivision == 10) {
        list.subdivisionCode = true;
        list.fields.push_back({"1/" + std::to_string(layer.Subdivision) + "CODE", "C", 2});
    }
    list.ledger = LedgerKindOf(layer);
    // Items are 1-based and capped by both ItemCount and MaxItem.
    for (std::size_t k = 1; k <= static_cast<std::size_t>(layer.ItemCount) && k <= velmora::MeshLayerDef::MaxItem; ++k) {
        if (layer.ItemOutput[k]) {
            // {k, 0} marks an item source; {0, number} below marks a ledger entry.
            list.sources.push_back({static_cast<int>(k), 0});
            list.fields.push_back({layer.ItemName[k], velmora::catalogue::dbaseLetter(layer.ItemType[k]), layer.ItemWidth[k]});
        }
        // An entry is placed after the item it names, so an afterItem of 0 or beyond the last item
        // reached gets no columns.
        for (const LedgerEntry& e : LedgerEntries(list.ledger)) {
            if (e.afterItem != static_cast<int>(k)) continue;
            list.sources.push_back({0, e.number});
            for (const LedgerFieldDef& f : LedgerFields(list.ledger, e.number)) list.fields.push_back({f.name, f.letter, f.width});
        }
    }
    return list;
}

void WriteMeshHeaderBlock(velmora::text::LineWriter& h, const MeshFieldList& list, const std::string& outputPath,
                          int datumCode) {
    sd::writeMakeFileName(h, sd::shapeBaseName(outputPath));
    sd::writeShapeType(h, sd::Kind::MeshPolygon, datumCode);
    sd::writeFieldCount(h, static_cast<long>(list.fields.size()));
    for (const MeshField& f : list.fields) sd::writeFieldName(h, f.name, f.letter, f.width);
}

void CodeValues(const MeshFieldList& list, std::string_view code, std::vector<std::string_view>& values) {
    // Appends to values without clearing it. A code shorter than a width gives the whole code, as
    // substr stops at the end.
    for (int width : list.codeWidths) values.push_back(code.substr(0, static_cast<std::size_t>(width)));
}

}  // namespace ModMesh
