/*
 * Grid searches for the makers: picking the areas a mesh selection keeps, giving each hole point
 * its outer ring, finding a link that bridges two points, chaining chain ends within a tolerance,
 * and dropping repeated points. Coordinates become cells through cell_number, and the cells key
 * hash maps. A query looks only in its point's cell and the eight around it, then makes the exact
 * distance test. ChainPass is used by alternating take_last and grow until take_last returns
 * false, and the chains it hands out are moved out of it.
 */
#include "polygon/core/make/MakerSearches.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "polygon/core/clean/BoxGrid.h"
#include "polygon/core/clean/CleanerPointLocator.h"
#include "polygon/core/make/KsPolygonMaker.h"

namespace ostrand {

namespace {

// The cell of a coordinate, a monotone function of it; far, infinite and NaN values share the outermost
// cells, where the exact test still decides.
long long cell_number(double v, double width) {
    // Example: v = 2.5e-6, width 1e-6 gives q = 2, and v = -0.5e-6 gives -1.
    const double q = std::floor(v / width);
    // Written negated so that NaN fails the test and lands with the very negative values at -1e12.
    // +inf lands at +1e12 below.
    if (!(q > -1e12)) return -1000000000000LL;
    return q < 1e12 ? static_cast<long long>(q) : 1000000000000LL;
}

// An area is selected when any point of any of its links lies in the grid of the selected mesh
// rectangles.
bool touches_selected_mesh(KsPolygonMaker& maker, const std::vector<std::vector<LinkRef>>& lists,
                           const BoxGrid& rects) {
    for (const std::vector<LinkRef>& list : lists)
        for (const LinkRef& ref : list)
            for (const Point& p : maker.links[ref].points)
                if (rects.any_holds(p)) return true;
    return false;
}

// Only a corner inside the outline's box can be located inside the outline or on it.
bool outline_holds_mesh_corner(KsPolygonMaker& maker, const std::vector<std::vector<LinkRef>>& lists,
                               BoxGrid& corners) {
    std::vector<Point> outline;
    for (const std::vector<LinkRef>& list : lists)
        for (const LinkRef& ref : list) {
            const std::vector<Point>& pts = maker.links[ref].points;
            outline.insert(outline.end(), pts.begin(), pts.end());
        }
    unique_within(outline);
    // The closing point is dropped when it repeats the first one, so the ring is open. This
    // happens only when at least four points remain.
    if (outline.size() >= 4 && points_within(outline.back(), outline.front(), kPointTolerance)) outline.pop_back();
    if (outline.size() < 3) return false;
    const Ring ring(std::move(outline));
    for (std::size_t r : corners.overlapping(ring.bbox()))
        if (ring.locate_point(maker.mesh_rects[r].points.front()) >= 0) return true;
    return false;
}

}  // namespace

// Areas that touch a selected rectangle are kept and recorded in selected_attrs. For rural data (3
// or 4), an area is also kept when its outline encloses a mesh corner, as one that surrounds a
// mesh without a vertex in it. Every other area goes to leave_out_of_selection, whose returned
// iterator continues the loop.
void KsPolygonMaker::apply_mesh_selection() {
    const bool rural = data_id() == 3 || data_id() == 4;
    std::vector<BBox> rect_boxes, corner_boxes;
    for (const Ring& r : mesh_rects) {
        rect_boxes.push_back(r.bbox());
        const Point& c = r.points.front();
        // Corners are indexed as boxes of zero size, one per rectangle and in the same order, so
        // grid indices match mesh_rects.
        corner_boxes.push_back(BBox{c.x, c.y, c.x, c.y});
    }
    const BoxGrid rects(std::move(rect_boxes));
    BoxGrid corners(std::move(corner_boxes));
    for (auto it = area_links.begin(); it != area_links.end();) {
        const AttrNo attr_no = it->first;
        const bool selected = touches_selected_mesh(*this, it->second, rects) ||
                              (rural && outline_holds_mesh_corner(*this, it->second, corners));
        if (selected) {
            selected_attrs.insert(attr_no);
            ++it;
        } else {
            it = leave_out_of_selection(it);
        }
    }
}

// Returns, for each outer, the indices of the hole points it locates, in the holes' order. A hole
// goes to the first outer in the order that index.overlapping lists them whose ring holds it, and
// to no other.
std::vector<std::vector<std::size_t>> nest_holes(const std::vector<const Ring*>& outers,
                                                 const std::vector<const Point*>& hole_points) {
    std::vector<BBox> boxes;
    // A null outer gets the inverted box {1,1,0,0}, which holds no point.
    for (const Ring* r : outers) boxes.push_back(r ? r->bbox() : BBox{1, 1, 0, 0});
    BoxGrid index(std::move(boxes));
    // A long outer ring holding many holes is located against through an index of its edges.
    std::vector<std::unique_ptr<CleanerPointLocator>> locators(outers.size());
    std::vector<std::vector<std::size_t>> holes_of(outers.size());
    for (std::size_t h = 0; h < hole_points.size(); ++h) {
        if (!hole_points[h]) continue;
        const Point& p = *hole_points[h];
        for (std::size_t o : index.overlapping(BBox{p.x, p.y, p.x, p.y})) {
            // A locator is built only for an outer that some hole point reaches, and it is kept
            // for the later holes.
            if (!locators[o]) locators[o] = std::make_unique<CleanerPointLocator>(*outers[o]);
            if (locators[o]->locate(p) >= 0) {
                holes_of[o].push_back(h);
                break;
            }
        }
    }
    return holes_of;
}

namespace {

// Square cells twice as wide as the end tolerance: an end within it lies in the same or a neighbouring cell.
// Cells that share a key share their candidates, which the exact test sorts out.
unsigned long long end_cell(const Point& p, double width, int dx, int dy) {
    const auto cx = static_cast<unsigned long long>(cell_number(p.x, width) + dx);
    const auto cy = static_cast<unsigned long long>(cell_number(p.y, width) + dy);
    // Negative cells wrap when cast to unsigned, which still gives distinct values. The x cell is
    // multiplied by a large odd constant before the xor. Keys that collide only merge candidate
    // lists.
    return cx * 0x9E3779B97F4A7C15ULL ^ cy;
}

double distance(const Point& a, const Point& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dy * dy + dx * dx);
}

}  // namespace

