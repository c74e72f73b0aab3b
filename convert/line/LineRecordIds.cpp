#include "convert/line/LineRecordIds.h"

#include "convert/core/ConversionLog.h"
#include "platform/errors/RunTimeError.h"

namespace ModLine {

namespace {

constexpr const char* kRepeatedReason = "前の行と同じ内容のレコード（重複）";

}  // namespace

void RecordDigest::add(std::string_view line) {
    for (const char c : line) {
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
    // A line end between lines: "ab" + "c" is not "a" + "bc".
    hash_ ^= 0x0A;
    hash_ *= 1099511628211ull;
}

LineRecordIds::Scope::Scope(const std::string& path) { lineRecordIds().startFile(path); }

LineRecordIds::Scope::~Scope() {
    LineRecordIds& ids = lineRecordIds();
    ids.active_ = false;
    ids.met_.clear();
}

void LineRecordIds::startFile(const std::string& path) {
    active_ = true;
    path_ = path;
    met_.clear();
    repeated_ = firstRepeated_ = 0;
    lastRepeat_ = false;
}

bool LineRecordIds::first(std::string_view what, const std::string& id, std::uint64_t digest, long line) {
    lastRepeat_ = false;
    if (!active_) return true;
    const auto [it, added] = met_.try_emplace(std::string(what) + id, Met{line, digest});
    if (added) return true;
    if (it->second.digest != digest)
        throw velmora::RunTimeError(velmora::err::InputRefused,
                                    "入力ファイル " + path_ + " の " + std::to_string(line) + "行目のレコードは" +
                                        std::to_string(it->second.line) + "行目と同じ" + std::string(what) + "（" + id +
                                        "）で内容が異なります。");
    velmora::modCommon::LogSkippedRecord(path_, line, kRepeatedReason);
    if (repeated_++ == 0) firstRepeated_ = line;
    lastRepeat_ = true;
    return false;
}

void LineRecordIds::endFile() {
    velmora::modCommon::TellSkippedRecords(path_, firstRepeated_, repeated_, kRepeatedReason);
}

LineRecordIds& lineRecordIds() {
    static LineRecordIds ids;
    return ids;
}

}  // namespace ModLine
