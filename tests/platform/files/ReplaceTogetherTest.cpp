// New files that take their names only when complete, and a set of files put in place together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "platform/files/NewFile.h"
#include "platform/files/OutputNotes.h"
#include "platform/files/OutputSet.h"
#include "platform/files/ReplaceTogether.h"

namespace fs = std::filesystem;
using velmora::files::ReplaceTogether;

namespace {

// A rename by which the process dies at its call `at`, before the rename or right after it.
ReplaceTogether::Rename killedAt(int at, bool afterIt) {
    return [at, afterIt, calls = 0](const std::string& from, const std::string& to) mutable {
        if (++calls == at && !afterIt) ::kill(::getpid(), SIGKILL);
        const int r = std::rename(from.c_str(), to.c_str());
        if (calls == at) ::kill(::getpid(), SIGKILL);
        return r;
    };
}

// Work done in a child process, which may die in it; returns once the child has ended.
void inChild(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
}

class Files : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    fs::path dir_;
};

TEST_F(Files, NewFileHasNoNameUntilNamed) {
    const std::string path = file("a.bin");
    const velmora::files::NewFile f = velmora::files::openNewFile(path);
    ASSERT_GE(f.fd, 0);
    ASSERT_EQ(::write(f.fd, "abc", 3), 3);
    if (f.unnamed) {
        EXPECT_TRUE(names().empty());
    }
    ASSERT_TRUE(velmora::files::nameNewFile(f, path));
    ::close(f.fd);
    EXPECT_EQ(read(path), "abc");

    EXPECT_LT(velmora::files::openNewFile(file("missing/b.bin")).fd, 0);
}

TEST_F(Files, CommitReplacesEveryFileAndRemovesWhatIsGone) {
    write(file("a.shp"), "old a");
    write(file("a.prj"), "old prj");
    ReplaceTogether set(file("a"), "test-", 1);
    for (const char* ext : {".shp", ".dbf"}) {
        const std::string temp = set.place(ext);
        EXPECT_EQ(temp, velmora::files::CommitNames(file("a"), "test-", 1).temporary(ext));
        EXPECT_EQ(fs::path(temp).parent_path(), dir_);
        write(temp, std::string("new ") + ext);
    }
    set.removeOnCommit(".prj");
    EXPECT_FALSE(set.commit().has_value());
    EXPECT_EQ(read(file("a.shp")), "new .shp");
    EXPECT_EQ(read(file("a.dbf")), "new .dbf");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.dbf", "a.shp"}));
}

// Whichever rename fails, the earlier files are back under their names and nothing else is left.
TEST_F(Files, FailedCommitUndoesEveryStep) {
    for (int failing = 1; failing <= 4; ++failing) {
        write(file("a.shp"), "old a");
        write(file("a.dbf"), "old dbf");
        int calls = 0;
        ReplaceTogether set(file("a"), "test-", 2, [&](const std::string& from, const std::string& to) {
            if (++calls == failing) {
                errno = ENOSPC;
                return -1;
            }
            return std::rename(from.c_str(), to.c_str());
        });
        for (const char* ext : {".shp", ".dbf"}) write(set.place(ext), "new");
        const auto failure = set.commit();
        ASSERT_TRUE(failure.has_value()) << failing;
        EXPECT_FALSE(failure->reason.empty());
        EXPECT_EQ(read(file("a.shp")), "old a") << failing;
        EXPECT_EQ(read(file("a.dbf")), "old dbf") << failing;
        EXPECT_EQ(names(), (std::vector<std::string>{"a.dbf", "a.shp"})) << failing;
    }
}

// A final name as long as the file system allows still has room for its temporary and its backup.
TEST_F(Files, TemporaryNamesAreShortWhateverTheFinalName) {
    const std::string final = file(std::string(250, 'n') + ".shp");
    write(final, "old");
    ReplaceTogether set(file(std::string(250, 'n')), "test-", 4194304);
    write(set.place(".shp"), "new");
    EXPECT_FALSE(set.commit().has_value());
    EXPECT_EQ(read(final), "new");
    EXPECT_EQ(names().size(), 1u);
}

TEST_F(Files, AnUncommittedSetRemovesItsTemporaries) {
    {
        ReplaceTogether set(file("a"), "test-", 3);
        write(set.place(".shp"), "new");
    }
    EXPECT_TRUE(names().empty());
}

