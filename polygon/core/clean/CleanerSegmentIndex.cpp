/*
 * Builds a box hierarchy bottom-up over a ring's segment boxes, each level joining runs of kFanOut
 * nodes of the level below. A query descends from the top level, visiting children in order, so
 * the segments come out in ascending order. spans_ records how many segments one node of each
 * level covers, which lets a search drop a node lying wholly before `first` without testing its
 * box.
 */
#include "polygon/core/clean/CleanerSegmentIndex.h"

namespace ostrand {

CleanerSegmentIndex::CleanerSegmentIndex(const std::vector<Point>& points) {
    const std::size_t n = points.size();
    if (n == 0) return;
    std::vector<BBox> base;
    base.reserve(n);
    for (std::size_t k = 0; k < n; ++k) base.push_back(segment_box(points[k], points[(k + 1) % n]));
    levels_.push_back(std::move(base));
    spans_.push_back(1);
    // Levels are added until the top holds at most kFanOut nodes. For example, 100 segments give
    // levels of 100, 13 and 2 boxes, with spans 1, 8 and 64.
    while (levels_.back().size() > static_cast<std::size_t>(kFanOut)) {
        const std::vector<BBox>& below = levels_.back();
        std::vector<BBox> up;
        up.reserve(below.size() / kFanOut + 1);
        for (std::size_t i = 0; i < below.size(); i += kFanOut) {
            BBox u = below[i];
            for (std::size_t c = i + 1; c < below.size() && c < i + kFanOut; ++c) {
                const BBox& b = below[c];
                if (b.xmin < u.xmin) u.xmin = b.xmin;
                if (b.ymin < u.ymin) u.ymin = b.ymin;
                if (b.xmax > u.xmax) u.xmax = b.xmax;
                if (b.ymax > u.ymax) u.ymax = b.ymax;
            }
            up.push_back(u);
        }
        spans_.push_back(spans_.back() * kFanOut);
        levels_.push_back(std::move(up));
    }
}

void CleanerSegmentIndex::overlaps(const BBox& q, int first, std::vector<int>& out) const {
    if (levels_.empty()) return;
    const int top = static_cast<int>(levels_.size()) - 1;
    for (int k = 0; k < static_cast<int>(levels_[top].size()); ++k) visit(top, k, q, first, out);
}

void CleanerSegmentIndex::visit(int level, int node, const BBox& q, int first, std::vector<int>& out) const {
    // A node covers segments node*span through (node+1)*span-1. With span 64 and first 70, node 0
    // of the top level is skipped.
    if (static_cast<long>(node + 1) * spans_[level] <= first) return;  // wholly before `first`
    if (!boxes_overlap(levels_[level][node], q)) return;
    if (level == 0) {
        out.push_back(node);
        return;
    }
    const int lo = node * kFanOut;
    // The last node of a level may have fewer than kFanOut children, so hi is clipped to the size
    // of the level below.
    const int hi = lo + kFanOut < static_cast<int>(levels_[level - 1].size()) ? lo + kFanOut
                                                                               : static_cast<int>(levels_[level - 1].size());
    for (int c = lo; c < hi; ++c) visit(level - 1, c, q, first, out);
}

}  // namespace ostrand
