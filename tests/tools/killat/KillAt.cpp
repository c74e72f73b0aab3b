// Linked into a test program, this ends the process by SIGKILL at a chosen call of rename or fsync, as a
// kill at that moment would:
//   VELMORA_KILL_AT_RENAME=N   before the Nth rename; "N+" right after it
//   VELMORA_KILL_AT_FSYNC=N    before the Nth fsync
//   VELMORA_KILL_ONCE=PATH     only the first process to get there dies (it makes PATH); the programs its
//                              death makes others start (a settling run) go on
// or holds it there, for a test to end it (or its job) from outside:
//   VELMORA_HOLD_AT_RENAME=N, VELMORA_HOLD_AT_FSYNC=N   as above
//   VELMORA_HOLD_FILE=PATH     the first process to get there writes its process id and a line end into PATH
//                              and waits until PATH.release exists; later ones pass
// and records the calls that make a commit lasting, for a test to check their order:
//   VELMORA_RECORD_CALLS=PATH  each rename, fsync and unlink appends a line to PATH:
//                              "rename FROM\tTO", "fsync PATH" (the path the descriptor names), "unlink PATH"
// and fails a flush as a failing device would:
//   VELMORA_FAIL_FSYNC=TEXT    a flush of a file whose path holds TEXT ("=PATH": is PATH) fails with EIO
// and makes one allocation fail as running out of memory at that moment would (not in a sanitized build,
// whose runtime keeps operator new its own):
//   VELMORA_FAIL_ALLOCATION=N     the Nth call of operator new counted is refused: std::bad_alloc, or the
//                                 new-handler's call where one is set
//   VELMORA_FAIL_ALLOCATION_BY=T  counts only the calls made on behalf of a function whose (mangled) name
//                                 holds T ("ModLine", "7velmora2db"), or of the program or library whose
//                                 path holds T ("libOstrand.so", "/Brunhale"): T anywhere on the calling
//                                 stack, so that the failure falls in the stage a test chooses
//   VELMORA_FAIL_ALLOCATION_OFF_MAIN=1  counts only the calls of threads other than the process's first
// and makes threads fail to start as they do when memory runs out (in every build):
//   VELMORA_FAIL_THREAD_START=T   every thread started on behalf of T (as VELMORA_FAIL_ALLOCATION_BY) is
//                                 refused with EAGAIN: std::thread throws std::system_error
// The definitions take the place of the C library's for the whole process (shared libraries it loads
// included, when the program exports its symbols). Without the variables the calls do what they always do.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct KillPoint {
    int at = 0;  // 0: never
    bool after = false;
};

KillPoint killPoint(const char* variable) {
    KillPoint p;
    if (const char* v = std::getenv(variable)) {
        p.at = std::atoi(v);
        p.after = std::strchr(v, '+') != nullptr;
    }
    return p;
}

std::atomic<int> renames{0};
std::atomic<int> syncs{0};

void die() {
    if (const char* once = std::getenv("VELMORA_KILL_ONCE")) {
        const int fd = ::open(once, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return;
        ::close(fd);
    }
    ::kill(::getpid(), SIGKILL);
}

void hold() {
    const char* path = std::getenv("VELMORA_HOLD_FILE");
    if (!path) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return;
    char pid[32];
    const int n = std::snprintf(pid, sizeof pid, "%d\n", static_cast<int>(::getpid()));
    (void)!::write(fd, pid, static_cast<std::size_t>(n));
    ::close(fd);
    char release[4096];
    std::snprintf(release, sizeof release, "%s.release", path);
    while (::access(release, F_OK) != 0) ::usleep(10000);
}

// One line appended in one write, so that the lines of several processes never mix.
void record(const char* call, const char* first, const char* second = nullptr) {
    const char* const path = std::getenv("VELMORA_RECORD_CALLS");
    if (!path || !*path) return;
    char line[2 * 4096 + 64];
    const int n = second ? std::snprintf(line, sizeof line, "%s %s\t%s\n", call, first, second)
                         : std::snprintf(line, sizeof line, "%s %s\n", call, first);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof line) return;
    const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd < 0) return;
    (void)!::write(fd, line, static_cast<std::size_t>(n));
    ::close(fd);
}

