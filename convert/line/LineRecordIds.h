#pragma once
// Ids once within a line file. A node is known by its mesh code and its serial within that mesh, a link by
// its start node's mesh code and its serial within that mesh (the layouts number them so), a line by its
// start node's mesh code and its serial, an area by its serial. A record given
// twice under its id with other content (a line an editor replaced by a copy of another and then changed)
// would put two places or two shapes under one id: the file is refused naming both lines. One given again
// byte for byte, continuation lines included, is read once, logged and told before the closing question,
// and its lines are not held against the counts line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    enum class Kind : std::uint8_t { Node, Link, Line, Area };
    // The record of kind `what` whose first line is `line`, under the id of `mesh` and `serial` (the
    // fields' texts, blanks around them not counted): true when it is the first of its id, to be stored;
    // false when it repeats the earlier one byte for byte (logged; lastWasRepeat() then holds). Throws
    // RunTimeError(InputRefused) naming both lines when the earlier one has other content.
    bool first(Kind what, std::string_view mesh, std::string_view serial, std::uint64_t digest, long line);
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
    // Where the id was met before: null for a new id, which is then held.
    Met* meet(Kind what, std::string_view mesh, std::string_view serial, const Met& here);
    void clearIds();

    // Ids of digits (all of a sound file) are held by their mesh: a run of serials for each kind and mesh
    // code. Files list a mesh's records by serial (all of one mesh, or the meshes in turn), so a serial is
    // appended to its run, and a repeat is found there by bisection, in a run small enough to stay in the
    // cache. A serial below its run's last goes to an open-addressed table instead, which only such ids
    // reach. A nationwide file holds millions of records: a string and a node for each, or a table of
    // them all read at random, would cost more than reading them. Ids of other text (a field the layout
    // lets hold a mark) are held by their text.
    struct Entry {
        std::uint32_t serial;  // the packed serial plus one
        Met met;
    };
    struct Slot {
        std::uint64_t key = 0;  // the packed id plus one; 0 for an empty slot of the table
        Met met{};
    };
    Met* meetInRun(std::uint64_t run, std::uint32_t serial, const Met& here);
    Met* meetInTable(const Slot& s);
    std::vector<std::vector<Entry>> runs_;
    std::unordered_map<std::uint64_t, std::uint32_t> runOf_;  // kind and packed mesh -> index in runs_
    std::uint64_t lastRun_ = ~0ull;
    std::uint32_t lastRunIndex_ = 0;
    struct Free {
        void operator()(Slot* p) const;
    };
    std::unique_ptr<Slot[], Free> slots_;  // zeroed by the allocator (fresh pages are)
    std::size_t slotCount_ = 0, held_ = 0;
    std::unordered_map<std::string, Met> others_;
    std::string path_;
    long repeated_ = 0, firstRepeated_ = 0;
    bool lastRepeat_ = false;
    bool active_ = false;
};

// The tracker of the file being loaded.
LineRecordIds& lineRecordIds();

}  // namespace ModLine
