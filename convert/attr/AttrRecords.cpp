/*
 * Defines the layouts of the two record kinds of an attribute-table file and the readers over
 * them. parseLedgerRow reads a "DT" row into a LedgerRow. TableRecord builds its "T" fields from
 * the layer's items, checks them once against the line width, and reports repeated records.
 * ledgerKey builds the number that joins a table row to its ledger rows.
 */
#include "convert/attr/AttrRecords.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RecordFields.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/Sjis.h"

namespace ModAttr {

using velmora::RunTimeError;
namespace text = velmora::text;

bool isTextItem(std::string_view typeName) { return velmora::modCommon::IsTextType(typeName); }

namespace {

using enum text::ValueKind;
// Start column and width, 1-based: 1+3, 4+10 ending at 13, 14+3 ending at 16, 17+20 ending at 36.
constexpr std::array<text::LayoutField, 4> kLedgerFields{{
    {"レイヤコード", 1, 3, Text},
    {"属性番号", 4, 10, Number},
    {"属性の行数", 14, 3, Number},
    {"タイトル", 17, 20, Text},
}};

}  // namespace

const text::RecordLayout kLedgerLayout{"DT", 1, 3, 0, kLedgerFields, text::LayoutCut::Character};
// The "T" layout carries no fixed fields; TableRecord supplies them from the layer and cuts them
// by byte.
const text::RecordLayout kTableLayout{"T", 1, 3, 0, {}, text::LayoutCut::Byte};

namespace {

[[noreturn]] void refuse(const text::RecordReading& reading) {
    throw RunTimeError(velmora::err::InputRefused, reading.faultText());
}

}  // namespace

LedgerRow parseLedgerRow(std::string_view line, long lineWidth) {
    // One reading is reused by every call; each read replaces the fields of the one before.
    static text::RecordReading dt(kLedgerLayout);
    if (!dt.read(line, lineWidth)) refuse(dt);
    LedgerRow row;
    row.layerCode = std::string(dt.field(0).bytes);
    row.attributeNumber = text::toDouble(dt.field(1).value);
    row.lineCount = text::cLng(dt.field(2).value);
    std::string_view title = text::trimBlanks(dt.field(3).bytes);
    if (!title.empty()) row.title = std::string(title);
    return row;
}

namespace {

std::vector<text::LayoutField> tableFields(const velmora::LayerDef& layer, int last, bool flaggedOnly,
                                           std::vector<int>& fieldOf, std::vector<velmora::modCommon::ItemKind>& kinds,
                                           velmora::catalogue::ItemReach& reach) {
    std::vector<text::LayoutField> fields;
    // Sized last + 1 so an item number indexes it directly; slot 0 and each skipped item keep -1
    // and Text.
    fieldOf.assign(static_cast<std::size_t>(last) + 1, -1);
    kinds.assign(static_cast<std::size_t>(last) + 1, velmora::modCommon::ItemKind::Text);
    for (int i = 1; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Unflagged items (when flaggedOnly) and items of zero or negative width get no field.
        if ((flaggedOnly && !layer.ItemOutput.at(k)) || layer.ItemWidth.at(k) <= 0) continue;
        // An item before the record's first column is no place of it, as a cut there never was.
        if (layer.ItemStart.at(k) < 1)
            throw RunTimeError(velmora::err::InvalidProcedureCall, "Invalid procedure call or argument");
        kinds[k] = velmora::modCommon::ItemKindOf(layer.ItemType.at(k));
        fieldOf[k] = static_cast<int>(fields.size());
        // A catalogue number may fall below zero.
        fields.push_back({{}, layer.ItemStart.at(k), layer.ItemWidth.at(k),
                          velmora::modCommon::ItemValueKind(layer.ItemType.at(k)), true});
        // Each item's end column is noted so read can refuse an item that runs past the line
        // width.
        reach.note(k, fields.back().end());
    }
    return fields;
}

}  // namespace

void RefuseNonRecordLine(std::string_view line) {
    if (line.empty()) return;
    throw RunTimeError(velmora::err::InputRefused,
                       text::notRecordText(text::lastReadPosition().value_or(text::ReadPosition{}),
                                           text::sjisByteCut(line, 1, 3)));
}


TableRecord::TableRecord(const velmora::LayerDef& layer, int last, bool flaggedOnly, long statedLineWidth,
                         const std::string& path)
    : layer_(layer), reading_(kTableLayout, tableFields(layer, last, flaggedOnly, fieldOf_, kinds_, reach_)),
      lineWidth_(statedLineWidth), path_(path) {
    reading_.setFullLength(text::keptLength(path, kTableLayout));
}

void TableRecord::tell() const {
    velmora::modCommon::TellSkippedRecords(path_, once_.firstRepeated(), once_.repeated(), text::RecordOnce::kRepeatedReason);
}

bool TableRecord::read(std::string_view line) {
    // A record that ends in a tab has lost its padding there: the fields after it are blank.
    if (!line.empty() && line.back() == '\t') line = line.substr(0, line.find_last_not_of(" \t") + 1);
    const long limit = lineWidth_.limitFor(text::lastReadPosition().value_or(text::ReadPosition{}),
                                           static_cast<long>(line.find_last_not_of(" \t") + 1));
    // The limit settles with the file's first record: the items are weighed against it once.
    if (!itemsWeighed_) {
        velmora::catalogue::refuseItemPastLine(layer_, reach_, limit, path_);
        itemsWeighed_ = true;
    }
    const bool sound = reading_.read(line, limit);
    // Tested before soundness: a last line cut at the file's end is passed over, not refused.
    if (velmora::modCommon::PassedOverAtFileEnd(reading_)) return false;
    if (!sound) refuse(reading_);
    const text::ReadPosition at = text::lastReadPosition().value_or(text::ReadPosition{path_, 0, true});
    if (once_.first(line, at)) return true;
    velmora::modCommon::LogSkippedRecord(path_, at.line, text::RecordOnce::kRepeatedReason);
    return false;
}

std::string_view TableRecord::value(int item) const {
    const int field = fieldOf_.at(static_cast<std::size_t>(item));
    if (field < 0) return {};
    const text::FieldRead& f = reading_.field(static_cast<std::size_t>(field));
    if (kinds_[static_cast<std::size_t>(item)] == velmora::modCommon::ItemKind::Number && f.state != text::FieldState::Value)
        return {};
    return f.bytes;
}

namespace {

// Item 2 with the pattern "000": a value that reads as a number is rounded to a whole number (halves
// away from zero, as number patterns round) and zero-filled to three digits after any sign; any other
// text stays as it is.
std::string threeDigits(std::string_view value) {
    // Examples: "5" gives "005", "-7" gives "-007", "12.6" rounds to 13 and gives "013", "1234"
    // stays "1234", and "ab" stays "ab".
    if (!text::isNumeric(value)) return std::string(value);
    double v = std::round(text::toDouble(value));
    std::string digits = text::formatNumber(std::fabs(v));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

}  // namespace

double ledgerKey(std::string_view item1, std::string_view item2) {
    // Example: "12" and "5" give "12005", which becomes 12005. An item 1 of "A" gives "A005",
    // which throws.
    std::string key = std::string(item1) + threeDigits(item2);
    if (!text::isNumeric(key)) throw RunTimeError(velmora::err::TypeMismatch, "Type mismatch");
    return text::toDouble(key);
}

}  // namespace ModAttr