// The path a descriptor names; empty when it cannot be told.
bool pathOf(int fd, char (&target)[4096]) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(self, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return true;
}

// A flush of a file whose path holds the text of VELMORA_FAIL_FSYNC fails with EIO, as a failing device's
// would.
bool failSync(int fd) {
    const char* part = std::getenv("VELMORA_FAIL_FSYNC");
    char target[4096];
    if (!part || !*part || !pathOf(fd, target)) return false;
    return *part == '=' ? std::strcmp(target, part + 1) == 0 : std::strstr(target, part) != nullptr;
}

void recordSync(int fd) {
    char target[4096];
    if (std::getenv("VELMORA_RECORD_CALLS") && pathOf(fd, target)) record("fsync", target);
}

// Kills, or holds, at the point.
void stop(const KillPoint& kill, const KillPoint& held, int call, bool after) {
    if (call == held.at && held.after == after) hold();
    if (call == kill.at && kill.after == after) die();
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    static const KillPoint kill = killPoint("VELMORA_KILL_AT_RENAME");
    static const KillPoint held = killPoint("VELMORA_HOLD_AT_RENAME");
    const int call = ++renames;
    stop(kill, held, call, false);
    const int result = static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
    if (result == 0) record("rename", from, to);
    stop(kill, held, call, true);
    return result;
}

extern "C" int unlink(const char* path) {
    const int result = static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
    if (result == 0) record("unlink", path);
    return result;
}

extern "C" int fsync(int fd) {
    static const KillPoint kill = killPoint("VELMORA_KILL_AT_FSYNC");
    static const KillPoint held = killPoint("VELMORA_HOLD_AT_FSYNC");
    stop(kill, held, ++syncs, false);
    if (failSync(fd)) {
        errno = EIO;
        return -1;
    }
    const int result = static_cast<int>(::syscall(SYS_fsync, fd));
    if (result == 0) recordSync(fd);
    return result;
}

namespace {

const char* setting(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v ? v : nullptr;
}

// True when a frame of the calling stack lies in a function, program or library whose name holds `part`.
bool calledBy(const char* part) {
    // Walking the stack may allocate (the unwinder's first load): such an allocation is not counted.
    static thread_local bool walking = false;
    if (walking) return false;
    walking = true;
    struct Walked {
        ~Walked() { walking = false; }
    } walked;
    void* frames[128];
    const int n = ::backtrace(frames, 128);
    for (int i = 1; i < n; ++i) {
        Dl_info code{};
        if (!::dladdr(frames[i], &code)) continue;
        if ((code.dli_sname && std::strstr(code.dli_sname, part)) || (code.dli_fname && std::strstr(code.dli_fname, part)))
            return true;
    }
    return false;
}

}  // namespace

// A thread started on behalf of a function, program or library whose name holds the text of
// VELMORA_FAIL_THREAD_START does not start: the system's answer when it has no memory for one.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (const char* by = setting("VELMORA_FAIL_THREAD_START"); by && calledBy(by)) return EAGAIN;
    return create(thread, attributes, run, argument);
}

#ifndef VELMORA_SANITIZED_BUILD
namespace {
std::atomic<long> allocations{0};

// True when this call of operator new is the one to fail.
bool failAllocation() {
    static const long at = [] {
        const char* v = setting("VELMORA_FAIL_ALLOCATION");
        return v ? std::atol(v) : 0L;
    }();
    if (at <= 0) return false;
    static const bool offMain = setting("VELMORA_FAIL_ALLOCATION_OFF_MAIN") != nullptr;
    if (offMain && ::getpid() == static_cast<pid_t>(::syscall(SYS_gettid))) return false;
    static const char* const by = setting("VELMORA_FAIL_ALLOCATION_BY");
    if (by && !calledBy(by)) return false;
    return ++allocations == at;
}
}  // namespace

// As the C++ library's own (over malloc, which the library's operator delete frees), with the one failure.
// The failure is the system's refusal: the new-handler, when one is set, has its say before the retry.
void* operator new(std::size_t n) {
    for (bool refused = failAllocation();; refused = false) {
        if (!refused)
            if (void* p = std::malloc(n ? n : 1)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
#endif
