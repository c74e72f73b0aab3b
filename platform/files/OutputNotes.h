#pragma once
// A program folder's notes of the outputs being replaced by the job that holds it, so that whatever a run
// killed in the middle left beside its output (temporaries, earlier files moved aside) is settled by the
// next job there, whatever output it was for, or at once by the job itself when it is told to end.
//
// The job names the folder in the environment (NotesFolderVariable); every ReplaceTogether of the job's
// process and of the programs it starts then keeps a note there, "Velmora.output-<pid>-<hex>", from before
// its first file is made until its temporaries are gone. The note holds the writer's tag and the output's
// base. Its maker keeps two locks on it (open-file-description locks, which the system drops when the
// maker ends, however it ends): one while it lives, one while it names its files and puts them in place.
//
// A job whose outputs form one set (OutputSet) keeps one note for all of them, "Velmora.output-<pid>-set",
// named to its writers by OutputSetVariable: a writer adds the base of its output before it makes a file
// ("=<base>") and, when it has written them all, what the set is to put in place or remove ("+.shp",
// "-.prj"). The writers' files lie under the set's names (SetTag, the job's process id) until the job puts
// them all in place; a job that ends without doing so leaves every earlier file as it was.
#include <string>
#include <vector>

namespace velmora::files {

inline constexpr const char* NotesFolderVariable = "VELMORA_OUTPUT_NOTES";
inline constexpr const char* OutputSetVariable = "VELMORA_OUTPUT_SET";
inline constexpr const char* SetTag = "set-";

class OutputNote {
public:
    // A note in the folder the environment names; no note when it names none. A note that cannot be made
    // or written whole (the folder full or read-only) is failed(): nothing may then be replaced, since a
    // commit killed without its note would be left unsettled.
    OutputNote(const std::string& finalBase, const std::string& tag);
    // The note of a job's set of outputs, which its writers add to.
    struct ForSet {};
    explicit OutputNote(ForSet);
    ~OutputNote();
    bool made() const { return fd_ >= 0; }
    // The environment named a folder, and the note could not be made there: why (errno), and the folder.
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }
    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }
    // The note as it stands now, read whole; false (errno set) when it cannot be read.
    bool read(std::string& text) const;
    // Puts the note on the device; false (errno set) when it cannot be.
    bool flush() const;
    OutputNote(const OutputNote&) = delete;
    OutputNote& operator=(const OutputNote&) = delete;

    // While a CommitWindow lives, the files are named and put in place; a job that ends waits for it to
    // close, and once that job has settled the output no window opens again (the writer waits until the
    // process ends).
    class CommitWindow {
    public:
        // No window to wait for without a note.
        explicit CommitWindow(const OutputNote* note);
        // The window of a set's note, from a writer of the job (this process or a program it started);
        // false from open() when the note cannot be opened.
        explicit CommitWindow(const std::string& setNotePath);
        ~CommitWindow();
        bool open() const;
        CommitWindow(const CommitWindow&) = delete;
        CommitWindow& operator=(const CommitWindow&) = delete;

    private:
        int fd_;
        bool own_ = false;
    };

private:
    void make(const std::string& content, const std::string& name);

    std::string folder_;
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// Settles the outputs noted in `folder` by runs that no longer live (ReplaceTogether::clearLeftovers for
// each) and removes their notes. With ownToo, also this process's own notes, as the process ends: a
// commit in progress in another thread is first let finish, and no commit starts after.
void settleNotedOutputs(const std::string& folder, bool ownToo);

// Adds lines to a set's note and flushes it; false (errno set) when they could not all be written.
bool addToSetNote(const std::string& setNotePath, const std::string& lines);
// The process a set's note belongs to (its files lie under that number), 0 for no set note.
long setNoteProcess(const std::string& setNotePath);

// What a set's note names: each output's base (in the order first named) with the files the set puts in
// place ("+.shp") or removes ("-.prj"), as its writers handed them over. A line cut short counts nothing
// (noteComplete tells whether the last one was).
struct SetOutput {
    std::string base;
    std::vector<std::string> targets;
};
std::vector<SetOutput> readSetNote(const std::string& text);
bool noteComplete(const std::string& text);

// A process that still runs: not a zombie, and not a number nobody has.
bool processAlive(long pid);

}  // namespace velmora::files
