#include "platform/files/ReplaceTogether.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "platform/files/AdvisoryLock.h"
#include "platform/files/ExtensionCase.h"
#include "platform/files/Flush.h"

namespace velmora::files {

namespace {

// The list a commit writes before its first rename: "+.shp" for a file it places, "-.prj" for one it
// removes, "~.shp" for an earlier file it moves aside (its extension as it stood), and a last line "end",
// without which the list is taken as not written.
constexpr std::string_view JournalEnd = "end\n";

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file, however long (a list of a set of many outputs in a deep folder is long); empty when it
// cannot be read whole, which a list then counts as not written.
std::string readWholeFile(const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    if (std::ferror(f)) text.clear();
    std::fclose(f);
    return text;
}

// What a complete list says of one output: the extensions it places, and those of the earlier files it
// moves aside. Once an earlier file is back, its name holds the earlier file, not a new one.
struct Listed {
    std::set<std::string> placed, earlier;
};

// By the file name of each output's base, relative to the list's folder, so that the list is read the same
// wherever the folder is mounted (lines before any "=<name>" are of the list's own output); nothing for a
// list cut short or missing.
std::map<std::string, Listed> readJournal(const std::string& text, const std::string& ownName) {
    std::map<std::string, Listed> listed;
    if (text.size() < JournalEnd.size() || text.compare(text.size() - JournalEnd.size(), JournalEnd.size(), JournalEnd) != 0)
        return {};
    std::string output = ownName;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.starts_with("=")) {
            output = line.substr(1);
            listed[output];
        } else if (line.starts_with("+")) {
            listed[output].placed.insert(line.substr(1));
        } else if (line.starts_with("~")) {
            listed[output].earlier.insert(line.substr(1));
        }
        at = end + 1;
    }
    return listed;
}

// What one killed run left of one output.
struct Left {
    std::set<std::string> temporaries, movedAside;
    bool journal = false;
};

Left leftBy(const CommitNames& names, const std::vector<std::string>& listed, long pid) {
    Left run;
    for (const std::string& name : listed) {
        const auto left = names.leftover(name);
        if (!left || left->pid != pid || !isRegularFile(names.inFolder(name))) continue;
        if (left->ext == CommitNames::JournalExtension) run.journal = true;
        else (left->movedAside ? run.movedAside : run.temporaries).insert(left->ext);
    }
    return run;
}

std::string setNoteOfTheJob() {
    const char* set = std::getenv(OutputSetVariable);
    return set && *set && setNoteProcess(set) > 0 ? std::string(set) : std::string();
}

}  // namespace

ReplaceTogether::ReplaceTogether(const std::string& finalBase, const std::string& tag, long pid, Rename rename,
                                 Staging staging)
    : names_(finalBase, tag, pid), pid_(pid), rename_(std::move(rename)) {
    if (!rename_)
        rename_ = [](const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); };
    if (staging == Staging::AsTheJobSays) {
        setNote_ = setNoteOfTheJob();
        if (!setNote_.empty()) {
            setPid_ = setNoteProcess(setNote_);
            names_ = CommitNames(finalBase, SetTag, setPid_);
        }
    }
}

ReplaceTogether::~ReplaceTogether() {
    if (!committed_) discard();
    note_.reset();
}

void ReplaceTogether::clearLeftovers() {
    const FolderTurn turn(names_.folder());
    settleDeadRuns(false, turn.held());
}

void ReplaceTogether::settleFolder(const std::string& folder) {
    // A commit of another process under way settles the folder itself before it moves anything aside; a
    // job about to ask its question does not wait for it.
    const FolderTurn turn(folder, FolderTurn::Waiting::NotNow);
    if (turn.busy()) return;
    // An output of no name: every run found in the folder is of another output.
    ReplaceTogether(folder + "/", "", static_cast<long>(::getpid()), {}, Staging::Never).settleDeadRuns(false, turn.held());
}

