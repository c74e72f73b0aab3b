#include "convert/point/PointRecords.h"

#include "convert/point/PointRecordShape.h"

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineRecords.h"
#include "platform/text/Conversions.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"

namespace ModPoint {

using namespace velmora;

bool isPointRecord(std::string_view line) {
    // A record is looked through for a NUL as it is read (readPointRecord); a line of another kind here, as
    // a NUL among a record's kind columns would pass the record over in silence.
    if (isPointRecordKind(line)) return true;
    modCommon::ChkRecordNul(line);
    return false;
}

PointColumns cutPoint(std::string_view line) {
    return {ModLine::CharColumns(line, 4, 6), ModLine::CharColumns(line, 10, 8), ModLine::CharColumns(line, 18, 8)};
}

PointRecordRead readPointRecord(std::string_view line, const LayerDef& layer, PointNumbering numbering) {
    PointRecordRead read;
    read.columns = cutPoint(line);
    const PointColumns& p = read.columns;
    // Character columns: a cut shorter than its width is a line that ends inside the field.
    const text::FieldRead x = text::readField(p.x, text::kNumberField, p.x.size() < 8);
    const text::FieldRead y = text::readField(p.y, text::kNumberField, p.y.size() < 8);
    // A line that ends inside the mesh code was cut before its coordinates, not left without them.
    const text::FieldRead mesh = text::readField(p.mesh, text::kCodeField, p.mesh.size() < 6);
    // The last line of a file, without its line end, that ends before its coordinates do may have been
    // cut there as well as trimmed: told and skipped like a record cut inside a number.
    const bool unendedShort = p.y.size() < 8 && text::lastLineUnended();
    if (unendedShort && x.state == text::FieldState::Value && y.state == text::FieldState::Blank) {
        // Trimmed after X as well: its blank Y is logged as a blank one is, and the notice says it.
        const auto at = text::lastReadPosition();
        modCommon::NoteUnendedShortLine(at->path, at->line);
        read.use = PointRecordUse::Logged;
        read.logCode = kBlankCoordinates;
        return read;
    }
    if (unendedShort || mesh.state == text::FieldState::Cut || x.state == text::FieldState::Cut ||
        y.state == text::FieldState::Cut ||
        modCommon::RecordCutInsideItems(line, layer, 1, layer.ItemCount)) {
        const auto at = text::lastReadPosition();
        // The last line, unended, has no record after it whose number could change.
        if (numbering == PointNumbering::WrittenPoints && at && at->lineEnded) {
            const std::size_t length = text::sjisCharCount(line);
            if (mesh.state == text::FieldState::Cut) modCommon::RefuseField(mesh, 4, 6, length);
            if (x.state == text::FieldState::Cut) modCommon::RefuseField(x, 10, 8, length);
            if (y.state == text::FieldState::Cut) modCommon::RefuseField(y, 18, 8, length);
        }
        if (at) modCommon::NoteCutRecord(at->path, at->line, at->lineEnded);
        read.use = PointRecordUse::Cut;
        return read;
    }
    if ((read.logCode = unusableCoordinates(p.x, p.y))) {
        read.use = PointRecordUse::Logged;
        return read;
    }
    if (x.state != text::FieldState::Value) modCommon::RefuseField(x, 10, 8, line.size());
    if (y.state != text::FieldState::Value) modCommon::RefuseField(y, 18, 8, line.size());
    return read;
}

std::int16_t unusableCoordinates(std::string_view x, std::string_view y) {
    x = text::trimBlanks(x);
    y = text::trimBlanks(y);
    if (x.empty() || y.empty()) return kBlankCoordinates;
    for (std::string_view unknown : {"9999999", "999999"})
        if (x == unknown || y == unknown) return kInvalidCoordinates;
    return 0;
}

void appendItemValues(const LayerDef& layer, std::string_view line, int first, int last, ValueCut cut,
                      std::vector<std::string_view>& values) {
    if (last > layer.ItemCount) last = layer.ItemCount;
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!layer.ItemOutput.at(k)) continue;
        const modCommon::ItemKind kind = modCommon::ItemKindOf(layer.ItemType.at(k));
        std::string_view value = modCommon::ItemValue(line, layer.ItemStart.at(k), layer.ItemWidth.at(k), kind);
        if (kind != modCommon::ItemKind::Number && cut == ValueCut::Trimmed) value = text::trimBlanks(value);
        values.push_back(value);
    }
}

void trimJoinedEnds(std::vector<std::string_view>& values) {
    if (values.empty()) return;
    std::string_view& front = values.front();
    while (!front.empty() && front.front() == ' ') front.remove_prefix(1);
    std::string_view& back = values.back();
    while (!back.empty() && (back.back() == ' ' || back.back() == '\t')) back.remove_suffix(1);
}

}  // namespace ModPoint
