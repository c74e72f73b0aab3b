#include "platform/files/OutputNotes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/files/CommitNames.h"
#include "platform/files/Flush.h"
#include "platform/files/ReplaceTogether.h"

namespace velmora::files {

namespace {

constexpr std::string_view NotePrefix = "Velmora.output-";
constexpr std::string_view SetNoteSuffix = "set";

// The bytes of a note its maker locks: one while it names and places its files, one while it lives.
constexpr off_t CommitByte = 0;
constexpr off_t AliveByte = 1;

bool lockByte(int fd, off_t byte, short type, bool wait) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &l) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Whether another open of the note holds the byte: its maker, in this process or another, still lives.
bool byteHeld(int fd, off_t byte) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

// The whole note, however long; false (errno set) on a read error.
bool readAll(int fd, std::string& text) {
    text.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()));
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
}

// All of text written at the end of fd; false (errno set, ENOSPC for a write that took nothing) when not.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// "<tag>\n<base>\n": the output a note names; false for a note cut short.
bool parseNote(const std::string& text, std::string& tag, std::string& base) {
    const std::size_t first = text.find('\n');
    if (first == std::string::npos || text.size() < first + 3 || text.back() != '\n') return false;
    tag = text.substr(0, first);
    base = text.substr(first + 1, text.size() - first - 2);
    return base.find('\n') == std::string::npos;
}

// Whether the folder of an output's base can be listed: otherwise what the note names cannot be settled.
bool folderReached(const std::string& base) {
    const std::string folder = folderOfPath(base);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

long notePid(std::string_view name) {
    if (name.substr(0, NotePrefix.size()) != NotePrefix) return 0;
    name.remove_prefix(NotePrefix.size());
    long pid = 0;
    const auto r = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (r.ec != std::errc() || r.ptr == name.data() || r.ptr == name.data() + name.size() || *r.ptr != '-') return 0;
    return pid;
}

}  // namespace

OutputNote::OutputNote(const std::string& finalBase, const std::string& tag) {
    if (tag.find('\n') != std::string::npos || finalBase.find('\n') != std::string::npos) return;
    const std::string content = tag + "\n" + finalBase + "\n";
    make(content, fingerprintHex(content));
}

OutputNote::OutputNote(ForSet) { make(std::string(SetTag) + "\n", std::string(SetNoteSuffix)); }

void OutputNote::make(const std::string& content, const std::string& name) {
    const char* folder = std::getenv(NotesFolderVariable);
    if (!folder || !*folder) return;
    folder_ = folder;
    std::string path = folder_;
    if (path.back() != '/') path += '/';
    path += std::string(NotePrefix) + std::to_string(::getpid()) + "-" + name;
    // A note of this name can only be of an earlier process of our number for the same output, which this
    // run settles itself before it writes.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    if (!lockByte(fd, AliveByte, F_WRLCK, false) || !writeAll(fd, content)) {
        error_ = errno ? errno : EIO;
        ::unlink(path.c_str());
        ::close(fd);
        return;
    }
    path_ = std::move(path);
    fd_ = fd;
}

bool OutputNote::read(std::string& text) const {
    text.clear();
    return fd_ < 0 || readAll(fd_, text);
}

bool OutputNote::flush() const { return fd_ < 0 || ::fsync(fd_) == 0; }

OutputNote::~OutputNote() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

OutputNote::CommitWindow::CommitWindow(const OutputNote* note) : fd_(note ? note->fd_ : -1) {
    if (fd_ >= 0 && !lockByte(fd_, CommitByte, F_WRLCK, true)) fd_ = -1;
}

OutputNote::CommitWindow::CommitWindow(const std::string& setNotePath)
    : fd_(::open(setNotePath.c_str(), O_RDWR | O_CLOEXEC)), own_(true) {
    if (fd_ >= 0 && !lockByte(fd_, CommitByte, F_WRLCK, true)) {
        ::close(fd_);
        fd_ = -1;
    }
}

OutputNote::CommitWindow::~CommitWindow() {
    if (fd_ < 0) return;
    lockByte(fd_, CommitByte, F_UNLCK, false);
    if (own_) ::close(fd_);
}

