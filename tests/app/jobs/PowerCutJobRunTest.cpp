// A power cut right after a job's success: the output folder lies on an ext4 image mounted through a loop
// device; the image is copied the moment the job ends (what the device holds, without what the system
// still keeps in memory) and the copy recovered with e2fsck, as the machine would find it after the cut.
// The new set must be there whole, byte for byte: a job reports success only once its outputs and their
// names are on the device. Needs root and loop devices; skipped, saying why, elsewhere.
#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class PowerCutJobRun : public JobKindFixture {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting an ext4 image through a loop device needs root";
        image_ = program_.file("disk.img");
        mount_ = program_.file("disk");
        fs::create_directories(mount_);
        if (!run("truncate -s 64M '" + image_ + "' && mkfs.ext4 -q -F '" + image_ + "' && mount -o loop '" + image_ +
                 "' '" + mount_ + "'"))
            GTEST_SKIP() << "this machine does not mount an ext4 image through a loop device";
        mounted_ = true;
        fs::create_directories(mount_ + "/out");
    }
    void TearDown() override {
        if (mounted_) run("umount '" + mount_ + "'");
    }
    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    JobRun job(const std::string& arguments, const std::string& answers) const {
        return jobrun(arguments + " " + answers + " --out '" + mount_ + "/out/result.shp' '" + input_ + "'");
    }

    // What the device holds now, recovered: each visible file of `folder` on the copy, by name.
    std::map<std::string, std::string> afterTheCut() const {
        const std::string copy = program_.file("cut.img"), dumped = program_.file("dumped");
        EXPECT_TRUE(run("cp '" + image_ + "' '" + copy + "'"));
        // 0: clean, 1: errors corrected (the journal replayed).
        const int fsck = std::system(("e2fsck -fy '" + copy + "' >/dev/null 2>&1").c_str());
        EXPECT_LE(WEXITSTATUS(fsck), 1);
        const std::string listing = capture("debugfs -R 'ls -p /out' '" + copy + "' 2>/dev/null");
        std::map<std::string, std::string> files;
        // "/inode/mode/uid/gid/name/size/" per entry.
        for (const std::string& line : linesOf(listing)) {
            std::vector<std::string> f;
            for (std::size_t from = 0, at; (at = line.find('/', from)) != std::string::npos; from = at + 1)
                f.push_back(line.substr(from, at - from));
            if (f.size() < 7 || f[5].empty() || f[5][0] == '.') continue;
            fs::remove(dumped);
            run("debugfs -R 'dump /out/" + f[5] + " " + dumped + "' '" + copy + "'");
            files[f[5]] = readFile(dumped);
        }
        fs::remove(dumped);
        fs::remove(copy);
        return files;
    }

    std::string image_, mount_;
    bool mounted_ = false;
};

TEST_F(PowerCutJobRun, RightAfterASuccessTheNewSetIsOnTheDeviceWhole) {
    struct Case {
        JobKind kind;
        const char* options;
    };
    for (const Case& c : {Case{JobKind::Line, ""}, Case{JobKind::Area, "--polygons yes --attached both"}}) {
        SCOPED_TRACE(name(c.kind));
        const JobSetup setup = setUp(c.kind);
        fs::remove_all(mount_ + "/out");
        fs::create_directories(mount_ + "/out");
        // The earlier set, long on the device (Tokyo datum); the new one replaces it (JGD2000).
        ASSERT_EQ(job(setup.arguments + " " + c.options + " --datum 0", "").exitCode, 0);
        ASSERT_TRUE(run("sync -f '" + mount_ + "'"));
        const JobRun next = job(setup.arguments + " " + c.options + " --datum 2000", "--answer yes");
        ASSERT_EQ(next.exitCode, 0) << next.output;
        const std::map<std::string, std::string> cut = afterTheCut();
        const std::map<std::string, std::string> written = filesIn(mount_ + "/out");
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(cut, written);
    }
}

}  // namespace
