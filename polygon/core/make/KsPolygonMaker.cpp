// The reading half of the maker: mesh selection, the area-file reader and its three record readers, and
// the writers' entry points.
#include "polygon/core/make/KsPolygonMaker.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string_view>

#include "platform/text/Cp932.h"
#include "platform/text/RecordLayout.h"
#include "polygon/core/base/TextUtil.h"
#include "polygon/core/read/AreaFields.h"
#include "polygon/core/read/AreaLineSource.h"
#include "polygon/core/read/AreaRecordLayouts.h"
#include "polygon/core/read/AreaSections.h"
#include "polygon/core/read/LinkRecords.h"
#include "polygon/core/write/DbfHeader.h"
#include "polygon/core/write/OutputFiles.h"
#include "polygon/core/write/ShpData.h"

namespace ostrand {

namespace {


// A shapefile beyond the format's limits is named in the log as well as in the job's failure box.
void save_polygons_logged(const std::vector<AreaPolygon>& polygons, const std::string& path, OutputFiles& out,
                          MessageLog& log) {
    try {
        ShpData::save_polygons(polygons, path, out);
    } catch (const ShapefileLimitExceeded& e) {
        log.add(e.text);
        throw e.text;
    }
}

}  // namespace

KsPolygonMaker::KsPolygonMaker(LayerRecord layer_record, const char* codes, std::vector<std::string>* log_lines)
    : layer(std::move(layer_record)), log(log_lines) {
    select_meshes(codes);
}

KsPolygonMaker::~KsPolygonMaker() = default;

void KsPolygonMaker::select_meshes(const char* codes) {
    if (!codes || !*codes) return;
    std::vector<std::string> list;
    split(codes, ',', list);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (const std::string& code : list) {
        // The one mesh domain every reader of a mesh code keeps.
        if (code.size() != 6 || !velmora::text::isMeshCode(code)) continue;
        const long long pp = read_integer_at(code, 0, 2), uu = read_integer_at(code, 2, 2);
        const long long r = read_integer_at(code, 4, 1), c = read_integer_at(code, 5, 1);
        const double lon0 = static_cast<double>(uu + 100);
        const double lat0 = static_cast<double>(pp) * 2.0 / 3.0;
        const double x0 = static_cast<double>(c) * 0.125 + lon0;
        const double x1 = static_cast<double>(c + 1) * 0.125 + lon0;
        const double y0 = static_cast<double>(r) * (1.0 / 12.0) + lat0;
        const double y1 = static_cast<double>(r + 1) * (1.0 / 12.0) + lat0;
        mesh_rects.emplace_back(std::vector<Point>{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
        mesh_codes.push_back(code);
    }
}

void KsPolygonMaker::clear() {
    links.clear();
    area_links.clear();
    area_serials.clear();
    attr_records.clear();
    mesh_rects.clear();
    mesh_codes.clear();
    selected_attrs.clear();
    polygons.clear();
    notices.clear();
    missing_links_.clear();
    last_record_count = 0;
    fresh_areas_.clear();
    fresh_records_.clear();
    paired_count_ = 0;
    unselected = UnselectedAreas();
}

bool KsPolygonMaker::open(const std::string& path) {
    AreaLineSource in(path);
    file_records_ = FileRecords();
    const AreaFileHead head = read_area_file_head(in, notices);
    const std::unique_ptr<FileLinks> ahead = std::move(links_ahead_);
    try {
        if (ahead && ahead->head.node_lines == head.node_lines && ahead->head.link_lines == head.link_lines) {
            in.skip_lines(ahead->lines);
            take_links(ahead->links);
            notices.insert(notices.end(), ahead->notices.begin(), ahead->notices.end());
        } else {
            read_link(in, head.link_lines);
        }
        read_area(in, head.area_lines);
        read_attr(in, head.attr_lines);
        if (file_records_.cut) refuse_lost_pairs(in);
    } catch (const std::out_of_range&) {
        // A reader of a subclass that cut a field beyond the end of its line itself.
        in.cut_short(std::string::npos, 0);
    }
    pair_areas_with_ledgers();

    const int count = static_cast<int>(attr_records.size());
    if (count == last_record_count) return false;
    last_record_count = count;
    return true;
}

// An attribute number survives only when one file gave both its areas and its ledger record. Between
// files every attribute number has both (or the maps are empty), so without a mesh selection, which may
// take areas of earlier files away, only the numbers this file gave something new are looked at.
void KsPolygonMaker::pair_areas_with_ledgers() {
    const bool paired_before = area_links.size() == paired_count_ + fresh_areas_.size() &&
                               attr_records.size() == paired_count_ + fresh_records_.size();
    if (paired_before && mesh_rects.empty()) {
        for (const AttrNo attr_no : fresh_areas_) {
            if (attr_records.count(attr_no)) continue;
            area_serials.erase(attr_no);
            area_links.erase(attr_no);
        }
        for (const AttrNo attr_no : fresh_records_)
            if (!area_links.count(attr_no)) attr_records.erase(attr_no);
    } else {
        for (auto it = area_links.begin(); it != area_links.end();) {
            if (attr_records.count(it->first)) {
                ++it;
            } else {
                area_serials.erase(it->first);
                it = area_links.erase(it);
            }
        }
        for (auto it = attr_records.begin(); it != attr_records.end();)
            it = area_links.count(it->first) ? std::next(it) : attr_records.erase(it);
    }
    fresh_areas_.clear();
    fresh_records_.clear();
    paired_count_ = area_links.size();
    pair_unselected_areas_with_ledgers();
}

// As the selected ones: an unselected area serves as a hole only with the ledger record (its designation
// flag) that one file gave with it.
void KsPolygonMaker::pair_unselected_areas_with_ledgers() {
    UnselectedAreas& u = unselected;
    for (auto it = u.area_links.begin(); it != u.area_links.end();) {
        if (u.attr_records.count(it->first)) {
            ++it;
        } else {
            u.area_serials.erase(it->first);
            it = u.area_links.erase(it);
        }
    }
    for (auto it = u.attr_records.begin(); it != u.attr_records.end();)
        it = u.area_links.count(it->first) ? std::next(it) : u.attr_records.erase(it);
}

void KsPolygonMaker::store_attr_record(AttrNo attr_no, std::string&& text) {
    const auto [it, added] = attr_records.insert_or_assign(attr_no, std::move(text));
    if (added) fresh_records_.push_back(attr_no);
}

void KsPolygonMaker::read_link(AreaLineSource& in, int line_count) {
    std::map<LinkRef, Ring> read;
    read_link_records(in, line_count, read, notices);
    take_links(read);
}

void KsPolygonMaker::open_files(const std::vector<std::string>& paths) {
    LinkPrefetch prefetch(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        links_ahead_ = prefetch.take(i);
        open(paths[i]);
    }
}

// As the file's link records would have gone in one by one: a key already held takes the later ring.
void KsPolygonMaker::take_links(std::map<LinkRef, Ring>& read) {
    if (links.empty()) {
        links.swap(read);
        return;
    }
    links.merge(read);
    for (auto& [key, ring] : read) links[key] = std::move(ring);
}

void KsPolygonMaker::read_area(AreaLineSource& in, int line_count) {
    SectionReading section(in, AreaSection::Areas, line_count);
    velmora::text::RecordReading area(area_layout::kArea);
    velmora::text::RecordReading references(area_layout::kReferenceLine);
    std::string id;
    while (section.next_record()) {
        const std::string_view line = in.read_record();
        if (in.failed()) in.refuse_failed();
        in.read_fields(area, line);
        const AttrNo attr_no = area.wholeNumber(structure::kAreaAttrNo);
        file_records_.areas.insert(attr_no);
        const int k = static_cast<int>(std::clamp<long long>(area.wholeNumber(structure::kAreaLinkCount), INT_MIN, INT_MAX));
        // The serial is taken before the continuation lines are read: the line is gone after them. An area
        // is known by its serial within the mesh of its representative point; a blank serial names none.
        const int serial = static_cast<int>(std::clamp<long long>(area.wholeNumber(structure::kAreaSerial), INT_MIN, INT_MAX));
        if (serial != 0) id.assign(area.field(structure::kAreaMesh).bytes).append(1, ' ').append(std::to_string(serial));
        std::vector<LinkRef> list;
        list.reserve(static_cast<std::size_t>(std::max(k, 0)));
        const std::size_t digest =
            read_entry_lines(in, k, references, structure::kFieldsPerReference, line_digest(line), [&](int j) {
                const auto first = static_cast<std::size_t>(structure::kFieldsPerReference * j);
                if (references.wholeNumber(first + structure::kReferenceFlag) == 1) return;
                const std::int64_t number = references.wholeNumber(first + structure::kReferenceNumber);
                // A blank mesh code is six blanks, as a link's blank start mesh is keyed, whether the line
                // holds its blanks or an editor trimmed them.
                const velmora::text::FieldRead& mesh = references.field(first + structure::kReferenceMesh);
                list.push_back({mesh.state == velmora::text::FieldState::Blank ? std::string(6, ' ') : std::string(mesh.bytes),
                                static_cast<int>(number < 0 ? -number : number), number >= 0});
                note_if_missing(in, list.back());
            });
        bool same = false;
        if (const long earlier = serial != 0 ? section.earlier_record(id, digest, same) : 0) {
            if (!same) section.conflict(earlier, "エリア", id);
            section.repeat(earlier);
            section.took(1 + continuation_lines(k), true);
            continue;
        }
        auto it = area_links.lower_bound(attr_no);
        if (it == area_links.end() || it->first != attr_no) {
            it = area_links.emplace_hint(it, attr_no, std::vector<std::vector<LinkRef>>());
            fresh_areas_.push_back(attr_no);
        }
        std::vector<std::vector<LinkRef>>& lists = it->second;
        const bool repeated =
            std::any_of(lists.begin(), lists.end(), [&](const std::vector<LinkRef>& l) { return same_links(l, list); });
        if (!repeated) {
            lists.push_back(std::move(list));
            area_serials[attr_no].push_back(serial);
        }
        section.took(1 + continuation_lines(k));
    }
    section.end(notices);
    file_records_.cut |= section.cut();
    if (!mesh_rects.empty()) apply_mesh_selection();
}

// apply_mesh_selection is defined with the other searches of the makers (MakerSearches.cpp).

namespace {

// Appends `from` to `to`, taking it whole where `to` is empty (nearly always: one file gives an attribute
// number's areas).
template <class T>
void append_moved(std::vector<T>& to, std::vector<T>& from) {
    if (to.empty()) to = std::move(from);
    else to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

KsPolygonMaker::AreaMap::iterator KsPolygonMaker::leave_out_of_selection(AreaMap::iterator it) {
    const AttrNo attr_no = it->first;
    const auto serials = area_serials.find(attr_no);
    if (data_id() == 3 || data_id() == 4) {
        // Kept aside, as a hole a selected area may have. Areas come in ascending order: the hints hold.
        append_moved(unselected.area_links.try_emplace(unselected.area_links.end(), attr_no)->second, it->second);
        if (serials != area_serials.end())
            append_moved(unselected.area_serials.try_emplace(unselected.area_serials.end(), attr_no)->second,
                         serials->second);
    }
    if (serials != area_serials.end()) area_serials.erase(serials);
    return area_links.erase(it);
}

void KsPolygonMaker::refuse_lost_pairs(const AreaLineSource& in) const {
    const auto refuse = [&](AttrNo attr_no, const char* held, const char* lost) {
        throw velmora::text::toCp932(in.file_text() + held + "（属性番号" + std::to_string(attr_no) + "）の" + lost +
                                     "のレコードがありません。2行目に記載の行数より行が少なく、行が欠けているため変換できません。");
    };
    for (const AttrNo attr_no : file_records_.areas)
        if (!file_records_.ledgers.count(attr_no)) refuse(attr_no, "エリア", "エリア台帳");
    for (const AttrNo attr_no : file_records_.ledgers)
        if (!file_records_.areas.count(attr_no)) refuse(attr_no, "エリア台帳", "エリア");
}

void KsPolygonMaker::read_attr(AreaLineSource& in, int line_count) {
    file_records_.cut |= read_ledger_section(in, line_count, find_attr_field_table(data_id()),
                                             notices, file_records_.ledgers, [this](LedgerRecord& r, const LedgerReading&) {
                            if (selected_attrs.empty() || selected_attrs.count(r.attr_no))
                                store_attr_record(r.attr_no, std::move(r.text));
                            else if (unselected.area_links.count(r.attr_no))
                                unselected.attr_records.insert_or_assign(unselected.attr_records.end(), r.attr_no,
                                                                         std::move(r.text));
                        });
}

int KsPolygonMaker::repair_polygon(AttrNo, AreaPolygon&) { return 1; }

// The shapefile and the table of a job are put in place together: save_shape leaves its files pending
// and save_dbf commits all three.
void KsPolygonMaker::save_shape(const std::string& path) {
    if (polygons.empty()) return;
    pending_output = std::make_unique<OutputFiles>();
    save_polygons_logged(polygons, path, *pending_output, log);
}


void KsPolygonMaker::save_dbf(const std::string& path) {
    if (polygons.empty()) return;
    std::unique_ptr<OutputFiles> out = std::move(pending_output);
    if (!out) out = std::make_unique<OutputFiles>();
    write_attr_table(path, data_id(), attr_records, *out);
    out->commit();
}

void KsPolygonMaker::save_mesh(const std::string& path) {
    if (mesh_rects.empty()) return;
    std::vector<AreaPolygon> rects;
    for (const Ring& r : mesh_rects) {
        AreaPolygon p;
        p.rings.push_back(r);
        p.rings.back().add_point(r.points.front());
        rects.push_back(std::move(p));
    }
    OutputFiles out;
    ShpData data;
    data.set_polygons(rects);
    data.save(path, out);

    BinaryFile& table = out.create(remove_extension(path) + ".dbf");
    DbfHeader header(static_cast<std::int32_t>(mesh_codes.size()));
    header.add_field(FieldSpec{"MESH", 'C', 12, 0});
    header.write(table);
    for (const std::string& code : mesh_codes) {
        std::string rec = " ";
        rec.append(code.size() < 12 ? 12 - code.size() : 0, ' ');
        rec += code;
        table.write(rec);
    }
    table.put_byte(0x1A);
    out.commit();
}

}  // namespace ostrand
