#pragma once
// A program that could not get as far as its window or its job: told in one plain line, as no box can be
// trusted to appear then.
#include <exception>
#include <new>

namespace velmora::errors {

// Writes "<program>: " and why the start failed to standard error, in Japanese: for memory run out
// (ranOutOfMemory) "メモリが不足したため、起動できませんでした。" and the size that could not be had, where
// known; for anything else "起動できませんでした。" and the failure's text. Gives the exit code to end with, 1.
int tellStartUpFailure(const char* program, const std::exception& failure);

// While it lives, an allocation by operator new that the system refuses ends the program at once with the
// memory line above and exit code 1, instead of throwing: half-made widgets cannot be unwound safely,
// and before the window or the job exists nothing is held that an ending must put right.
class StartUpMemoryGuard {
public:
    explicit StartUpMemoryGuard(const char* program);
    ~StartUpMemoryGuard();
    StartUpMemoryGuard(const StartUpMemoryGuard&) = delete;
    StartUpMemoryGuard& operator=(const StartUpMemoryGuard&) = delete;

private:
    std::new_handler previous_;
};

}  // namespace velmora::errors
