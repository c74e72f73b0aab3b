/*
 * Builds the message shown when work ends for lack of memory and decides which exceptions count as
 * that case.
 */
#include "platform/errors/OutOfMemory.h"

#include <cerrno>
#include <system_error>

namespace velmora::errors {

std::string outOfMemoryText(std::size_t bytes) {
    std::string text = "メモリが不足したため、変換を中止しました。以前のファイルはそのまま残っています。";
    // The size follows after a carriage return, only when it is known.
    if (bytes > 0) text += "\r確保できなかったメモリ：" + std::to_string(megabytesRoundedUp(bytes)) + " MB";
    return text;
}

std::size_t megabytesRoundedUp(std::size_t bytes) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    // Rounds up: 1 byte gives 1 MB, 1048577 bytes give 2.
    return (bytes + MiB - 1) / MiB;
}

bool ranOutOfMemory(const std::exception& failure) {
    // AllocationFailed derives from bad_alloc, so it passes here as well.
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return true;
    const auto* system = dynamic_cast<const std::system_error*>(&failure);
    return system && system->code().category() == std::generic_category() &&
           (system->code().value() == EAGAIN || system->code().value() == ENOMEM);
}

std::string outOfMemoryText(const std::exception& failure) {
    const auto* sized = dynamic_cast<const AllocationFailed*>(&failure);
    return outOfMemoryText(sized ? sized->bytes() : 0);
}

}  // namespace velmora::errors
