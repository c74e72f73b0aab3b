#pragma once
// How many threads the library's parallel work runs on: as many as the CPUs this process may run on (its
// affinity mask), fewer where a cgroup quota grants less CPU time, and never more than kMostThreads. More
// threads than that would only take turns on the same CPUs, each holding memory of its own.
#include <filesystem>
#include <string>

namespace ostrand {

constexpr unsigned kMostThreads = 8;

// The count for this process as it stands now (at least 1).
unsigned library_thread_count();

// The CPUs that a cgroup CPU quota grants the process (quota over period, rounded up; the smallest along
// its cgroup's path up to the root), or 0 when none is set. `root` is where the cgroup file systems are
// mounted (/sys/fs/cgroup), `membership` the text of /proc/self/cgroup; both the unified hierarchy's
// cpu.max and the cpu controller's cpu.cfs_quota_us / cpu.cfs_period_us are read.
unsigned cgroup_cpu_limit(const std::filesystem::path& root, const std::string& membership);

}  // namespace ostrand
