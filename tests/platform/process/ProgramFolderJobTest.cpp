// A job's hold on its program folder when the thread that watches for the ending signals cannot start (the
// system refuses threads when memory runs out; the thread starts of tests/tools/killat are refused here).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "TestFolder.h"
#include "platform/errors/OutOfMemory.h"
#include "platform/files/OutputNotes.h"
#include "platform/process/ProgramFolderJob.h"

namespace velmora::process {
namespace {

class ProgramFolderJobTest : public testsupport::TestFolder {};

enum ChildEnd { Started = 10, OtherFailure = 11, LockLeft = 12, NotesLeft = 13, NotEnded = 14 };

// The job fails as memory running out, leaving neither its lock nor its notes folder behind; the next job
// of the process is watched again: a SIGTERM still ends it with its work files removed.
TEST_F(ProgramFolderJobTest, AWatchThatCannotStartFailsTheJobAndTheNextJobIsWatched) {
    const std::string folder = dir.string();
    const std::filesystem::path removed = dir / "removed";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("VELMORA_FAIL_THREAD_START", "ProgramFolderJob", 1);
        try {
            const ProgramFolderJob job(folder, "job.lock", {});
            ::_exit(Started);
        } catch (const std::exception& e) {
            if (!errors::ranOutOfMemory(e)) ::_exit(OtherFailure);
        }
        ::unsetenv("VELMORA_FAIL_THREAD_START");
        if (std::filesystem::exists(dir / "job.lock")) ::_exit(LockLeft);
        if (std::getenv(files::NotesFolderVariable)) ::_exit(NotesLeft);
        const ProgramFolderJob job(folder, "job.lock", [&] { std::ofstream(removed) << "removed"; });
        ::raise(SIGTERM);
        for (int i = 0; i < 500; ++i) ::usleep(10000);
        ::_exit(NotEnded);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(std::filesystem::exists(removed)) << "the second job was not watched";
    EXPECT_FALSE(std::filesystem::exists(dir / "job.lock"));
}

}  // namespace
}  // namespace velmora::process
