/*
 * Fits the fixed-column land-price layer to its data year and writes the split outputs: the point
 * file holds items 1 to 59, the "_Z" table items 60 to min(313, ItemCount), and "_Z2" items 314
 * on. MakeShapePointFileData_ini_Chika writes the three header blocks and is the only place that
 * opens FilZ2FileNo. It must therefore run before MakeShapeDbfData_Chika writes any record to
 * "_Z2". Both use the same test, ItemCount > 313, so a layer either gets "_Z2" in both or in
 * neither. Each procedure catches its exception, shows a box and returns false.
 */
#include "convert/point/LandPriceFixed.h"

#include <algorithm>
#include <vector>

#include "convert/core/ConversionState.h"
#include "convert/point/PointFieldBlock.h"
#include "convert/point/PointHeader.h"
#include "convert/point/PointWriters.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/errors/RunTimeError.h"
#include "platform/ui/UiService.h"

namespace ModPoint {

using namespace velmora;

namespace {

// Block A: items 60 .. 78 (years 1983 .. 2001); block B: 79 .. 97; block C: groups j = 1 .. 18 of ten
// items 88 + 10j .. 97 + 10j (years 1984 .. 2001).
constexpr int kBlockA = 60, kBlockB = 79, kBlockBLast = 97, kGroups = 18;

// Group j begins at item 98 for j = 1 and at item 268 for j = 18.
int groupFirst(int j) { return 88 + 10 * j; }

// Caps "_Z" at the layer's last item when the layer has fewer than 313 items.
int firstTableLast(const LayerDef& layer) { return std::min<int>(kFirstTableLastItem, layer.ItemCount); }

}  // namespace

// Worked example for year 1990 (d = 8): items 68 to 78 are cleared. Packing starts at the old
// start of item 68. Items 79 to 86 are packed, items 87 to 97 are cleared, groups 1 to 7 (items 98
// to 167) are packed and groups 8 to 18 are cleared. For 2001 (d = 19) nothing is cleared and
// packing starts at item 79 itself.
void adaptToDataYear(LayerDef& row, int year) {
    // Checked first: d indexes ItemStart, so any other year would read a wrong start or fall
    // outside the table.
    if (year < 1982 || year > 2001) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
    const int d = year - 1982;
    auto clear = [&row](int i) { row.ItemOutput.at(static_cast<std::size_t>(i)) = false; };
    // Packs item i at the running start.
    std::int32_t c = row.ItemStart.at(static_cast<std::size_t>(d + kBlockA));
    // The check comes before the narrowing to 16 bits, so a start past 32767 raises Overflow
    // instead of wrapping.
    auto pack = [&row, &c](int i) {
        const auto k = static_cast<std::size_t>(i);
        if (c > 32767) throw RunTimeError(err::Overflow, "Overflow");
        row.ItemStart.at(k) = static_cast<std::int16_t>(c);
        c += row.ItemWidth.at(k);
    };
    // For d = 0 this clears all of block A, every item of block B and every group, and packs
    // nothing.
    for (int i = d + kBlockA; i < kBlockB; ++i) clear(i);
    for (int i = kBlockB; i <= d + kBlockB - 1; ++i) pack(i);
    for (int i = d + kBlockB; i <= kBlockBLast; ++i) clear(i);
    for (int j = 1; j <= d - 1; ++j)
        for (int m = groupFirst(j); m <= groupFirst(j) + 9; ++m) pack(m);
    for (int j = std::max(d, 1); j <= kGroups; ++j)
        for (int m = groupFirst(j); m <= groupFirst(j) + 9; ++m) clear(m);
}

bool MakePoint_Chika_SetIniData() {
    try {
        ConversionState& s = conversionState();
        adaptToDataYear(layerRow(s.PointLayers, s.SelectedIndex), s.DataYear);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakePoint_Chika_SetIniData)");
        return false;
    }
}

bool MakeShapePointFileData_ini_Chika() {
    try {
        ConversionState& s = conversionState();
        const LayerDef& layer = selectedPointLayer();
        const std::string base = shapedesc::shapeBaseName(s.OutputPath);
        // Decides whether the "_Z2" table exists at all; MakeShapeDbfData_Chika repeats the same
        // test.
        const bool second = layer.ItemCount > kFirstTableLastItem;
        text::LineWriter& h = s.FilHFileNo.file();
        text::LineWriter& z = s.FilZFileNo.file();
        shapedesc::writeMakeFileName(h, base);
        shapedesc::writeShapeType(h, shapedesc::Kind::Point, s.DatumCode);
        shapedesc::writeMakeFileName(z, base + "_Z");
        shapedesc::writeShapeType(z, shapedesc::Kind::Table, s.DatumCode);
        if (second) {
            shapedesc::openDescriptionFile(s.FilZ2FileNo, "_Z2");
            shapedesc::writeMakeFileName(s.FilZ2FileNo.file(), base + "_Z2");
            shapedesc::writeShapeType(s.FilZ2FileNo.file(), shapedesc::Kind::Table, s.DatumCode);
        }
        writeFieldBlock(h, layer, 1, kLandPriceBasicItems, true);
        writeFieldBlock(z, layer, kLandPriceBasicItems + 1, firstTableLast(layer), true);
        if (second) writeFieldBlock(s.FilZ2FileNo.file(), layer, kFirstTableLastItem + 1, layer.ItemCount, true);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapePointFileData_ini_Chika)");
        return false;
    }
}

bool MakeShapeDbfData_Chika(const PointRecordCheck& record, std::int32_t id) {
    try {
        ConversionState& s = conversionState();
        const LayerDef& layer = selectedPointLayer();
        // The id as decimal text, written as the last value of each of the two or three lines so
        // their rows can be linked.
        const std::string key = std::to_string(id);
        // One scratch vector handed to every writeKeyedValues call of this record.
        std::vector<std::string_view> values;
        writeKeyedValues(s.FilHFileNo.file(), record, 1, kLandPriceBasicItems, key, values);
        writeKeyedValues(s.FilZFileNo.file(), record, kLandPriceBasicItems + 1, firstTableLast(layer), key, values);
        if (layer.ItemCount > kFirstTableLastItem)
            writeKeyedValues(s.FilZ2FileNo.file(), record, kFirstTableLastItem + 1, layer.ItemCount, key, values);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapeDbfData_Chika)");
        return false;
    }
}

bool MakePoint_Chika(const std::string& path) {
    // The shared point writer drives the read loop and calls the procedures above in the
    // land-price split mode.
    return writePointFile(RecordWriter::LandPriceSplit, path, "MakePoint_Chika");
}

}  // namespace ModPoint