// A process killed anywhere inside its commit: the next run of the same output finds the earlier set or
// the new set whole, and nothing else beside it, also when the settling of what it left is itself killed
// at any of its own renames and settled by the run after. The earlier set has a file the new one removes
// (.prj) and lacks one the new one brings (.shx). (A settling killed after it had put an earlier file back
// over a new one took that file for a new one the next time, and removed it.)
TEST_F(Files, AKillAtAnyRenameOfACommitLeavesOneWholeSetForTheNextRun) {
    const std::map<std::string, std::string> earlier{{"a.shp", "old shp"}, {"a.dbf", "old dbf"}, {"a.prj", "old prj"}};
    const std::map<std::string, std::string> next{{"a.shp", "new shp"}, {"a.shx", "new shx"}, {"a.dbf", "new dbf"}};
    const auto contents = [&] {
        std::map<std::string, std::string> c;
        for (const std::string& n : names()) c[n] = read(file(n));
        return c;
    };
    // In order: the .prj no new file replaces aside, .shp aside, .shp, .shx, .dbf aside, .dbf put in place.
    constexpr int Renames = 6;
    constexpr int SettlingRenames = 3;  // at most: what was moved aside put back
    std::map<int, int> newSets;  // by the rename the settling was killed at (0: not killed)
    for (int at = 1; at <= Renames; ++at)
        for (const bool afterIt : {false, true})
            for (int settleAt = 0; settleAt <= SettlingRenames; ++settleAt)
                for (const bool settleAfter : {false, true}) {
                    if (settleAt == 0 && settleAfter) continue;
                    for (const auto& [name, bytes] : earlier) write(file(name), bytes);
                    write(file("b.shp"), "another output");
                    inChild([&] {
                        ReplaceTogether set(file("a"), "test-", static_cast<long>(::getpid()), killedAt(at, afterIt));
                        for (const char* ext : {".shp", ".shx", ".dbf"}) write(set.place(ext), "new " + std::string(ext + 1));
                        set.removeOnCommit(".prj");
                        set.commit();
                    });
                    if (settleAt > 0)
                        inChild([&] {
                            ReplaceTogether(file("a"), "test-", static_cast<long>(::getpid()), killedAt(settleAt, settleAfter))
                                .clearLeftovers();
                        });

                    ReplaceTogether(file("a"), "test-", static_cast<long>(::getpid())).clearLeftovers();
                    auto left = contents();
                    EXPECT_EQ(left["b.shp"], "another output");
                    left.erase("b.shp");
                    const bool isNew = left == next;
                    EXPECT_TRUE(isNew || left == earlier)
                        << "commit killed " << (afterIt ? "after" : "before") << " rename " << at << ", its settling "
                        << (settleAt == 0 ? "not" : settleAfter ? "after rename " : "before rename ")
                        << (settleAt == 0 ? "" : std::to_string(settleAt)) << ": " << testing::PrintToString(left);
                    newSets[settleAt] += isNew;
                    fs::remove_all(dir_);
                    fs::create_directory(dir_);
                }
    // Only a kill after the last rename finds every new file in place.
    for (const auto& [settleAt, count] : newSets) EXPECT_EQ(count, settleAt == 0 ? 1 : 2) << settleAt;
}

