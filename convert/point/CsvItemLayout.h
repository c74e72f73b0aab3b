#pragma once
// The item layout file of delimited point files ("DataDBFItemCS.csv" in the program folder): for each item
// of a point layer the input column that holds it and the sub-field spec that cuts it, and the columns of
// the coordinates. The file is read and judged with the catalogue (ItemLayoutReading.h); field 0 of every
// line is a number, item rows hold 0 there, the layer's Name in field 2 and the item's number in field 3.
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

// The land-price rows (8 and 9), whose items the item layout file defines year by year.
bool isLandPriceRow(int row);

// The item layout file of a point row in a data year: the land-price layers of newer years (row 8 from
// 2006, row 9 from 2005) have a file of their own, "DataDBFItemCS2.csv".
std::string csvItemLayoutFile(int row, int dataYear);

// The fields of a line split at every separator (no quoting), into `fields`.
void splitAt(std::string_view line, char separator, std::vector<std::string_view>& fields);
// Field n (from 0) of a line's split fields; a number beyond them is RunTimeError(9).
std::string_view layoutField(const std::vector<std::string_view>& fields, std::size_t n);

// The words of a fault of an item line (`file` a name or a path, named by its name):
// "項目定義ファイル DataDBFItemCS.csv の 6行目: …。このデータは変換できません。"; refuseLayoutLine throws them
// as RunTimeError(InputRefused).
std::string layoutLineRefusal(const std::string& file, long line, const std::string& what);
[[noreturn]] void refuseLayoutLine(const std::string& file, long line, const std::string& what);

// The layout of point row `row` (an ordinary row, whose items the catalogue defines) from its lines in
// "DataDBFItemCS.csv" (layerLayoutLines): each item's source column, sub-field spec and the coordinates'
// columns.
CsvItemLayout readCsvItemLayout(int row);
[[noreturn]] void refuseLayoutWithoutItem(const velmora::LayerDef& layer, const std::string& path);

}  // namespace ModPoint
