#include "polygon/core/read/AreaFields.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/text/FieldReading.h"
#include "platform/text/RecordLayout.h"
#include "polygon/core/base/TextUtil.h"
#include "polygon/core/geometry/Geometry.h"
#include "polygon/core/read/AreaRecordLayouts.h"
#include "polygon/core/read/AreaSections.h"

namespace ostrand {

namespace {

// The fields of a ledger line: the leading columns on a first line, then the items of the data item's
// table at positions `from` .. `to` of the record's joined text (and none below `at_least`), counted on
// the line from `from`: those it reads as numbers as numbers, its texts after the leading columns as texts
// (a double-byte character across an edge of one is a byte lost or added before it: every later item
// shifted).
std::vector<velmora::text::LayoutField> ledger_line_fields(const AttrFieldTable* table, bool first, std::size_t from,
                                                           std::size_t to, std::size_t at_least = 0) {
    std::vector<velmora::text::LayoutField> fields;
    if (first) fields.assign(structure::kLedgerFields.begin(), structure::kLedgerFields.end());
    if (!table) return fields;
    for (const AttrFieldMap& f : table->fields) {
        const std::size_t a = static_cast<std::size_t>(f.source.a);
        const bool number = f.source.type == 'I';
        const auto leading_end = static_cast<std::size_t>(structure::kLedgerFields.back().end());
        if (!number && (f.source.type != 'A' || a < leading_end)) continue;
        if (a < std::max(from, at_least) || a >= to) continue;
        fields.push_back({f.source.name, static_cast<long>(a - from) + 1, f.source.b,
                          number ? velmora::text::ValueKind::Number : velmora::text::ValueKind::Text});
    }
    return fields;
}

// A ledger line read for its items alone (the line after a record's first, or the first line's items
// beyond first_line_width where the record takes one line): no kind of its own, limited by the file's line
// width alone.
constexpr velmora::text::RecordLayout kLedgerItems{"", 1, 0, 0, {}, velmora::text::LayoutCut::Byte};

}  // namespace

LedgerReading::LedgerReading(const AttrFieldTable* table)
    : first_line_width_(table ? static_cast<std::size_t>(table->first_line_width) : 0),
      first_(area_layout::kLedger,
             ledger_line_fields(table, true, 0, first_line_width_ > 0 ? first_line_width_ : std::string::npos)),
      rest_of_one_line_(kLedgerItems, ledger_line_fields(table, false, 0, std::string::npos, first_line_width_)),
      continuation_(kLedgerItems, ledger_line_fields(table, false, first_line_width_, std::string::npos)) {}

void LedgerReading::keep_length_of(const std::string& path) {
    first_.setFullLength(velmora::text::keptLength(path, area_layout::kLedger));
}

std::string_view LedgerReading::first_line_item(std::string_view name) const {
    const std::span<const velmora::text::LayoutField> fields = first_.layout().fields;
    for (std::size_t i = 0; i < first_.fieldsRead(); ++i)
        if (fields[i].name == name) {
            const velmora::text::FieldRead& f = first_.field(i);
            return f.state == velmora::text::FieldState::Value ? f.value : std::string_view();
        }
    return {};
}

LedgerRecord read_ledger_record(AreaLineSource& in, LedgerReading& reading) {
    LedgerRecord r;
    std::string& line = reading.first_line_;
    if (!in.read_whole_record(line)) in.refuse_failed();
    if (!velmora::text::hasKind(line, area_layout::kLedger)) in.not_a_record(line);
    const long first_line = in.line_number();
    r.line = first_line;
    velmora::text::RecordReading& first = reading.first_;
    in.read_fields(first, line);
    r.text = line;
    const int m = static_cast<int>(std::clamp<long long>(first.wholeNumber(structure::kLedgerLines), INT_MIN, INT_MAX));
    r.attr_no = first.wholeNumber(structure::kLedgerAttrNo);
    const std::size_t first_line_width = reading.first_line_width_;
    const bool continued = first_line_width > 0 && m > 1;
    // A record of one line holds the items its table places beyond the first line's width on that line.
    if (first_line_width > 0 && !continued) in.read_fields(reading.rest_of_one_line_, r.text);
    std::string more;
    for (int i = 1; i < m; ++i) {
        if (!in.read_whole(more)) in.ended_inside(first_line, m);
        if (i == 1 && continued) {
            in.read_fields(reading.continuation_, more);
            r.text.resize(first_line_width, ' ');
        }
        r.text += more;
    }
    r.lines = std::max(m, 1);
    return r;
}

bool read_ledger_section(AreaLineSource& in, int line_count, const AttrFieldTable* table,
                         std::vector<std::string>& notices, std::set<AttrNo>& read,
                         const std::function<void(LedgerRecord&, const LedgerReading&)>& take) {
    SectionReading section(in, AreaSection::Ledgers, line_count);
    LedgerReading reading(table);
    if (line_count > 0) reading.keep_length_of(in.path());
    while (section.next_record()) {
        LedgerRecord r = read_ledger_record(in, reading);
        read.insert(r.attr_no);
        bool same = false;
        if (const long earlier = section.earlier_record(std::to_string(r.attr_no), line_digest(r.text), same)) {
            if (!same) section.conflict(earlier, "属性番号", std::to_string(r.attr_no));
            section.repeat(earlier);
            section.took(r.lines, true);
            continue;
        }
        section.took(r.lines);
        take(r, reading);
    }
    section.end(notices);
    return section.cut();
}

int continuation_lines(int n) { return n > 0 ? n / 5 + (n % 5 != 0 ? 1 : 0) : 0; }

}  // namespace ostrand
