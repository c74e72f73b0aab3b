/*
 * Declares each record kind of line and area-structure files once, as a fixed-column layout paired
 * with one store rule per field, and hands them out by reference so every loader reads and stores
 * them alike. KindOf tries those layouts against a line's leading columns. The continuation-line
 * and kind-shape tests sort out lines that no layout claims. PlaceCounts and ContinuationLineCount
 * turn the counts line and a record's stated counts into array places and line totals.
 * LineLedgerFields builds the "DS" field list per selected layer from the catalogue row's item
 * columns.
 */
#include "convert/line/LineRecords.h"

#include <algorithm>

#include "platform/text/HeaderLine.h"
#include "platform/text/Sjis.h"
#include "platform/text/StructureRecords.h"

namespace ModLine {

namespace {

using velmora::text::LayoutCut;
using velmora::text::LayoutField;
using velmora::text::RecordLayout;
using enum velmora::text::ValueKind;
using namespace velmora::text::structure;
// One-letter aliases keep the rule arrays below readable; each array lists one rule per field, in
// the layout's field order.
constexpr StoreRule R = StoreRule::AsRead, W = StoreRule::WhenNumeric, Z = StoreRule::NumericElseZero;

// Node fields 6, 9 and 10 (0-based) keep only numeric text and stay empty otherwise; the rest are
// stored as read.
constexpr std::array<StoreRule, 11> kNodeRules{R, R, R, R, R, R, W, R, R, W, W};
constexpr std::array<StoreRule, 9> kLinkRules{R, R, R, R, R, R, R, W, R};
// Line field 6 is the only one stored as 0 when its text is not a number, instead of being left
// empty.
constexpr std::array<StoreRule, 9> kLineRules{R, R, R, R, R, R, Z, R, R};
constexpr std::array<StoreRule, 8> kAreaRules{R, R, R, R, R, R, R, R};
constexpr std::array<StoreRule, 3> kLedgerRules{R, R, R};

// Ledger records: the leading columns are digits, so bytes and characters agree up to column 16 of a
// sound record; the road ledger's names and the line ledger's items are cut by Shift-JIS byte.
constexpr std::array<LayoutField, 7> kRoadLedgerFields{{
    {"レイヤコード", 1, 3, Text},
    {"属性番号", 4, 10, Number},
    {"属性の行数", 14, 3, Number},
    {"道路種別CD", 17, 2, Number},
    {"路線名", 19, 24, Text},
    {"線名", 43, 22, Text},
    {"通称", 65, 16, Text},
}};
constexpr std::array<StoreRule, 7> kRoadLedgerRules{R, R, R, R, R, R, R};

constexpr std::array<LayoutField, 4> kStationLedgerFields{{
    {"レイヤコード", 1, 3, Text},
    {"属性番号", 4, 10, Number},
    {"属性の行数", 14, 3, Number},
    {"駅名", 17, 28, Text},
}};
constexpr std::array<StoreRule, 4> kStationLedgerRules{R, R, R, R};

// Index of a layout's final field, used as countField for the records whose last field holds their
// continuation count; e.g. 9 fields give 8.
constexpr int lastField(std::size_t n) { return static_cast<int>(n) - 1; }

// The node record passes no count field, so it keeps the default -1: no continuation lines follow
// a node.
const RecordTable kNode{{"N", 1, 3, kNodeLength, kNodeFields, LayoutCut::Character}, kNodeRules};
const RecordTable kLink{{"L", 1, 3, kLinkLength, kLinkFields, LayoutCut::Character}, kLinkRules, lastField(kLinkFields.size())};
const RecordTable kLine{{"S", 1, 3, kLineLength, kLineFields, LayoutCut::Character}, kLineRules, lastField(kLineFields.size())};
const RecordTable kArea{{"A", 1, 3, kAreaLength, kAreaFields, LayoutCut::Character}, kAreaRules, lastField(kAreaFields.size())};
// Vertex and reference lines have an empty kind of width 0, so KindOf can never name them; they
// are read only as continuations of a counted record.
const RecordLayout kVertexLine{"", 1, 0, kVertexLineLength, kVertexFields, LayoutCut::Character};
const RecordLayout kReferenceLine{"", 1, 0, kReferenceLineLength, kReferenceFields, LayoutCut::Character};
// The line width alone limits the ledgers whose items the catalogue places.
const RecordLayout kLineLedger{"DS", 1, 3, 0, kLedgerFields, LayoutCut::Byte};
// "DL" is cut by byte and limited to 80 columns; "DP" is cut by character with length 0, like the
// ledgers above.
const RecordTable kRoadLedger{{"DL", 1, 3, 80, kRoadLedgerFields, LayoutCut::Byte}, kRoadLedgerRules};
const RecordTable kStationLedger{{"DP", 1, 3, 0, kStationLedgerFields, LayoutCut::Character}, kStationLedgerRules};
const RecordLayout kAreaLedger{"DA", 1, 3, 0, kLedgerFields, LayoutCut::Byte};
const RecordLayout kCountsLine{"", 1, 0, kCountsLength, kCountFields, LayoutCut::Character};

}  // namespace

// Counts a double-byte Shift-JIS character as one column, unlike the byte-cut ledger layouts.
std::string_view CharColumns(std::string_view line, int start, int width) {
    return velmora::text::sjisCharCut(line, start, width);
}

std::string_view KindOf(std::string_view line) {
    // Layouts are tried in this order and the first one hasKind accepts gives the result, so the
    // header layout is tested before any record kind.
    static const std::array<const RecordLayout*, 9> kKinds{
        &velmora::text::header::kLayout, &kNode.layout, &kLink.layout, &kLine.layout, &kLineLedger,
        &kRoadLedger.layout, &kStationLedger.layout, &kArea.layout, &kAreaLedger};
    // Every kind begins with a capital letter in column 1: nothing else is asked of other lines.
    if (line.empty() || line.front() < 'A' || line.front() > 'Z') return {};
    for (const RecordLayout* layout : kKinds)
        if (velmora::text::hasKind(line, *layout)) return layout->kind;
    return {};
}

bool StartsLikeContinuationLine(std::string_view line) {
    // Leading blanks and tabs are skipped; an empty or all-blank line has no such character and is
    // not a continuation.
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return false;
    const char c = line[at];
    // For example, "  -12.5" starts with '-' and counts, while "  N" does not.
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool StartsLikeAKind(std::string_view line) {
    // min turns npos into the line's size, so an all-blank line yields zero letters and false.
    const std::size_t at = std::min(line.find_first_not_of(" \t"), line.size());
    std::size_t letters = 0;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    while (at + letters < line.size() && letter(line[at + letters])) ++letters;
    // For example, "  ds 001" gives at = 2 and 2 letters followed by a blank, so true; "ABC" has
    // three letters and "N1" is followed by a digit, so both are false.
    return letters >= 1 && letters <= 2 && (at + letters == line.size() || line[at + letters] == ' ');
}

bool HasHeaderKey(std::string_view line1, std::string_view headerKeyCp932) {
    return headerKeyCp932.empty() || velmora::text::sjisContains(line1, headerKeyCp932);
}

bool KeyNamesFile(std::string_view line1, std::string_view headerKeyCp932) {
    // With an empty key, HasHeaderKey is true, but this test is false, so a keyless row names no
    // file.
    return !headerKeyCp932.empty() && HasHeaderKey(line1, headerKeyCp932);
}

void PlaceCounts(const velmora::text::RecordReading& counts, std::array<std::int32_t, 7>& places,
                 std::array<std::int32_t, 7>& stated) {
    // The loop writes index 5 after index 2, so count 6 overwrites count 3 in place 3.
    static constexpr int kPlaceOfCount[7] = {1, 2, 3, 4, 5, 3, 7};
    for (std::size_t i = 0; i < stated.size(); ++i) {
        // Eight digits at most: a count fits 32 bits.
        const auto count = static_cast<std::int32_t>(counts.wholeNumber(i));
        places[static_cast<std::size_t>(kPlaceOfCount[i] - 1)] = count;
        stated[i] = count;
    }
}

std::int32_t ContinuationLineCount(std::int32_t n) {
    if (n <= 0) return 0;
    // Rounds up by five per line: n = 12 gives 2 + 1 = 3 lines, n = 10 gives exactly 2.
    return n / 5 + (n % 5 != 0 ? 1 : 0);
}

// The accessors return references to file-scope objects of static storage, valid for the whole
// run.
const RecordTable& NodeRecord() { return kNode; }
const RecordTable& LinkRecord() { return kLink; }
const RecordTable& LineRecord() { return kLine; }
const RecordTable& AreaRecord() { return kArea; }
const RecordLayout& VertexLine() { return kVertexLine; }
const RecordLayout& ReferenceLine() { return kReferenceLine; }
const RecordTable& RoadLedgerRecord() { return kRoadLedger; }
const RecordTable& StationLedgerRecord() { return kStationLedger; }
const RecordLayout& AreaLedgerLayout() { return kAreaLedger; }
const RecordLayout& LineLedgerLayout() { return kLineLedger; }
std::span<const StoreRule> LineLedgerRules() { return kLedgerRules; }
const RecordLayout& CountsLine() { return kCountsLine; }

std::vector<LayoutField> LineLedgerFields(const velmora::LayerDef& layer) {
    std::vector<LayoutField> fields(kLedgerFields.begin(), kLedgerFields.end());
    // Items are 1-based up to ItemCount; at() throws when a row's arrays are shorter.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i) {
        // A type name containing "Text" anywhere makes a text field; every other type is read as a
        // number.
        const bool text = layer.ItemType.at(i).find("Text") != std::string::npos;
        fields.push_back({{}, layer.ItemStart.at(i), layer.ItemWidth.at(i), text ? Text : Number, true});
    }
    return fields;
}

}  // namespace ModLine
