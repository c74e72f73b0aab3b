#include "polygon/core/read/AreaFields.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "polygon/core/base/TextUtil.h"
#include "polygon/core/geometry/Geometry.h"

namespace ostrand {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* skip_blanks(const char* p, const char* last) {
    while (p != last && is_blank(*p)) ++p;
    return p;
}

// The field's bytes from p on are blanks only; else the field is no number.
void expect_blanks(const AreaLineSource& in, std::string_view s, std::size_t pos, std::string_view f, const char* p) {
    if (skip_blanks(p, f.data() + f.size()) != f.data() + f.size()) in.not_a_number(s, pos, f);
}

}  // namespace

long long number_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len) {
    const std::string_view f = in.field(s, pos, len);
    const char* const last = f.data() + f.size();
    const char* p = skip_blanks(f.data(), last);
    if (p == last) return 0;
    const char* const sign = p;
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    if (p == digits) in.not_a_number(s, pos, f);
    expect_blanks(in, s, pos, f, p);
    return read_integer(sign, p);
}

int int_field(const AreaLineSource& in, std::string_view s, std::size_t pos, std::size_t len) {
    return static_cast<int>(std::clamp<long long>(number_field(in, s, pos, len), INT_MIN, INT_MAX));
}

int attr_no_field(const AreaLineSource& in, std::string_view s, std::size_t pos, const char* reader) {
    const long long v = number_field(in, s, pos, 10);
    if (v < INT_MIN || v > INT_MAX) throw std::string("Invalid attribute number. ") + reader + "()";
    return static_cast<int>(v);
}

double coordinate_field(const AreaLineSource& in, std::string_view s, std::size_t pos) {
    const std::string_view f = in.field(s, pos, 8);
    const char* const last = f.data() + f.size();
    const char* p = skip_blanks(f.data(), last);
    if (p == last) return 0.0;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* const digits = p;
    long long v = 0;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) v = v * 10 + (*p - '0');
    double d = negative ? -static_cast<double>(v) : static_cast<double>(v);
    // Nearly every field: blanks, then digits to its end.
    if (p == last && p != digits) return d * kCoordinateFactor;
    if (p != last && (*p == '.' || *p == 'e' || *p == 'E')) {
        double parsed = 0.0;
        const auto r = std::from_chars(digits, last, parsed, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr == digits) in.not_a_number(s, pos, f);
        d = negative ? -parsed : parsed;
        p = r.ptr;
    } else if (p == digits) {
        in.not_a_number(s, pos, f);
    }
    expect_blanks(in, s, pos, f, p);
    return d * kCoordinateFactor;
}

LedgerRecord read_ledger_record(AreaLineSource& in, const char* reader, std::size_t first_line_width) {
    LedgerRecord r;
    if (!in.read_whole(r.text)) throw std::string("Unexpected EOF. ") + reader + "()";
    if (r.text.substr(0, 2) != "DA") throw std::string("Invalid layer code. ") + reader + "()";
    const int m = int_field(in, r.text, 13, 3);
    r.attr_no = attr_no_field(in, r.text, 3, reader);
    std::string more;
    for (int i = 1; i < m; ++i) {
        if (!in.read_whole(more)) throw std::string("Unexpected EOF. ") + reader + "()";
        if (i == 1 && first_line_width > 0) r.text.resize(first_line_width, ' ');
        r.text += more;
    }
    r.lines = std::max(m, 1);
    return r;
}

int continuation_lines(int n) { return n > 0 ? n / 5 + (n % 5 != 0 ? 1 : 0) : 0; }

}  // namespace ostrand
