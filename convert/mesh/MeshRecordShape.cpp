#include "convert/mesh/MeshRecordShape.h"

#include <algorithm>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/LayerDef.h"
#include "convert/line/LineRecords.h"
#include "convert/mesh/MeshLedger.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "platform/text/HeaderLine.h"
#include "platform/text/RecordLayout.h"

namespace ModMesh {

namespace text = velmora::text;
namespace modCommon = velmora::modCommon;
using velmora::RunTimeError;

namespace {

// The one layer whose records stand once per mountain, not once per cell: a cell holds as many records as
// mountains.
constexpr const char* kMountainLayerName = "山岳メッシュ";

// A further header line: "H" in column 1, blanks in columns 2-3.
const text::RecordLayout kFurtherHeader{"H", 1, 3};

}  // namespace

MeshLine MeshRecordCheck::kindOf(std::string_view line) const {
    if (line.empty()) return MeshLine::Padding;
    if (text::hasKind(line, record_.layout())) return MeshLine::Record;
    if (text::hasKind(line, kFurtherHeader)) return MeshLine::Header;
    if (ledgerLine_ && text::hasKind(line, *ledgerLine_)) return MeshLine::Ledger;
    return MeshLine::Stray;
}
MeshRecordCheck::MeshRecordCheck(const velmora::MeshLayerDef& layer, bool seasons)
    : layer_(layer),
      seasons_(seasons),
      onePerCode_(text::fromCp932(layer.Name) != kMountainLayerName),
      ledgerLine_(LedgerKindOf(layer) == LedgerKind::None ? nullptr : &LedgerLineLayout(LedgerKindOf(layer))),
      record_(layer, seasons),
      once_(onePerCode_ ? "メッシュコード" : "") {}

void MeshRecordCheck::startFile(std::string_view line1, const std::string& path) {
    path_ = path;
    width_ = text::StatedLineWidth(text::statedLineWidth(line1));
    // A census file (no header line here) holds no fixed-column records.
    if (!line1.empty()) record_.keepLengthOf(path);
    recordLine_ = 0;
    once_.clear();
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
        const std::string_view kindColumns = line.substr(0, std::min<std::size_t>(line.size(), 3));
        throw RunTimeError(velmora::err::InputRefused,
                           text::notRecordText(text::lastReadPosition().value_or(text::ReadPosition{}),
                                               kindColumns.substr(0, kindColumns.find_last_not_of(' ') + 1)));
    }
    if (kind != MeshLine::Record) {
        recordLine_ = 0;
        return false;
    }
    recordLine_ = number;
    // An item past the width the records keep is the catalogue's, before any fault of the record is.
    const long limit = velmora::catalogue::recordLimit(width_, layer_, record_.farthestItem(), {path_, number},
                                                       static_cast<long>(line.find_last_not_of(" \t") + 1), path_);
    const bool sound = record_.read(line, limit);
    // The file's last line without its line end may have been cut where it ends as well as trimmed.
    if (modCommon::PassedOverAtFileEnd(record_.reading())) return false;
    if (!sound) throw RunTimeError(velmora::err::InputRefused, record_.faultText());
    return onceOnly(line);
}

bool MeshRecordCheck::chosen(std::string_view record, const std::vector<std::string>& codes) const {
    if (codes.empty()) return true;
    const std::string_view code = record_.codeOf(record);
    for (const std::string& chosen : codes)
        if (code.starts_with(text::trimBlanks(chosen))) return true;
    return false;
}

bool MeshRecordCheck::onceOnly(std::string_view record) {
    const text::ReadPosition at{path_, text::lastReadPosition().value_or(text::ReadPosition{}).line};
    // Records of one mountain each have no id of their own: a record is told apart by its whole content.
    if (!onePerCode_) return first(once_.first(record, at), at);
    if (!seasons_) return first(once_.first(record_.code(), record, at), at);
    // The four-way layer holds a cell once per season.
    seasonId_.assign(record_.code()).append(" ").append(record_.season().empty() ? " " : record_.season().substr(0, 1));
    return first(once_.first(seasonId_, record, at), at);
}

bool MeshRecordCheck::onceOnly(std::string_view code, std::string_view record, long line) {
    const text::ReadPosition at{path_, line};
    return !onePerCode_ || first(once_.first(code, record, at), at);
}

bool MeshRecordCheck::first(bool first, const text::ReadPosition& at) {
    if (!first) modCommon::LogSkippedRecord(path_, at.line, text::RecordOnce::kRepeatedReason);
    return first;
}

void MeshRecordCheck::endFile() {
    modCommon::TellSkippedRecords(path_, once_.firstRepeated(), once_.repeated(), text::RecordOnce::kRepeatedReason);
}

}  // namespace ModMesh
