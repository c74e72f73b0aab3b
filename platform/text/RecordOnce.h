#pragma once
// A record stands once in its file. The same record repeated byte for byte (an editor's copied line, a
// file joined twice) is one record: written once and told. The same id (a node, a link, a mesh code where
// a file holds one record per code) on a second record of other content is damage: which of the two holds
// the value nobody can tell, so the file is refused naming both lines.
//
// Every reader keeps one per file and kind of record; only hashes are kept (two of 64 bits: the id's and
// the record's), so a file of millions of records costs some tens of megabytes at most.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/text/LineReader.h"

namespace velmora::text {

class RecordOnce {
public:
    // `idName`: what an id is called in the refusal (UTF-8, "メッシュコード"); empty for records of no id,
    // which are told apart by their whole content (a point, a table row).
    explicit RecordOnce(std::string idName = {}) : idName_(std::move(idName)) {}

    // The record at `at` with `id` (its whole content where records have no id): true the first time;
    // false for a repetition byte for byte of the earlier record (trailing blanks aside: an editor trims
    // them from some lines and not others), counted for tell. Throws RunTimeError(InputRefused) naming both
    // lines when the earlier record of the id differs.
    bool first(std::string_view id, std::string_view record, const ReadPosition& at);
    bool first(std::string_view record, const ReadPosition& at) { return first(record, record, at); }

    // The repetitions met since the last clear: how many, and the line of the first.
    long repeated() const { return repeated_; }
    long firstRepeated() const { return firstRepeated_; }
    // A new file.
    void clear();

    // What the notices call a repeated record's cause.
    static constexpr const char* kRepeatedReason = "前の行と同じ内容のレコード（重複）";

private:
    struct Met {
        long line;
        std::uint64_t content;
    };
    std::string idName_;
    std::unordered_map<std::uint64_t, Met> met_;
    long repeated_ = 0, firstRepeated_ = 0;
};

// "入力ファイル P の N行目の<idName>「id」はM行目のレコードと同じですが、内容が異なります。"
std::string sameIdText(const ReadPosition& at, std::string_view idName, std::string_view id, long earlierLine);

}  // namespace velmora::text
