/*
 * Keeps a job's notices and lays out its box from them. add drops a text already named, names up
 * to text::kEntriesInBox texts of each kind, and only counts any text beyond that. clear empties
 * every record, so a job can gather afresh. boxText reads the named texts in the order they came
 * and the counts per kind.
 */
#include "convert/core/JobNotices.h"

#include <algorithm>

#include "platform/text/ListInBox.h"

namespace velmora {

bool JobNotices::add(const std::string& kind, const std::string& text) {
    if (std::find(texts_.begin(), texts_.end(), text) != texts_.end()) return false;
    std::size_t& shown = shown_[kind];
    if (shown < text::kEntriesInBox) {
        texts_.push_back(text);
        kinds_.push_back(kind);
        ++shown;
        return true;
    }
    // A text past its kind's share is counted once only; met again, it returns false and the count
    // stays.
    if (!counted_.insert(text).second) return false;
    ++more_[kind];
    return true;
}

void JobNotices::clear() {
    texts_.clear();
    kinds_.clear();
    shown_.clear();
    more_.clear();
    counted_.clear();
}

std::string JobNotices::boxText(const std::string& logPath) const {
    std::string box;
    // CR goes between lines, never before the first.
    const auto line = [&box](const std::string& l) { box += (box.empty() ? "" : "\r") + l; };
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        line(texts_[i]);
        const auto more = more_.find(kinds_[i]);
        // Finds whether a later text shares this kind. With kinds A, B, A and two more of A, A's
        // count line follows the third line, not the first.
        const bool lastOfKind = std::find(kinds_.begin() + static_cast<std::ptrdiff_t>(i) + 1, kinds_.end(), kinds_[i]) == kinds_.end();
        if (lastOfKind && more != more_.end()) line(text::moreEntriesLine(more->second, kinds_[i]));
    }
    if (!more_.empty() && !logPath.empty()) line(text::logFileLine(logPath));
    return box;
}

}  // namespace velmora
