#pragma once
// A value that does not fit the dBASE field of its item: a number that, laid out as the field holds it
// ("1e5" is 100000), is wider than the field or beyond the range of any number, or a text longer than the
// field (its trailing blanks aside): text::dbaseCell, the rule every dBASE writer keeps. Such a value
// is damage, refused where it is read, naming the input's record, the item and the value, before anything
// is written: cut or written empty, the table would claim the file held another value there. Every
// converter judges its values by this one rule; the shape writer refuses what passes it all the same.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::modCommon {

// A record of an input file as the refusals name it: "入力ファイル <path> の N行目" (CP932; a path without
// a CP932 form is left out: "入力ファイルの N行目").
std::string RecordInFile(const std::string& path, long line);
// The record of the input file being read (ConversionState::InFileNo) as the refusals name it.
std::string InputRecord();

// Whether `value` does not fit the field of an item of catalogue type `typeName` and `width`.
bool ValueOverflows(std::string_view typeName, long width, std::string_view value);

// Refuses the job: RunTimeError(InputRefused) naming `record` (CP932), the item's name (CP932), the value and
// the field's width.
[[noreturn]] void RefuseUnfitValue(std::string_view itemName, std::string_view value, long width,
                                   const std::string& record);

// Refuses the value of item k of `layer` when it does not fit its field; `record()` names the record, made
// only when needed.
template <class Layer, class Record>
void FitItemValue(const Layer& layer, int k, std::string_view value, Record&& record) {
    const auto i = static_cast<std::size_t>(k);
    if (ValueOverflows(layer.ItemType.at(i), layer.ItemWidth.at(i), value))
        RefuseUnfitValue(layer.ItemName.at(i), value, layer.ItemWidth.at(i), record());
}

// The same for the written items first .. last, one value each, in order (values after them, such as a
// key, are not looked at).
template <class Layer, class Values, class Record>
void FitItemValues(const Layer& layer, int first, int last, const Values& values, Record&& record) {
    std::size_t v = 0;
    for (int k = first; k <= std::min<int>(last, layer.ItemCount) && v < values.size(); ++k) {
        if (!layer.ItemOutput.at(static_cast<std::size_t>(k))) continue;
        FitItemValue(layer, k, values[v], record);
        ++v;
    }
}

}  // namespace velmora::modCommon
