#include "platform/files/OutputSet.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace velmora::files {

OutputSet::OutputSet() : note_(std::make_unique<OutputNote>(OutputNote::ForSet{})) {
    if (gathering()) ::setenv(OutputSetVariable, note_->path().c_str(), 1);
}

OutputSet::~OutputSet() {
    if (!gathering()) return;
    ::unsetenv(OutputSetVariable);
    if (!committed_) discard();
}

// Whatever the writers made or handed over goes; nothing earlier was touched.
void OutputSet::discard() {
    for (const SetOutput& o : readSetNote(note_->text()))
        ReplaceTogether(o.base, SetTag, static_cast<long>(::getpid()), {}, ReplaceTogether::Staging::Never).clearLeftovers();
}

std::optional<ReplaceTogether::Failure> OutputSet::commit() {
    if (!gathering()) return std::nullopt;
    // No writer of the job hands anything over any more.
    ::unsetenv(OutputSetVariable);
    const std::vector<SetOutput> outputs = readSetNote(note_->text());
    if (outputs.empty()) {
        committed_ = true;
        return std::nullopt;
    }
    ReplaceTogether all(outputs.front().base, SetTag, static_cast<long>(::getpid()), {},
                        ReplaceTogether::Staging::Never);
    for (const SetOutput& o : outputs)
        for (const std::string& target : o.targets) all.adopt(o.base, target.substr(1), target[0] == '+');
    auto failure = all.commit({}, note_.get());
    if (!failure) committed_ = true;
    return failure;
}

}  // namespace velmora::files
