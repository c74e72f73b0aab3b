#pragma once
// The rules a field definition of the catalogue keeps, the same for every writer: checked once, where the
// catalogue is read, so that an item a writer could not honour is refused with the line that defines it
// before any input is read, and no writer cuts, renames or nulls what the catalogue asked for.
//
//   name      1 to 10 bytes in CP932 (a dBASE field name, text::dbaseNameFits; never cut), no blank
//             before or after it, no control character nor any of . ! ` [ ] (the work tables' names), not a
//             field its writer adds itself, and distinct within its item (text::sameFieldName)
//   type      Integer, Long, Text, Text1, Text2 or Text3
//   width     Integer 1-4 digits, Long 1-9 digits (what their values hold), every text 1-254 bytes (what a
//             dBASE character field holds, text::DbaseWidestField); a whole number as written (19.5 and
//             2E1 are no widths)
//   start     1 to 32767, a whole number (area items are placed by their widths: their start is not read)
//   mesh      level and subdivision one of the pairs the mesh cells are drawn for: 2/0, 3/0, 4/0, 2/5,
//             3/4, 3/10
#include <optional>
#include <string>
#include <string_view>

#include "convert/core/LayerDef.h"
#include "platform/db/FieldType.h"
#include "platform/text/DbaseField.h"

namespace velmora::catalogue {

// A column holding a whole number as a person writes one: blanks, an optional minus sign, digits,
// blanks. Nothing for anything else (a decimal point, an exponent, letters, an empty column).
std::optional<long> wholeNumber(std::string_view column);

// What breaks the rules in one item's definition (name CP932 bytes), or empty: "項目名「…」が…". The kind
// names the writer whose own fields the name must not take (none when not known).
std::string itemDefinitionFault(std::optional<CatalogKind> kind, std::string_view name, std::string_view type, long width, long start);

// What every writer makes of an item's type, which the catalogue's reading has checked: the work-table
// field (Integer and Long widened to hold every value of the item's width, db::wholeNumberType; every text
// type Text) and the dBASE letter ("N" for Integer and Long, "C" for the text types).
db::FieldType workFieldType(std::string_view type, long width);
const char* dbaseLetter(std::string_view type);

// The mesh level and subdivision of a mesh item, or empty when the pair is one the cells are drawn for.
std::string meshLevelFault(long level, long subdivision);

// Two field names that name one dBASE field (the rule of every dBASE writer).
using text::sameFieldName;

// The text of two items of one item named alike.
std::string sameNameFault(std::string_view name, long otherLine);

}  // namespace velmora::catalogue
