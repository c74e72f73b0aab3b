#pragma once
// The item layout files of delimited points ("DataDBFItemCS.csv", "DataDBFItemCS2.csv") as the catalogue's
// reading judged them, line by line, for each point row: the lines a job of the row takes, and what refuses
// the row or its job. Held in the conversion state from one reading of the catalogue to the next, so that a
// job works from the reading its dialog made and never reads or judges a line again.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "convert/core/LayerDef.h"
#include "platform/errors/RunTimeError.h"

namespace velmora {

// One item line of a layer, judged sound: its columns (14 at least, those a line leaves out empty), its
// item number (column 3) and field width (column 8) as numbers.
struct LayoutItemLine {
    long line = 0;  // the line's number in the file
    std::vector<std::string> fields;
    std::int32_t number = 0;
    std::int16_t width = 0;
};

// The lines of one point row in one layout file.
struct LayerLayoutLines {
    // In item order, numbered 1 to the row's count (the land-price rows: to the highest number), each once;
    // complete only when `refusal` is empty.
    std::vector<LayoutItemLine> items;
    // Why a job of the row cannot take its items from this file, in the words its box shows (the file, the
    // line, what is wrong); empty when it can.
    std::string refusal;
    // The first line whose field definition (columns 6-9) breaks a rule of every definition, as the
    // catalogue's box names it ("DataDBFItemCS.csv の 5行目: …。"): the row is refused at the reading.
    std::string definitionFault;
};

struct ItemLayoutFile {
    // The file could not be read (missing, unreadable): what reading it gave.
    std::optional<RunTimeError> failure;
    std::array<LayerLayoutLines, std::tuple_size_v<PointLayerTable>> layers{};
};

}  // namespace velmora
