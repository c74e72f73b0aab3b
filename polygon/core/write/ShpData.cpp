/*
 * Builds and writes the polygon shapefile pair. set_polygons cuts each polygon's rings into loops
 * that pass each vertex once, checks the format's 32-bit limits and stores the records. update
 * numbers the records, gives each its offset in the main file and sets the header box over them.
 * save then writes the header twice (the index with its own length), then each record's header and
 * content to .shp and its offset and length to .shx. save_polygons writes the same bytes without
 * keeping ring copies: a first pass sizes and places every record, a second writes them. Both
 * files come from OutputFiles and only appear when it commits.
 */
#include "polygon/core/write/ShpData.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Cp932.h"
#include "polygon/core/base/TextUtil.h"
#include "polygon/core/write/SimpleRings.h"
#include "polygon/core/write/WrittenRings.h"

namespace ostrand {

namespace {

// Only 4- and 8-byte types are handled: an 8-byte value takes all the assembled bits, any other
// takes the low 32.
template <class T>
T read_le(std::istream& in) {
    unsigned char b[sizeof(T)];
    in.read(reinterpret_cast<char*>(b), sizeof(T));
    std::uint64_t u = 0;
    // Byte i is shifted by 8·i, so the bytes 01 02 00 00 give 0x0201 = 513.
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    T v;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&v, &u, 8);
    } else {
        const std::uint32_t w = static_cast<std::uint32_t>(u);
        std::memcpy(&v, &w, 4);
    }
    return v;
}

// The largest value of the format's signed 32-bit counts and lengths.
constexpr std::int64_t kInt32Max = 2147483647;

// The points of all rings, counted in 64 bits.
std::int64_t points_of_rings(const std::vector<Ring>& rings) {
    // Summed in 64 bits so that a total beyond the 32-bit range reaches check_shapefile_limits
    // instead of wrapping.
    std::int64_t points = 0;
    for (const Ring& r : rings) points += static_cast<std::int64_t>(r.points.size());
    return points;
}

// The bytes of a record's content after its shape type, appended to `bytes`.
void append_poly_content(std::string& bytes, const BBox& box, std::int32_t num_parts, std::int32_t num_points,
                         const std::vector<Ring>& rings) {
    append_le_double(bytes, box.xmin);
    append_le_double(bytes, box.ymin);
    append_le_double(bytes, box.xmax);
    append_le_double(bytes, box.ymax);
    append_le32(bytes, num_parts);
    append_le32(bytes, num_points);
    // Part starts are indices into the one point array: rings of 5 and 4 points give starts 0 and
    // 5.
    std::int32_t start = 0;
    for (const Ring& r : rings) {
        append_le32(bytes, start);
        start += static_cast<std::int32_t>(r.points.size());
    }
    for (const Ring& r : rings)
        for (const Point& p : r.points) {
            append_le_double(bytes, p.x);
            append_le_double(bytes, p.y);
        }
}

// Widens the header's box and measures over the records', starting from the first record's, as update does.
void widen_header(ShpHeader& header, const ShpRecord& r) {
    header.xmin = std::min(header.xmin, r.box.xmin);
    header.ymin = std::min(header.ymin, r.box.ymin);
    header.xmax = std::max(header.xmax, r.box.xmax);
    header.ymax = std::max(header.ymax, r.box.ymax);
    header.zmin = std::min(header.zmin, r.zmin);
    header.zmax = std::max(header.zmax, r.zmax);
    header.mmin = std::min(header.mmin, r.mmin);
    header.mmax = std::max(header.mmax, r.mmax);
}

// Seeds the box from the first record, so the header's initial zeros do not stretch the box to the
// origin.
void start_header(ShpHeader& header, const ShpRecord& first) {
    header.xmin = first.box.xmin;
    header.ymin = first.box.ymin;
    header.xmax = first.box.xmax;
    header.ymax = first.box.ymax;
    header.zmin = first.zmin;
    header.zmax = first.zmax;
    header.mmin = first.mmin;
    header.mmax = first.mmax;
}

}  // namespace