// Killed before its commit began (while its files are completed and named): its temporaries go.
TEST_F(Files, TemporariesOfARunKilledBeforeItsCommitAreRemoved) {
    write(file("a.shp"), "old shp");
    const pid_t child = ::fork();
    if (child == 0) {
        ReplaceTogether set(file("a"), "test-", static_cast<long>(::getpid()));
        write(set.place(".shp"), "new");
        write(set.place(".dbf"), "new");
        ::kill(::getpid(), SIGKILL);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_EQ(names().size(), 3u);
    ReplaceTogether(file("a"), "test-", static_cast<long>(::getpid())).clearLeftovers();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.shp"}));
    EXPECT_EQ(read(file("a.shp")), "old shp");
}

// Files that describe the earlier data go with it, inside the commit: back with it when the commit fails.
TEST_F(Files, CompanionsOfTheEarlierSetGoWithItAndComeBackWithIt) {
    for (const char* name : {"a.shp", "a.shx", "a.dbf", "a.qix", "a.sbn", "a.sbx", "a.fix", "a.qpj", "a.cpg", "a.ain", "a.aih",
                             "a.atx", "a.shp.xml"})
        write(file(name), name);
    ReplaceTogether set(file("a"), "test-", static_cast<long>(::getpid()));
    for (const char* ext : {".shp", ".shx", ".dbf"}) write(set.place(ext), "new");
    for (const std::string& ext : ReplaceTogether::companions(ReplaceTogether::Describing::ShapesAndTable)) set.removeOnCommit(ext);
    set.removeOnCommit(".cpg");  // named twice, removed once
    ASSERT_FALSE(set.commit());
    EXPECT_EQ(names(), (std::vector<std::string>{"a.dbf", "a.shp", "a.shp.xml", "a.shx"}));
    EXPECT_EQ(read(file("a.shp.xml")), "a.shp.xml");
    EXPECT_EQ(ReplaceTogether::companions(ReplaceTogether::Describing::Table),
              (std::vector<std::string>{".cpg", ".ain", ".aih", ".atx"}));

    // A table whose new file cannot be put in place: its code page comes back with it.
    write(file("b.dbf"), "old dbf");
    write(file("b.cpg"), "UTF-8");
    write(file("b.atx"), "index of the earlier table");
    ReplaceTogether failing(file("b"), "test-", static_cast<long>(::getpid()),
                            [&](const std::string& from, const std::string& to) {
                                if (to == file("b.dbf") && from.find("-old") == std::string::npos) {
                                    errno = EACCES;
                                    return -1;
                                }
                                return std::rename(from.c_str(), to.c_str());
                            });
    write(failing.place(".dbf"), "new dbf");
    for (const std::string& ext : ReplaceTogether::companions(ReplaceTogether::Describing::Table)) failing.removeOnCommit(ext);
    ASSERT_TRUE(failing.commit());
    EXPECT_EQ(read(file("b.dbf")), "old dbf");
    EXPECT_EQ(read(file("b.cpg")), "UTF-8");
    EXPECT_EQ(read(file("b.atx")), "index of the earlier table");
}

// Which companions go is judged inside the commit: registered while another run, since killed, had the
// earlier shapes moved aside, they still go with those shapes once that run is settled; beside no earlier
// output they stay.
TEST_F(Files, CompanionsGoBesideTheEarlierSetAsItStandsWhenTheCommitBegins) {
    for (const char* name : {"a.shp", "a.dbf", "a.qix", "a.sbn"}) write(file(name), name);
    inChild([&] {
        ReplaceTogether held(file("a"), "test-", static_cast<long>(::getpid()), killedAt(1, true));
        for (const char* ext : {".shp", ".dbf"}) write(held.place(ext), "held");
        held.commit();
    });
    ASSERT_FALSE(fs::exists(file("a.shp")));  // moved aside by the killed run

    ReplaceTogether set(file("a"), "test-", static_cast<long>(::getpid()));
    for (const char* ext : {".shp", ".dbf"}) write(set.place(ext), "new");
    set.removeCompanionsOnCommit(ReplaceTogether::Describing::ShapesAndTable);
    ASSERT_FALSE(set.commit());
    EXPECT_EQ(names(), (std::vector<std::string>{"a.dbf", "a.shp"}));
    EXPECT_EQ(read(file("a.shp")), "new");

    // Beside no earlier output, a file of a companion's name is someone else's; the code page goes.
    for (const char* name : {"b.qix", "b.atx", "b.cpg"}) write(file(name), name);
    ReplaceTogether lone(file("b"), "test-", static_cast<long>(::getpid()));
    write(lone.place(".shp"), "new");
    write(lone.place(".dbf"), "new");
    lone.removeCompanionsOnCommit(ReplaceTogether::Describing::ShapesAndTable);
    ASSERT_FALSE(lone.commit());
    EXPECT_EQ(names(), (std::vector<std::string>{"a.dbf", "a.shp", "b.atx", "b.dbf", "b.qix", "b.shp"}));
}

// A run killed in its commit, with the folder of its job's notes in the environment: a later job there
// settles its output without knowing which it was, and leaves the notes of runs still alive.
TEST_F(Files, AJobSettlesWhatARunNotedInItsFolderLeftWhateverOutputItWas) {
    fs::create_directory(dir_ / "program");
    fs::create_directory(dir_ / "out");
    const std::string program = file("program");
    write(file("out/a.shp"), "old shp");
    write(file("out/a.dbf"), "old dbf");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(velmora::files::NotesFolderVariable, program.c_str(), 1);
        int calls = 0;
        ReplaceTogether set(file("out/a"), "test-", static_cast<long>(::getpid()),
                            [&](const std::string& from, const std::string& to) {
                                const int r = std::rename(from.c_str(), to.c_str());
                                if (++calls == 1) ::kill(::getpid(), SIGKILL);
                                return r;
                            });
        for (const char* ext : {".shp", ".dbf"}) write(set.place(ext), "new");
        set.commit();
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    auto outNames = [&] {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir_ / "out")) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    ASSERT_FALSE(fs::exists(file("out/a.shp")));  // moved aside
    ASSERT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()), 1);

    // A run of this process still going: its note stays.
    ::setenv(velmora::files::NotesFolderVariable, program.c_str(), 1);
    {
        ReplaceTogether going(file("out/c"), "test-", static_cast<long>(::getpid()));
        write(going.place(".shp"), "going");
        ::unsetenv(velmora::files::NotesFolderVariable);
        velmora::files::settleNotedOutputs(program, false);
        const std::string temporary = fs::path(going.names().temporary(".shp")).filename().string();
        EXPECT_EQ(outNames(), (std::vector<std::string>{temporary, "a.dbf", "a.shp"}));
        EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()), 1);
    }
    EXPECT_EQ(outNames(), (std::vector<std::string>{"a.dbf", "a.shp"}));
    EXPECT_EQ(read(file("out/a.shp")), "old shp");
    EXPECT_EQ(read(file("out/a.dbf")), "old dbf");
    EXPECT_TRUE(fs::is_empty(program));
}