// Only links of more than two points are indexed, by both of their ends, in cells of width 2·ends.
// ordered_ holds pointers into links_, so those entries must stay in place while the search is
// used.
BridgeSearch::BridgeSearch(const std::map<LinkRef, Ring>& links, double ends) : links_(links), ends_(ends) {
    for (const auto& entry : links_) {
        const std::vector<Point>& pts = entry.second.points;
        if (pts.size() <= 2) continue;
        cells_[end_cell(pts.front(), 2 * ends_, 0, 0)].push_back(ordered_.size());
        cells_[end_cell(pts.back(), 2 * ends_, 0, 0)].push_back(ordered_.size());
        ordered_.push_back(&entry.second);
    }
}

// Returns the first candidate, by index in ordered_, that runs from near a to near b, turned when
// it is stored the other way. It returns an empty vector when no candidate does.
std::vector<Point> BridgeSearch::find(const Point& a, const Point& b) const {
    // Either way round one end of the link lies near a.
    std::vector<std::size_t> candidates;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const auto it = cells_.find(end_cell(a, 2 * ends_, dx, dy));
            if (it != cells_.end()) candidates.insert(candidates.end(), it->second.begin(), it->second.end());
        }
    std::sort(candidates.begin(), candidates.end());
    // A link with both ends around a is listed twice, so duplicates are removed before testing.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (std::size_t i : candidates) {
        const std::vector<Point>& pts = ordered_[i]->points;
        // The distances are strict: an end exactly ends_ away does not match.
        if (distance(pts.front(), a) < ends_ && distance(pts.back(), b) < ends_) return pts;
        if (distance(pts.back(), a) < ends_ && distance(pts.front(), b) < ends_) return {pts.rbegin(), pts.rend()};
    }
    return {};
}

namespace {

// Chain lists up to this length are searched chain by chain.
constexpr std::size_t kFewChains = 64;

}  // namespace

