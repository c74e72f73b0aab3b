#pragma once
// Work on the polygons of a job that is done for each polygon on its own (cleaning, the validity check)
// shares the CPUs the process may use; what it leaves in the log is written afterwards, in the polygons'
// order, so the output is the same however the work was shared. The files read ahead share them the same
// way.
#include <cstddef>
#include <functional>

namespace ostrand {

// Calls task(i) once for every i in [0, n) on the calling thread and up to threads - 1 more, each taking
// the next `run` indices, in order, as it is free. Returns when every call has returned. A task is to keep
// what it finds in its own slot; an exception that escapes a task is rethrown here once all have ended
// (the run that threw stops there). Tasks keep no thread_local state: the threads live for one call, so
// nothing kept there outlives it.
void for_each_index_on_threads(std::size_t n, std::size_t threads, std::size_t run,
                               const std::function<void(std::size_t)>& task);

// The same on library_thread_count() threads, in runs of 32 indices.
void for_each_index_in_parallel(std::size_t n, const std::function<void(std::size_t)>& task);

}  // namespace ostrand
