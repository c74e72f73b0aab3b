/*
 * Keeps the points of each link in one shared append-only array, with each link holding the
 * position and number of its own points. beginLink picks the link that later add calls fill, and
 * each add converts a point and appends it. An add before any beginLink, or after a refused one,
 * converts the point and then drops it. find and count look a link up at slot LinkIdx - 1.
 */
#include "convert/line/LinkVertexStore.h"

#include "platform/db/Database.h"
#include "platform/db/FieldRules.h"

namespace ModLine {

namespace {

using velmora::db::FieldDef;
using velmora::db::FieldType;

// Built once on first use and shared by every store, so both add overloads convert through the
// same field definitions.
const FieldDef& xField() {
    static const FieldDef f{"Ｘ座標", FieldType::Long};
    return f;
}
const FieldDef& yField() {
    static const FieldDef f{"Ｙ座標", FieldType::Long};
    return f;
}

}  // namespace

void LinkVertexStore::beginLink(std::int32_t linkIdx) {
    // Cleared first, so an index below 1 or a link already begun drops points until the next
    // beginLink.
    current_ = nullptr;
    if (linkIdx < 1) return;
    const auto slot = static_cast<std::size_t>(linkIdx) - 1;
    // Grows with default Link entries: beginLink(5) on an empty store makes slots 0 to 4, and
    // links 1 to 4 stay not begun with count 0.
    if (slot >= links_.size()) links_.resize(slot + 1);
    Link& link = links_[slot];
    if (link.begun) return;
    link.begun = true;
    // Points are appended only while this link is current, so they stay contiguous from here on.
    link.first = points_.size();
    current_ = &link;
}

void LinkVertexStore::add(std::string_view x, std::string_view y) {
    // X is converted in its own statement so that it runs before Y, which argument evaluation
    // order alone would leave unspecified.
    const std::int64_t wholeX = velmora::db::wholeNumberFor(xField(), x);
    add(wholeX, velmora::db::wholeNumberFor(yField(), y));
}

void LinkVertexStore::add(std::int64_t x, std::int64_t y) {
    const auto px = static_cast<std::int32_t>(velmora::db::wholeNumberFor(xField(), x));
    const auto py = static_cast<std::int32_t>(velmora::db::wholeNumberFor(yField(), y));
    // Both coordinates pass through the field conversion before this check, even while points are
    // being dropped.
    if (!current_) return;
    points_.push_back({px, py});
    ++current_->count;
}

const LinkVertexStore::Link* LinkVertexStore::find(std::int32_t linkIdx) const {
    // Index 0, negatives and indexes above the highest begun give null, so count returns 0 and
    // forEach does nothing.
    if (linkIdx < 1 || static_cast<std::size_t>(linkIdx) > links_.size()) return nullptr;
    return &links_[static_cast<std::size_t>(linkIdx) - 1];
}

std::uint32_t LinkVertexStore::count(std::int32_t linkIdx) const {
    const Link* link = find(linkIdx);
    return link ? link->count : 0;
}

LinkVertexStore& linkVertexStore(velmora::db::Database& db) { return db.companion<LinkVertexStore>(); }

}  // namespace ModLine
