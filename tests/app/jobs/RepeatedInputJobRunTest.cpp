// A list that names one file twice, as the convert button gets it from a caller's list (the data-kind
// dialog's, the catchment dialog's): refused before anything is written, whatever the job kind, whether the
// file stands twice under one path or under two (a hard link, a path through ".."). Read twice, its
// records would be written twice (30 lines become 47, 300 points 600).
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class RepeatedInputJobRun : public JobKindFixture, public ::testing::WithParamInterface<JobKind> {};

TEST_P(RepeatedInputJobRun, IsRefusedNamingTheFileBeforeAnythingIsWritten) {
    const JobSetup job = setUp(GetParam());
    const fs::path in = fs::path(input_).parent_path();
    fs::create_directories(in / "sub");
    fs::create_hard_link(input_, in / "linked.txt");
    const std::string second[] = {input_, (in / "linked.txt").string(), (in / "sub" / ".." / "input.txt").string()};
    for (const std::string& again : second) {
        SCOPED_TRACE(again);
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
        const std::set<std::string> before = programFolderNames();
        const JobRun run = jobrun(job.arguments + " --answer yes --out '" + program_.file("out/result") + "' '" +
                                  input_ + "' '" + again + "'");
        EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n")) << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr("box: ﾒｯｾｰｼﾞ | 同一入力ファイルが複数指定されています。 " + again))
            << run.output;
        EXPECT_TRUE(fs::is_empty(program_.file("out")));
        // No log: the job never started.
        EXPECT_EQ(programFolderNames(), before);
        EXPECT_TRUE(fs::is_empty(program_.file("Log")));
    }
    // Once, the same file converts.
    const JobRun once = jobrun(job.arguments + " --answer yes --answer no --out '" + program_.file("out/result") +
                               "' '" + input_ + "'");
    EXPECT_THAT(once.output, ::testing::EndsWith("result: success\n")) << once.output;
}

INSTANTIATE_TEST_SUITE_P(PointLineTableMesh, RepeatedInputJobRun,
                         ::testing::Values(JobKind::PointFixed, JobKind::PointComma, JobKind::Line, JobKind::Table,
                                           JobKind::Mesh),
                         KindName());

}  // namespace
