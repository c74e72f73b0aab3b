/*
 * Turns a polygon's rings into simple rings that do not cross, each oriented by its nesting.
 * normalise splits each ring into simple loops, makes them clockwise and nodes every pair of rings
 * so that crossings become shared vertices. It then has resolve_intersections merge crossing pairs
 * through transform_intersected_polygons, one merge per pass. After that, orient_rings sets each
 * ring's direction by its depth, and store writes the rings back. The rings are kept in descending
 * area order by insert_by_area, and errors inside a merge are thrown as std::string.
 */
#include "polygon/core/clean/PolygonCleaner.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "polygon/core/clean/CleanerPairs.h"
#include "polygon/core/clean/CleanerPointLocator.h"
#include "polygon/core/clean/CleanerSegmentIndex.h"
#include "polygon/core/clean/CleanerVertexSearch.h"

namespace ostrand {

namespace {

// Rings longer than this are worth an index when they are searched again and again.
constexpr std::size_t kLongRing = 64;

Point midpoint(const Point& a, const Point& b) { return Point{(a.x + b.x) * kHalf, (a.y + b.y) * kHalf}; }

void reverse_ring(CleanerRing& ring) { std::reverse(ring.points.begin(), ring.points.end()); }

void stable_sort_by_area(std::vector<CleanerRing>& rings) {
    std::stable_sort(rings.begin(), rings.end(),
                     [](const CleanerRing& l, const CleanerRing& r) { return l.area > r.area; });
}

// Cuts a ring at the given ascending vertex indices: piece i runs from cut i to cut i+1 inclusive, the
// last piece from the last cut round the end of the ring to the first cut.
std::vector<std::vector<Point>> cut_at(const std::vector<Point>& pts, const std::vector<int>& cuts) {
    std::vector<std::vector<Point>> pieces;
    const std::size_t k = cuts.size();
    // With cuts 1 and 4 on points P0..P5, the pieces are P1..P4 and P4 P5 P0 P1. Each piece starts
    // and ends on a cut vertex, which is how append_next_piece joins pieces.
    for (std::size_t i = 0; i + 1 < k; ++i)
        pieces.emplace_back(pts.begin() + cuts[i], pts.begin() + cuts[i + 1] + 1);
    // A single cut gives one piece, the whole ring from that vertex back to itself. No cuts give
    // no pieces.
    if (k > 0) {
        std::vector<Point> last(pts.begin() + cuts[k - 1], pts.end());
        last.insert(last.end(), pts.begin(), pts.begin() + cuts[0] + 1);
        pieces.push_back(std::move(last));
    }
    return pieces;
}

// Appends the first piece that starts where the chain ends (without its first point) and removes it.
bool append_next_piece(std::vector<Point>& chain, std::vector<std::vector<Point>>& pieces) {
    for (auto it = pieces.begin(); it != pieces.end(); ++it) {
        if (!(it->front() == chain.back())) continue;
        chain.insert(chain.end(), it->begin() + 1, it->end());
        pieces.erase(it);
        return true;
    }
    return false;
}

}  // namespace

bool crossing_vertex(const Ring& a, int m, CleanerPointLocator& in_b) {
    const int n = static_cast<int>(a.points.size());
    const Point& prev = a.points[(m + n - 1) % n];
    const Point& cur = a.points[m];
    const Point& next = a.points[(m + 1) % n];
    const int before = in_b.locate(midpoint(prev, cur));
    const int after = in_b.locate(midpoint(cur, next));
    // Going from inside b to outside, or the reverse, counts as a crossing, and so does leaving or
    // reaching b's boundary. Both midpoints on the same side, or both on the boundary, make a
    // touch and not a crossing.
    if ((before == 1 && after == -1) || (before == -1 && after == 1)) return true;
    return (before == 0) != (after == 0);
}

bool ring_within(const Ring& a, const Ring& b, CleanerPointLocator& in_b) {
    // in_b must locate against b. Every edge midpoint of a has to be inside or on b, so a ring
    // running along b's boundary counts as within.
    if (!boxes_overlap(a.bbox(), b.bbox())) return false;
    const std::size_t n = a.points.size();
    for (std::size_t i = 0; i < n; ++i)
        if (in_b.locate(midpoint(a.points[i], a.points[(i + 1) % n])) < 0) return false;
    return true;
}

PolygonCleaner::PolygonCleaner(const AreaPolygon& polygon) {
    rings.reserve(polygon.rings.size());
    for (const Ring& r : polygon.rings) rings.emplace_back(r);
}

bool PolygonCleaner::clean(const double& tolerance) {
    const bool ok = normalise(tolerance);
    if (ok) orient_rings();
    // split dropped each ring's closing point, so it is added back here whether or not normalising
    // succeeded.
    for (CleanerRing& r : rings)
        if (!r.points.empty()) r.points.push_back(r.points.front());
    return ok;
}

void PolygonCleaner::store(AreaPolygon& polygon) const {
    polygon.rings.resize(rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k) {
        Ring& ring = polygon.rings[k];
        ring.points.assign(rings[k].points.begin(), rings[k].points.end());
        // The box is recomputed from the copied points rather than taken from the box the
        // CleanerRing kept.
        ring.recompute_bbox();
    }
}

bool PolygonCleaner::normalise(double tolerance) {
    if (rings.empty()) return false;
    std::vector<CleanerRing> split_rings;
    // split adds each ring's simple loops in descending area, so rings is in that order for the
    // noding and the merges.
    for (CleanerRing& r : rings) r.split(split_rings, tolerance);
    rings = std::move(split_rings);
    for (CleanerRing& r : rings)
        if (!r.is_clockwise()) reverse_ring(r);
    node_all(tolerance);
    pass_count_ = 0;
    // At most 20 passes are allowed. If the twentieth pass still merges, the next pass returns
    // false.
    pass_limit_ = 20;
    return resolve_intersections(tolerance);
}

void PolygonCleaner::node_all(double tolerance) {
    const std::size_t n = rings.size();
    RingsAfter after(rings);  // the boxes stay as they are while points are inserted
    for (std::size_t ia = 0; ia < n; ++ia) {
        InsertionMap map_a;
        std::unique_ptr<CleanerSegmentIndex> index_a;  // a's points stay as they are until all b are done
        for (std::size_t ib : after.rings_after(ia)) {
            const CleanerRing& a = rings[ia];
            CleanerRing& b = rings[ib];
            // With 32 or fewer rings, rings_after returns every later ring, so this box test still
            // rejects pairs that cannot meet.
            if (!boxes_overlap(a.bbox(), b.bbox())) continue;
            if (!index_a) index_a = std::make_unique<CleanerSegmentIndex>(a.points);
            const std::vector<Point>& pa = a.points;
            const std::vector<Point>& pb = b.points;
            const int na = static_cast<int>(pa.size());
            const int nb = static_cast<int>(pb.size());
            // map_b numbers b's segments as they stand now, so it is merged into b right after
            // this pair. map_a numbers a's segments, which must not move while index_a is in use,
            // so it gathers entries across every b and is merged once at the end.
            InsertionMap map_b;
            for (const auto& [sa, sb] : overlapping_segment_pairs(pa, *index_a, pb))
                intersection_with_tolerance(sa, sb, pa[sa], pa[(sa + 1) % na], pb[sb], pb[(sb + 1) % nb], map_a,
                                            map_b, tolerance);
            b.insert_points(map_b);
        }
        rings[ia].insert_points(map_a);
    }
}

bool PolygonCleaner::resolve_intersections(double tolerance) {
    // Each merge starts the search again from the first pair, as a new pass.
    for (;;) {
        if (++pass_count_ > pass_limit_) return false;
        bool merged = false;
        RingsAfter after(rings);
        for (std::size_t ia = 0; ia < rings.size() && !merged; ++ia) {
            // A long ring is asked about every ring after it: its vertices are found through an index.
            std::unique_ptr<CleanerSegmentIndex> a_segments;
            for (std::size_t ib : after.rings_after(ia)) {
                std::vector<int> idx_a, idx_b;
                // The index is built at most once per a: only for a long ring, and only when some
                // b's box overlaps it. It is then reused for the later b.
                if (!a_segments && rings[ia].points.size() > kLongRing && boxes_overlap(rings[ia].bbox(), rings[ib].bbox()))
                    a_segments = std::make_unique<CleanerSegmentIndex>(rings[ia].points);
                if (!enum_intersections(rings[ia], a_segments.get(), rings[ib], idx_a, idx_b)) continue;
                // Copies are taken because erasing from rings, and inserting into it, moves the
                // rings these would refer to. ib is greater than ia, so erasing ib first leaves
                // index ia in place.
                const CleanerRing a(rings[ia]);
                const CleanerRing b(rings[ib]);
                rings.erase(rings.begin() + static_cast<long>(ib));
                rings.erase(rings.begin() + static_cast<long>(ia));
                transform_intersected_polygons(a, b, idx_a, idx_b, tolerance, true);
                merged = true;
                // After the erase, the grid's indices no longer match rings, so the pass ends and
                // the next one builds a fresh RingsAfter.
                break;
            }
        }
        // With no merge left the rings are final. The result is false only when every ring was
        // dropped.
        if (!merged) return !rings.empty();
    }
}

void PolygonCleaner::transform_intersected_polygons(const CleanerRing& a, const CleanerRing& b,
                                                    const std::vector<int>& idx_a, const std::vector<int>& idx_b,
                                                    double tolerance, bool first_try) {
    std::vector<std::vector<Point>> pieces_a = cut_at(a.points, idx_a);
    std::vector<std::vector<Point>> pieces_b = cut_at(b.points, idx_b);

    // Stitch the pieces into closed rings, changing from one ring to the other at every crossing vertex.
    std::vector<std::vector<Point>> completed;
    // Each chain starts from an a piece, then adds a b piece, then an a piece, and so on until its
    // last point equals its first. A chain that no piece continues throws.
    while (!pieces_a.empty()) {
        std::vector<Point> chain = std::move(pieces_a.back());
        pieces_a.pop_back();
        for (;;) {
            bool found = false;
            if (append_next_piece(chain, pieces_b)) {
                found = true;
                if (chain.back() == chain.front()) break;
            }
            if (append_next_piece(chain, pieces_a)) {
                found = true;
                if (chain.back() == chain.front()) break;
            }
            if (!found) throw std::string("Error : PolygonCleaner::transform_intersected_polygons()");
        }
        completed.push_back(std::move(chain));
    }

    std::vector<CleanerRing> clockwise, counter_clockwise;
    for (std::vector<Point>& pts : completed) {
        // Each completed chain ends on its first point, which is removed before the ring is made.
        pts.pop_back();
        if (pts.size() < 3 || ring_area(pts) < tolerance) continue;
        CleanerRing r(std::move(pts));
        if (r.is_clockwise())
            clockwise.push_back(std::move(r));
        else
            counter_clockwise.push_back(std::move(r));
    }
    // The caller has already erased a and b, so when no piece is clockwise neither of them is
    // replaced.
    if (clockwise.empty()) return;

    // On the second attempt b has been reversed so that it is cut out of a, and only the clockwise
    // rings are kept.
    if (!first_try) {
        for (CleanerRing& r : clockwise) insert_by_area(rings, std::move(r));
        return;
    }

    stable_sort_by_area(clockwise);
    const CleanerRing& outline = clockwise[0];
    CleanerPointLocator in_outline(outline);
    double inside = 0.0;
    for (std::size_t i = 1; i < clockwise.size(); ++i)
        if (ring_within(clockwise[i], outline, in_outline)) inside += clockwise[i].area;
    // inside sums the areas of the smaller clockwise pieces lying within the outline. Comparing
    // that sum with b's area scaled by kHalf decides between keeping the union and cutting b out
    // of a.
    if (b.area * kHalf >= inside) {
        // The union's outline with the holes it encloses replaces a and b; what lies inside is dropped.
        std::vector<CleanerRing> keep;
        keep.push_back(outline);
        for (std::size_t i = 1; i < clockwise.size(); ++i)
            if (!ring_within(clockwise[i], outline, in_outline)) keep.push_back(clockwise[i]);
        for (const CleanerRing& r : counter_clockwise)
            if (ring_within(r, outline, in_outline)) keep.push_back(r);
        for (CleanerRing& r : keep) insert_by_area(rings, std::move(r));
        return;
    }
    // Most of b lies inside a: b is cut out of a instead.
    CleanerRing reversed(b);
    reverse_ring(reversed);
    std::vector<int> idx_a2, idx_b2;
    // The reversed b has the same vertices, so a's crossing vertices are found again, and idx_b2
    // indexes b in its reversed order.
    enum_intersections(a, reversed, idx_a2, idx_b2);
    transform_intersected_polygons(a, reversed, idx_a2, idx_b2, tolerance, false);
}

void PolygonCleaner::orient_rings() {
    const std::size_t n = rings.size();
    if (n < 2) return;
    stable_sort_by_area(rings);
    if (!rings[0].is_clockwise()) reverse_ring(rings[0]);
    CleanerPointLocator in_outer(rings[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const bool hole = ring_within(rings[i], rings[0], in_outer);
        // The largest ring is clockwise. Rings within it become counter-clockwise, and rings
        // outside it become clockwise.
        if (rings[i].is_clockwise() == hole) reverse_ring(rings[i]);
    }
    // Each further level of nesting flips the orientation once more.
    RingsAfter after(rings);
    for (std::size_t j = 1; j + 1 < n; ++j) {
        CleanerPointLocator in_j(rings[j]);
        for (std::size_t k : after.rings_after(j))
            if (ring_within(rings[k], rings[j], in_j)) reverse_ring(rings[k]);
    }
}

bool enum_intersections(const Ring& a, const Ring& b, std::vector<int>& idx_a, std::vector<int>& idx_b) {
    return enum_intersections(a, nullptr, b, idx_a, idx_b);
}

bool enum_intersections(const Ring& a, const CleanerSegmentIndex* a_segments, const Ring& b, std::vector<int>& idx_a,
                        std::vector<int>& idx_b) {
    if (!boxes_overlap(a.bbox(), b.bbox())) return false;
    // Only a vertex within the box of b's points can equal one of them. Vertex k starts segment k, so
    // the segments overlapping that box lead to every such vertex.
    const BBox b_points = points_bbox(b.points);
    // b's points box is taken from its current points rather than from bbox(), which keeps the box
    // from construction. Either branch fills in_box in ascending order, which keeps idx_a
    // ascending for cut_at.
    std::vector<int> in_box;
    if (a_segments) {
        a_segments->overlaps(b_points, 0, in_box);
        in_box.erase(std::remove_if(in_box.begin(), in_box.end(),
                                    [&](int m) { return !b_points.contains(a.points[static_cast<std::size_t>(m)]); }),
                     in_box.end());
    } else {
        for (std::size_t m = 0; m < a.points.size(); ++m)
            if (b_points.contains(a.points[m])) in_box.push_back(static_cast<int>(m));
    }
    std::vector<int> equal;
    first_equal_vertices(a.points, in_box, b.points, equal);
    CleanerPointLocator in_b(b);
    // equal[i] pairs with in_box[i]. A vertex is kept only when it equals a vertex of b exactly
    // and a's boundary crosses b there.
    for (std::size_t i = 0; i < in_box.size(); ++i) {
        if (equal[i] < 0 || !crossing_vertex(a, in_box[i], in_b)) continue;
        idx_a.push_back(in_box[i]);
        idx_b.push_back(equal[i]);
    }
    if (idx_a.empty()) return false;
    // A single crossing vertex is thrown as an error rather than returned.
    if (idx_a.size() == 1) throw std::string("Error : enum_intersections()");
    // cut_at needs ascending cuts, so idx_b is sorted on its own, and idx_a is already ascending.
    // The pieces are later matched by their end points, not by their position in these lists.
    std::sort(idx_b.begin(), idx_b.end());
    return true;
}

}  // namespace ostrand
