#include "polygon/core/read/LinkRecords.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <system_error>

#include "polygon/core/base/ParallelIndices.h"
#include "polygon/core/base/ThreadCount.h"
#include "platform/text/HeaderLine.h"
#include "polygon/core/read/AreaFields.h"
#include "polygon/core/read/AreaRecordLayouts.h"
#include "polygon/core/read/AreaSections.h"

namespace ostrand {

namespace {

// A file's link records when they read to the end of their section; null for any fault.
std::unique_ptr<FileLinks> read_ahead(const std::string& path) {
    AreaLineSource in(path);
    auto read = std::make_unique<FileLinks>();
    std::vector<std::string> head_notices;  // the maker's own reading of the head tells them
    read->head = read_area_file_head(in, head_notices);
    read->lines = read_link_records(in, read->head.link_lines, read->links, read->notices);
    if (in.failed()) return nullptr;
    return read;
}

}  // namespace

AreaFileHead read_area_file_head(AreaLineSource& in, std::vector<std::string>& notices) {
    std::string header, counts;
    in.read_whole(header);
    in.read_whole(counts);
    in.set_line_width(velmora::text::statedLineWidth(header));
    AreaFileHead head;
    velmora::text::RecordReading counts_line(area_layout::kCounts);
    in.read_fields(counts_line, counts);
    const auto count = [&](area_layout::CountField c) {
        return static_cast<int>(std::clamp<long long>(counts_line.wholeNumber(c), INT_MIN, INT_MAX));
    };
    head.node_lines = count(area_layout::kNodeCount);
    head.link_lines = count(area_layout::kLinkCount);
    head.area_lines = count(area_layout::kAreaCount);
    head.attr_lines = count(area_layout::kLedgerCount);
    // The link records' reader meets what is neither a node nor a later record.
    SectionReading nodes(in, AreaSection::Nodes, head.node_lines);
    velmora::text::RecordReading node(area_layout::kNode);
    while (nodes.next_record()) {
        in.read_whole(counts);
        in.read_fields(node, counts);
        nodes.took(1);
    }
    nodes.end(notices);
    return head;
}

long read_link_records(AreaLineSource& in, int line_count, std::map<LinkRef, Ring>& links,
                       std::vector<std::string>& notices) {
    SectionReading section(in, AreaSection::Links, line_count);
    velmora::text::RecordReading link(area_layout::kLink);
    velmora::text::RecordReading vertices(area_layout::kVertexLine);
    std::string id;
    while (section.next_record()) {
        const std::string_view line = in.read_record();
        if (in.failed()) in.refuse_failed();
        in.read_fields(link, line);
        LinkRef key{std::string(link.field(structure::kLinkStartMesh).bytes),
                    static_cast<int>(std::clamp<long long>(link.wholeNumber(structure::kLinkSerial), INT_MIN, INT_MAX)), true};
        const int n = static_cast<int>(std::clamp<long long>(link.wholeNumber(structure::kLinkVertexCount), INT_MIN, INT_MAX));
        Ring ring;
        ring.points.reserve(static_cast<std::size_t>(std::max(n, 0)));
        const std::size_t digest =
            read_entry_lines(in, n, vertices, structure::kFieldsPerVertex, line_digest(line), [&](int k) {
                const auto x = static_cast<std::size_t>(structure::kFieldsPerVertex * k);
                ring.add_point({static_cast<double>(vertices.wholeNumber(x)) * kCoordinateFactor,
                                static_cast<double>(vertices.wholeNumber(x + 1)) * kCoordinateFactor});
            });
        id.assign(key.mesh_code).append(1, ' ').append(std::to_string(key.link_no));
        bool same = false;
        if (const long earlier = section.earlier_record(id, digest, same)) {
            // The vertex lines are compared as the values they gave.
            if (!same || links.at(key).points != ring.points) section.conflict(earlier, "リンク", id);
            section.repeat(earlier);
            section.took(1 + continuation_lines(n), true);
            continue;
        }
        // Files list their links in key order: the hint makes each insertion a step at the end.
        links.try_emplace(links.end(), std::move(key))->second = std::move(ring);
        section.took(1 + continuation_lines(n));
    }
    section.end(notices);
    return section.lines();
}

LinkPrefetch::LinkPrefetch(std::vector<std::string> paths)
    : paths_(std::move(paths)), read_(paths_.size()), done_(paths_.size(), 0) {
    // The maker's own thread reads meanwhile: the others are what is left for reading ahead.
    const std::size_t threads = std::min<std::size_t>(library_thread_count() - 1, paths_.size() > 0 ? paths_.size() - 1 : 0);
    if (threads == 0) return;
    try {
        reader_ = std::thread([this, threads] { read_all(threads); });
    } catch (const std::system_error&) {
        // No thread to be had: the maker reads every file itself.
    }
}

LinkPrefetch::~LinkPrefetch() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
}

void LinkPrefetch::read_all(std::size_t threads) {
    try {
        for_each_index_on_threads(paths_.size() - 1, threads, 1, [this](std::size_t i) { read(i + 1); });
    } catch (...) {
        // What was not read ahead the maker reads itself.
    }
    {
        const std::lock_guard<std::mutex> lock(guard_);
        std::fill(done_.begin(), done_.end(), 1);
    }
    finished_.notify_all();
}

void LinkPrefetch::read(std::size_t index) {
    if (stop_) return;
    std::unique_ptr<FileLinks> links;
    try {
        links = read_ahead(paths_[index]);
    } catch (...) {
        // The maker reads the file itself and tells what is wrong with it.
    }
    {
        const std::lock_guard<std::mutex> lock(guard_);
        read_[index] = std::move(links);
        done_[index] = 1;
    }
    finished_.notify_all();
}

std::unique_ptr<FileLinks> LinkPrefetch::take(std::size_t index) {
    if (index == 0 || index >= paths_.size() || !reader_.joinable()) return nullptr;
    std::unique_lock<std::mutex> lock(guard_);
    finished_.wait(lock, [&] { return done_[index] != 0; });
    return std::move(read_[index]);
}

}  // namespace ostrand
