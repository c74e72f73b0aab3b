/*
 * Produces repeatable sample values for catalogue columns from only the column index and the
 * record number. Code columns get zero-filled digits that fill the width, and numeric columns get
 * plain digits. Text columns get double-byte characters followed by the record number, or one
 * letter when the width is 1.
 */
#include "tests/tools/gen/CatalogueRecordGen.h"

#include <algorithm>
#include <array>

namespace velmora::gen {

namespace {

// Double-byte characters of the values (two bytes each in CP932).
constexpr std::array<std::string_view, 16> kKanji = {"河", "川", "湖", "沼", "流", "域", "海", "岸",
                                                     "山", "岳", "土", "地", "道", "路", "駅", "名"};
constexpr std::string_view kLetters = "ABCDEFG";

std::string sampleText(int width, int column, int record) {
    if (width == 1) return std::string(1, kLetters[static_cast<std::size_t>(column + record) % kLetters.size()]);
    const std::string digits = std::to_string(record);
    // As many characters as fit beside the record number, at most five.
    const int room = width > static_cast<int>(digits.size()) + 2 ? width - static_cast<int>(digits.size()) : width;
    const int chars = std::min(room / 2, 5);
    std::string value;
    for (int k = 0; k < chars; ++k) value += kKanji[static_cast<std::size_t>(column + record + 3 * k) % kKanji.size()];
    if (width - 2 * chars >= static_cast<int>(digits.size())) value += digits;
    return value;
}

std::string sampleNumber(int width, int column, int record) {
    int limit = 1;
    // Numbers have at most four digits and never more than the width: width 2, record 3, column 1
    // gives (111 + 11) % 100 = 22.
    for (int d = 0; d < std::min(width, 4); ++d) limit *= 10;
    return std::to_string((record * 37 + column * 11) % limit);
}

}  // namespace

bool isTextItemType(std::string_view typeName) { return modCommon::IsTextType(typeName); }

std::vector<std::string> sampleValues(const std::vector<AttrGenColumn>& columns, int record) {
    std::vector<std::string> values;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int column = static_cast<int>(c);
        const int width = columns[c].width;
        if (columns[c].code) {
            const std::string digits = sampleNumber(width, column, record);
            // The digits never exceed the width, so the fill count is never negative: width 6,
            // record 3, column 1 gives 000122.
            values.push_back(std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits);
        } else {
            values.push_back(columns[c].numeric ? sampleNumber(width, column, record) : sampleText(width, column, record));
        }
    }
    return values;
}

}  // namespace velmora::gen