bool OutputNote::CommitWindow::open() const { return fd_ >= 0; }

bool addToSetNote(const std::string& setNotePath, const std::string& lines) {
    const int fd = ::open(setNotePath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, lines) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0) return false;
    errno = error;
    return written;
}

long setNoteProcess(const std::string& setNotePath) {
    const std::string_view name = std::string_view(setNotePath).substr(setNotePath.rfind('/') + 1);
    if (!name.ends_with("-" + std::string(SetNoteSuffix))) return 0;
    return notePid(name);
}

bool noteComplete(const std::string& text) { return !text.empty() && text.back() == '\n'; }

std::vector<SetOutput> readSetNote(const std::string& text) {
    std::vector<SetOutput> outputs;
    SetOutput* current = nullptr;
    std::size_t at = text.find('\n');  // past the tag
    while (at != std::string::npos && at + 1 < text.size()) {
        const std::size_t end = text.find('\n', at + 1);
        if (end == std::string::npos) break;  // cut short
        const std::string line = text.substr(at + 1, end - at - 1);
        at = end;
        if (line.size() < 2) continue;
        if (line[0] == '=') {
            const std::string base = line.substr(1);
            current = nullptr;
            for (SetOutput& o : outputs)
                if (o.base == base) current = &o;
            if (!current) current = &outputs.emplace_back(SetOutput{base, {}});
        } else if (current && (line[0] == '+' || line[0] == '-')) {
            current->targets.push_back(line);
        }
    }
    return outputs;
}

void settleNotedOutputs(const std::string& folder, bool ownToo) {
    std::vector<std::string> notes;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (notePid(e->d_name) > 0) notes.emplace_back(e->d_name);
        ::closedir(d);
    }
    const long self = ::getpid();
    for (const std::string& name : notes) {
        const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;  // gone with its run's end meanwhile
        const bool own = ownToo && notePid(name) == self;
        if (byteHeld(fd, AliveByte) && !own) {
            ::close(fd);
            continue;
        }
        // Our own writer may be putting its files in place: that finishes first, and the lock kept until
        // the process ends holds back any commit after it.
        if (own) lockByte(fd, CommitByte, F_WRLCK, true);
        std::string text;
        if (!readAll(fd, text)) {
            // Left for a later job rather than removed unsettled.
            if (!own) ::close(fd);
            continue;
        }
        std::string tag, base;
        // A note whose output folder cannot be reached (a disk not mounted, or mounted elsewhere) is kept for
        // a later job: the list beside the outputs settles them wherever the disk comes back, and this note
        // once it is back where it was.
        bool reached = true;
        if (text.starts_with(std::string(SetTag) + "\n")) {
            // A job's set: every output it names, each settled as a whole set (its list names them all).
            for (const SetOutput& o : readSetNote(text)) {
                if (!folderReached(o.base)) {
                    reached = false;
                    continue;
                }
                ReplaceTogether(o.base, SetTag, self, {}, ReplaceTogether::Staging::Never).clearLeftovers();
            }
        } else if (parseNote(text, tag, base)) {
            reached = folderReached(base);
            if (reached) ReplaceTogether(base, tag, self, {}, ReplaceTogether::Staging::Never).clearLeftovers();
        }
        if (!reached) {
            if (!own) ::close(fd);
            continue;
        }
        ::unlink(path.c_str());
        if (!own) ::close(fd);
    }
}

bool processAlive(long pid) {
    // A process goes running, ended (a zombie, its files closed, writing nothing more), reaped: its state
    // answers first. Asked the other way round, a reap between the two questions made an ended process
    // look alive.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    if (std::FILE* f = std::fopen(path, "re")) {
        char stat[512];
        const std::size_t n = std::fread(stat, 1, sizeof stat - 1, f);
        std::fclose(f);
        stat[n] = '\0';
        // "pid (name) S ...": the state follows the last ")". A read that found nothing (reaped meanwhile)
        // falls through to kill().
        const char* close = nullptr;
        for (const char* p = stat; *p; ++p)
            if (*p == ')') close = p;
        if (close && close[1] == ' ' && close[2]) return close[2] != 'Z' && close[2] != 'X';
    }
    // No state to read: reaped, or no /proc at all.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace velmora::files
