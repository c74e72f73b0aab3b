/*
 * Implements the plain geometry helpers and the members of Ring and AreaPolygon: boxes of point
 * lists and ring lists, unsigned area by a trapezoid sum, orientation from the leftmost vertex,
 * and point location by counting crossings. Ring keeps a box cache that its constructors refresh
 * and bbox() fills again once add_point has marked it stale. locate_point relies on that box to
 * reject far points before walking the edges. AreaPolygon::area joins ring_area and
 * ring_is_clockwise into one signed sum.
 */
#include "polygon/core/geometry/Geometry.h"

#include <cmath>
#include <utility>

namespace ostrand {

BBox points_bbox(const std::vector<Point>& points) {
    BBox b;
    if (points.empty()) return b;
    b.xmin = b.xmax = points[0].x;
    b.ymin = b.ymax = points[0].y;
    for (const Point& p : points) {
        if (p.x < b.xmin) b.xmin = p.x;
        if (p.x > b.xmax) b.xmax = p.x;
        if (p.y < b.ymin) b.ymin = p.y;
        if (p.y > b.ymax) b.ymax = p.y;
    }
    return b;
}

BBox rings_bbox(const std::vector<Ring>& rings) {
    BBox u;
    bool first = true;
    for (const Ring& r : rings) {
        BBox b = points_bbox(r.points);
        if (first) {
            u = b;
            first = false;
            continue;
        }
        if (b.xmin < u.xmin) u.xmin = b.xmin;
        if (b.ymin < u.ymin) u.ymin = b.ymin;
        if (b.xmax > u.xmax) u.xmax = b.xmax;
        if (b.ymax > u.ymax) u.ymax = b.ymax;
    }
    return u;
}

double ring_area(const std::vector<Point>& p) {
    const std::size_t n = p.size();
    if (n < 3) return 0.0;
    // Measuring y from the lowest vertex leaves the exact sum unchanged, because ymin times the
    // x-steps of a closed loop cancels, and it keeps the factors small.
    double ymin = p[0].y;
    for (const Point& q : p)
        if (q.y < ymin) ymin = q.y;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // Example: the square (0,0),(1,0),(1,1),(0,1) gives terms 0, 0, -2 and 0, so the sum is -2
        // and the area is 1. A counter-clockwise ring sums negative, hence the fabs.
        sum += ((p[i].y - ymin) + (p[j].y - ymin)) * (p[j].x - p[i].x);
    }
    return kHalf * std::fabs(sum);
}

bool ring_is_clockwise(const std::vector<Point>& p) {
    std::size_t n = p.size();
    if (n == 0) return false;
    // A repeated closing point would make the leftmost first vertex its own neighbour.
    if (n > 1 && p[n - 1] == p[0]) --n;
    std::size_t cur = 0;
    // Strict < keeps the first of several leftmost vertices.
    for (std::size_t i = 1; i < n; ++i)
        if (p[i].x < p[cur].x) cur = i;
    const std::size_t prev = cur == 0 ? n - 1 : cur - 1;
    const std::size_t next = cur == n - 1 ? 0 : cur + 1;
    const double ux = p[prev].x - p[cur].x, uy = p[prev].y - p[cur].y;
    const double vx = p[next].x - p[cur].x, vy = p[next].y - p[cur].y;
    // Cross product of the edges to the previous and next vertex. For the clockwise square
    // (0,0),(0,1),(1,1),(1,0), u=(1,0) and v=(0,1) give c=1, so the ring is clockwise. When c is 0
    // the neighbours are collinear with the vertex, and the direction of the next vertex decides.
    const double c = ux * vy - uy * vx;
    return c > 0.0 || (c == 0.0 && p[cur].y < p[next].y);
}

// The cache is rebuilt, not copied, so a copy never carries a stale box.
Ring::Ring(const Ring& other) : points(other.points) { recompute_bbox(); }

// A valid cache moves along; the source is left empty with its box marked stale.
Ring::Ring(Ring&& other) noexcept : points(std::move(other.points)), box(other.box), box_valid(other.box_valid) {
    if (!box_valid) recompute_bbox();
    other.points.clear();
    other.box_valid = false;
}

Ring::Ring(const std::vector<Point>& pts) : points(pts) { recompute_bbox(); }

Ring::Ring(std::vector<Point>&& pts) : points(std::move(pts)) { recompute_bbox(); }

BBox Ring::bbox() const {
    if (!box_valid) {
        box = points_bbox(points);
        box_valid = true;
    }
    return box;
}

int Ring::locate_point(const Point& p) const {
    if (!bbox().contains(p)) return -1;
    const std::vector<Point>& v = points;
    const long n = static_cast<long>(v.size());
    if (n == 0) return -1;
    // Vertices equal to p and vertical edges on p's own x are boundary. The crossing count below
    // looks only at x and cannot see them.
    for (long i = 0; i < n; ++i) {
        const Point& a = v[i];
        const Point& b = v[(i + 1) % n];
        if (a == p) return 0;
        if (a.x == b.x && a.x == p.x && is_between(p.y, a.y, b.y)) return 0;
    }
    // limit is the last vertex off the line x = p.x. Starting prev there makes the wrap-around
    // edge count too.
    long limit = n - 1;
    while (limit >= 0 && v[limit].x == p.x) --limit;
    if (limit < 0) return -1;  // every vertex on p's vertical line and p on none of its edges
    long prev = limit, j = 0;
    int crossings = 0;
    do {
        while (v[j].x == p.x) ++j;  // stops at limit at the latest
        if (is_between(p.x, v[prev].x, v[j].x)) {
            double y;
            // Adjacent vertices interpolate the edge at p.x. When vertices on the line were
            // skipped, the first of them gives the crossing height, and it counts only if prev and
            // j lie on opposite sides.
            if (j == prev + 1 || (j == 0 && prev == n - 1))
                y = v[prev].y + (v[j].y - v[prev].y) * (p.x - v[prev].x) / (v[j].x - v[prev].x);
            else
                y = v[(prev + 1) % n].y;
            // Only crossings above p count; an odd count means inside. For the square
            // (0,0),(2,0),(2,2),(0,2) and p=(1,1), the crossings are at y=0 and y=2, only y=2
            // counts, so the result is 1.
            if (y > p.y) ++crossings;
            else if (y == p.y) return 0;
        }
        prev = j;
        ++j;
    } while (j <= limit);
    return (crossings % 2) == 1 ? 1 : -1;
}

double AreaPolygon::area() const {
    double a = 0.0;
    for (const Ring& r : rings) {
        if (r.is_clockwise()) a += ring_area(r.points);
        else a -= ring_area(r.points);
    }
    return a;
}

// Euclidean distance in degrees, inclusive at the tolerance.
bool points_within(const Point& a, const Point& b, double tolerance) {
    const double dy = a.y - b.y, dx = a.x - b.x;
    return std::sqrt(dy * dy + dx * dx) <= tolerance;
}

bool SameBoxWithin::operator()(const Ring& ring) const {
    const BBox b = ring.bbox();
    const double t = tolerance;
    return std::fabs(b.xmin - reference.xmin) <= t && std::fabs(b.xmax - reference.xmax) <= t &&
           std::fabs(b.ymin - reference.ymin) <= t && std::fabs(b.ymax - reference.ymax) <= t;
}

void unique_within(std::vector<Point>& points) {
    points.erase(unique_within(points.begin(), points.end()), points.end());
}

// drop_repeated_points is defined with the makers' searches (MakerSearches.cpp).

bool is_between(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace ostrand
