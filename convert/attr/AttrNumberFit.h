#pragma once
// Numbers that read as numbers but cannot stand in their dBASE field: laid out as the field holds them
// ("1e5" is 100000) they are wider than the field, or beyond the range of any number. Such a value is damage
// (text::fitDbaseNumber, the rule every dBASE writer keeps): the job is refused naming the record, the item
// and the value, before anything is written. Written empty, the table would claim the file held no value
// there.
#include <string>
#include <string_view>

namespace ModAttr {

// A record of an input file as the refusals name it: "入力ファイル <path> の N行目" (CP932; a path without
// a CP932 form is left out: "入力ファイルの N行目").
std::string recordInFile(const std::string& path, long line);

class NumberFit {
public:
    // Whether a numeric item's value would not fit a field of the given width.
    static bool overflows(std::string_view value, long width);
    // Refuses the job: RunTimeError(InputRefused) naming `record` (CP932), the item's name (CP932), the
    // value and the field's width.
    [[noreturn]] static void refuse(std::string_view itemName, std::string_view value, long width, const std::string& record);
};

}  // namespace ModAttr
