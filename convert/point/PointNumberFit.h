#pragma once
// Values of a point output wider than their dBASE field: numbers that read as numbers but do not fit as the
// field holds them ("1e9", or a delimited file's long number), and a delimited file's texts longer than
// their field. Damage, refused naming the record, the item and the value before anything is written, as the
// attribute-table writers refuse it (ModAttr::NumberFit).
#include <algorithm>
#include <string>
#include <string_view>

#include "convert/core/LayerDef.h"

namespace ModPoint {

// Whether item k is numeric and its value does not fit the item's field.
bool overflowingNumber(const velmora::LayerDef& layer, int k, std::string_view value);
// Refuses the overflowing value of item k, naming its record (CP932).
[[noreturn]] void refuseOverflow(const velmora::LayerDef& layer, int k, std::string_view value, const std::string& record);
// The record of the input file being read (InFileNo) as the refusals name it: its file and line.
std::string inputRecord();

// Whether item k is a text and its value, without the blanks after it, is wider than the item's field:
// the writer would cut it (a delimited file's value has no width of its own).
bool overflowingText(const velmora::LayerDef& layer, int k, std::string_view value);

// Refuses the value of item k when it is written and does not fit its field, a number or a text.
template <class Record>
void fitValue(const velmora::LayerDef& layer, int k, std::string_view value, Record&& record) {
    if (layer.ItemOutput.at(static_cast<std::size_t>(k)) &&
        (overflowingNumber(layer, k, value) || overflowingText(layer, k, value)))
        refuseOverflow(layer, k, value, record());
}

// Refuses the first value of the written items first .. last (one value per written item, in order; values
// after them, such as a key, are not looked at) that does not fit its field, a number or a text; `record()`
// names the record, made only when needed.
template <class Values, class Record>
void fitValues(const velmora::LayerDef& layer, int first, int last, Values& values, Record&& record) {
    std::size_t v = 0;
    for (int k = first; k <= std::min<int>(last, layer.ItemCount) && v < values.size(); ++k) {
        if (!layer.ItemOutput.at(static_cast<std::size_t>(k))) continue;
        fitValue(layer, k, values[v], record);
        ++v;
    }
}

}  // namespace ModPoint