// Earlier files copied from Windows media carry their extensions in upper case: the new set takes their
// place as it takes that of lower-case ones, and a failed commit brings them back under their own names.
TEST_F(Files, EarlierFilesAreMatchedWithoutRegardToTheCaseOfTheirExtensions) {
    const std::map<std::string, std::string> earlier{
        {"a.SHP", "old shp"}, {"a.SHX", "old shx"}, {"a.DBF", "old dbf"}, {"a.Prj", "old prj"}, {"a.QIX", "old index"}};
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the last rename fails" : "committed");
        for (const auto& [name, bytes] : earlier) write(file(name), bytes);
        ReplaceTogether set(file("a"), "test-", static_cast<long>(::getpid()),
                            [&](const std::string& from, const std::string& to) {
                                if (fails && to == file("a.prj")) {
                                    errno = ENOSPC;
                                    return -1;
                                }
                                return std::rename(from.c_str(), to.c_str());
                            });
        for (const char* ext : {".shp", ".shx", ".dbf", ".prj"}) write(set.place(ext), std::string("new ") + (ext + 1));
        // The index goes only beside an earlier ".shp": "a.SHP" is one.
        set.removeCompanionsOnCommit(ReplaceTogether::Describing::ShapesAndTable);
        EXPECT_EQ(set.commit().has_value(), fails);
        std::map<std::string, std::string> left;
        for (const std::string& n : names()) left[n] = read(file(n));
        if (fails)
            EXPECT_EQ(left, earlier);
        else
            EXPECT_EQ(left, (std::map<std::string, std::string>{
                                {"a.dbf", "new dbf"}, {"a.prj", "new prj"}, {"a.shp", "new shp"}, {"a.shx", "new shx"}}));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
}

