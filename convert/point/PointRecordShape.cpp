#include "convert/point/PointRecordShape.h"

#include <algorithm>
#include <cstdio>

#include "convert/core/ConversionLog.h"
#include "convert/line/LineRecords.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"

namespace ModPoint {

using namespace velmora;

namespace {

// The columns of single-byte characters: kind, mesh code, X and Y.
constexpr std::size_t kSingleByteColumns = 25;

}  // namespace

bool isPointRecordKind(std::string_view line) {
    const auto blankAt = [&](std::size_t i) { return i >= line.size() || line[i] == ' '; };
    return !line.empty() && line[0] == 'P' && blankAt(1) && blankAt(2);
}

bool PointFileShape::stray(long line) const { return std::binary_search(strayLines.begin(), strayLines.end(), line); }

PointFileShape ScanPointFile(const std::string& path) {
    PointFileShape shape;
    long stated = 0;
    bool firstRecord = true;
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
                if (firstRecord && stated > 0 && static_cast<long>(line.size()) <= stated) shape.lengthLimit = stated;
                firstRecord = false;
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
    return shape;
}

std::string PointRecordShapeFault(std::string_view record, long line, const PointFileShape& shape) {
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto b = static_cast<unsigned char>(record[i]);
        // CP932 has no trail byte below 0x40: a byte scan finds control bytes and non-ASCII characters alike.
        if ((b < 0x20 && b != '\t' && b != 0) || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", b);
            return std::to_string(i + 1) + "桁目に制御文字（" + hex + "）のあるレコード";
        }
        if (b >= 0x80 && i < kSingleByteColumns)
            return std::to_string(i + 1) + "桁目（メッシュコード・座標の半角の桁）に2バイト文字または半角カナのあるレコード";
    }
    if (shape.lengthLimit > 0 && static_cast<long>(record.size()) > shape.lengthLimit)
        return "長さ（" + std::to_string(record.size()) + "）がヘッダーに記載の1行の桁数（" +
               std::to_string(shape.lengthLimit) + "）を超えるレコード";
    if (std::binary_search(shape.restLines.begin(), shape.restLines.end(), line + 1)) return "途中に改行が入ったレコード（" + std::to_string(line + 1) + "行目に続く）";
    const text::FieldRead mesh = text::readField(text::sjisCharCut(record, 4, 6), text::kCodeField);
    if (mesh.state == text::FieldState::Damaged) return "メッシュコード（4～9桁目）が数字でないレコード";
    return {};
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
