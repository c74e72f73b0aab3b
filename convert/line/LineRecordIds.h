#pragma once
// Ids once within a line file. A node is known by its mesh code and its serial within that mesh, a link by
// its start node's mesh code and its serial within that mesh (the layouts number them so). A record given
// twice under its id with other content (a line an editor replaced by a copy of another and then changed)
// would put two places or two shapes under one id: the file is refused naming both lines. One given again
// byte for byte, continuation lines included, is read once, logged and told before the closing question,
// and its lines are not held against the counts line.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ModLine {

// A record's lines, digested as they are read.
class RecordDigest {
public:
    void add(std::string_view line);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

class LineRecordIds {
public:
    // The ids of one file are held while a Scope of it lives; outside one every record is a first.
    class Scope {
    public:
        explicit Scope(const std::string& path);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    // The record of `what` ("ノード", "リンク") whose first line is `line`, under `id` (its text in the
    // refusal): true when it is the first of its id, to be stored; false when it repeats the earlier one
    // byte for byte (logged; lastWasRepeat() then holds). Throws RunTimeError(InputRefused) naming both
    // lines when the earlier one has other content.
    bool first(std::string_view what, const std::string& id, std::uint64_t digest, long line);
    // Whether the record offered last was a repeat, not to be held against the counts line.
    bool lastWasRepeat() const { return lastRepeat_; }
    void clearLast() { lastRepeat_ = false; }
    // The repeats of the file, told once for the job's closing question.
    void endFile();

private:
    // A new file: no id met yet.
    void startFile(const std::string& path);

    struct Met {
        long line;
        std::uint64_t digest;
    };
    std::string path_;
    std::unordered_map<std::string, Met> met_;
    long repeated_ = 0, firstRepeated_ = 0;
    bool lastRepeat_ = false;
    bool active_ = false;
};

// The tracker of the file being loaded.
LineRecordIds& lineRecordIds();

}  // namespace ModLine