// Inside the folder's turn. A commit settles the runs that died since this run began, before it moves
// anything aside: a commit killed meanwhile would otherwise be settled after this one, over its files.
//
// Every output of the folder is settled, not this one alone: the list a killed commit leaves beside its
// outputs names them by their file names, so whichever job next writes into the folder puts them right,
// wherever the disk is mounted by then and whatever output that job is for.
void ReplaceTogether::settleDeadRuns(bool committing, bool turnHeld) {
    const std::string folder = names_.folder();
    const std::vector<std::string> listed = folderEntries(folder);
    std::map<std::tuple<std::string, std::string, long>, bool> runs;  // tag, hex, pid: whether its list stands
    for (const std::string& name : listed) {
        const auto left = CommitNames::anyLeftover(name);
        if (!left || !isRegularFile(names_.inFolder(name))) continue;
        runs[{left->tag, left->hex, left->pid}] |= left->ext == CommitNames::JournalExtension;
    }
    for (const auto& [run, journal] : runs) {
        const auto& [tag, hex, pid] = run;
        // The files of the job's set are the set's to put in place or remove.
        if (staging() && pid == setPid_) continue;
        CommitNames::AnyLeftover of;
        of.tag = tag;
        of.hex = hex;
        const bool thisOutput = names_.sameRun(of);
        // Another output of this process is being written beside this one.
        if (!thisOutput && pid == pid_) continue;
        // Before a run writes, our own process id in a name of its output can only come from an earlier
        // process. A list is written and removed only inside the folder's turn, so one that stands while we
        // hold the turn is of a commit cut short, whatever process now has its number (after a power cut,
        // another one).
        if (pid == pid_ ? committing : !(journal && turnHeld) && processAlive(pid)) continue;
        if (thisOutput) {
            settleRun(listed, names_.ofProcess(pid), pid);
            continue;
        }
        // Of another output, a run without its list never moved anything aside: its temporaries are that
        // output's next run's to remove. A list names the run's base, which the hex digits pick out.
        if (!journal) continue;
        const std::string journalPath = names_.inFolder("." + tag + hex + "-" + std::to_string(pid) +
                                                        std::string(CommitNames::JournalExtension));
        for (const auto& [name, unused] : readJournal(readWholeFile(journalPath), std::string()))
            if (!name.empty() && fingerprintHex(name) == hex) {
                settleRun(listed, CommitNames(names_.inFolder(name), tag, pid), pid);
                break;
            }
    }
}

// Until every file its list names, of every output, was in place, each output of the run goes back to its
// earlier files; once they all were, the new ones stay. The list stands beside each output of a set, so
// whichever is settled first settles them all.
void ReplaceTogether::settleRun(const std::vector<std::string>& entries, const CommitNames& killed, long pid) {
    const std::map<std::string, Listed> listed = isRegularFile(killed.journal())
                                                     ? readJournal(readWholeFile(killed.journal()), killed.baseName())
                                                     : std::map<std::string, Listed>{};
    struct Output {
        CommitNames names;
        Left left;
        std::set<std::string> placed;  // a listed file without its temporary was renamed into place
        std::set<std::string> earlier;
    };
    std::vector<Output> outputs{{killed, leftBy(killed, entries, pid), {}, {}}};
    for (const auto& [name, exts] : listed)
        if (name != killed.baseName()) {
            const CommitNames other(killed.inFolder(name), killed.tag(), pid);
            outputs.push_back({other, leftBy(other, entries, pid), {}, {}});
        }
    bool newSetWhole = false;
    for (Output& o : outputs) {
        const auto of = listed.find(o.names.baseName());
        if (of == listed.end()) continue;
        for (const std::string& ext : of->second.placed)
            if (!o.left.temporaries.count(ext)) o.placed.insert(ext);
        o.earlier = of->second.earlier;
        newSetWhole = newSetWhole || !of->second.placed.empty();
    }
    for (const Output& o : outputs) {
        const auto of = listed.find(o.names.baseName());
        if (of != listed.end() && o.placed.size() != of->second.placed.size()) newSetWhole = false;
    }
    for (const Output& o : outputs) {
        if (newSetWhole) {
            for (const std::string& ext : o.left.movedAside) ::unlink(o.names.movedAside(ext).c_str());
        } else {
            // A placed file with no earlier one goes; where the list says an earlier one was moved aside and
            // none is left aside, a settling killed meanwhile has put it back already. It goes before the
            // earlier files come back: where letter case is not told apart ("X.SHP" back under "X.shp"),
            // removing it after would remove the earlier file.
            for (const std::string& ext : o.placed)
                if (!o.left.movedAside.count(ext) && !o.earlier.count(ext)) ::unlink(o.names.finalPath(ext).c_str());
            for (const std::string& ext : o.left.movedAside) {
                const std::string final = o.names.finalPath(ext);
                // A name someone else has filled since is theirs.
                if (o.placed.count(ext) || !exists(final)) rename_(o.names.movedAside(ext), final);
                else ::unlink(o.names.movedAside(ext).c_str());
            }
        }
        for (const std::string& ext : o.left.temporaries) ::unlink(o.names.temporary(ext).c_str());
    }
    for (const Output& o : outputs) ::unlink(o.names.journal().c_str());
}

