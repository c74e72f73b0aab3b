/*
 * Shared benchmark helpers: wall-clock timing with a median over repeated runs, reading the run
 * count and scale from the command line, and a fresh temporary program folder. They also read
 * memory from /proc and spawn a child, waiting for its exit code, time and peak.
 * installPairCollectingStandIn writes a shell script that sets each output pair aside, so the
 * writing step is timed without what follows it.
 */
#include "bench/support/BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace velmora::bench {

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

RunsAndScale readRunsAndScale(int argc, char** argv, int runs) {
    RunsAndScale r{runs, 1.0};
    // Steps by two, so each switch is read together with the word after it; a last switch with no
    // value is never read. For example, "--runs 0" gives 1 run.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs") r.runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--scale") r.scale = std::atof(argv[i + 1]);
    }
    return r;
}

std::filesystem::path freshProgramFolder(const std::string& name, const std::filesystem::path& builtProgram,
                                         const std::vector<std::string>& copied) {
    namespace fs = std::filesystem;
    // The process id in the name keeps benchmarks that run at the same time out of each other's
    // folders.
    const fs::path program = fs::temp_directory_path() / ("velmora_bench_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(program);
    for (const char* sub : {"Log", "in", "out"}) fs::create_directories(program / sub);
    // The destination was just cleared, so the copy fails (std::filesystem throws) only when a
    // listed file is missing from the built program.
    for (const std::string& file : copied) fs::copy_file(builtProgram / file, program / file);
    return program;
}

double median(std::vector<double> figures) {
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    // With figures {4, 1, 3, 2}, sorting gives 1 2 3 4 and index 2 picks 3.
    return figures[figures.size() / 2];
}

double millis(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double medianMillis(const std::function<void()>& work, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(millis(work));
    return median(t);
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // The second field of statm is resident pages, so 25,600 pages of 4,096 bytes give 100 MB.
    statm >> size >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

namespace {

// The resident high-water mark of a running process (kB), or -1 once it is gone.
long highWaterMark(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    if (!options.log.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Opened first, then copied onto descriptor 2, so errors land in the same log as output.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        if (options.quietOutput) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (options.quietErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ChildRun r;
    const auto start = Clock::now();
    pid_t pid = 0;
    r.started = (options.searchPath ? posix_spawnp : posix_spawn)(&pid, args[0], &actions, nullptr, args.data(),
                                                                  environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (r.started) {
        int status = 0;
        rusage usage{};
        // Samples every 5 ms until wait4 reaps the child. A spike between two samples can be
        // missed, and the -1 read once the child is gone never lowers the maximum.
        while (options.watchPeak && ::wait4(pid, &status, WNOHANG, &usage) == 0) {
            r.peakKb = std::max(r.peakKb, highWaterMark(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!options.watchPeak) {
            ::wait4(pid, &status, 0, &usage);
            // ru_maxrss is in kB on Linux, matching the unit of the /proc samples.
            r.peakKb = usage.ru_maxrss;
        }
        // A child ended by a signal reports -1.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.seconds = seconds(start, Clock::now());
    return r;
}

void installPairCollectingStandIn(const std::filesystem::path& program) {
    const std::filesystem::path p = program / "Brunhale";
    // Counting what is already in pairs gives the next folder number, so the first pair goes to
    // pairs/0.
    std::ofstream(p, std::ios::trunc) << "#!/bin/sh\nd=$(dirname \"$0\")\nn=$(ls \"$d\"/pairs | wc -l)\n"
                                         "mkdir \"$d/pairs/$n\"\n"
                                         "mv \"$d/MakeShapeFile.fil_H\" \"$d/MakeShapeFile.fil_D\" \"$d/pairs/$n/\"\n";
    ::chmod(p.c_str(), 0755);
}

}  // namespace velmora::bench
