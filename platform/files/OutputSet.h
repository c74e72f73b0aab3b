#pragma once
// A job's outputs as one set: while it lives, every writer of the job (the polygon library in this
// process, Brunhale and the programs it starts) writes its files aside and hands them over
// (ReplaceTogether::Staging) instead of putting them in place; commit() then puts every file of every
// output in place together, in one ReplaceTogether commit. A set that goes uncommitted (a writer failed, the
// job failed or ended by a signal) removes what was handed over and leaves every earlier file as it was, so
// that the outputs of one job never contradict each other (new polygons beside earlier boundary lines, new
// shapes beside the earlier .prj).
//
// It needs the notes folder of a job that holds its program folder (NotesFolderVariable); without it the
// writers put their outputs in place each on its own. One set at a time in a process.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/OutputNotes.h"
#include "platform/files/ReplaceTogether.h"

namespace velmora::files {

class OutputSet {
public:
    OutputSet();
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // The writers hand their files to this set.
    bool gathering() const { return note_ && note_->made(); }
    // The job holds a program folder, but the set's note could not be made there (the folder full or
    // read-only): the folder and why. The job must then write nothing, since its writers would put their
    // outputs in place each on its own.
    std::optional<ReplaceTogether::Failure> failure() const;
    // The outputs that belong to the set whether or not its writers make them (those a job writes under
    // one name): each base + ext among them that no writer handed anything over for is removed with the
    // commit (in any letter case), never left beside the new outputs. Nothing is removed when the writers
    // handed nothing over at all. false (errno set) when the note could not take it.
    struct Owned {
        std::string base;
        std::vector<std::string> exts;
    };
    bool removeUnwritten(const std::vector<Owned>& owned);
    // Puts every handed-over file in place together: nothing when done (or nothing was handed over),
    // otherwise the file that could not be replaced (or the folder of a note that could not be read whole
    // or flushed), every earlier file being back as it was.
    std::optional<ReplaceTogether::Failure> commit();

private:
    void discard();

    std::unique_ptr<OutputNote> note_;
    bool committed_ = false;
};

}  // namespace velmora::files
