#include "convert/mesh/MeshRecordLayout.h"

#include <algorithm>

#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "convert/mesh/MeshGeometry.h"
#include "convert/mesh/MeshLedger.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"

namespace ModMesh {

namespace text = velmora::text;
namespace modCommon = velmora::modCommon;
using enum text::ValueKind;

namespace {

constexpr long kCodeStart = 6;
constexpr long kSeasonColumn = 12;

// Columns count bytes as the catalogue's items do; the kind, size and code columns hold single-byte
// characters alone, so a character count agrees with them there.
const text::RecordLayout kMeshLayout{"M", 1, 3, 0, {}, text::LayoutCut::Byte};

// A quarter cell's code: a third-level code within the mesh domain and a quarter 1-4 (a 5 would place the
// cell in the next third-level mesh).
bool quarterCellCode(std::string_view digits) {
    return text::isMeshCode(digits) && digits.size() == 9 && digits[8] >= '1' && digits[8] <= '4';
}

long codeWidth(const velmora::MeshLayerDef& layer) {
    return layer.MeshLevel == 2 ? 6 : layer.MeshLevel == 3 ? 8 : 9;
}

// An item as the layout reads it: a number a number (a minus sign before its digits where a value falls
// below zero), a catalogue code a number without sign (one without a digit, a name or a mark, stands as
// it is), a text a text.
text::LayoutField itemField(const velmora::MeshLayerDef& layer, std::size_t k, long start) {
    switch (modCommon::ItemKindOf(layer.ItemType[k])) {
        case modCommon::ItemKind::Number: return {{}, start, layer.ItemWidth[k], Number, true};
        case modCommon::ItemKind::Code: return {{}, start, layer.ItemWidth[k], Number, false};
        case modCommon::ItemKind::Text: break;
    }
    return {{}, start, layer.ItemWidth[k], Text};
}

std::vector<text::LayoutField> meshFields(const velmora::MeshLayerDef& layer, bool seasons) {
    const text::CodeDomain domain = layer.MeshLevel == 4 ? quarterCellCode : text::isMeshCode;
    std::vector<text::LayoutField> fields{
        {"メッシュの大きさ", 4, 2, Number},
        {"メッシュコード", kCodeStart, codeWidth(layer), Code, false, domain},
    };
    // The season follows the code whole: a record that ends before it was cut there, never one without a
    // season.
    if (seasons) fields.push_back({"季節", kSeasonColumn, 1, Code, false, nullptr, true});
    const std::size_t items = static_cast<std::size_t>(layer.ItemCount);
    if (layer.Subdivision == 0) {
        for (const LedgerEntry& e : LedgerEntries(LedgerKindOf(layer)))
            fields.push_back({"台帳キー", e.keyStart, e.keyWidth, Number});
        for (std::size_t k = 1; k <= items && k <= velmora::MeshLayerDef::MaxItem; ++k)
            if (layer.ItemOutput[k]) fields.push_back(itemField(layer, k, layer.ItemStart[k]));
        return fields;
    }
    // The cells stand packed one after another, each holding every item.
    const long cells = static_cast<long>(layer.Subdivision) * layer.Subdivision;
    long position = layer.ItemStart[1];
    for (long cell = 0; cell < cells; ++cell)
        for (std::size_t k = 1; k <= items; ++k) {
            fields.push_back(itemField(layer, k, position));
            position += layer.ItemWidth[k];
        }
    return fields;
}

}  // namespace

MeshRecord::MeshRecord(const velmora::MeshLayerDef& layer, bool seasons)
    : reading_(kMeshLayout, meshFields(layer, seasons)), layer_(layer) {
    std::size_t next = kCodeField + 1;
    if (seasons) seasonField_ = next++;
    keysFrom_ = next;
    if (layer.Subdivision != 0) {
        itemsFrom_ = next;
        if (layer.ItemCount > 0) farthest_.note(static_cast<std::size_t>(layer.ItemCount), fieldsEnd());
        return;
    }
    next += LedgerEntries(LedgerKindOf(layer)).size();
    itemsFrom_ = next;
    const std::size_t items = static_cast<std::size_t>(layer.ItemCount);
    itemField_.assign(items + 1, 0);
    for (std::size_t k = 1; k <= items && k <= velmora::MeshLayerDef::MaxItem; ++k)
        if (layer.ItemOutput[k]) {
            itemField_[k] = next++;
            farthest_.note(k, reading_.layout().fields[itemField_[k]].end());
        }
}

bool MeshRecord::read(std::string_view record, long lineWidth) {
    record_ = record;
    shifted_.clear();
    return reading_.read(record, lineWidth) && itemsInPlace();
}

// Numbers (a catalogue code stands as the file holds it) stand right-aligned and a cell of a subdivided
// record holds its code in letters and digits (the layouts' rules): a blank after a number's digits is a digit lost and its neighbours' bytes moved
// into its columns, and a half-width kana or a double-byte byte in a cell is no code. Either is told
// naming its column rather than written as the value its bytes happen to make.
bool MeshRecord::itemsInPlace() {
    const std::span<const text::LayoutField> fields = reading_.layout().fields;
    for (std::size_t i = itemsFrom_; i < fields.size(); ++i) {
        const text::FieldRead& f = reading_.field(i);
        if (f.state != text::FieldState::Value) continue;
        const text::ReadPosition at = text::lastReadPosition().value_or(text::ReadPosition{});
        const std::string place = "入力ファイル " + text::positionText(at) + "の" + std::to_string(fields[i].start) + "桁目からの";
        if (fields[i].kind == Number && fields[i].sign && !f.bytes.empty() && f.bytes.back() == ' ') {
            shifted_ = place + "数値「" + std::string(f.bytes) + "」が右詰めではありません（数値の後に空白があります）。";
            return false;
        }
        if (layer_.Subdivision != 0 && fields[i].kind == Text &&
            std::any_of(f.bytes.begin(), f.bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            shifted_ = place + "細分区画のコード「" + text::shownValue(f.bytes) + "」に英数字でない文字があります。";
            return false;
        }
    }
    return true;
}

long MeshRecord::fieldsEnd() const {
    long end = 0;
    for (const text::LayoutField& f : reading_.layout().fields) end = std::max(end, f.end());
    return end;
}

void MeshRecord::keepLengthOf(const std::string& path) {
    reading_.setFullLength(std::max(fieldsEnd(), text::keptLength(path, layout())));
}

std::string MeshRecord::faultText() const {
    if (!shifted_.empty()) return shifted_;
    const text::RecordFault& f = reading_.fault();
    const bool codeFault = f.column == kCodeStart &&
                           (f.kind == text::RecordFaultKind::NotNumber || f.kind == text::RecordFaultKind::Domain);
    if (!codeFault) return reading_.faultText();
    // The code's bytes as they stand: what the level's digits and the mesh domain say of them is the reason.
    const std::string_view code = text::singleByteCut(record_, kCodeStart - 1, static_cast<std::size_t>(codeWidth(layer_)));
    std::string reason = MeshCodeFault(code, layer_.MeshLevel);
    if (reason.empty()) reason = "に数字でない文字があります";
    return "入力ファイル " + text::positionText(text::lastReadPosition().value_or(text::ReadPosition{})) + "の" +
           std::to_string(kCodeStart) + "桁目からのメッシュコード「" + text::shownValue(code) + "」" + reason + "。";
}

std::string_view MeshRecord::season() const {
    return seasonField_ == 0 ? std::string_view() : reading_.field(seasonField_).value;
}

std::string_view MeshRecord::item(std::size_t k) const {
    const std::size_t i = k < itemField_.size() ? itemField_[k] : 0;
    return i == 0 ? std::string_view() : text::trimBlanks(reading_.field(i).bytes);
}

std::string_view MeshRecord::cellItemBytes(std::size_t cell, std::size_t k) const {
    return reading_.field(itemsFrom_ + cell * static_cast<std::size_t>(layer_.ItemCount) + (k - 1)).bytes;
}

std::optional<std::int64_t> MeshRecord::key(const LedgerEntry& entry) const {
    const std::size_t i = keysFrom_ + static_cast<std::size_t>(entry.number - 1);
    const text::FieldRead& f = reading_.field(i);
    // Eighteen digits at most: a key wider than that names no ledger row an int64 could hold.
    if (f.state != text::FieldState::Value || f.value.size() > 18) return std::nullopt;
    return reading_.wholeNumber(i);
}

}  // namespace ModMesh
