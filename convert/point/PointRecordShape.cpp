#include "convert/point/PointRecordShape.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "convert/core/CatalogueRules.h"
#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineRecords.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"

namespace ModPoint {

using namespace velmora;


bool PointFileShape::stray(long line) const { return std::binary_search(strayLines.begin(), strayLines.end(), line); }

PointFileShape ScanPointFile(const std::string& path) {
    PointFileShape shape;
    shape.path = path;
    long stated = 0;
    text::KeptLength kept;
    try {
        text::LineReader in(path);
        std::string line;
        // The reader's own read: a line of blanks is an empty one.
        while (in.next(line)) {
            const long n = in.lineNumber();
            if (n == 1) {
                const std::string_view figure = text::trimBlanks(text::sjisCharCut(line, 30, 4));
                if (!figure.empty() && figure.find_first_not_of("0123456789") == std::string_view::npos)
                    stated = static_cast<long>(text::toDouble(figure));
                continue;
            }
            if (isPointRecordKind(line)) {
                if (stated > 0 && static_cast<long>(line.size()) <= stated) shape.lengthLimit = stated;
                kept.note(line);
            } else if (!line.empty()) {
                shape.strayLines.push_back(n);
                if (!ModLine::StartsLikeAKind(line)) shape.restLines.push_back(n);
            }
        }
        in.finish();
    } catch (const RunTimeError&) {
        // What the look found so far: the read of the records refuses the file where it reaches the fault (a
        // file of another item is skipped after its header line, whatever follows).
    }
    shape.fullLength = kept.length();
    return shape;
}

namespace {

using enum text::ValueKind;

// The unknown position some layouts (the power plants) mark with nines in the mesh code as in X and Y:
// a code of no mesh, but a sound record (logged for its coordinates).
bool pointMeshCode(std::string_view digits) { return digits == "999999" || text::isMeshCode(digits); }

constexpr std::size_t kItemFields = 3;
// X and Y stand right-aligned: a whole record reaches Y's last column, trimmed or not.
constexpr std::array<text::LayoutField, kItemFields> kPointFields{{
    {"メッシュコード", 4, 6, Code, false, pointMeshCode},
    {.name = "Ｘ座標", .start = 10, .width = 8, .kind = Number, .reached = true},
    {.name = "Ｙ座標", .start = 18, .width = 8, .kind = Number, .reached = true},
}};
// Columns count bytes as the catalogue's items do; the first 25 hold single-byte characters alone, so a
// character count agrees with them there.
const text::RecordLayout kPointLayout{"P", 1, 3, 0, {}, text::LayoutCut::Byte};

// The fields of the point record: its own, then the items read as the catalogue places them (a number
// may fall below zero), each item's field noted in `fieldOf`.
std::vector<text::LayoutField> pointFields(const LayerDef& layer, PointItems items, std::vector<int>& fieldOf) {
    std::vector<text::LayoutField> fields(kPointFields.begin(), kPointFields.end());
    fieldOf.assign(static_cast<std::size_t>(std::max<int>(layer.ItemCount, 0)) + 1, -1);
    for (int i = 1; i <= layer.ItemCount && i < static_cast<int>(layer.ItemStart.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (items == PointItems::Written && !layer.ItemOutput.at(k)) continue;
        if (layer.ItemWidth.at(k) <= 0 || layer.ItemStart.at(k) < 1) continue;
        fieldOf[k] = static_cast<int>(fields.size());
        fields.push_back({{}, layer.ItemStart.at(k), layer.ItemWidth.at(k), modCommon::ItemValueKind(layer.ItemType.at(k)), true});
    }
    return fields;
}

std::string controlReason(std::string_view record, long column) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(record[static_cast<std::size_t>(column - 1)]));
    return std::to_string(column) + "桁目に制御文字（" + hex + "）のあるレコード";
}

// The first control byte (not the tab) of a field, as a 1-based column of the record; 0 for none.
long controlColumn(std::string_view record, const text::LayoutField& f) {
    const std::size_t end = std::min(record.size(), static_cast<std::size_t>(f.end()));
    for (std::size_t i = static_cast<std::size_t>(f.start - 1); i < end; ++i) {
        const auto b = static_cast<unsigned char>(record[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return static_cast<long>(i) + 1;
    }
    return 0;
}

// The first byte above 0x7F of a field: a double-byte or half-width katakana character.
long highByteColumn(std::string_view record, const text::LayoutField& f) {
    const std::size_t end = std::min(record.size(), static_cast<std::size_t>(f.end()));
    for (std::size_t i = static_cast<std::size_t>(f.start - 1); i < end; ++i)
        if (static_cast<unsigned char>(record[i]) >= 0x80) return static_cast<long>(i) + 1;
    return 0;
}

}  // namespace

bool isPointRecordKind(std::string_view line) { return text::hasKind(line, kPointLayout); }

PointRecordCheck::PointRecordCheck(const LayerDef& layer, const PointFileShape& shape, PointItems items,
                                   PointNumbering numbering)
    : layer_(layer), reading_(kPointLayout, pointFields(layer, items, fieldOf_)), numbering_(numbering), shape_(shape) {
    reading_.setFullLength(shape.fullLength);
    catalogue::ItemReach reach;
    for (std::size_t k = 1; k < fieldOf_.size(); ++k)
        if (fieldOf_[k] >= 0) reach.note(k, reading_.layout().fields[static_cast<std::size_t>(fieldOf_[k])].end());
    catalogue::refuseItemPastLine(layer, reach, shape.lengthLimit, shape.path);
}

void PointRecordCheck::judgeUse(std::string_view record) {
    use_ = PointRecordUse::Write;
    logCode_ = 0;
    const text::RecordFault& f = reading_.fault();
    if (modCommon::PassedOverAtFileEnd(reading_)) {
        // Trimmed after X as well: its blank Y is logged as a blank one is, the notice told all the same.
        const bool blankY = f.kind == text::RecordFaultKind::None && reading_.field(kXField).state == text::FieldState::Value &&
                            reading_.field(kYField).state == text::FieldState::Blank;
        use_ = blankY ? PointRecordUse::Logged : PointRecordUse::Cut;
        logCode_ = blankY ? kBlankCoordinates : 0;
        return;
    }
    if (f.kind == text::RecordFaultKind::Cut) {
        // With a line end after it, the records after it would take another number without it.
        if (numbering_ == PointNumbering::WrittenPoints && f.column <= kPointFields[kYField].start)
            throw RunTimeError(err::InputRefused, reading_.faultText());
        if (const auto at = text::lastReadPosition()) modCommon::NoteCutRecord(at->path, at->line, at->lineEnded);
        use_ = PointRecordUse::Cut;
        return;
    }
    if ((logCode_ = unusableCoordinates(x(), y()))) {
        use_ = PointRecordUse::Logged;
        return;
    }
    for (const std::size_t i : {kXField, kYField})
        if (const text::FieldRead& c = reading_.field(i); c.state != text::FieldState::Value)
            modCommon::RefuseField(c, kPointFields[i].start, kPointFields[i].width, record.size());
}

bool PointRecordCheck::coordinatesUsable() const {
    return reading_.fieldsRead() <= kYField || unusableCoordinates(x(), y()) == 0;
}

std::int64_t PointRecordCheck::meshCode() const {
    return reading_.field(kMeshField).state == text::FieldState::Blank ? -1 : reading_.wholeNumber(kMeshField);
}

std::string_view PointRecordCheck::itemValue(int k) const {
    const int i = k >= 0 && static_cast<std::size_t>(k) < fieldOf_.size() ? fieldOf_[static_cast<std::size_t>(k)] : -1;
    if (i < 0) return {};
    const text::FieldRead& f = reading_.field(static_cast<std::size_t>(i));
    // A code keeps the bytes a text keeps: its leading zeros, blanks and a mark without digits.
    if (modCommon::ItemKindOf(layer_.ItemType.at(static_cast<std::size_t>(k))) == modCommon::ItemKind::Number &&
        f.state != text::FieldState::Value)
        return {};
    return f.bytes;
}

void PointRecordCheck::appendItemValues(int first, int last, ValueCut cut, std::vector<std::string_view>& values) const {
    if (last > layer_.ItemCount) last = layer_.ItemCount;
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!layer_.ItemOutput.at(k)) continue;
        std::string_view value = itemValue(i);
        if (cut == ValueCut::Trimmed && modCommon::ItemKindOf(layer_.ItemType.at(k)) != modCommon::ItemKind::Number)
            value = text::trimBlanks(value);
        values.push_back(value);
    }
}

