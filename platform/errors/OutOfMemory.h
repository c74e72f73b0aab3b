#pragma once
// Work ended because an allocation failed, told the one way every job tells it: memory ran out (how much
// could not be had, where known), the earlier files are kept, and no input is to blame.
#include <cstddef>
#include <exception>
#include <new>
#include <string>

namespace velmora::errors {

// A std::bad_alloc that knows how many bytes were asked for.
class AllocationFailed : public std::bad_alloc {
public:
    explicit AllocationFailed(std::size_t bytes) : bytes_(bytes) {}
    std::size_t bytes() const { return bytes_; }

private:
    std::size_t bytes_;
};

// Bytes as whole megabytes (MiB), rounded up: how the size that could not be had is told.
std::size_t megabytesRoundedUp(std::size_t bytes);
// "メモリが不足したため、変換を中止しました。以前のファイルはそのまま残っています。", followed by the size that
// could not be had when it is known (bytes > 0).
std::string outOfMemoryText(std::size_t bytes = 0);
// True for a failed allocation (std::bad_alloc) and for a thread that could not start for want of memory
// (std::system_error EAGAIN or ENOMEM): both end the work the same way.
bool ranOutOfMemory(const std::exception& failure);
// The text above for such a failure (the size when it is an AllocationFailed).
std::string outOfMemoryText(const std::exception& failure);

}  // namespace velmora::errors
