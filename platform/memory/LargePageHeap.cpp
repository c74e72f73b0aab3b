#include "platform/memory/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/memory/LargePages.h"

namespace velmora::memory {

namespace {

constexpr std::size_t kReserve = std::size_t{64} << 20;

}  // namespace

void reserveLargePageHeap() {
    static bool done = false;
    if (done) return;
    done = true;
    // Under a limit on the address space (ulimit -v) the pad would take 64 MB of it at every growth of the
    // heap, leaving the stack no room to grow: the program died by a segmentation fault at its first deep
    // call, before it could tell anything. There the heap grows only as it needs.
    struct rlimit space;
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) return;
    // Blocks of up to 32 MB (a growing vector, a sort buffer) come from the heap, which keeps up to twice
    // the reserve free at its top instead of handing it back and faulting it in again.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
    ::mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // A block larger than what the heap has free (and below the mapping threshold) makes malloc grow it by
    // the block and the pad.
    void* block = std::malloc(kReserve / 4);
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (block && after > before) {
        const std::uintptr_t from = largePageAbove(before), to = largePageBelow(after);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    std::free(block);
}

}  // namespace velmora::memory