// One commit of several outputs of a folder (a job's set: polygons and their boundary lines), killed at
// any rename: whichever output the next run settles, every output is earlier or every output is new.
TEST_F(Files, AKillInACommitOfSeveralOutputsLeavesThemAllEarlierOrAllNew) {
    const std::map<std::string, std::string> earlier{{"a.shp", "old a"}, {"a.prj", "old prj"}, {"a_L.shp", "old lines"}};
    const std::map<std::string, std::string> next{{"a.shp", "new a"}, {"a.prj", "new prj"}, {"a_L.shp", "new lines"},
                                                  {"a_L.shx", "new lines index"}};
    constexpr int Renames = 7;  // three moved aside, four put in place
    int newSets = 0;
    for (int at = 1; at <= Renames; ++at) {
        for (const bool afterIt : {false, true}) {
            for (const char* settledFrom : {"a", "a_L"}) {
                for (const auto& [name, bytes] : earlier) write(file(name), bytes);
                const pid_t child = ::fork();
                if (child == 0) {
                    int calls = 0;
                    const long pid = static_cast<long>(::getpid());
                    ReplaceTogether set(file("a"), "set-", pid,
                                        [&](const std::string& from, const std::string& to) {
                                            if (++calls == at && !afterIt) ::kill(::getpid(), SIGKILL);
                                            const int r = std::rename(from.c_str(), to.c_str());
                                            if (calls == at) ::kill(::getpid(), SIGKILL);
                                            return r;
                                        },
                                        ReplaceTogether::Staging::Never);
                    const velmora::files::CommitNames a(file("a"), "set-", pid), lines(file("a_L"), "set-", pid);
                    write(a.temporary(".shp"), "new a");
                    write(a.temporary(".prj"), "new prj");
                    write(lines.temporary(".shp"), "new lines");
                    write(lines.temporary(".shx"), "new lines index");
                    for (const char* line : {"+.shp", "+.prj"}) set.adoptNoted(file("a"), line);
                    for (const char* line : {"+.shp", "+.shx"}) set.adoptNoted(file("a_L"), line);
                    set.commit();
                    ::_exit(0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFSIGNALED(status)) << at;

                ReplaceTogether(file(settledFrom), "set-", static_cast<long>(::getpid())).clearLeftovers();
                std::map<std::string, std::string> left;
                for (const std::string& n : names()) left[n] = read(file(n));
                const bool isNew = left == next;
                EXPECT_TRUE(isNew || left == earlier)
                    << "killed " << (afterIt ? "after" : "before") << " rename " << at << ", settled from " << settledFrom;
                newSets += isNew;
                fs::remove_all(dir_);
                fs::create_directory(dir_);
            }
        }
    }
    // Only a kill after the last rename finds every new file in place (settled from either output).
    EXPECT_EQ(newSets, 2);
}

// Writers of a job that gathers its outputs hand their files over instead of putting them in place; the
// job puts them all in place at once, or, going without, leaves every earlier file and nothing else.
TEST_F(Files, AJobsSetPutsEveryWritersOutputInPlaceTogetherOrNone) {
    fs::create_directory(dir_ / "program");
    fs::create_directory(dir_ / "out");
    const std::string program = file("program");
    ::setenv(velmora::files::NotesFolderVariable, program.c_str(), 1);
    const auto outputs = [&] {
        std::map<std::string, std::string> c;
        for (const auto& e : fs::directory_iterator(dir_ / "out")) c[e.path().filename().string()] = read(e.path().string());
        return c;
    };
    const std::map<std::string, std::string> earlier{{"a.shp", "old a"}, {"a.prj", "Tokyo"}, {"a.qix", "old index"},
                                                     {"a_L.shp", "old lines"}};
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "the job went without");
        for (const auto& [name, bytes] : earlier) write(file("out/" + name), bytes);
        {
            velmora::files::OutputSet set;
            ASSERT_TRUE(set.gathering());
            {
                ReplaceTogether polygons(file("out/a"), "ostrand-", static_cast<long>(::getpid()));
                ASSERT_TRUE(polygons.staging());
                write(polygons.place(".shp"), "new a");
                polygons.removeOnCommit(".qix");
                ASSERT_FALSE(polygons.commit());
            }
            {
                ReplaceTogether projection(file("out/a"), "", static_cast<long>(::getpid()));
                write(projection.place(".prj"), "JGD2000");
                ASSERT_FALSE(projection.commit());
            }
            {
                ReplaceTogether lines(file("out/a_L"), "", static_cast<long>(::getpid()));
                write(lines.place(".shp"), "new lines");
                ASSERT_FALSE(lines.commit());
            }
            EXPECT_EQ(outputs().size(), earlier.size() + 3);  // handed over, not in place
            for (const auto& [name, bytes] : earlier) EXPECT_EQ(read(file("out/" + name)), bytes);
            if (committed) ASSERT_FALSE(set.commit());
        }
        if (committed)
            EXPECT_EQ(outputs(), (std::map<std::string, std::string>{
                                     {"a.shp", "new a"}, {"a.prj", "JGD2000"}, {"a_L.shp", "new lines"}}));
        else
            EXPECT_EQ(outputs(), earlier);
        EXPECT_TRUE(fs::is_empty(program));
        fs::remove_all(dir_ / "out");
        fs::create_directory(dir_ / "out");
    }
    ::unsetenv(velmora::files::NotesFolderVariable);
}

