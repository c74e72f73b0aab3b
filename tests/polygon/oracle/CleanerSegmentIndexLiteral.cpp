// Literal form of CleanerSegmentIndex: every segment box tested, in segment order.
#include "polygon/core/clean/CleanerSegmentIndex.h"

namespace ostrand {

// Builds one level holding one box per segment, with the last segment wrapping to the first point.
// An empty point list gives one empty level.
CleanerSegmentIndex::CleanerSegmentIndex(const std::vector<Point>& points) {
    std::vector<BBox> boxes;
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) boxes.push_back(segment_box(points[k], points[(k + 1) % n]));
    levels_.push_back(std::move(boxes));
}

// Appends the overlapping indices from first onward, ascending, with a negative first treated as
// 0. The out vector is not cleared.
void CleanerSegmentIndex::overlaps(const BBox& q, int first, std::vector<int>& out) const {
    if (levels_.empty()) return;
    const std::vector<BBox>& boxes = levels_.front();
    for (int k = first < 0 ? 0 : first; k < static_cast<int>(boxes.size()); ++k)
        if (boxes_overlap(boxes[static_cast<std::size_t>(k)], q)) out.push_back(k);
}

}  // namespace ostrand
