// A program folder on a full disk (its work files, the log, the notes of the outputs cannot be written):
// whatever the job kind, and wherever the job stands when the disk runs out, it fails before anything is
// replaced, and its box names the program folder and the reason, never a line of an input file (the point
// job blamed the input line it was reading when its work file could not take the record). Needs root for
// the small file system; skipped, saying why, elsewhere.
#include <gmock/gmock.h>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// Each job kind a test of its own: every kind runs a whole job at each level of free room, and the kinds
// side by side keep the longest test of the suite short.
struct Case {
    JobKind kind;
    const char* options;
};
void PrintTo(const Case& c, std::ostream* os) { *os << name(c.kind) << ' ' << c.options; }

class FullProgramFolderJobRun : public JobKindFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The program folder as the fixture made it, copied onto the small file system: the inputs and the
    // outputs stay outside it.
    // Room for the program folder's own files (the writer and the library are several times larger in a
    // sanitized build) and 8 MiB more for the work files.
    std::string diskSize() const {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::recursive_directory_iterator(program_.path())) {
            const std::string n = e.path().lexically_relative(program_.path()).begin()->string();
            if (n != "disk" && n != "in" && n != "out" && e.is_regular_file()) bytes += e.file_size();
        }
        return std::to_string(bytes / 1024 + 8 * 1024) + "k";
    }
    void copyProgramFolderTo(const std::string& folder) const {
        for (const auto& e : fs::directory_iterator(program_.path())) {
            const std::string n = e.path().filename().string();
            if (n != "disk" && n != "in" && n != "out") fs::copy(e.path(), folder + "/" + n, fs::copy_options::recursive);
        }
    }
};

TEST_P(FullProgramFolderJobRun, TheJobFailsBeforeReplacingAnythingAndItsBoxNamesTheProgramFolder) {
    const Case& c = GetParam();
    const JobSetup setup = setUp(c.kind);
    if (c.kind == JobKind::PointFixed) {
        // Records enough that the work file runs out while the input is being read.
        gen::PointFileOptions o;
        o.points = 3000;
        gen::writeFixedPointFile(input_, layer_, o);
    }
    const std::string output = program_.file(c.kind == JobKind::Table ? "out/result.dbf" : "out/result.shp");
    const std::string arguments = setup.arguments + " " + c.options + " --out '" + output + "' '" + input_ + "'";
    emptyOutputsAndLogs();
    ASSERT_EQ(jobrun(arguments).exitCode, 0);

    polygontest::SmallTmpfs disk(program_.file("disk"), diskSize());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string folder = program_.file("disk");
    copyProgramFolderTo(folder);
    auto job = [&] {
        const std::string text = capture(std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" + folder +
                                         "' " + arguments + " --answer yes --answer no; echo \"exit:$?\"");
        const auto at = text.rfind("exit:");
        const JobRun run{text.substr(0, at), std::stoi(text.substr(at + 5))};
        if (run.exitCode != 0) {
            EXPECT_THAT(run.output, HasSubstr(folder + "/")) << run.output;
            EXPECT_THAT(run.output, Not(HasSubstr("行目"))) << run.output;
            EXPECT_THAT(run.output, Not(HasSubstr(input_))) << run.output;
        }
        return run;
    };
    // Room for nothing, for the first work files only, ..., for the whole job.
    const FreeRoomRuns runs = runAtEveryFreeRoom(disk, program_.file("out"), 256 * 1024, 16 * 1024, job, [] {});
    EXPECT_GT(runs.failures, 0);
    EXPECT_GT(runs.successes, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryJobKind, FullProgramFolderJobRun,
                         ::testing::Values(Case{JobKind::PointFixed, ""}, Case{JobKind::Line, ""}, Case{JobKind::Table, ""},
                                           Case{JobKind::Mesh, ""},
                                           Case{JobKind::Area, "--polygons yes --attached both"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(name(info.param.kind)); });

}  // namespace
