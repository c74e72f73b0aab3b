/*
 * Writes one output's .shp and .shx through shapelib, using the tracked file hooks. The
 * constructor creates the handle. Each public write method builds a shapelib object and passes it
 * to write, which charges the shape's size to a 2 GB budget, appends the object and destroys it.
 * close ends both files and checks the first failure the hooks noted on this thread.
 */
#include "brunhale/ShapefileOutput.h"

#include "brunhale/Failure.h"

namespace velmora::brunhale {

namespace {

int shapeType(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Point: return SHPT_POINT;
        case ShapeKind::Polygon: return SHPT_POLYGON;
        // Any kind other than Point or Polygon is written as arcs (polylines).
        default: return SHPT_ARC;
    }
}

bool ringIsOpen(const std::vector<double>& xs, const std::vector<double>& ys, std::size_t first, std::size_t end) {
    // end is one past the ring's last vertex, so end - 1 is that last vertex.
    return xs[first] != xs[end - 1] || ys[first] != ys[end - 1];
}

}  // namespace

void closeRings(std::vector<int>& starts, std::vector<double>& xs, std::vector<double>& ys) {
    // A part ends where the next one starts; the last part ends at the end of xs.
    auto endOf = [&](std::size_t p) { return p + 1 < starts.size() ? static_cast<std::size_t>(starts[p + 1]) : xs.size(); };
    bool open = false;
    for (std::size_t p = 0; p < starts.size() && !open; ++p) open = ringIsOpen(xs, ys, static_cast<std::size_t>(starts[p]), endOf(p));
    // A first pass only looks. When every ring is already closed, nothing is copied and the
    // vectors stay as they are.
    if (!open) return;

    std::vector<int> newStarts;
    std::vector<double> newXs, newYs;
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const std::size_t first = static_cast<std::size_t>(starts[p]), end = endOf(p);
        // Each new start is the count of vertices copied so far. For example, an open ring [0,3)
        // followed by a closed ring [3,7) gives new starts 0 and 4.
        newStarts.push_back(static_cast<int>(newXs.size()));
        newXs.insert(newXs.end(), xs.begin() + static_cast<long>(first), xs.begin() + static_cast<long>(end));
        newYs.insert(newYs.end(), ys.begin() + static_cast<long>(first), ys.begin() + static_cast<long>(end));
        if (ringIsOpen(xs, ys, first, end)) {
            newXs.push_back(xs[first]);
            newYs.push_back(ys[first]);
        }
    }
    starts.swap(newStarts);
    xs.swap(newXs);
    ys.swap(newYs);
}

ShapefileOutput::ShapefileOutput(const std::string& shpPath, const std::string& shown, ShapeKind kind,
                                 TrackedFiles& files)
    : type_(shapeType(kind)), path_(shpPath), shown_(shown), budget_(100) {
    // shapelib strips the last extension of the name it is given and adds ".shp" and ".shx": a base that
    // holds a dot of its own stays intact.
    handle_ = SHPCreateLL(path_.c_str(), type_, files.hooks());
    if (!handle_) throw notWritable("create", shown_, TrackedFiles::firstReason());
}

ShapefileOutput::~ShapefileOutput() {
    if (handle_) SHPClose(handle_);
}

void ShapefileOutput::write(SHPObject* object, std::uint64_t bytes) {
    // The size is charged before writing, so a shape that would cross the limit is never written.
    // The object is destroyed before the throw.
    if (!budget_.add(bytes)) {
        SHPDestroyObject(object);
        throw Failure(ExitCode::TooLarge, shown_ + " would exceed the shapefile size limit of 2 GB");
    }
    int r = SHPWriteObject(handle_, -1, object);
    SHPDestroyObject(object);
    // A failure the hooks noted earlier, even on a previous write, also fails this write.
    if (r < 0 || !TrackedFiles::firstError().empty())
        throw notWritable("write", shown_, TrackedFiles::firstReason());
}

void ShapefileOutput::writeNull() {
    write(SHPCreateObject(SHPT_NULL, -1, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr), nullShapeBytes());
}

void ShapefileOutput::writePoint(double x, double y) {
    write(SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr), pointShapeBytes());
}

void ShapefileOutput::writeParts(const std::vector<int>& starts, std::vector<double>& xs, std::vector<double>& ys) {
    // The starts are copied into a reused member so closeRings can grow them without changing the
    // caller's vector. xs and ys, however, are extended in place.
    partStarts_ = starts;
    if (type_ == SHPT_POLYGON) closeRings(partStarts_, xs, ys);
    const std::vector<int>& partStarts = partStarts_;
    int parts = static_cast<int>(partStarts.size());
    int points = static_cast<int>(xs.size());
    write(SHPCreateObject(type_, -1, parts, partStarts.data(), nullptr, points, xs.data(), ys.data(), nullptr, nullptr),
          multiPointShapeBytes(static_cast<std::uint64_t>(parts), static_cast<std::uint64_t>(points)));
}

void ShapefileOutput::close() {
    // A second call does nothing, and because handle_ is nulled, the destructor skips SHPClose.
    if (!handle_) return;
    SHPClose(handle_);
    handle_ = nullptr;
    // Write errors from the final flush and header writes surface only here, through the hooks.
    if (!TrackedFiles::firstError().empty())
        throw notWritable("write", shown_, TrackedFiles::firstReason());
}

}  // namespace velmora::brunhale
