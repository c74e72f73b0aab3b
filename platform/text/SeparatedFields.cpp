#include "platform/text/SeparatedFields.h"

#include <algorithm>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"

namespace velmora::text {

namespace {

bool blanksOnly(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// An unquoted field holding a mark: damage, but for a quoted value with blanks around it.
bool markInside(std::string_view field) {
    if (field.find('"') == std::string_view::npos) return false;
    const std::string_view v = trimBlanks(field);
    return !(v.size() >= 2 && v.front() == '"' && v.back() == '"');
}

}  // namespace

Quoting SeparatedFields::split(std::string_view record, char separator) {
    fields_.clear();
    unescaped_.clear();
    // A quoted value is never longer than the record it stands in: the copies never move.
    unescaped_.reserve(record.size());
    const std::size_t n = record.size();
    // Every field is split out whatever the marks: a reader that holds a mark inside a field for damage
    // still has the record's fields to name, and one that does not reads them all.
    bool inside = false;
    for (std::size_t i = 0;;) {
        if (i == n || record[i] != '"') {
            // Unquoted: to the next separator, as it stands.
            const std::size_t at = record.find(separator, i);
            fields_.push_back(record.substr(i, at == std::string_view::npos ? std::string_view::npos : at - i));
            inside = inside || markInside(fields_.back());
            if (at == std::string_view::npos) return inside ? Quoting::Inside : Quoting::Closed;
            i = at + 1;
            continue;
        }
        // Quoted: to the mark that no second mark follows; a doubled one is copied as one.
        const std::size_t start = i + 1;
        std::size_t from = start, copied = std::string::npos;
        for (;;) {
            const std::size_t mark = record.find('"', from);
            if (mark == std::string_view::npos) {
                fields_.push_back(record.substr(start));
                return Quoting::Open;
            }
            if (mark + 1 < n && record[mark + 1] == '"') {
                if (copied == std::string::npos) copied = unescaped_.size();
                unescaped_.append(record.substr(from, mark + 1 - from));
                from = mark + 2;
                continue;
            }
            if (copied == std::string::npos) {
                fields_.push_back(record.substr(start, mark - start));
            } else {
                unescaped_.append(record.substr(from, mark - from));
                fields_.emplace_back(unescaped_.data() + copied, unescaped_.size() - copied);
            }
            i = mark + 1;
            break;
        }
        while (i < n && record[i] == ' ') ++i;
        if (i == n) return inside ? Quoting::Inside : Quoting::Closed;
        if (record[i] == separator) {
            ++i;
            continue;
        }
        if (!blanksOnly(record.substr(i))) return Quoting::Stray;
        return inside ? Quoting::Inside : Quoting::Closed;
    }
}

Quoting readSeparatedRecord(LineReader& in, std::string& record, char separator, SeparatedFields& fields) {
    Quoting q = fields.split(record, separator);
    std::string more;
    while (q == Quoting::Open) {
        if (!in.next(more)) return q;
        if (const std::size_t nul = nulOffset(more); nul != std::string::npos)
            throw RunTimeError(err::InputRefused,
                               nulText({in.path(), in.lineNumber()}, static_cast<long>(nul) + 1));
        if (record.size() + 1 + more.size() > LineReader::kLongestLine) return q;
        record += '\n';
        record += more;
        q = fields.split(record, separator);
    }
    return q;
}

std::vector<long> singleValueLines(const std::string& path, char separator, long fromLine,
                                   bool (*passedOver)(std::string_view line)) {
    std::vector<long> lines;
    const ReadPositionKept kept;
    try {
        LineReader in(path);
        std::string record;
        SeparatedFields fields;
        long last = 0;
        while (in.next(record)) {
            const long first = in.lineNumber();
            if (first < fromLine || trimBlanks(record).empty() || (passedOver && passedOver(record))) continue;
            last = first;
            if (readSeparatedRecord(in, record, separator, fields) == Quoting::Closed && fields.size() == 1)
                lines.push_back(first);
        }
        // The last line without a line end has no record after it: a record cut there, not a piece whose
        // neighbour may hold the rest.
        if (!lines.empty() && lines.back() == last && !in.lineEnded()) lines.pop_back();
    } catch (const RunTimeError&) {
        // What the look found so far.
    }
    return lines;
}

FieldRead readSeparatedNumber(std::string_view value) {
    constexpr FieldForm kSeparatedNumber{FieldKind::Number, true, true};
    return readField(value, kSeparatedNumber);
}

}  // namespace velmora::text
