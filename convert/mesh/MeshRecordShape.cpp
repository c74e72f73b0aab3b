#include "convert/mesh/MeshRecordShape.h"

#include <cstdio>

#include "convert/core/ConversionLog.h"
#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineRecords.h"
#include "convert/mesh/MeshGeometry.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/Sjis.h"

namespace ModMesh {

namespace text = velmora::text;
namespace modCommon = velmora::modCommon;
using velmora::RunTimeError;

namespace {

// The one layer whose records stand once per mountain, not once per cell: a cell holds as many records as
// mountains.
constexpr const char* kMountainLayerName = "山岳メッシュ";

constexpr const char* kRepeatedReason = "前の行と同じ内容のレコード（重複）";

[[noreturn]] void refuse(const std::string& what) {
    throw RunTimeError(velmora::err::InputRefused,
                       "入力ファイル " + text::positionText(text::lastReadPosition().value_or(text::ReadPosition{})) + what);
}

std::string hexByte(unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// Columns 1-3 shown in a message: printable ASCII as it stands, anything else as "?".
std::string kindShown(std::string_view line) {
    std::string shown;
    for (const char c : line.substr(0, 3)) shown += c >= 0x20 && c < 0x7F ? c : '?';
    return shown;
}

}  // namespace

MeshLine KindOfMeshLine(std::string_view line, bool ledgers) {
    if (line.empty()) return MeshLine::Padding;
    const auto blankAt = [&](std::size_t i) { return i >= line.size() || line[i] == ' '; };
    if (line[0] == 'M') return blankAt(1) && blankAt(2) ? MeshLine::Record : MeshLine::Stray;
    if (line[0] == 'H') return MeshLine::Header;
    if (ledgers && line.starts_with("DM")) return MeshLine::Ledger;
    return MeshLine::Stray;
}

MeshRecordCheck::MeshRecordCheck(const velmora::MeshLayerDef& layer, bool seasons)
    : layer_(layer),
      seasons_(seasons),
      onePerCode_(text::fromCp932(layer.Name) != kMountainLayerName),
      codeWidth_(layer.MeshLevel == 2 ? 6 : layer.MeshLevel == 3 ? 8 : 9) {}

void MeshRecordCheck::startFile(std::string_view line1, const std::string& path) {
    path_ = path;
    // 1行の桁数: a figure that is no number states no length.
    const std::string_view figure = text::trimBlanks(text::sjisCharCut(line1, 30, 4));
    stated_ = !figure.empty() && figure.find_first_not_of("0123456789") == std::string_view::npos
                  ? static_cast<long>(text::toDouble(figure))
                  : 0;
    limit_ = -1;
    recordLine_ = 0;
    met_.clear();
    repeated_ = firstRepeated_ = 0;
}

bool MeshRecordCheck::line(std::string_view line, MeshLine kind) {
    const long number = text::lastReadPosition().value_or(text::ReadPosition{}).line;
    if (kind == MeshLine::Stray) {
        // A line that begins like a kind is a record whose kind is in lower case or moved; any other, after a
        // record, that record's rest after a line end put inside it: the record is the damage.
        if (!ModLine::StartsLikeAKind(line) && recordLine_ != 0 && recordLine_ == number - 1)
            throw RunTimeError(velmora::err::InputRefused,
                               "入力ファイル " + text::positionText({path_, recordLine_}) +
                                   "のレコードは途中に改行が入っています（" + std::to_string(number) +
                                   "行目はこのファイルのレコードではありません）。");
        refuse("はこのファイルのレコードではありません（1～3桁目「" + kindShown(line) + "」）。");
    }
    if (kind != MeshLine::Record) {
        recordLine_ = 0;
        return false;
    }
    recordLine_ = number;
    checkRecord(line);
    return onceOnly(line);
}

void MeshRecordCheck::checkRecord(std::string_view record) {
    // Control bytes anywhere (a NUL is refused as every reader refuses it); double-byte and half-width kana
    // characters in the columns of single-byte characters: kind, size, code (and a four-way season). CP932
    // has no trail byte below 0x40, so a byte scan finds them all.
    const std::size_t singleBytes = static_cast<std::size_t>(5 + codeWidth_ + (seasons_ ? 1 : 0));
    modCommon::ChkRecordNul(record);
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto b = static_cast<unsigned char>(record[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F)
            refuse("の" + std::to_string(i + 1) + "桁目に制御文字（" + hexByte(b) + "）があります。");
        if (b >= 0x80 && i < singleBytes)
            refuse("の" + std::to_string(i + 1) + "桁目に2バイト文字または半角カナがあります（1～" +
                   std::to_string(singleBytes) + "桁目は種別・メッシュコードの半角の桁です）。");
    }
    // The length the header states, where the file's records keep within it: the first record tells.
    if (limit_ < 0) limit_ = stated_ > 0 && static_cast<long>(record.size()) <= stated_ ? stated_ : 0;
    if (limit_ > 0 && static_cast<long>(record.size()) > limit_)
        refuse("のレコードの長さ（" + std::to_string(record.size()) + "）がヘッダーに記載の1行の桁数（" +
               std::to_string(limit_) + "）を超えています。");
    const std::string_view code = text::sjisCharCut(record, 6, codeWidth_);
    const std::string fault = MeshCodeFault(code, layer_.MeshLevel);
    if (!fault.empty()) refuse("の6桁目からのメッシュコード「" + std::string(code) + "」" + fault + "。");
}

namespace {
std::uint64_t codeKey(std::string_view code) {
    std::uint64_t key = 0;
    for (const char c : code) key = key * 10 + static_cast<std::uint64_t>(c - '0');
    return key;
}
}  // namespace

bool MeshRecordCheck::onceOnly(std::string_view record) {
    if (!onePerCode_) return true;
    const std::string_view code = text::sjisCharCut(record, 6, codeWidth_);
    std::uint64_t key = codeKey(code);
    if (seasons_) key = key * 256 + static_cast<unsigned char>(text::sjisCharCut(record, 12, 1).empty() ? ' ' : record[11]);
    return firstOfKey(key, code, record, text::lastReadPosition().value_or(text::ReadPosition{}).line);
}

bool MeshRecordCheck::onceOnly(std::string_view code, std::string_view record, long line) {
    return !onePerCode_ || firstOfKey(codeKey(code), code, record, line);
}

bool MeshRecordCheck::firstOfKey(std::uint64_t key, std::string_view code, std::string_view record, long line) {
    const std::uint64_t hash = fnv1a(record);
    const auto [it, added] = met_.try_emplace(key, Met{line, hash});
    if (added) return true;
    if (it->second.hash != hash)
        throw RunTimeError(velmora::err::InputRefused,
                           "入力ファイル " + text::positionText({path_, line}) + "のメッシュコード「" + std::string(code) +
                               "」は" + std::to_string(it->second.line) +
                               "行目のレコードと同じですが、内容が異なります（1メッシュ1レコードのファイルです）。");
    modCommon::LogSkippedRecord(path_, line, kRepeatedReason);
    if (repeated_++ == 0) firstRepeated_ = line;
    return false;
}

void ChkSingleByteItem(std::string_view record, std::string_view cut, long start, long width,
                       modCommon::ItemKind kind) {
    if (start < 1 || static_cast<std::size_t>(start) > record.size()) return;
    // The field's bytes as they stand: a cut by character leaves out a character split at its edges.
    const std::string_view raw = record.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width));
    if (kind == modCommon::ItemKind::Text) {
        if (cut.size() >= raw.size()) return;
        // A character across the text's edge: a byte put in or taken out before it shifted the record.
        const long edge = cut.empty() || cut.data() > raw.data() ? start : start + width;
        const auto at = text::lastReadPosition();
        throw RunTimeError(velmora::err::InputRefused, text::straddleText(at ? *at : text::ReadPosition{}, edge));
    }
    std::size_t at = raw.size();
    for (std::size_t i = 0; i < raw.size() && at == raw.size(); ++i)
        if (static_cast<unsigned char>(raw[i]) >= 0x80) at = i;
    if (at == raw.size() && cut.size() == raw.size()) return;
    text::FieldRead f = text::readField(raw, kind == modCommon::ItemKind::Code ? text::kCodeField : text::kNumberField);
    f.state = text::FieldState::Damaged;
    f.value = text::trimBlanks(raw);
    f.offset = at == raw.size() ? 0 : at;
    modCommon::RefuseField(f, start, width, record.size());
}

void MeshRecordCheck::endFile() { modCommon::TellSkippedRecords(path_, firstRepeated_, repeated_, kRepeatedReason); }

}  // namespace ModMesh
