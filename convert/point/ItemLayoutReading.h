#pragma once
// The item layout files of delimited points read and judged once, with the rest of the catalogue when the
// data-kind dialog opens, into the conversion state (ItemLayoutFiles): a job takes its row's lines as that
// reading left them, and a change to a file waits for the next reading.
//
// Judged for every point row, the lines whose column 2 is the row's Name (a line in UTF-8 is told by its
// name too) and whose column 0 is the number 0; the heading and lines of other numbers in column 0 are
// passed over, whatever they hold. The rules, each in one place:
//   - the job's, refusing a job that takes its items from the file (LayerLayoutLines::refusal, naming the
//     file and the line): a line in UTF-8, a column 0 that is no number, a line cut short before the
//     columns its reader takes (the land-price rows 14, the others 13), an item number that is no whole
//     number from 1 to the row's count (land-price rows: to 600), a number twice, a gap in the numbers;
//   - the definition's (LayerLayoutLines::definitionFault, and the job's refusal too): a column too many,
//     a field name, type or width (columns 6-8) that breaks a rule of every definition
//     (catalogue::itemDefinitionFault), two names alike; the catalogue refuses the row at its reading.
#include <string>
#include <vector>

#include "convert/core/ConversionState.h"
#include "convert/core/ItemLayoutLines.h"

namespace ModPoint {

// Reads both item layout files from AppFolder and judges their lines for every row of PointLayers, in
// place of what the last reading kept. A file that cannot be read is kept as its failure.
void readItemLayoutFiles(velmora::ConversionState& state);

// The lines of point row `row` in the item layout file `file` (kCsvItemLayoutFile or
// kNewerCsvItemLayoutFile), in item order, as the reading kept them. Their refusal is thrown
// (RunTimeError InputRefused), a file that could not be read its failure (naming the file), a row without
// any line refuseLayoutWithoutItem. A file the state holds no reading of (a converter run without the
// catalogue's loading) is read and judged now, for this call alone.
std::vector<velmora::LayoutItemLine> layerLayoutLines(int row, const std::string& file);

}  // namespace ModPoint
