// How many threads the library's parallel work takes: the CPUs the process may run on and its cgroup's
// CPU quota.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "polygon/core/base/ParallelIndices.h"
#include "polygon/core/base/ThreadCount.h"
#include "tests/polygon/support/TempFolder.h"

namespace fs = std::filesystem;
using ostrand::cgroup_cpu_limit;

namespace {

// Runs `child` in a process of its own narrowed to one CPU (the first it may run on); its exit code, or -1.
int on_one_cpu(int (*child)()) {
    // The affinity is narrowed in a forked child, so the parent keeps its own CPUs for the checks
    // that follow at the end of the test.
    const pid_t pid = ::fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) != 0) ::_exit(101);
        int first = 0;
        while (!CPU_ISSET(first, &set)) ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        // Exit codes 101 and 102 mark a failed setup and differ from the results the test expects
        // (1 and 0).
        if (::sched_setaffinity(0, sizeof set, &set) != 0) ::_exit(102);
        ::_exit(child());
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1, which matches no
    // expected value.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(ThreadCount, OneCpuOfAffinityMeansOneThread) {
    EXPECT_EQ(on_one_cpu([] { return static_cast<int>(ostrand::library_thread_count()); }), 1);
    // And the per-polygon work then stays on the calling thread.
    EXPECT_EQ(on_one_cpu([] {
                  const std::thread::id caller = std::this_thread::get_id();
                  std::atomic<int> elsewhere{0};
                  // Counts the calls over 10000 indices that run on any thread other than the
                  // caller; with one thread allowed, the count must stay 0.
                  ostrand::for_each_index_in_parallel(10000, [&](std::size_t) {
                      if (std::this_thread::get_id() != caller) ++elsewhere;
                  });
                  return elsewhere.load();
              }),
              0);
    // In the parent, with no narrowing, the count only has to lie between 1 and kMostThreads,
    // because the machine's CPUs vary.
    const unsigned here = ostrand::library_thread_count();
    EXPECT_GE(here, 1u);
    EXPECT_LE(here, ostrand::kMostThreads);
}

// A fake cgroup mount: files by path under it, and the membership text of /proc/self/cgroup.
TEST(ThreadCount, CgroupQuotaInBothHierarchies) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* membership;
        // The expected thread count; 0 means no quota was found.
        unsigned cpus;
    };
    // Quota divided by period, rounded up: 150000/100000 = 1.5 gives 2, 25000/100000 gives 1,
    // 250000/100000 gives 3. Along a path the smallest quota wins: parents of 4 and 3 give 3. A
    // parent of 1 CPU limits a child with "max". A membership path missing from the mount falls
    // back to the root's file.
    const Case cases[] = {
        {"unified, no quota", {{"cpu.max", "max 100000\n"}}, "0::/\n", 0},
        {"unified, one and a half CPUs", {{"cpu.max", "150000 100000\n"}}, "0::/\n", 2},
        {"unified, quarter CPU", {{"cpu.max", "25000 100000\n"}}, "0::/\n", 1},
        {"unified, the parent's quota holds below it",
         {{"a/cpu.max", "100000 100000\n"}, {"a/b/cpu.max", "max 100000\n"}, {"cpu.max", "max 100000\n"}},
         "0::/a/b\n", 1},
        {"unified, the smaller of two quotas",
         {{"a/cpu.max", "400000 100000\n"}, {"a/b/cpu.max", "300000 100000\n"}}, "0::/a/b\n", 3},
        {"unified, a path the mount does not show reads the root",
         {{"cpu.max", "200000 100000\n"}}, "0::/elsewhere/job\n", 2},
        {"cpu controller, no quota",
         {{"cpu,cpuacct/job/cpu.cfs_quota_us", "-1\n"}, {"cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
         "5:memory:/job\n4:cpu,cpuacct:/job\n", 0},
        {"cpu controller, two and a half CPUs",
         {{"cpu,cpuacct/job/cpu.cfs_quota_us", "250000\n"}, {"cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
         "4:cpu,cpuacct:/job\n", 3},
        {"cpu controller mounted on its own",
         {{"cpu/cpu.cfs_quota_us", "50000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, "2:cpuacct:/\n1:cpu:/\n", 1},
        {"no cpu controller",
         {{"memory/cpu.cfs_quota_us", "50000\n"}, {"memory/cpu.cfs_period_us", "100000\n"}}, "4:memory:/\n", 0},
        {"garbled files and lines",
         {{"cpu.max", "lots 100000\n"}, {"cpu/cpu.cfs_quota_us", "x\n"}, {"cpu/cpu.cfs_period_us", "0\n"}},
         "nonsense\n0::/\n1:cpu:/\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh root for each case, so the files of one case cannot be read by the next.
        polygontest::TempFolder root("cgroup");
        for (const auto& [path, text] : c.files) {
            // Paths such as "cpu,cpuacct/job/..." need their folders made before the file is
            // written.
            fs::create_directories((root.path() / path).parent_path());
            polygontest::write_file((root.path() / path).string(), text);
        }
        EXPECT_EQ(cgroup_cpu_limit(root.path(), c.membership), c.cpus);
    }
    // A root that does not exist gives no limit rather than a failure.
    EXPECT_EQ(cgroup_cpu_limit("/nonexistent-cgroup-root", "0::/\n1:cpu:/\n"), 0u);
}
