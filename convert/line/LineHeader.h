#pragma once
// The line job's readers of the header line and the counts line of a line file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "convert/core/LayerDef.h"

namespace ModLine {

// What tells the header checks of the line and area-structure loaders apart: the selected data item, the
// log code of a file of another item, and the text that names the other item.
struct HeaderCheck {
    const velmora::LayerDef& selected;
    std::int16_t otherItemLogCode;
    std::function<std::string(std::string_view headerLine)> fileKind;
};

// Reads line 1 and, for a file of the selected item, line 2 of InFileNo into HedFields and HedCounts.
// skip is 0 on entry and 1 for a file of another item (logged). False after the format message. A
// run-time error is thrown for the caller's box, among them the refusal of a line 1 holding a NUL
// (modCommon::ChkRecordNul): in its data code it would take the file for one of another item.
bool CheckHeaderLines(const HeaderCheck& check, std::int16_t& skip);

// The single header line of the attribute-table and point files: line 1 of InFileNo must be an "H" line
// carrying the key of `selected()` (asked only once line 1 is an "H" line); its fields and record count go
// to RecHedFields and RecHedCount. skip is 1 for a file of another item (logged with `otherItemLogCode`
// and the text of `fileKind`). False after the format message. A run-time error is thrown for the
// caller's box, as for a line 1 holding a NUL (CheckHeaderLines). With `tableParts` the counts of a
// ledger-joined table's lines of each kind (columns 42-57) go to RecHedPartCounts; a point file's header
// states none there, and may hold anything.
bool CheckRecordHeaderLine(const std::function<const velmora::LayerDef&()>& selected, std::int16_t otherItemLogCode,
                           const std::function<std::string(std::string_view headerLine)>& fileKind,
                           std::int16_t& skip, bool tableParts);

// How an input file with a single header line starts.
enum class InputStart {
    Ready,    // open in InFileNo after its header line; the header is stored
    Skipped,  // another data item's file (logged, closed)
    Failed,   // not a file of the item (message shown, closed)
};
// Opens the file in InFileNo and runs `headerCheck` (a reader's own `..._Hed`: false after its message,
// skip = 1 for another item's file) on it. A file that cannot be opened throws RunTimeError for the
// caller's error box.
InputStart OpenRecordInput(const std::string& path, bool (*headerCheck)(std::int16_t& skip));

// "ファイル種別：" and the Name of the first of `rows` whose header key occurs in the line, or
// "ファイル種別：不明"; CP932.
std::string FileKindText(std::span<const velmora::LayerDef> rows, std::string_view headerLine);

// Reads line 1 (and, for a file of the selected line item, line 2) of the open input file InFileNo.
// skip is 0 on entry and 1 when the file belongs to another data item (logged with code 13). False: line 1
// is no header line (the format message was shown) or a run-time error occurred (its box was shown).
bool SetLineTextToTbl_Hed(std::int16_t& skip);

// The message of a file that is not the fixed-column file it should be: "ファイルの形式が正しくありません。",
// "ｴﾗｰﾒｯｾｰｼﾞ", critical icon.
void ShowFileFormatMessage();

// "ファイル種別：" and the Name of the first line-table row whose header key occurs in the line, or
// "ファイル種別：不明"; CP932. A run-time error shows its box and gives the empty text.
std::string SelectFileKind_Line(std::string_view headerLine);

}  // namespace ModLine
