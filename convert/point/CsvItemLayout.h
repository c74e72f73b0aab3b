#pragma once
// The item layout file of delimited point files ("DataDBFItemCS.csv" in the program folder): for each item
// of a point layer the input column that holds it and the sub-field spec that cuts it, and the columns of
// the coordinates. The file is read as every catalogue file is (catalogue::readCatalogueLines, a column in
// double quotes may hold a ","); field 0 of every line is a number, item rows hold 0 there, the layer's
// Name in field 2 and the item's number in field 3.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct LayerDef;
}

namespace ModPoint {

inline constexpr const char* kCsvItemLayoutFile = "DataDBFItemCS.csv";
inline constexpr const char* kNewerCsvItemLayoutFile = "DataDBFItemCS2.csv";

// How an item's value is taken from its source column.
struct SubFieldSpec {
    enum class Form { Whole, Bytes, Joined, None };
    Form form = Form::Whole;
    std::int32_t start = 0, length = 0;  // Bytes: 1-based Shift-JIS byte start and length
    std::vector<std::int32_t> columns;   // Joined: 1-based input columns
};

// The text of field 10: empty (the whole column), "M" x start x length, "A" x column x ..., or anything
// else (no value). A start below 1 is RunTimeError(5); a piece that is no number 13; missing pieces 9.
SubFieldSpec parseSubFieldSpec(const std::string& spec);

struct CsvItemLayout {
    std::vector<std::int32_t> SourceColumns;  // index 0 is item 1
    std::vector<std::string> SubFieldSpecs;   // the text of field 10, empty when the field is
    std::int32_t XColumn = 0;
    std::int32_t YColumn = 0;
};

// The item layout file of a point row in a data year: the land-price layers of newer years (row 8 from
// 2006, row 9 from 2005) have a file of their own, "DataDBFItemCS2.csv".
std::string csvItemLayoutFile(int row, int dataYear);

// The fields of a line split at every separator (no quoting), into `fields`.
void splitAt(std::string_view line, char separator, std::vector<std::string_view>& fields);
// Fields of a layout line split at every ",", numbered from 0; a number beyond them is RunTimeError(9).
std::vector<std::string_view> layoutFields(std::string_view line);
std::string_view layoutField(const std::vector<std::string_view>& fields, std::size_t n);

// The item lines of a layer in an item layout file, placed by their item numbers (column 3): entry k holds
// item k + 1. A line is the layer's when its column 2 is the layer's Name (a line in UTF-8 is told by its
// name too); lines of other layers, the heading and lines whose column 0 is another number than 0 are
// passed over, whatever they hold. The numbers run from 1 to `count` (negative: to the highest given),
// each once, and every line holds `columns` columns at least and none beyond 14 but empty ones.
// A line that breaks this (a number twice or beyond the count, a gap, a "," in a remark, a line cut short,
// a line in UTF-8) refuses the layer, RunTimeError(InputRefused) naming the file and the line; an item
// without any line refuses it too (refuseLayoutWithoutItem). The file cannot be read: 53, 75.
struct LayoutItemLine {
    long line = 0;  // the line's number in the file
    std::vector<std::string> fields;
};
std::vector<LayoutItemLine> layoutItemLines(const velmora::LayerDef& layer, const std::string& path, std::int32_t count,
                                            std::size_t columns);
// A fault of an item line, RunTimeError(InputRefused) naming the file and the line.
[[noreturn]] void refuseLayoutLine(const std::string& path, long line, const std::string& what);

// Reads the layout of the layer from the file: its item lines (layoutItemLines, up to the layer's item
// count), each item's source column, sub-field spec and the coordinates' columns.
CsvItemLayout readCsvItemLayout(const velmora::LayerDef& layer, const std::string& path);
[[noreturn]] void refuseLayoutWithoutItem(const velmora::LayerDef& layer, const std::string& path);

}  // namespace ModPoint
