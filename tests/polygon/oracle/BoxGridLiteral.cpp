// Literal form of BoxGrid: every box tested, in order.
#include "polygon/core/clean/BoxGrid.h"

#include "polygon/core/clean/CleanerSegmentIndex.h"

namespace ostrand {

// Takes the boxes by value and moves them in. Every index the queries return is a position in this
// vector.
BoxGrid::BoxGrid(std::vector<BBox> boxes) : boxes_(std::move(boxes)) {}

// Tests every box against q and returns the matching indices in ascending order, so no boxes means
// an empty result.
std::vector<std::size_t> BoxGrid::overlapping(const BBox& q) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        if (boxes_overlap(boxes_[k], q)) out.push_back(k);
    return out;
}

// Only indices above i are tested, so looping i over all boxes visits each overlapping pair once.
// When i + 1 reaches the size, the result is empty.
std::vector<std::size_t> BoxGrid::overlapping_after(std::size_t i) {
    std::vector<std::size_t> out;
    for (std::size_t k = i + 1; k < boxes_.size(); ++k)
        if (boxes_overlap(boxes_[k], boxes_[i])) out.push_back(k);
    return out;
}

// Returns true at the first box that contains p.
bool BoxGrid::any_holds(const Point& p) const {
    for (const BBox& b : boxes_)
        if (b.contains(p)) return true;
    return false;
}

}  // namespace ostrand
