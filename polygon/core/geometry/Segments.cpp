/*
 * Line and segment tests on doubles in slope-intercept form. A segment whose x-extent is within t
 * counts as vertical and is handled by its x alone; any other segment is handled by its slope and
 * intercept. segments_intersect builds on is_parallel and line_intersection, and
 * point_line_distance uses the same intercept form.
 */
#include <cmath>

#include "polygon/core/geometry/Geometry.h"

namespace ostrand {

namespace {

bool vertical(const Point& a, const Point& b, double t) { return std::fabs(a.x - b.x) <= t; }

// y of the line through a and b at x, in the one form every caller uses.
double line_y_at(const Point& a, const Point& b, double x) {
    // Intercept plus x times slope. For a=(0,1) and b=(2,3) the intercept is 1 and the slope 1, so
    // x=1 gives 2.
    return (b.x * a.y - a.x * b.y) / (b.x - a.x) + x * (b.y - a.y) / (b.x - a.x);
}

}  // namespace

bool is_parallel_tol(const Point& a, const Point& b, const Point& c, const Point& d, double t) {
    // The same t bounds both the x-extent that makes a segment vertical and the slope difference.
    if (vertical(a, b, t)) return vertical(c, d, t);
    if (vertical(c, d, t)) return false;
    const double m1 = (b.y - a.y) / (b.x - a.x);
    const double m2 = (d.y - c.y) / (d.x - c.x);
    return std::fabs(m1 - m2) <= t;
}

bool is_parallel(const Point& a, const Point& b, const Point& c, const Point& d) {
    return is_parallel_tol(a, b, c, d, kPointTolerance);
}

Point line_intersection_tol(const Point& a, const Point& b, const Point& c, const Point& d, double t) {
    Point r;
    if (vertical(a, b, t)) {
        // The vertical segment's x is taken from a alone, even when b.x differs by up to t.
        r.x = a.x;
        r.y = line_y_at(c, d, r.x);
    } else if (vertical(c, d, t)) {
        r.x = c.x;
        r.y = line_y_at(a, b, r.x);
    } else {
        const double m1 = (b.y - a.y) / (b.x - a.x);
        const double m2 = (d.y - c.y) / (d.x - c.x);
        const double b1 = (b.x * a.y - a.x * b.y) / (b.x - a.x);
        const double b2 = (d.x * c.y - c.x * d.y) / (d.x - c.x);
        // Solves m1 x + b1 = m2 x + b2.
        r.x = (b2 - b1) / (m1 - m2);
        r.y = (b2 * m1 - b1 * m2) / (m1 - m2);
    }
    return r;
}

Point line_intersection(const Point& a, const Point& b, const Point& c, const Point& d) {
    return line_intersection_tol(a, b, c, d, kPointTolerance);
}

bool segments_intersect(const Point& a, const Point& b, const Point& c, const Point& d, Point& out) {
    if (is_parallel(a, b, c, d)) return false;
    out = line_intersection(a, b, c, d);
    // Strictly inside by x or by y, so a horizontal or vertical segment is still judged by its
    // other coordinate and end points never count.
    const bool inside_ab = (a.x < out.x && out.x < b.x) || (b.x < out.x && out.x < a.x) || is_between(out.y, a.y, b.y);
    const bool inside_cd = is_between(out.x, c.x, d.x) || is_between(out.y, c.y, d.y);
    return inside_ab && inside_cd;
}

double point_line_distance(const Point& p, const Point& a, const Point& b) {
    // Vertical and horizontal lines give the distance directly.
    if (a.x == b.x) return std::fabs(p.x - a.x);
    if (a.y == b.y) return std::fabs(p.y - a.y);
    const double m = (b.y - a.y) / (b.x - a.x);
    const double q = (b.x * a.y - a.x * b.y) / (b.x - a.x);
    if (p.y == q + m * p.x) return 0.0;
    // h is the slope of the perpendicular, l its intercept through p, and (x0, y0) the foot on the
    // line.
    const double h = -1.0 / m;
    const double l = p.y - p.x * h;
    const double x0 = (l - q) / (m - h);
    const double y0 = (m * l - q * h) / (m - h);
    const double dx = p.x - x0, dy = p.y - y0;
    return std::sqrt(dy * dy + dx * dx);
}

}  // namespace ostrand
