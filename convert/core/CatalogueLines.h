#pragma once
// The lines of a catalogue file (DataDBF.csv, DataDBFItem.csv, the item layout files of delimited points),
// read so that one bad line spoils only the data item it belongs to. The files are edited by hand: a line
// pasted from a UTF-8 file, or the whole file saved as UTF-8, must not stop the other items. Each line
// comes with what is wrong with its coding, if anything; the caller decides whose line it is (its kind
// and row, or its key) and refuses that item alone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::catalogue {

struct CatalogueLine {
    long number = 0;    // 1-based, as an editor numbers it (empty lines counted)
    std::string bytes;  // the line without its end: CP932 when codingFault is empty
    // Empty, or why the line cannot be read as CP932 text ("UTF-8の文字で書かれています").
    std::string codingFault;
};

// Every line of the file, the first (heading) included, empty ones included. The files are kept in
// spreadsheets, which save them with habits of their own that change nothing of what a line says: a
// byte-order mark before the first line is no part of it, and a line of commas and blanks only (a row
// cleared in the sheet) reads as an empty line. A line that reads either as
// Shift-JIS or as UTF-8 goes by the reading that gives more running Japanese text, the file's coding
// deciding a tie. A missing or unreadable file, or a line longer than any catalogue line can be, is a RunTimeError
// as text::LineReader gives it.
std::vector<CatalogueLine> readCatalogueLines(const std::string& path);

// The lines of `file` in another coding than CP932, one text for each kind of fault naming its lines (the
// first three, then how many more), ending with `one` or `several` as one line or more have it; the lines
// before `firstLine` (a heading) are left out. Empty when every line is CP932.
std::vector<std::string> codingFaultTexts(std::string_view file, const std::vector<CatalogueLine>& lines,
                                          std::size_t firstLine, std::string_view one, std::string_view several);

// The columns of a line split at every "," outside quotes, as a spreadsheet quotes a column (a column
// in double quotes may hold a comma; a doubled quote inside it is one quote; the enclosing quotes are no
// part of the value). The one splitter of every catalogue and tree file.
using Fields = std::vector<std::string>;
Fields splitFields(std::string_view line);

// A line holding columns beyond the `columns` its file has, one of them not empty: a "," written inside a
// remark or a name split it, and every column after that one holds its neighbour's value. Empty columns
// after the last (a spreadsheet's trailing commas) are no fault. The fault's text, or empty.
std::string surplusColumnsFault(const Fields& fields, std::size_t columns);
// The words of that fault for a line of `have` columns.
std::string surplusColumnsText(std::size_t have, std::size_t columns);

// The item type names the converters know, compared exactly, and their list for messages.
bool isItemTypeName(std::string_view type);
inline constexpr const char* kItemTypeNames = "Integer、Long、Text、Text1、Text2、Text3";

// The text of a key column for a comparison with a CP932 name: the bytes of a line read as CP932, the
// CP932 form of a line in UTF-8 (whose item is thus still known), nothing when it has none.
std::string keyBytes(const CatalogueLine& line, std::string_view key);

}  // namespace velmora::catalogue