void ReplaceTogether::noteOutput() {
    if (staging()) {
        // The set learns of the output before its first file is made, so that a job ending meanwhile
        // removes what the writer had made of it.
        if (targets_.empty() && !addToSetNote(setNote_, "=" + names_.finalBase() + "\n")) stageError_ = errno ? errno : EIO;
        return;
    }
    if (!note_) note_ = std::make_unique<OutputNote>(names_.finalPath(""), names_.tag());
}

void ReplaceTogether::addTarget(const CommitNames& names, const std::string& ext, bool replaced,
                                const std::vector<std::string>& besideAny) {
    for (Target& t : targets_)
        if (t.names.finalBase() == names.finalBase() && t.ext == ext) {
            t.replaced = t.replaced || replaced;
            // Named once without a condition, or placed: no condition holds it back.
            if (t.replaced || besideAny.empty() || t.besideAny.empty()) {
                t.besideAny.clear();
            } else {
                for (const std::string& b : besideAny)
                    if (std::find(t.besideAny.begin(), t.besideAny.end(), b) == t.besideAny.end()) t.besideAny.push_back(b);
            }
            return;
        }
    targets_.push_back({names, ext, replaced, replaced ? std::vector<std::string>{} : besideAny});
}

std::string ReplaceTogether::place(const std::string& ext) {
    noteOutput();
    targets_.push_back({names_, ext, true});
    return names_.temporary(ext);
}

void ReplaceTogether::removeOnCommit(const std::string& ext) {
    noteOutput();
    addTarget(names_, ext, false, {});
}

void ReplaceTogether::removeCompanionsOnCommit(Describing what) {
    noteOutput();
    const std::vector<std::string> table = companions(Describing::Table);
    for (const std::string& ext : companions(what)) {
        const bool ofTable = std::find(table.begin(), table.end(), ext) != table.end();
        std::vector<std::string> beside;
        if (ext == CodePage) beside = {};
        else if (!ofTable) beside = {".shp"};
        else if (what == Describing::ShapesAndTable) beside = {".shp", ".dbf"};
        else beside = {".dbf"};
        addTarget(names_, ext, false, beside);
    }
}

void ReplaceTogether::adoptNoted(const std::string& otherBase, const std::string& line) {
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) return;
    std::vector<std::string> words;
    for (std::size_t at = 1; at < line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty()) return;
    addTarget(CommitNames(otherBase, names_.tag(), pid_), words.front(), line[0] == '+',
              std::vector<std::string>(words.begin() + 1, words.end()));
}

std::vector<std::string> ReplaceTogether::companions(Describing what) {
    if (what == Describing::Table) return {".cpg", ".ain", ".aih", ".atx"};
    return {".qix", ".sbn", ".sbx", ".fix", ".qpj", ".cpg", ".ain", ".aih", ".atx"};
}

// Each output of the commit once, in the order first named.
std::vector<CommitNames> ReplaceTogether::outputs() const {
    std::vector<CommitNames> all;
    for (const Target& t : targets_) {
        bool known = false;
        for (const CommitNames& n : all) known = known || n.finalBase() == t.names.finalBase();
        if (!known) all.push_back(t.names);
    }
    if (all.empty()) all.push_back(names_);
    return all;
}