std::string PointRecordCheck::fault(std::string_view record, long line) {
    repeated_ = false;
    const bool sound = reading_.read(record, shape_.lengthLimit);
    const text::RecordFault& f = reading_.fault();
    const bool restFollows = std::binary_search(shape_.restLines.begin(), shape_.restLines.end(), line + 1);
    if (sound || f.kind == text::RecordFaultKind::Cut || reading_.cutAtFileEnd()) {
        if (restFollows) return "途中に改行が入ったレコード（" + std::to_string(line + 1) + "行目に続く）";
        if (!once_.first(record, text::lastReadPosition().value_or(text::ReadPosition{"", line, true}))) {
            repeated_ = true;
            return text::RecordOnce::kRepeatedReason;
        }
        judgeUse(record);
        return {};
    }
    if (f.kind == text::RecordFaultKind::Nul) throw RunTimeError(err::InputRefused, reading_.faultText());
    // A byte put into the record shifts every field after it: told as the length it passed, not as the
    // field it shifted.
    const std::size_t data = record.find_last_not_of(" \t") + 1;
    if (f.kind == text::RecordFaultKind::TooLong ||
        (shape_.lengthLimit > 0 && static_cast<long>(data) > shape_.lengthLimit))
        return "長さ（" + std::to_string(data) + "）がヘッダーに記載の1行の桁数（" +
               std::to_string(shape_.lengthLimit) + "）を超えるレコード";
    if (f.kind == text::RecordFaultKind::Control) return controlReason(record, f.column);
    if (f.kind == text::RecordFaultKind::Short)
        return "長さ（" + std::to_string(f.length) + "）がこのファイルのレコード（" + std::to_string(f.layoutEnd) +
               "桁）より短く、空白で終わるレコード（途中の文字の欠落）";
    if (f.kind == text::RecordFaultKind::Straddle)
        return std::to_string(f.column) + "桁目で2バイト文字が項目の境目をまたいでいるレコード（桁のずれ）";
    // NotNumber or Domain: which field, by its first column.
    std::size_t field = 0;
    while (field + 1 < reading_.layout().fields.size() && reading_.layout().fields[field].start != f.column) ++field;
    const text::LayoutField& at = reading_.layout().fields[field];
    if (f.kind == text::RecordFaultKind::Domain) return "メッシュコード（4～9桁目）がどのメッシュの範囲にもないレコード";
    if (const long c = controlColumn(record, at)) return controlReason(record, c);
    if (field < kItemFields) {
        if (const long c = highByteColumn(record, at))
            return std::to_string(c) + "桁目（メッシュコード・座標の半角の桁）に2バイト文字または半角カナのあるレコード";
        if (field == PointRecordCheck::kMeshField) return "メッシュコード（4～9桁目）が数字でないレコード";
    }
    throw RunTimeError(err::InputRefused, reading_.faultText());
}

std::string StrayLineReason(std::string_view kindColumns) {
    std::string shown;
    for (const char c : kindColumns.substr(0, 3)) shown += c >= 0x20 && c < 0x7F ? c : '?';
    return "種別（1～3桁目「" + shown + "」）が点データのレコード（P）でない行";
}

void DamagedPointRecords::note(const std::string& path, long line, const std::string& reason) {
    modCommon::LogSkippedRecord(path, line, reason);
    if (count_++ == 0) {
        first_ = line;
        firstReason_ = reason;
    } else if (reason != firstReason_) {
        mixed_ = true;
    }
}

void DamagedPointRecords::tell(const std::string& path) {
    modCommon::TellSkippedRecords(path, first_, count_, mixed_ ? "項目の配置と合わないレコード" : firstReason_);
    count_ = first_ = 0;
    firstReason_.clear();
    mixed_ = false;
}

}  // namespace ModPoint
