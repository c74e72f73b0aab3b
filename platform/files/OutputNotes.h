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
    // A note in the folder the environment names; no note when it names none or the note cannot be made
    // (the folder read-only): the output is then written as before, only not settled by another job.
    OutputNote(const std::string& finalBase, const std::string& tag);
    // The note of a job's set of outputs, which its writers add to.
    struct ForSet {};
    explicit OutputNote(ForSet);
    ~OutputNote();
    bool made() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // The note as it stands now.
    std::string text() const;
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

    std::string path_;
    int fd_ = -1;
};

// Settles the outputs noted in `folder` by runs that no longer live (ReplaceTogether::clearLeftovers for
// each) and removes their notes. With ownToo, also this process's own notes, as the process ends: a
// commit in progress in another thread is first let finish, and no commit starts after.
void settleNotedOutputs(const std::string& folder, bool ownToo);

// Adds lines to a set's note in one write; false when they could not all be written.
bool addToSetNote(const std::string& setNotePath, const std::string& lines);
// The process a set's note belongs to (its files lie under that number), 0 for no set note.
long setNoteProcess(const std::string& setNotePath);

// What a set's note names: each output's base (in the order first named) with the files the set puts in
// place ("+.shp") or removes ("-.prj"), as its writers handed them over. A line cut short counts nothing.
struct SetOutput {
    std::string base;
    std::vector<std::string> targets;
};
std::vector<SetOutput> readSetNote(const std::string& text);

// A process that still runs: not a zombie, and not a number nobody has.
bool processAlive(long pid);

}  // namespace velmora::files
