#pragma once
// What a job tells the user before its closing question about input it could not take whole: files that
// hold fewer (or more) lines than they state, records skipped, files of another item passed over. Each
// notice is of a kind (its cause); a box names the first few of each kind, counts the rest and names the
// log, which holds every one. A notice met again (the same file read for a second output) is told once.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora {

class JobNotices {
public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    // Keeps a notice (UTF-8) of its kind; false when the same text is already held (nothing changes).
    bool add(const std::string& kind, const std::string& text);
    void clear();

    // The texts the box names, in the order they came.
    bool empty() const { return texts_.empty(); }
    std::size_t size() const { return texts_.size(); }
    const std::string& operator[](std::size_t i) const { return texts_[i]; }
    const_iterator begin() const { return texts_.begin(); }
    const_iterator end() const { return texts_.end(); }
    operator const std::vector<std::string>&() const { return texts_; }
    friend bool operator==(const JobNotices& a, const std::vector<std::string>& b) { return a.texts_ == b; }

    // The box's text: the named notices (CR between lines), after the last one of a kind the count of its
    // others, and, when some were only counted, the log that holds them all.
    std::string boxText(const std::string& logPath) const;

private:
    std::vector<std::string> texts_;
    std::vector<std::string> kinds_;            // the kind of each of texts_
    std::map<std::string, std::size_t> shown_;  // per kind: how many texts_ hold
    std::map<std::string, std::size_t> more_;   // per kind: how many were only counted
    std::set<std::string> counted_;             // the texts only counted, so that each is counted once
};

}  // namespace velmora