void ReplaceTogether::discard() {
    for (const Target& t : targets_)
        if (t.replaced) ::unlink(t.names.temporary(t.ext).c_str());
    if (!staging())
        for (const CommitNames& n : outputs()) ::unlink(n.journal().c_str());
}

// Written and flushed: a power cut after the first rename finds the list that tells the next run what
// to settle. false (errno set) when a list could not be written whole.
bool ReplaceTogether::writeJournal() const {
    const std::vector<CommitNames> all = outputs();
    std::string text;
    for (const CommitNames& n : all) {
        text += "=" + n.baseName() + "\n";
        for (const Target& t : targets_)
            if (t.names.finalBase() == n.finalBase()) {
                text += (t.replaced ? "+" : "-") + t.ext + "\n";
                for (const std::string& e : t.earlier) text += "~" + e + "\n";
            }
    }
    text += JournalEnd;
    for (const CommitNames& n : all) {
        const std::string path = n.journal();
        ::unlink(path.c_str());  // a leftover of an earlier process of the same number
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        bool written = true;
        for (std::size_t at = 0; written && at < text.size();) {
            const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = ENOSPC;
                written = false;
            } else {
                at += static_cast<std::size_t>(n);
            }
        }
        written = written && ::fsync(fd) == 0;
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            if (!written) errno = error;
            return false;
        }
    }
    return true;
}

std::vector<std::string> ReplaceTogether::folders() const {
    std::vector<std::string> all;
    for (const CommitNames& n : outputs())
        if (const std::string folder = folderOfPath(n.finalBase()); std::find(all.begin(), all.end(), folder) == all.end())
            all.push_back(folder);
    return all;
}

std::optional<ReplaceTogether::Failure> ReplaceTogether::flushFolders() const {
    for (const std::string& folder : folders())
        if (!flushFolder(folder)) return Failure{folder, std::strerror(errno)};
    return std::nullopt;
}

std::optional<ReplaceTogether::Failure> ReplaceTogether::undo(Failure failure, const std::vector<MovedAside>& movedAside,
                                                              const std::vector<std::string>& placed) {
    for (const std::string& p : placed) ::unlink(p.c_str());
    for (const MovedAside& m : movedAside) rename_(m.aside, m.final);
    discard();
    return failure;
}

// The files go to the job's set, which puts them in place with the job's other outputs: what this output
// places and removes is added to the set's note, inside the set's window.
std::optional<ReplaceTogether::Failure> ReplaceTogether::stage(const std::function<void()>& beforeRenames) {
    // What fails here is the set's note in the program folder: the failure names that folder.
    const std::string noteFolder = folderOfPath(setNote_);
    if (stageError_ != 0) {
        discard();
        return Failure{noteFolder, std::strerror(stageError_)};
    }
    const OutputNote::CommitWindow window(setNote_);
    if (!window.open()) {
        const int error = errno;
        discard();
        return Failure{noteFolder, std::strerror(error)};
    }
    if (beforeRenames) beforeRenames();
    std::string lines = "=" + names_.finalBase() + "\n";
    for (const Target& t : targets_) {
        lines += (t.replaced ? "+" : "-") + t.ext;
        for (const std::string& b : t.besideAny) lines += " " + b;
        lines += "\n";
    }
    if (!addToSetNote(setNote_, lines)) {
        const int error = errno;
        discard();
        return Failure{noteFolder, std::strerror(error)};
    }
    committed_ = true;
    return std::nullopt;
}

// Inside the folder's turn, once runs that died are settled: the earlier files as they stand now. A
// companion with no earlier file of the kind it describes beside it is no target.
void ReplaceTogether::findEarlier(std::map<std::string, std::vector<std::string>>& listing) {
    const auto present = [&](const Target& t, const std::string& ext) {
        const std::string folder = t.names.folder();
        if (!listing.count(folder)) listing[folder] = folderEntries(folder);
        return presentExtensions(t.names.finalBase(), ext, &listing[folder]);
    };
    std::erase_if(targets_, [&](const Target& t) {
        if (t.besideAny.empty()) return false;
        for (const std::string& b : t.besideAny)
            if (!present(t, b).empty()) return false;
        return true;
    });
    for (Target& t : targets_) {
        t.besideAny.clear();
        t.earlier = present(t, t.ext);
    }
    // A removal of what does not stand changes nothing: its output needs no list beside it (a job's set
    // names every output its job may write under the name, most of which never stand).
    std::erase_if(targets_, [](const Target& t) { return !t.replaced && t.earlier.empty(); });
}