// A job killed while its writers wrote or before it put its set in place: the next job in the program
// folder removes what they wrote, and every earlier file stays. (Kills inside the set's commit:
// AKillInACommitOfSeveralOutputsLeavesThemAllEarlierOrAllNew.)
TEST_F(Files, AKilledJobsSetIsSettledByTheNextJob) {
    fs::create_directory(dir_ / "program");
    fs::create_directory(dir_ / "out");
    const std::string program = file("program");
    const std::map<std::string, std::string> earlier{{"a.shp", "old a"}, {"a_P.shp", "old points"}};
    for (const bool whileWriting : {true, false}) {
        SCOPED_TRACE(whileWriting ? "killed while the second writer wrote" : "killed before its commit");
        for (const auto& [name, bytes] : earlier) write(file("out/" + name), bytes);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv(velmora::files::NotesFolderVariable, program.c_str(), 1);
            velmora::files::OutputSet set;
            for (const char* base : {"a", "a_P"}) {
                ReplaceTogether writer(file(std::string("out/") + base), "", static_cast<long>(::getpid()));
                write(writer.place(".shp"), std::string("new ") + base);
                if (whileWriting && std::string(base) == "a_P") ::kill(::getpid(), SIGKILL);
                writer.commit();
            }
            ::kill(::getpid(), SIGKILL);
        }
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        ASSERT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 4);
        velmora::files::settleNotedOutputs(program, false);
        std::map<std::string, std::string> left;
        for (const auto& e : fs::directory_iterator(dir_ / "out")) left[e.path().filename().string()] = read(e.path().string());
        EXPECT_EQ(left, earlier);
        EXPECT_TRUE(fs::is_empty(program));
        fs::remove_all(dir_ / "out");
        fs::create_directory(dir_ / "out");
    }
}

TEST_F(Files, AProcessThatEndedIsNotAliveBeforeItIsWaitedFor) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    siginfo_t info;
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(velmora::files::processAlive(child));
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(velmora::files::processAlive(child));
    EXPECT_TRUE(velmora::files::processAlive(::getpid()));
}

// A child that has ended is reaped by another thread (a job's thread that waited for its writer) while this
// one asks: no answer along the way may call it running.
TEST_F(Files, AnEndedProcessReapedMeanwhileIsNeverTakenAsRunning) {
    int calledRunning = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        siginfo_t info;
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
        std::atomic<bool> reaped = false;
        std::thread reaper([&] {
            for (volatile int spin = 0; spin < (round % 30) * 40; ++spin) {
            }
            ::waitpid(child, nullptr, 0);
            reaped = true;
        });
        while (!reaped) calledRunning += velmora::files::processAlive(child);
        reaper.join();
    }
    EXPECT_EQ(calledRunning, 0);
}

}  // namespace

