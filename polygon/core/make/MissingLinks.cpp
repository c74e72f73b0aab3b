// References to links that no file of the job holds: the area is built without the link (its polygon
// incomplete, or none), and the user is told where each reference stands, once for the job.
#include <string>
#include <vector>

#include "platform/text/ListInBox.h"
#include "polygon/core/make/KsPolygonMaker.h"
#include "polygon/core/read/AreaLineSource.h"

namespace ostrand {

namespace {

bool missing(const std::map<LinkRef, Ring>& links, const LinkRef& ref) {
    const auto it = links.find(ref);
    return it == links.end() || it->second.points.empty();
}

}  // namespace

void KsPolygonMaker::note_if_missing(const AreaLineSource& in, const LinkRef& ref) {
    if (missing(links, ref)) missing_links_.push_back({in.place_text(in.line_number()), ref});
}

void KsPolygonMaker::tell_missing_links() {
    std::vector<std::string> places;
    for (const MissingLink& m : missing_links_)
        if (missing(links, m.ref))
            places.push_back(m.place + "参照（メッシュコード「" + m.ref.mesh_code + "」、リンク番号" +
                             std::to_string(m.ref.link_no) + "）");
    missing_links_.clear();
    if (places.empty()) return;
    notices.push_back("エリアが参照するリンクがファイルにありません（" + std::to_string(places.size()) +
                      "件）。そのエリアのポリゴンは不完全であるか、作成されていません。");
    for (std::string& line : velmora::text::listInBox(places)) notices.push_back(std::move(line));
}

}  // namespace ostrand
