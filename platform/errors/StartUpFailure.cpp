/*
 * Reports a failed start on standard error and, through a new-handler, ends the program when
 * operator new is refused during start-up. tellStartUpFailure formats with fprintf and returns the
 * exit code; endStartUp, installed by StartUpMemoryGuard, writes with raw write calls and exits at
 * once.
 */
#include "platform/errors/StartUpFailure.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/errors/OutOfMemory.h"

namespace velmora::errors {

namespace {

constexpr const char* kNoMemory = "メモリが不足したため、起動できませんでした。";

// Set by the guard's constructor and read by endStartUp, which as a new-handler takes no
// arguments.
const char* guardedProgram = "";

void write2(const char* text) {
    for (std::size_t done = 0, size = std::strlen(text); done < size;) {
        const ssize_t n = ::write(STDERR_FILENO, text + done, size - done);
        // Stops on an error or a zero-byte write; a partial write continues from where it stopped.
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// No allocation here: the memory that is short is short still.
[[noreturn]] void endStartUp() {
    write2(guardedProgram);
    write2(": ");
    write2(kNoMemory);
    write2("\n");
    std::fflush(stdout);
    // _Exit ends without running atexit handlers or static destructors.
    std::_Exit(1);
}

}  // namespace

int tellStartUpFailure(const char* program, const std::exception& failure) {
    if (ranOutOfMemory(failure)) {
        const auto* sized = dynamic_cast<const AllocationFailed*>(&failure);
        if (sized && sized->bytes() > 0)
            std::fprintf(stderr, "%s: %s確保できなかったメモリ：%zu MB\n", program, kNoMemory,
                         megabytesRoundedUp(sized->bytes()));
        else
            std::fprintf(stderr, "%s: %s\n", program, kNoMemory);
    } else {
        std::fprintf(stderr, "%s: 起動できませんでした。%s\n", program, failure.what());
    }
    std::fflush(stderr);
    return 1;
}

StartUpMemoryGuard::StartUpMemoryGuard(const char* program) {
    guardedProgram = program;
    previous_ = std::set_new_handler(&endStartUp);
}

StartUpMemoryGuard::~StartUpMemoryGuard() { std::set_new_handler(previous_); }

}  // namespace velmora::errors
