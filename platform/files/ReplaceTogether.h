#pragma once
// Puts the files of one output (a base and its extensions) in place all together or not at all. The new
// files lie under temporary names in the output folder (CommitNames); commit() first writes the list of
// what it replaces, moves any earlier files of the final names aside, renames the new ones into place and
// only then deletes the earlier ones and the list. When a step fails, what was done is undone, so a failed
// run leaves the earlier files as they were and no temporary file behind.
//
// A run killed inside its commit cannot undo anything; the next run of the same output clears what it
// left before it writes (clearLeftovers): until every new file is in place, the earlier set goes back
// whole; once they all are, the new set stays whole. Either way the temporaries go. In a job's program
// folder a note of the output is kept meanwhile (OutputNotes), so that the next job there settles it too.
//
// One commit may put several outputs of one folder in place (a job's set, OutputSet): its list names
// them all and stands beside each, so a killed commit is settled as one from whichever output is looked
// at first. While a job gathers such a set, the commit of a writer (Brunhale, the polygon library) only
// hands its files over to it (Staging).
//
// An earlier file is matched by its extension without regard to case: "X.SHP" copied from Windows media
// is replaced (or removed) by a new "X.shp" as "X.shp" would be.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/CommitNames.h"
#include "platform/files/OutputNotes.h"

namespace velmora::files {

class ReplaceTogether {
public:
    using Rename = std::function<int(const std::string& from, const std::string& to)>;
    struct Failure {
        std::string path;    // the final name that could not be replaced
        std::string reason;  // the system's text
    };

    // AsTheJobSays: while the environment names a job's set of outputs (OutputSetVariable), the files are
    // written under the set's names and commit() hands them to the set, which puts them in place with the
    // job's other outputs. Never: put in place here (the set itself, the settling of what runs left).
    enum class Staging { AsTheJobSays, Never };

    // finalBase: the output path without extension; tag and pid make the temporary names (CommitNames).
    ReplaceTogether(const std::string& finalBase, const std::string& tag, long pid, Rename rename = {},
                    Staging staging = Staging::AsTheJobSays);
    ~ReplaceTogether();
    ReplaceTogether(const ReplaceTogether&) = delete;
    ReplaceTogether& operator=(const ReplaceTogether&) = delete;

    // Settles what earlier runs of the same output left when they were killed, as above, and every commit
    // of another output of the folder that a run left cut short (its list names the outputs). Files of runs
    // still going, and every other file, are left alone. Waits for a commit in the folder under way.
    void clearLeftovers();
    // The same for every output of a folder: before a job asks whether to replace what stands there, an
    // earlier file moved aside by a commit cut short is back under its name (or its new set whole).
    static void settleFolder(const std::string& folder);

    // A new file of extension ext (".shp") that is to replace base + ext; gives the temporary path to write
    // it at. Register before creating the file.
    std::string place(const std::string& ext);
    // An earlier file base + ext that the new set replaces by its absence (a stale .prj).
    void removeOnCommit(const std::string& ext);

    // Files that programs leave beside an output and that describe the data they were made for, which no
    // writer of ours makes: the spatial indexes of the shapes (".qix"; ".sbn" and ".sbx"), the index of
    // their record numbers (".fix"), another program's projection file (".qpj", which would go on naming
    // the earlier datum beside the new .prj), the code page of the table (".cpg") and the attribute indexes
    // of its fields (".ain" and ".aih", ".atx"). Beside a new set they would describe the earlier one, so
    // they go with it. ".shp.xml" stays: it may hold the user's own notes.
    enum class Describing { Table, ShapesAndTable };
    // The code page of a table: unlike the other companions it describes whatever table stands beside it,
    // so a writer removes it even where no earlier output stands.
    static constexpr const char* CodePage = ".cpg";
    static std::vector<std::string> companions(Describing what);

    // The files that describe the earlier data (companions(what)) go with it: those of the shapes beside
    // an earlier .shp, those of a table beside an earlier .dbf (or .shp, for ShapesAndTable), the code
    // page always. Where no earlier output stands, a file of such a name is someone else's and stays. What
    // stands is judged when the commit begins, inside the folder's turn and after runs that died were
    // settled: earlier, a run held in its commit may have its earlier files moved aside.
    void removeCompanionsOnCommit(Describing what);
    // A file of another output in the same folder, put in place in the same commit, from a line of a set's
    // note as stage() writes it: "+.shp" written already at its temporary name of this run's tag and
    // process, "-.prj" an earlier file of it to remove, "-.qix .shp" removed only beside an earlier file of
    // one of the extensions after it.
    void adoptNoted(const std::string& otherBase, const std::string& line);

    // Nothing when every file is in place (or handed to the job's set); otherwise what failed (the final
    // name, or the folder whose list or note could not be written or flushed), after every step was
    // undone. Every new file and the list are flushed before anything earlier is moved aside, the folder
    // after the renames, and only then are the earlier files removed (Flush.h). beforeRenames (which may throw, undoing nothing) gives the new files their temporary
    // names, inside the window that a job told to end waits for: the window of this output's note, or of
    // `window` when given (the job's set).
    std::optional<Failure> commit(const std::function<void()>& beforeRenames = {}, const OutputNote* window = nullptr);
    // Deletes the temporary files (also done by the destructor unless committed).
    void discard();

    const CommitNames& names() const { return names_; }
    std::string finalPath(const std::string& ext) const { return names_.finalPath(ext); }

    // Handing the files to a job's set instead of putting them in place.
    bool staging() const { return !setNote_.empty(); }

private:
    struct Target {
        CommitNames names;  // of this output or of another adopted into the commit
        std::string ext;
        bool replaced;  // a new file takes its place; otherwise it is only removed
        // Removed only beside an earlier file of one of these extensions; always when empty.
        std::vector<std::string> besideAny = {};
        // The earlier files of its name the commit moves aside (their extensions as they stand).
        std::vector<std::string> earlier = {};
    };
    struct MovedAside {
        std::string final, aside;
    };
    bool writeJournal() const;
    std::vector<std::string> folders() const;
    std::optional<Failure> flushFolders() const;
    std::vector<CommitNames> outputs() const;
    void noteOutput();
    void addTarget(const CommitNames& names, const std::string& ext, bool replaced, const std::vector<std::string>& besideAny);
    void findEarlier(std::map<std::string, std::vector<std::string>>& listing);
    void settleDeadRuns(bool committing, bool turnHeld);
    void settleRun(const std::vector<std::string>& entries, const CommitNames& killed, long pid);
    std::optional<Failure> stage(const std::function<void()>& beforeRenames);
    std::optional<Failure> undo(Failure failure, const std::vector<MovedAside>& movedAside,
                                const std::vector<std::string>& placed);

    CommitNames names_;
    long pid_;
    Rename rename_;
    std::vector<Target> targets_;
    bool committed_ = false;
    // Kept from the first target on until the temporaries are gone.
    std::unique_ptr<OutputNote> note_;
    // The job's set this run hands its files to, and the process whose names they are written under.
    std::string setNote_;
    long setPid_ = 0;
    // Why the set's note could not learn of this output (errno); the hand-over then fails.
    int stageError_ = 0;
};

}  // namespace velmora::files
