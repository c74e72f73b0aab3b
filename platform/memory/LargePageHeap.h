#pragma once
// The process heap in pages the kernel may back with 2 MB pages. malloc grows its heap a little at a time
// and every 4 KB of it costs a page fault on its first touch; a job that builds tables of a hundred
// megabytes spends a tenth of its time in those faults on a virtual machine.
namespace velmora::memory {

// Grows the heap once by a reserve marked for large pages and keeps malloc from giving it back or from
// serving middle-sized blocks from mappings of their own. Call once, early in main; later calls do nothing.
// Under a limit on the address space, nothing is reserved.
void reserveLargePageHeap();

}  // namespace velmora::memory
