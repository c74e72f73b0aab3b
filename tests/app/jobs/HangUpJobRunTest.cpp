// A job started with its hang-up ignored (nohup, or a session that keeps its jobs): the terminal closing
// sends SIGHUP to the job's whole process group while the shape writer runs, and the job runs on to its
// success with its output whole.
#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/app/jobs/JobRunFixture.h"
#include "tests/support/WaitFor.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class HangUpJobRun : public JobRunFixture {
protected:
    HangUpJobRun() {
        writeCatalogue(program_.path(), {{CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())}});
        // A writer that waits at its start, so the hang-up comes while the job waits for it.
        fs::rename(program_.file("Brunhale"), program_.file("Brunhale.real"));
        std::ofstream(program_.file("Brunhale"))
            << "#!/bin/sh\nd=$(dirname \"$0\")\necho $$ > \"$d/hold/at\"\n"
               "while [ ! -e \"$d/hold/at.release\" ]; do sleep 0.02; done\nexec \"$d/Brunhale.real\"\n";
        fs::permissions(program_.file("Brunhale"), fs::perms::owner_all);
        fs::create_directories(program_.file("hold"));
    }
    ~HangUpJobRun() override {
        std::ofstream(program_.file("hold/at.release")) << "";
        if (job_ > 0 && ::waitpid(job_, nullptr, WNOHANG) == 0) {
            ::kill(-job_, SIGKILL);
            ::waitpid(job_, nullptr, 0);
        }
    }

    pid_t job_ = -1;
};

TEST_F(HangUpJobRun, AJobWhoseHangUpIsIgnoredRunsOnToSuccessWhenItGetsOne) {
    const std::string input = lineFile("coast.txt", 1), out = program_.file("out/海岸線");
    const std::string command = "exec '" + std::string(VELMORA_BINARY_DIR) + "/tools/jobrun' --program-folder '" +
                                program_.path() + "' --kind line --row 3 --answer no --out '" + out + "' '" + input +
                                "' >'" + program_.file("hold/job.txt") + "' 2>&1";
    job_ = ::fork();
    if (job_ == 0) {
        // As nohup starts it: in a group of its own (the terminal's), its hang-up ignored.
        ::setpgid(0, 0);
        ::signal(SIGHUP, SIG_IGN);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(waitFor([&] {
        const std::string pid = readFile(program_.file("hold/at"));
        return (!pid.empty() && pid.back() == '\n') || ::waitpid(job_, nullptr, WNOHANG) == job_;
    }));
    ASSERT_FALSE(readFile(program_.file("hold/at")).empty()) << readFile(program_.file("hold/job.txt"));

    // The terminal closes: the whole group gets the hang-up, the job and the writer it waits for.
    ASSERT_EQ(::kill(-job_, SIGHUP), 0);
    std::ofstream(program_.file("hold/at.release")) << "";
    int status = 0;
    ASSERT_EQ(::waitpid(job_, &status, 0), job_);
    job_ = -1;

    const std::string said = readFile(program_.file("hold/job.txt"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << said;
    EXPECT_THAT(said, EndsWith("result: success\n"));
    EXPECT_THAT(ogrinfo(out + ".shp"), HasSubstr("Feature Count: 3"));
    EXPECT_FALSE(fs::exists(program_.file("Velmora.lock")));
}

}  // namespace
