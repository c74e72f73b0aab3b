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

using velmora::text::FieldForm;
using velmora::text::FieldRead;
using velmora::text::FieldState;

// What a blank field is: a number or code that may be blank (a record line's, read as 0),
// one that may be blank where its line holds it but not where the line ends inside or before it (a
// reference's mesh code and number: the code after them shows the line went on), or no blank at all (a
// coordinate, a count).
enum class Blank { Allowed, UnlessCut, Refused };

// The field (pos, len) of s read as its form says; a field damaged, cut by its line's end or blank where
// `blank` refuses it fails the file naming its line and column or the cut.
FieldRead read_checked(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len, FieldForm form,
                       Blank blank) {
    const std::string_view f = in.own_field(s, pos, len);
    const bool ends_inside = f.size() < len;
    const FieldRead r = velmora::text::readField(f, form, ends_inside);
    switch (r.state) {
        case FieldState::Value: return r;
        case FieldState::Blank:
            if (blank == Blank::Allowed || (blank == Blank::UnlessCut && !ends_inside)) return r;
            if (ends_inside) in.field_cut_short(s, pos, len);
            in.not_a_number(s, pos, f);
        case FieldState::Cut: in.field_cut_short(s, pos, len);
        case FieldState::NotNumber:
        case FieldState::Damaged: in.not_a_number(s, pos, f);
    }
    return r;
}

long long whole_number(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len, bool sign,
                       Blank blank) {
    const FieldRead r = read_checked(in, s, pos, len, {velmora::text::FieldKind::Number, sign, false}, blank);
    if (r.state != FieldState::Value) return 0;
    return read_integer(r.value.data(), r.value.data() + r.value.size());
}

}  // namespace

long long number_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len) {
    return whole_number(in, s, pos, len, false, Blank::Allowed);
}

int int_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len) {
    return static_cast<int>(std::clamp<long long>(number_field(in, s, pos, len), INT_MIN, INT_MAX));
}

int reference_number_field(const AreaLineSource& in, std::string_view s, std::size_t pos) {
    return static_cast<int>(std::clamp<long long>(whole_number(in, s, pos, 6, true, Blank::UnlessCut), INT_MIN, INT_MAX));
}

std::string_view link_mesh_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len) {
    const FieldRead r = read_checked(in, s, pos, len, velmora::text::kCodeField, Blank::UnlessCut);
    if (r.state == FieldState::Value && !velmora::text::isMeshCode(r.value)) in.out_of_domain(s, pos, r.value);
    return in.field(s, pos, len);
}

double coordinate_field(const AreaLineSource& in, std::string_view s, std::size_t pos) {
    const std::string_view f = in.field(s, pos, 8);
    // Nearly every field: blanks, then digits to its end.
    if (f.size() == 8) {
        const char* p = f.data();
        const char* const last = p + 8;
        while (p != last && *p == ' ') ++p;
        long long v = 0;
        const char* const digits = p;
        for (; p != last && *p >= '0' && *p <= '9'; ++p) v = v * 10 + (*p - '0');
        if (p == last && p != digits) return static_cast<double>(v) * kCoordinateFactor;
    }
    const FieldRead r = read_checked(in, s, pos, 8, velmora::text::kNumberField, Blank::Refused);
    return static_cast<double>(read_integer(r.value.data(), r.value.data() + r.value.size())) * kCoordinateFactor;
}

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

LedgerRecord read_ledger_record(AreaLineSource& in, LedgerReading& reading) {
    LedgerRecord r;
    if (!in.read_whole_record(r.text)) in.refuse_failed();
    if (!velmora::text::hasKind(r.text, area_layout::kLedger)) in.not_a_record(r.text);
    const long first_line = in.line_number();
    velmora::text::RecordReading& first = reading.first_;
    in.read_fields(first, r.text);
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
                         const std::function<void(LedgerRecord&)>& take) {
    SectionReading section(in, AreaSection::Ledgers, line_count);
    LedgerReading reading(table);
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
        take(r);
    }
    section.end(notices);
    return section.cut();
}

int continuation_lines(int n) { return n > 0 ? n / 5 + (n % 5 != 0 ? 1 : 0) : 0; }

}  // namespace ostrand