// With kFewChains chains or fewer, no cells are built, and first_near scans the chains linearly.
// taken_ marks chains already used, and left_ bounds the search of take_last.
ChainPass::ChainPass(std::vector<std::vector<Point>> chains, double tolerance)
    : chains_(std::move(chains)), tolerance_(tolerance), taken_(chains_.size(), false), left_(chains_.size()) {
    if (chains_.size() <= kFewChains) return;
    for (std::size_t i = 0; i < chains_.size(); ++i) {
        if (chains_[i].empty()) continue;
        cells_[end_cell(chains_[i].front(), 2 * tolerance_, 0, 0)].push_back(i);
        cells_[end_cell(chains_[i].back(), 2 * tolerance_, 0, 0)].push_back(i);
    }
}

// Skips the chains from the back that grow has already taken, then hands out the highest untaken
// one. Example: with three chains and index 2 taken by grow, the next call returns chain 1.
bool ChainPass::take_last(std::vector<Point>& cur) {
    while (left_ > 0 && taken_[left_ - 1]) --left_;
    if (left_ == 0) return false;
    --left_;
    taken_[left_] = true;
    cur = std::move(chains_[left_]);
    return true;
}

// The first chain still there with an end within the tolerance of `end`, or the number of chains.
std::size_t ChainPass::first_near(const Point& end) {
    auto near = [&](std::size_t i) {
        return !taken_[i] && !chains_[i].empty() &&
               (points_within(chains_[i].front(), end, tolerance_) || points_within(chains_[i].back(), end, tolerance_));
    };
    // Both ways return the lowest qualifying index, so the result does not depend on whether the
    // cells were built.
    if (cells_.empty()) {
        for (std::size_t i = 0; i < chains_.size(); ++i)
            if (near(i)) return i;
        return chains_.size();
    }
    std::size_t best = chains_.size();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const auto it = cells_.find(end_cell(end, 2 * tolerance_, dx, dy));
            if (it == cells_.end()) continue;
            for (std::size_t i : it->second)
                if (i < best && near(i)) best = i;
        }
    return best;
}

// Keeps appending the first chain near the current end, turned so that its near end joins, until
// no chain is near. The joining points are kept twice, and the caller's unique_within removes
// them.
void ChainPass::grow(std::vector<Point>& cur) {
    for (;;) {
        const std::size_t i = first_near(cur.back());
        if (i == chains_.size()) return;
        const std::vector<Point>& r = chains_[i];
        // When both ends of a chain are near, the chain is appended as it is stored.
        if (points_within(r.front(), cur.back(), tolerance_)) cur.insert(cur.end(), r.begin(), r.end());
        else cur.insert(cur.end(), r.rbegin(), r.rend());
        taken_[i] = true;
    }
}

// Keeps each point that lies farther than kPointTolerance from every point kept before it,
// wherever that point was in the sequence, and keeps the original order. Example: A, B, A′ with A′
// within the tolerance of A leaves A, B.
void drop_repeated_points(std::vector<Point>& points) {
    // Cells wider than the tolerance: points within it lie in the same or a neighbouring cell.
    constexpr double kCell = 1e-6;
    struct CellHash {
        std::size_t operator()(const std::pair<long long, long long>& c) const {
            return std::hash<long long>()(c.first * 1000003LL) ^ std::hash<long long>()(c.second);
        }
    };
    std::unordered_map<std::pair<long long, long long>, std::vector<std::size_t>, CellHash> grid;
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (const Point& p : points) {
        const long long cx = cell_number(p.x, kCell), cy = cell_number(p.y, kCell);
        bool repeated = false;
        for (long long dx = -1; dx <= 1 && !repeated; ++dx)
            for (long long dy = -1; dy <= 1 && !repeated; ++dy) {
                auto it = grid.find({cx + dx, cy + dy});
                if (it == grid.end()) continue;
                for (std::size_t k : it->second)
                    if (points_within(kept[k], p, kPointTolerance)) {
                        repeated = true;
                        break;
                    }
            }
        if (repeated) continue;
        // Only kept points are indexed. A point close to a dropped point but not to any kept one
        // therefore stays.
        grid[{cx, cy}].push_back(kept.size());
        kept.push_back(p);
    }
    points.swap(kept);
}

}  // namespace ostrand
