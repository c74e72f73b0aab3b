// Every kind of job puts its outputs in place so that a power cut at any moment leaves the earlier or the
// new set whole: the calls the job and its writers make, recorded, show each new file flushed before
// anything earlier is moved aside, the folder flushed after the renames and the earlier files removed last.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/RecordedCalls.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class LastingCommitJobRun : public JobKindFixture {
protected:
    LastingCommitJobRun() {
        // Brunhale with the recording calls: its own commits and hand-overs are recorded too.
        fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tools/brunhale_killable", program_.file("Brunhale"),
                      fs::copy_options::overwrite_existing);
    }
    JobRun job(const std::string& arguments, const std::string& answers, const std::string& record = {}) const {
        const std::string env = record.empty() ? std::string() : "VELMORA_RECORD_CALLS='" + record + "' ";
        const std::string text = capture(env + std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" +
                                         program_.path() + "' " + arguments + " " + answers + " --out '" +
                                         program_.file("out/result") + "' '" + input_ + "'; echo \"exit:$?\"");
        const auto at = text.rfind("exit:");
        return {text.substr(0, at), std::stoi(text.substr(at + 5))};
    }
};

struct KindCase {
    JobKind kind;
    const char* options;  // besides the kind's own
};

TEST_F(LastingCommitJobRun, EveryKindFlushesItsNewFilesBeforeTheEarlierGoAndTheFolderAfterTheRenames) {
    const KindCase cases[] = {
        {JobKind::PointFixed, ""},  {JobKind::PointComma, ""}, {JobKind::Line, ""},
        {JobKind::Table, ""},       {JobKind::Mesh, ""},       {JobKind::MeshCensus, ""},
        {JobKind::Area, "--polygons yes --attached both"},     {JobKind::Area, "--polygons no --attached both"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + " " + c.options);
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
        const JobSetup setup = setUp(c.kind);
        const std::string arguments = setup.arguments + " " + c.options;
        ASSERT_EQ(job(arguments, "").exitCode, 0);
        const std::string record = program_.file("calls.txt");
        fs::remove(record);
        const JobRun run = job(arguments, "--answer yes", record);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        expectLastingCommit(recordedCalls(record), program_.file("out"));
    }
}

}  // namespace
