#pragma once
// The head of an area file and its link records, as the maker reads them; and the link records of a job's
// later files read ahead, on threads of their own, while the maker reads the files before them. Links
// are most of what a nationwide job reads, and most of the new memory it takes while reading.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "polygon/core/geometry/Geometry.h"
#include "polygon/core/read/AreaLineSource.h"

namespace ostrand {

// The line counts of an area file's sections.
struct AreaFileHead {
    int node_lines = 0;
    int link_lines = 0;
    int area_lines = 0;
    int attr_lines = 0;
};

// Reads the header line and the counts line and passes over the node records, held against their count
// as AreaSections.h says (what is told goes to `notices`, UTF-8). The counts line is read against its
// layout (area_layout::kCounts): a count missing, cut or garbled fails the file naming line 2 and the column.
AreaFileHead read_area_file_head(AreaLineSource& in, std::vector<std::string>& notices);

// Reads the link records of one file into `links`, which holds the file's links only: the section as far
// as its records go, held against line_count (AreaSections.h: a link given twice with other vertices
// fails the file, one repeated is read once and told); returns the lines read.
long read_link_records(AreaLineSource& in, int line_count, std::map<LinkRef, Ring>& links,
                       std::vector<std::string>& notices);

// The link records of one file, read to the end of their section without a fault.
struct FileLinks {
    AreaFileHead head;
    long lines = 0;  // the lines the link records took
    std::map<LinkRef, Ring> links;
    std::vector<std::string> notices;  // what reading them told
};

class LinkPrefetch {
public:
    // Starts reading the files after the first (the maker reads that one meanwhile), on the threads the
    // library may use beside the maker's.
    explicit LinkPrefetch(std::vector<std::string> paths);
    ~LinkPrefetch();
    LinkPrefetch(const LinkPrefetch&) = delete;
    LinkPrefetch& operator=(const LinkPrefetch&) = delete;

    // The links of file `index`, waiting for them; null for the first file and for a file whose link
    // records did not read cleanly, which the maker then reads itself, failing as it would have.
    std::unique_ptr<FileLinks> take(std::size_t index);

private:
    void read_all(std::size_t threads);
    void read(std::size_t index);

    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<FileLinks>> read_;
    std::vector<char> done_;
    std::mutex guard_;
    std::condition_variable finished_;
    std::atomic<bool> stop_{false};
    std::thread reader_;  // shares the files out over the reading threads, reading too
};

}  // namespace ostrand
