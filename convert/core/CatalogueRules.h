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
//   reach     within the record: the record's length is only known from the input's header (1行の桁数);
//             the readers of point, table and mesh records refuse an item past it, naming its catalogue line
#include <optional>
#include <string>
#include <string_view>

#include "convert/core/LayerDef.h"
#include "platform/errors/RunTimeError.h"
#include "platform/db/FieldType.h"
#include "platform/text/DbaseField.h"
#include "platform/text/RecordLayout.h"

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

// The item of a data item that reaches farthest into its records, noted by a reader as it places the
// items: its number (0: none) and its last column.
struct ItemReach {
    std::size_t item = 0;
    long end = 0;
    void note(std::size_t k, long last) {
        if (last > end) {
            item = k;
            end = last;
        }
    }
};

// The fault of an item whose columns run past the line width `lineWidth` that the input's header states
// and its records keep: the definition is at fault, named by its catalogue line (`catalogueLine`, 0 when
// not known), not the input. Empty when it lies within, or when no width holds (`lineWidth` 0).
std::string itemPastLineFault(const ItemReach& reach, long catalogueLine, std::string_view name, long lineWidth,
                              std::string_view input);

// Refuses the job (RunTimeError InputRefused) with that fault.
template <std::size_t N>
void refuseItemPastLine(const BasicLayerDef<N>& layer, const ItemReach& reach, long lineWidth, std::string_view input) {
    if (lineWidth <= 0 || reach.end <= lineWidth) return;
    throw RunTimeError(err::InputRefused,
                       itemPastLineFault(reach, layer.ItemLine.at(reach.item), layer.ItemName.at(reach.item), lineWidth, input));
}

// The limit of the record at `at` whose data is `dataLength` long (text::StatedLineWidth::limitFor): the
// file's first record fixes it, and there the item that reaches farthest is held within it
// (refuseItemPastLine), once for the file.
template <std::size_t N>
long recordLimit(text::StatedLineWidth& width, const BasicLayerDef<N>& layer, const ItemReach& reach,
                 const text::ReadPosition& at, long dataLength, std::string_view input) {
    const bool first = !width.fixed();
    const long limit = width.limitFor(at, dataLength);
    if (first) refuseItemPastLine(layer, reach, limit, input);
    return limit;
}

// Two field names that name one dBASE field (the rule of every dBASE writer).
using text::sameFieldName;

// The text of two items of one item named alike.
std::string sameNameFault(std::string_view name, long otherLine);

}  // namespace velmora::catalogue
