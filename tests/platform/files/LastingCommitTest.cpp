// Commits that a power cut cannot break, and bookkeeping without fixed sizes: the calls a commit makes,
// recorded by the kill points linked into this test (tests/tools/killat), in the order a lasting commit
// needs them; a flush that fails, which must leave every earlier file; lists and notes of any length.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/files/OutputNotes.h"
#include "platform/files/OutputSet.h"
#include "platform/files/ReplaceTogether.h"
#include "tests/support/RecordedCalls.h"

namespace fs = std::filesystem;
using velmora::files::ReplaceTogether;

namespace {

class LastingCommit : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-lasting-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        ::unsetenv("VELMORA_RECORD_CALLS");
        ::unsetenv("VELMORA_FAIL_FSYNC");
        ::unsetenv(velmora::files::NotesFolderVariable);
        fs::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::map<std::string, std::string> contents(const fs::path& folder) {
        std::map<std::string, std::string> c;
        for (const auto& e : fs::directory_iterator(folder)) c[e.path().filename().string()] = read(e.path().string());
        return c;
    }

    fs::path dir_;
};

TEST_F(LastingCommit, ACommitFlushesEveryNewFileAndTheListBeforeTheEarlierGo) {
    write(file("a.shp"), "old shp");
    write(file("a.dbf"), "old dbf");
    write(file("a.prj"), "old prj");
    fs::create_directory(dir_ / "record");
    const std::string record = file("record/calls");
    ::setenv("VELMORA_RECORD_CALLS", record.c_str(), 1);
    {
        ReplaceTogether set(file("a"), "test-", 7);
        for (const char* ext : {".shp", ".shx", ".dbf"}) write(set.place(ext), std::string("new ") + ext);
        set.removeOnCommit(".prj");
        ASSERT_FALSE(set.commit().has_value());
    }
    ::unsetenv("VELMORA_RECORD_CALLS");
    velmora::testsupport::expectLastingCommit(velmora::testsupport::recordedCalls(record), dir_.string());
    fs::remove_all(dir_ / "record");
    EXPECT_EQ(contents(dir_), (std::map<std::string, std::string>{
                                  {"a.dbf", "new .dbf"}, {"a.shp", "new .shp"}, {"a.shx", "new .shx"}}));
}

// A device that fails a flush: of a new file, of the list, or of the folder (before or after the renames).
// Nothing earlier is replaced, the failure names what failed, and nothing is left beside the earlier files.
TEST_F(LastingCommit, AFlushThatFailsLeavesEveryEarlierFileAndNamesWhatFailed) {
    const std::map<std::string, std::string> earlier{{"a.shp", "old shp"}, {"a.dbf", "old dbf"}};
    struct Case {
        std::string failing;  // a part of the path whose flush fails ("=" and the whole path)
        std::string named;    // what the failure names
    };
    const std::string folder = fs::canonical(dir_).string();
    const Case cases[] = {{".shx", file("a.shx")}, {".commit", dir_.string()}, {"=" + folder, dir_.string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        for (const auto& [name, bytes] : earlier) write(file(name), bytes);
        ::setenv("VELMORA_FAIL_FSYNC", c.failing.c_str(), 1);
        ReplaceTogether set(file("a"), "test-", 8);
        for (const char* ext : {".shp", ".shx", ".dbf"}) write(set.place(ext), "new");
        const auto failure = set.commit();
        ::unsetenv("VELMORA_FAIL_FSYNC");
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->path, c.named);
        EXPECT_EQ(failure->reason, std::strerror(EIO));
        EXPECT_EQ(contents(dir_), earlier);
    }
}

// A deep output folder: the set's note of many outputs (beyond 16 KiB) and a commit's list of them (beyond
// 4 KiB) are read whole, by the set's commit and by the settling of a commit killed after its renames.
TEST_F(LastingCommit, LongListsAndNotesAreReadWhole) {
    std::string deep = dir_.string();
    while (deep.size() < 3000) deep += "/" + std::string(200, 'd');
    fs::create_directories(deep);
    fs::create_directory(dir_ / "program");
    ::setenv(velmora::files::NotesFolderVariable, file("program").c_str(), 1);
    std::vector<std::string> bases;
    for (int i = 0; i < 24; ++i) bases.push_back(deep + "/" + std::string(200, 'a' + i));
    for (const std::string& b : bases) write(b + ".shp", "old");
    {
        velmora::files::OutputSet set;
        ASSERT_TRUE(set.gathering());
        for (const std::string& b : bases) {
            ReplaceTogether writer(b, "", static_cast<long>(::getpid()));
            write(writer.place(".shp"), "new");
            write(writer.place(".dbf"), "new");
            ASSERT_FALSE(writer.commit());
        }
        ASSERT_FALSE(set.commit());
    }
    for (const std::string& b : bases) {
        EXPECT_EQ(read(b + ".shp"), "new");
        EXPECT_EQ(read(b + ".dbf"), "new");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 48);

    // The same outputs committed by a process killed after its last rename: the next run keeps the new set.
    ::unsetenv(velmora::files::NotesFolderVariable);
    const pid_t child = ::fork();
    if (child == 0) {
        int renames = 0;
        const int last = 2 * static_cast<int>(bases.size()) * 2;  // each file moved aside, then the new one in
        ReplaceTogether all(bases.front(), "test-", static_cast<long>(::getpid()),
                            [&](const std::string& from, const std::string& to) {
                                const int r = std::rename(from.c_str(), to.c_str());
                                if (++renames == last) ::kill(::getpid(), SIGKILL);
                                return r;
                            },
                            ReplaceTogether::Staging::Never);
        for (const std::string& b : bases) {
            const velmora::files::CommitNames names(b, "test-", static_cast<long>(::getpid()));
            for (const char* ext : {".shp", ".dbf"}) write(names.temporary(ext), "newer");
            for (const char* line : {"+.shp", "+.dbf"}) all.adoptNoted(b, line);
        }
        all.commit();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ReplaceTogether(bases.back(), "test-", static_cast<long>(::getpid()), {}, ReplaceTogether::Staging::Never).clearLeftovers();
    for (const std::string& b : bases) {
        EXPECT_EQ(read(b + ".shp"), "newer");
        EXPECT_EQ(read(b + ".dbf"), "newer");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 48);
}

}  // namespace
