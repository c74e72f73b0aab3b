#include "platform/text/RecordOnce.h"

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"

namespace velmora::text {

namespace {

// Two independent hashes: the id's keys the map, the content's tells a repetition from another record.
// A record without an id is keyed and compared by its own bytes, so telling two different records as one
// takes both to agree (about one in 2^128).
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

std::uint64_t mixed(std::string_view bytes) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 29;
    }
    return h;
}

std::string_view withoutTrailingBlanks(std::string_view s) {
    const std::size_t end = s.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

bool RecordOnce::first(std::string_view id, std::string_view record, const ReadPosition& at) {
    const std::string_view content = withoutTrailingBlanks(record);
    const std::uint64_t key = fnv1a(id.data() == record.data() && id.size() == record.size() ? content : id);
    const auto [it, added] = met_.try_emplace(key, Met{at.line, mixed(content)});
    if (added) return true;
    if (it->second.content != mixed(content)) {
        // Two records of no id whose bytes merely hash alike are two records.
        if (idName_.empty()) return true;
        throw RunTimeError(err::InputRefused, sameIdText(at, idName_, id, it->second.line));
    }
    if (repeated_++ == 0) firstRepeated_ = at.line;
    return false;
}

void RecordOnce::clear() {
    met_.clear();
    repeated_ = firstRepeated_ = 0;
}

std::string sameIdText(const ReadPosition& at, std::string_view idName, std::string_view id, long earlierLine) {
    return "入力ファイル " + positionText(at) + "の" + std::string(idName) + "「" + shownValue(trimBlanks(id)) + "」は" +
           std::to_string(earlierLine) + "行目のレコードと同じですが、内容が異なります。";
}

}  // namespace velmora::text