void check_shapefile_limits(std::int64_t parts, std::int64_t points, std::size_t record_index,
                            std::int64_t& file_words) {
    const std::string record = sjis("レコード番号：") + std::to_string(record_index) + " ";
    const std::string cannot = sjis("がShapeファイルの上限を超えるため保存できません。");
    if (points > kInt32Max || parts > kInt32Max)
        throw ShapefileLimitExceeded{record + sjis("点の数(") + std::to_string(points) + ")" + cannot};
    // In 16-bit words: shape type 2, box 16, the two counts 4 make 22, plus 2 per part start and 8
    // per point (two doubles). One ring of 5 points gives 22 + 2 + 40 = 64.
    const std::int64_t content = 22 + 2 * parts + 8 * points;
    if (content > kInt32Max)
        throw ShapefileLimitExceeded{record + sjis("レコードの長さ(") + std::to_string(content) + sjis("ワード)") + cannot};
    // Each record also takes 4 words of header (its number and content length) in the main file.
    file_words += 4 + content;
    if (file_words > kInt32Max)
        throw ShapefileLimitExceeded{record + sjis("までのファイルの長さ(") + std::to_string(file_words) +
                                     sjis("ワード)") + cannot};
}

void ShpHeader::write(BinaryFile& out) const {
    // File code and length are big-endian, version, type and box little-endian.
    out.put_be32(file_code);
    for (std::int32_t u : unused) out.put_be32(u);
    out.put_be32(file_length);
    out.put_le32(version);
    out.put_le32(shape_type);
    for (double d : {xmin, ymin, xmax, ymax, zmin, zmax, mmin, mmax}) out.put_le_double(d);
}

void ShpPoly::update() {
    box = rings_bbox(rings);
    num_parts = static_cast<std::int32_t>(rings.size());
    num_points = static_cast<std::int32_t>(points_of_rings(rings));
    // Narrowed to 32 bits here; set_polygons checks the limits before calling this.
    content_length = 22 + 2 * num_parts + 8 * num_points;
}

void ShpPoly::write(BinaryFile& out) const {
    std::string bytes;
    append_poly_content(bytes, box, num_parts, num_points, rings);
    out.write(bytes);
}

// Reads the content after the shape type; box and counts are taken as stored, not recomputed. Ring
// i runs from starts[i] to the next start or num_points: starts 0 and 5 with 9 points give rings
// of 5 and 4 points. Reading stops once the stream fails.
void ShpPoly::read(std::istream& in) {
    box.xmin = read_le<double>(in);
    box.ymin = read_le<double>(in);
    box.xmax = read_le<double>(in);
    box.ymax = read_le<double>(in);
    num_parts = read_le<std::int32_t>(in);
    num_points = read_le<std::int32_t>(in);
    std::vector<std::int32_t> starts;
    for (std::int32_t i = 0; i < num_parts && in; ++i) starts.push_back(read_le<std::int32_t>(in));
    rings.clear();
    for (std::size_t i = 0; i < starts.size() && in; ++i) {
        const std::int32_t end = i + 1 < starts.size() ? starts[i + 1] : num_points;
        Ring r;
        for (std::int32_t k = starts[i]; k < end && in; ++k) {
            Point p;
            p.x = read_le<double>(in);
            p.y = read_le<double>(in);
            r.add_point(p);
        }
        rings.push_back(std::move(r));
    }
}

void ShpData::clear() {
    header.xmin = header.ymin = header.xmax = header.ymax = 0;
    header.zmin = header.zmax = header.mmin = header.mmax = 0;
    // 50 words is the 100-byte header alone; the shape type is left as it was.
    header.file_length = 50;
    records.clear();
}

void ShpData::set_polygons(const std::vector<AreaPolygon>& polygons) {
    clear();
    header.shape_type = kShapeTypePolygon;
    records.reserve(polygons.size());
    std::int64_t file_words = 50;
    for (const AreaPolygon& polygon : polygons) {
        auto rec = std::make_unique<ShpPolygon>();
        rec->shape_type = kShapeTypePolygon;
        // A placeholder; update sets the real offset.
        rec->offset = 50;
        rec->rings = simple_rings(polygon.rings);
        try {
            check_shapefile_limits(static_cast<std::int64_t>(rec->rings.size()), points_of_rings(rec->rings),
                                   records.size(), file_words);
        } catch (const ShapefileLimitExceeded&) {
            // Emptied so that a failed call leaves no partial set of records.
            clear();
            throw;
        }
        // Runs only after the check, so its 32-bit counts cannot overflow.
        rec->update();
        records.push_back(std::move(rec));
    }
    update();
}

