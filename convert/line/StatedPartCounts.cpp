#include "convert/line/StatedPartCounts.h"

#include <utility>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionState.h"
#include "convert/line/LineRecordIds.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/LineReader.h"

namespace ModLine {

StatedPartCounts::StatedPartCounts(const std::array<std::int32_t, 7>& stated)
    : stated_{stated[1], stated[2], stated[3], static_cast<long>(stated[4]) + stated[5] + stated[6]} {}

StatedPartCounts::Part StatedPartCounts::partOf(std::string_view kind) {
    if (kind == "N") return Nodes;
    if (kind == "L") return Links;
    if (kind == "S" || kind == "A") return LinesOrAreas;
    // Any two-character kind beginning with D is a ledger record.
    if (kind.size() == 2 && kind.front() == 'D') return Ledgers;
    return None;
}

void StatedPartCounts::add(std::string_view kind, long lines) {
    if (const Part p = partOf(kind); p != None) {
        last_ = p;
        ++records_[p];
    }
    // A line of no part goes to the last part seen; before any part has been seen it is not
    // counted.
    if (last_ != None) read_[last_] += lines;
}

RecordDispatch StatedPartCounts::counting(RecordDispatch record) {
    return [this, record = std::move(record)](std::string_view kind, std::string_view line) {
        const velmora::text::LineReader& in = velmora::conversionState().InFileNo.file();
        // The reader's line number before and after the record gives the lines it took: a record
        // that ends on its first line counts 1.
        const long first = in.lineNumber();
        // Cleared so that lastWasRepeat below speaks only of this record.
        lineRecordIds().clearLast();
        const bool ok = record(kind, line);
        // A record given again byte for byte is read once: its lines are not the part's.
        if (ok && !lineRecordIds().lastWasRepeat()) add(kind, in.lineNumber() - first + 1);
        return ok;
    };
}

void StatedPartCounts::checkJoined(const std::string& path, std::string_view kind, long line, long column) const {
    const Part p = partOf(kind);
    // Nothing is refused for a kind of no part, a stated count of zero or less, or a part that
    // already holds its stated lines.
    if (p == None || stated_[p] <= 0 || read_[p] >= stated_[p]) return;
    throw velmora::RunTimeError(velmora::err::InputRefused,
                                "入力ファイル " + velmora::text::positionText({path, line}) + "の" + std::to_string(column) +
                                    "桁目から次のレコードが続いています（改行がありません。2行目に記載の行数より" +
                                    std::to_string(stated_[p] - read_[p]) + "行少なくなっています）。");
}

void StatedPartCounts::check(const std::string& path) const {
    static const char* const kParts[4] = {"ノード", "リンク", "ライン・エリア", "台帳"};
    // Every part's records are checked before any line shortfall is noted, so an excess of records
    // refuses the file first.
    for (std::size_t p = 0; p < 4; ++p)
        if (stated_[p] > 0 && records_[p] > stated_[p])
            throw velmora::RunTimeError(velmora::err::InputRefused,
                                        "入力ファイル " + path + " の" + kParts[p] + "のレコード数（" +
                                            std::to_string(records_[p]) + "）が2行目に記載の行数（" +
                                            std::to_string(stated_[p]) + "）を超えています。");
    for (std::size_t p = 0; p < 4; ++p)
        velmora::modCommon::ChkStatedLineCount(path, kParts[p], stated_[p], read_[p]);
}

}  // namespace ModLine