// A power cut inside a job's set commit, the disk then coming back at another path (a stick plugged in
// again, mounted elsewhere): the list beside the outputs names them by their file names, so the next job
// writing anything into the folder settles the set whole, and the program folder's note, whose folder is
// not reached, is kept until the disk is back where the note says; start-up settling then removes it.
TEST_F(Files, ACommitCutShortIsSettledWhereverItsFolderIsReachedAgain) {
    const std::string program = file("program");
    fs::create_directory(program);
    const std::map<std::string, std::string> earlier{{"park.shp", "old park"}, {"park.dbf", "old table"},
                                                     {"park_P.shp", "old points"}};
    const std::map<std::string, std::string> next{{"park.shp", "new park"}, {"park.dbf", "new table"},
                                                  {"park_P.shp", "new points"}};
    const auto contents = [&](const std::string& folder) {
        std::map<std::string, std::string> c;
        for (const auto& e : fs::directory_iterator(folder)) c[e.path().filename().string()] = read(e.path().string());
        return c;
    };
    const bool root = ::geteuid() == 0;
    constexpr int Renames = 6;  // each of the three files moved aside, then the new one put in place
    int newSets = 0, runs = 0;
    for (const bool bindMount : {false, true}) {
        if (bindMount && !root) continue;  // remounting needs root; the moved folder shows the same
        for (const bool byStartUp : {false, true})
            for (int at = 1; at <= Renames; ++at)
                for (const bool afterIt : {false, true}) {
                    SCOPED_TRACE(std::string(bindMount ? "remounted" : "moved") + ", cut " + (afterIt ? "after" : "before") +
                                 " rename " + std::to_string(at) + (byStartUp ? ", start-up" : ", another output"));
                    // The disk: the folder "store" reached at "first" (a bind mount, or the folder itself).
                    const std::string store = file("store"), first = file("first"), second = file("second");
                    fs::create_directories(store + "/out");
                    fs::create_directory(first);
                    fs::create_directory(second);
                    if (bindMount) ASSERT_EQ(::mount(store.c_str(), first.c_str(), nullptr, MS_BIND, nullptr), 0);
                    else fs::rename(store + "/out", first + "/out");
                    for (const auto& [name, bytes] : earlier) write(first + "/out/" + name, bytes);
                    inChild([&] {
                        ::setenv(velmora::files::NotesFolderVariable, program.c_str(), 1);
                        velmora::files::OutputSet set;
                        for (const char* base : {"park", "park_P"}) {
                            ReplaceTogether writer(first + "/out/" + base, "", static_cast<long>(::getpid()));
                            for (const auto& [name, bytes] : next)
                                if (fs::path(name).stem() == base) write(writer.place(fs::path(name).extension().string()), bytes);
                            writer.commit();
                        }
                        // The set's commit, cut at the rename.
                        ReplaceTogether all(first + "/out/park", velmora::files::SetTag, static_cast<long>(::getpid()),
                                            killedAt(at, afterIt), ReplaceTogether::Staging::Never);
                        for (const auto& [name, bytes] : next)
                            all.adoptNoted(first + "/out/" + fs::path(name).stem().string(), "+" + fs::path(name).extension().string());
                        all.commit();
                    });
                    // Back at another path.
                    if (bindMount) {
                        ASSERT_EQ(::umount(first.c_str()), 0);
                        ASSERT_EQ(::mount(store.c_str(), second.c_str(), nullptr, MS_BIND, nullptr), 0);
                    } else {
                        fs::rename(first + "/out", second + "/out");
                    }
                    const std::string out = second + "/out";
                    ASSERT_GT(contents(out).size(), earlier.size());  // the cut left hidden files
                    velmora::files::settleNotedOutputs(program, false);
                    EXPECT_FALSE(fs::is_empty(program)) << "a note whose folder is not reached is kept";
                    if (byStartUp) {
                        // Back where it was: start-up settles what its notes name.
                        if (bindMount) {
                            ASSERT_EQ(::umount(second.c_str()), 0);
                            ASSERT_EQ(::mount(store.c_str(), first.c_str(), nullptr, MS_BIND, nullptr), 0);
                        } else {
                            fs::rename(out, first + "/out");
                        }
                        velmora::files::settleNotedOutputs(program, false);
                        EXPECT_TRUE(fs::is_empty(program));
                        const auto left = contents(first + "/out");
                        EXPECT_TRUE(left == earlier || left == next) << testing::PrintToString(left);
                        newSets += left == next;
                    } else {
                        ReplaceTogether other(out + "/road", "", static_cast<long>(::getpid()), {}, ReplaceTogether::Staging::Never);
                        write(other.place(".shp"), "road");
                        ASSERT_FALSE(other.commit());
                        auto left = contents(out);
                        EXPECT_EQ(left["road.shp"], "road");
                        left.erase("road.shp");
                        EXPECT_TRUE(left == earlier || left == next) << testing::PrintToString(left);
                        newSets += left == next;
                    }
                    ++runs;
                    if (bindMount) ::umount(byStartUp ? first.c_str() : second.c_str());
                    for (const std::string& f : {store, first, second, program}) fs::remove_all(f);
                    fs::create_directory(program);
                }
    }
    // The new set stands once its last file took its name (6+), whichever settled it.
    EXPECT_EQ(newSets * Renames * 2, runs);
}