void ShpData::update() {
    if (records.empty()) {
        // No records: the header box goes back to zeros and the length to 50.
        clear();
        return;
    }
    std::int32_t offset = 50;
    header.file_length = 50;
    for (std::size_t i = 0; i < records.size(); ++i) {
        ShpRecord& r = *records[i];
        r.record_number = static_cast<std::int32_t>(i + 1);
        r.update();
        r.offset = offset;
        // Offsets advance by content plus record header: a first record at 50 with 64 words puts
        // the next at 118.
        offset += r.content_length + 4;
        header.file_length += r.content_length + 4;
    }
    start_header(header, *records.front());
    for (const auto& r : records) widen_header(header, *r);
}

// Takes number, length and offset as they stand, so update must have run.
void ShpData::write_record(const ShpRecord& record, BinaryFile& shp, BinaryFile& shx) {
    shp.put_be32(record.record_number);
    shp.put_be32(record.content_length);
    shp.put_le32(record.shape_type);
    record.write(shp);
    shx.put_be32(record.offset);
    shx.put_be32(record.content_length);
}

void ShpData::save(const std::string& path) {
    OutputFiles out;
    save(path, out);
    // Reached only when both files were written; if save throws, out is dropped uncommitted and
    // the earlier files stay.
    out.commit();
}

void ShpData::save(const std::string& path, OutputFiles& out) {
    const std::string base = remove_extension(path);
    // Both files are made before anything is written, so a name that cannot be replaced fails
    // first.
    BinaryFile& shp = out.create(base + kShpExtension);
    BinaryFile& shx = out.create(base + kShxExtension);
    update();
    header.write(shp);
    const std::int32_t main_length = header.file_length;
    // The index has 4 words per record (offset and length), so 3 records give 62; the main length
    // is then restored.
    header.file_length = 50 + 4 * static_cast<std::int32_t>(records.size());
    header.write(shx);
    header.file_length = main_length;
    for (const auto& r : records) write_record(*r, shp, shx);
}

void ShpData::save_polygons(const std::vector<AreaPolygon>& polygons, const std::string& path, OutputFiles& out) {
    // The headers need every record's length and box first. Only a polygon with a ring to cut into loops
    // (rare) has its written rings made, and made again when it is written.
    ShpHeader header;
    header.shape_type = kShapeTypePolygon;
    // Only numbers, lengths, boxes and offsets are filled here; rings stay empty.
    std::vector<ShpPolygon> placed(polygons.size());  // box, counts and place of each record; no rings
    std::vector<char> cut(polygons.size(), 0);
    std::vector<Ring> loops;
    std::int64_t file_words = 50;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        // written_rings returns the polygon's own rings when none needs cutting; comparing
        // addresses tells whether `loops` holds a cut copy. `loops` is overwritten by each cut
        // polygon.
        const std::vector<Ring>& rings = written_rings(polygons[i].rings, loops);
        cut[i] = &rings != &polygons[i].rings;
        const std::int64_t points = points_of_rings(rings);
        // Checked in this pass, before any file is created, so a limit failure writes nothing.
        check_shapefile_limits(static_cast<std::int64_t>(rings.size()), points, i, file_words);
        ShpPolygon& r = placed[i];
        r.record_number = static_cast<std::int32_t>(i + 1);
        r.box = rings_bbox(rings);
        r.num_parts = static_cast<std::int32_t>(rings.size());
        r.num_points = static_cast<std::int32_t>(points);
        r.content_length = 22 + 2 * r.num_parts + 8 * r.num_points;
        // The header's length starts at 50, so offsets follow the same rule as update.
        r.offset = header.file_length;
        header.file_length += r.content_length + 4;
    }
    // An empty list leaves the box at zeros, as clear does.
    if (!placed.empty()) {
        start_header(header, placed.front());
        for (const ShpPolygon& r : placed) widen_header(header, r);
    }

    const std::string base = remove_extension(path);
    BinaryFile& shp = out.create(base + kShpExtension);
    BinaryFile& shx = out.create(base + kShxExtension);
    header.write(shp);
    ShpHeader index_header = header;
    index_header.file_length = 50 + 4 * static_cast<std::int32_t>(placed.size());
    index_header.write(shx);
    // One buffer reused per record, written in a single call.
    std::string bytes;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const ShpPolygon& r = placed[i];
        bytes.clear();
        append_be32(bytes, r.record_number);
        append_be32(bytes, r.content_length);
        append_le32(bytes, r.shape_type);
        append_poly_content(bytes, r.box, r.num_parts, r.num_points,
                            cut[i] ? written_rings(polygons[i].rings, loops) : polygons[i].rings);
        shp.write(bytes);
        shx.put_be32(r.offset);
        shx.put_be32(r.content_length);
    }
}

}  // namespace ostrand