// As a database commits: every new file and the list are on the device before anything earlier is moved
// aside, the folder is flushed after the renames, and only then are the earlier files removed. A power
// cut at any moment leaves the earlier set or the new set whole, besides leftovers the next run settles.
std::optional<ReplaceTogether::Failure> ReplaceTogether::commit(const std::function<void()>& beforeRenames,
                                                                const OutputNote* window) {
    if (staging()) return stage(beforeRenames);
    std::vector<MovedAside> movedAside;
    std::vector<std::string> placed;
    // A note that could not be kept would leave a killed commit unsettled: nothing is replaced without it.
    if (note_ && note_->failed()) return undo({note_->folder(), std::strerror(note_->error())}, movedAside, placed);
    const OutputNote::CommitWindow held(window ? window : note_.get());
    if (beforeRenames) beforeRenames();
    for (const Target& t : targets_)
        if (t.replaced && !flushFile(t.names.temporary(t.ext)))
            return undo({t.names.finalPath(t.ext), std::strerror(errno)}, movedAside, placed);
    // In one order whoever takes them, so that two commits over the same folders never wait for each other.
    std::vector<std::string> locked = folders();
    std::sort(locked.begin(), locked.end());
    std::vector<std::unique_ptr<FolderTurn>> turns;
    bool turnHeld = true;
    for (const std::string& folder : locked) {
        turns.push_back(std::make_unique<FolderTurn>(folder));
        turnHeld = turnHeld && turns.back()->held();
    }
    settleDeadRuns(true, turnHeld);
    std::map<std::string, std::vector<std::string>> listing;  // the entries of each folder, listed once
    findEarlier(listing);
    // The list cannot be written where the files cannot be replaced: the failure names the folder.
    if (!writeJournal()) return undo({folderOfPath(names_.finalBase()), std::strerror(errno)}, movedAside, placed);
    if (auto failure = flushFolders()) return undo(std::move(*failure), movedAside, placed);
    // The earlier files that no new one replaces (a stale .prj, the spatial indexes) go aside first; then
    // each name is empty only between the two renames of its own file, since every new file lies beside
    // its final name already: its earlier file is moved aside just before it takes the name. A GIS that
    // opens the output meanwhile finds the earlier shapes and table whole until the first of them is
    // replaced, and each file earlier or new after that; the set is new and whole at the last rename.
    const auto moveAside = [&](const Target& t) {
        for (const std::string& ext : t.earlier) {
            const std::string final = t.names.finalPath(ext);
            std::string aside = t.names.movedAside(ext);
            if (rename_(final, aside) != 0) return std::optional<Failure>(Failure{final, std::strerror(errno)});
            movedAside.push_back({final, std::move(aside)});
        }
        return std::optional<Failure>();
    };
    for (const Target& t : targets_)
        if (!t.replaced)
            if (auto failure = moveAside(t)) return undo(std::move(*failure), movedAside, placed);
    for (const Target& t : targets_) {
        if (!t.replaced) continue;
        if (auto failure = moveAside(t)) return undo(std::move(*failure), movedAside, placed);
        const std::string final = t.names.finalPath(t.ext);
        if (rename_(t.names.temporary(t.ext), final) != 0) return undo({final, std::strerror(errno)}, movedAside, placed);
        placed.push_back(final);
    }
    // The new names on the device before the earlier files go: until then the list brings them back.
    if (auto failure = flushFolders()) return undo(std::move(*failure), movedAside, placed);
    committed_ = true;
    for (const MovedAside& m : movedAside) ::unlink(m.aside.c_str());
    for (const CommitNames& n : outputs()) ::unlink(n.journal().c_str());
    return std::nullopt;
}

}  // namespace velmora::files
