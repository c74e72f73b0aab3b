#pragma once
// The record kinds of an area file as the library reads them: the columns of platform/text/
// StructureRecords.h, counted in bytes. A line is a record of a kind only when it matches the kind's
// layout whole (text::hasKind for where a section's records go on, text::RecordReading for the fields):
// a kind's first byte alone would take "DAA…" (a byte put into a ledger record) for a ledger with every
// later field shifted.
#include <array>

#include "platform/text/RecordLayout.h"
#include "platform/text/StructureRecords.h"

namespace ostrand::area_layout {

namespace structure = velmora::text::structure;
using velmora::text::LayoutCut;
using velmora::text::LayoutField;
using velmora::text::RecordLayout;

// The counts line as the library reads it: the counts of node, link, area and area-ledger lines, each a
// figure that must be there. The other three (all lines, node and link ledgers) the library never reads;
// area files leave them blank.
inline constexpr std::array<LayoutField, 4> kCountFields{{
    structure::kCountFields[structure::kNodeLines],
    structure::kCountFields[structure::kLinkLines],
    structure::kCountFields[structure::kAreaLines],
    structure::kCountFields[structure::kAreaLedgerLines],
}};
enum CountField : std::size_t { kNodeCount, kLinkCount, kAreaCount, kLedgerCount };
inline constexpr RecordLayout kCounts{"", 1, 0, structure::kCountsLength, kCountFields, LayoutCut::Byte};

inline constexpr RecordLayout kNode{"N", 1, 3, structure::kNodeLength, structure::kNodeFields, LayoutCut::Byte};
inline constexpr RecordLayout kLink{"L", 1, 3, structure::kLinkLength, structure::kLinkFields, LayoutCut::Byte};
inline constexpr RecordLayout kArea{"A", 1, 3, structure::kAreaLength, structure::kAreaFields, LayoutCut::Byte};
// A record's further lines: vertex lines of a link, reference lines of an area, five entries a line, each
// read for the entries its record states (RecordReading::read's fieldCount).
inline constexpr RecordLayout kVertexLine{"", 1, 0, structure::kVertexLineLength, structure::kVertexFields, LayoutCut::Byte};
inline constexpr RecordLayout kReferenceLine{"", 1, 0, structure::kReferenceLineLength, structure::kReferenceFields,
                                             LayoutCut::Byte};
// The ledger's items follow its leading columns as the data item's field table places them: the file's
// line width alone limits it.
inline constexpr RecordLayout kLedger{"DA", 1, 3, 0, structure::kLedgerFields, LayoutCut::Byte};

}  // namespace ostrand::area_layout
