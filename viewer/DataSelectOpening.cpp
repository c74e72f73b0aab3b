/*
 * Keeps the one installed service in a function-local static pointer, which starts as nullptr.
 */
#include "viewer/DataSelectOpening.h"

namespace velmora::viewer {

namespace {

// Returns a reference so that the setter assigns through it.
DataSelectOpening*& installed() {
    static DataSelectOpening* opening = nullptr;
    return opening;
}

}  // namespace

DataSelectOpening* dataSelectOpening() { return installed(); }

void setDataSelectOpening(DataSelectOpening* opening) { installed() = opening; }

}  // namespace velmora::viewer
