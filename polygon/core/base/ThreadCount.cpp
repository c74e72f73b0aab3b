#include "polygon/core/base/ThreadCount.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace ostrand {

namespace fs = std::filesystem;

namespace {

std::optional<long long> read_number(const fs::path& file) {
    std::ifstream in(file);
    long long value = 0;
    if (in >> value) return value;
    return std::nullopt;
}

// CPUs for a quota over a period, rounded up; 0 for no quota.
unsigned cpus_of(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<unsigned>(std::max(1LL, (quota + period - 1) / period));
}

// The unified hierarchy's "max 100000" or "150000 100000".
unsigned cpu_max_limit(const fs::path& dir) {
    std::ifstream in(dir / "cpu.max");
    std::string quota;
    long long period = 0;
    if (!(in >> quota >> period) || quota == "max") return 0;
    try {
        return cpus_of(std::stoll(quota), period);
    } catch (const std::exception&) {
        return 0;
    }
}

unsigned cfs_limit(const fs::path& dir) {
    const std::optional<long long> quota = read_number(dir / "cpu.cfs_quota_us");
    const std::optional<long long> period = read_number(dir / "cpu.cfs_period_us");
    return quota && period ? cpus_of(*quota, *period) : 0;
}

// The smallest limit from the process's cgroup folder up to the hierarchy's root: a parent's quota holds
// for everything below it. A path the mount does not show (a cgroup namespace) reads from the root alone.
unsigned limit_along(const fs::path& mount, const std::string& path, unsigned (*limit_of)(const fs::path&)) {
    if (!fs::is_directory(mount)) return 0;
    const fs::path inside = fs::path(path).relative_path().lexically_normal();
    fs::path dir = mount;
    if (!inside.empty() && *inside.begin() != ".." && *inside.begin() != "." && fs::is_directory(mount / inside))
        dir = mount / inside;
    unsigned least = 0;
    for (;;) {
        const unsigned here = limit_of(dir);
        if (here && (!least || here < least)) least = here;
        const fs::path up = dir.parent_path();
        if (dir == mount || up == dir) break;
        dir = up;
    }
    return least;
}

unsigned affinity_cpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();  // more CPUs than the set holds: the machine's count
}

}  // namespace

unsigned cgroup_cpu_limit(const fs::path& root, const std::string& membership) {
    unsigned least = 0;
    const auto take = [&least](unsigned limit) {
        if (limit && (!least || limit < least)) least = limit;
    };
    std::istringstream lines(membership);
    std::string line;
    while (std::getline(lines, line)) {
        // "hierarchy-id:controllers:path"
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (controllers.empty()) {
            take(limit_along(root, path, cpu_max_limit));
            continue;
        }
        std::istringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');) {
            if (name != "cpu") continue;
            // Mounted under the joined names ("cpu,cpuacct") or under "cpu" alone.
            take(limit_along(root / controllers, path, cfs_limit));
            if (controllers != "cpu") take(limit_along(root / "cpu", path, cfs_limit));
        }
    }
    return least;
}

unsigned library_thread_count() {
    unsigned cpus = std::max(1u, affinity_cpus());
    std::ifstream in("/proc/self/cgroup");
    const std::string membership{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const unsigned quota = cgroup_cpu_limit("/sys/fs/cgroup", membership)) cpus = std::min(cpus, quota);
    return std::min(cpus, kMostThreads);
}

}  // namespace ostrand
