#include "platform/files/OutputSet.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/Flush.h"

namespace velmora::files {

OutputSet::OutputSet() : note_(std::make_unique<OutputNote>(OutputNote::ForSet{})) {
    if (gathering()) ::setenv(OutputSetVariable, note_->path().c_str(), 1);
}

OutputSet::~OutputSet() {
    if (!gathering()) return;
    ::unsetenv(OutputSetVariable);
    if (!committed_) discard();
}

std::optional<ReplaceTogether::Failure> OutputSet::failure() const {
    if (!note_->failed()) return std::nullopt;
    return ReplaceTogether::Failure{note_->folder(), std::strerror(note_->error())};
}

bool OutputSet::removeUnwritten(const std::vector<Owned>& owned) {
    if (!gathering()) return true;
    std::string text;
    if (!note_->read(text)) return false;
    // An output counts as written when a file of it is put in place; one only removed (a writer's stale
    // .prj) is no output of the new set.
    std::vector<std::string> written;
    for (const SetOutput& o : readSetNote(text))
        if (std::ranges::any_of(o.targets, [](const std::string& t) { return t.starts_with('+'); })) written.push_back(o.base);
    if (written.empty()) return true;
    std::string lines;
    for (const Owned& o : owned) {
        if (std::ranges::find(written, o.base) != written.end()) continue;
        lines += "=" + o.base + "\n";
        for (const std::string& ext : o.exts) lines += "-" + ext + "\n";
    }
    return lines.empty() || addToSetNote(note_->path(), lines);
}

// Whatever the writers made or handed over goes; nothing earlier was touched.
void OutputSet::discard() {
    std::string text;
    note_->read(text);
    for (const SetOutput& o : readSetNote(text))
        ReplaceTogether(o.base, SetTag, static_cast<long>(::getpid()), {}, ReplaceTogether::Staging::Never).clearLeftovers();
}

std::optional<ReplaceTogether::Failure> OutputSet::commit() {
    if (auto failed = failure()) return failed;
    if (!gathering()) return std::nullopt;
    // No writer of the job hands anything over any more.
    ::unsetenv(OutputSetVariable);
    // The note is the set's only account of its outputs: read whole and on the device, or nothing moves.
    std::string text;
    if (!note_->read(text) || !note_->flush() || !flushFolder(note_->folder()))
        return ReplaceTogether::Failure{note_->folder(), std::strerror(errno)};
    if (!noteComplete(text)) return ReplaceTogether::Failure{note_->folder(), std::strerror(EIO)};
    const std::vector<SetOutput> outputs = readSetNote(text);
    if (outputs.empty()) {
        committed_ = true;
        return std::nullopt;
    }
    ReplaceTogether all(outputs.front().base, SetTag, static_cast<long>(::getpid()), {},
                        ReplaceTogether::Staging::Never);
    for (const SetOutput& o : outputs)
        for (const std::string& target : o.targets) all.adoptNoted(o.base, target);
    auto failure = all.commit({}, note_.get());
    if (!failure) committed_ = true;
    return failure;
}

}  // namespace velmora::files
