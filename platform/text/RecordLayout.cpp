#include "platform/text/RecordLayout.h"

#include <algorithm>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Sjis.h"

namespace velmora::text {

namespace {

bool isPadding(char c) { return c == ' ' || c == '\t'; }

FieldForm formOf(const LayoutField& f) {
    switch (f.kind) {
        case ValueKind::Number: return {FieldKind::Number, f.sign, false};
        case ValueKind::Coordinate:
        case ValueKind::CodeOrName: return kNumberField;
        case ValueKind::Code: return kCodeField;
        case ValueKind::Text: break;
    }
    return kTextField;
}

// A field whose bytes are cut as a text's: a text, and a code item, which may hold a name.
bool cutAsText(const LayoutField& f) { return f.kind == ValueKind::Text || f.kind == ValueKind::CodeOrName; }

// A code item without an ASCII digit holds a name, whatever bytes it is written in (a full-width digit, a
// kanji, a mark).
bool holdsName(const LayoutField& f, std::string_view cut) {
    return f.kind == ValueKind::Text ||
           (f.kind == ValueKind::CodeOrName && cut.find_first_of("0123456789") == std::string_view::npos);
}

std::string place(const ReadPosition& at) { return "入力ファイル " + positionText(at); }

}  // namespace

bool hasKind(std::string_view line, const RecordLayout& layout) {
    const std::string_view kind = layout.kind;
    const std::size_t from = static_cast<std::size_t>(layout.kindStart - 1);
    if (line.size() < from + kind.size() || line.compare(from, kind.size(), kind) != 0) return false;
    const std::size_t end = std::min(line.size(), from + static_cast<std::size_t>(layout.kindWidth));
    for (std::size_t i = from + kind.size(); i < end; ++i)
        if (line[i] != ' ') return false;
    return true;
}

RecordReading::RecordReading(const RecordLayout& layout, std::vector<LayoutField> fields)
    : ownFields_(std::move(fields)), layout_(layout), fields_(ownFields_.size()), numbers_(ownFields_.size()) {
    layout_.fields = ownFields_;
    reach_ = reachOf(layout_);
}

long RecordReading::reachOf(const RecordLayout& layout) {
    long reach = 0;
    for (const LayoutField& f : layout.fields)
        if ((f.kind == ValueKind::Number && (f.sign || f.reached)) || f.kind == ValueKind::Coordinate)
            reach = std::max(reach, f.end());
    return reach;
}

bool RecordReading::cutAtFileEnd() const {
    switch (fault_.kind) {
        case RecordFaultKind::None:
            if (static_cast<long>(length_) >= reach_) return false;
            break;
        case RecordFaultKind::Cut:
        case RecordFaultKind::Short: break;
        default: return false;
    }
    return lastLineUnended();
}

std::string_view RecordReading::cutField(std::string_view record, const SjisColumns& columns, bool singleBytes,
                                         const LayoutField& f) const {
    if (layout_.cut == LayoutCut::Character) return columns.cut(f.start, f.width);
    // A number's bytes as they stand: half a double-byte character there is damage, not a shorter cut.
    if (singleBytes || !cutAsText(f))
        return singleByteCut(record, static_cast<std::size_t>(f.start - 1), static_cast<std::size_t>(f.width));
    return sjisByteCut(record, f.start, f.width);
}

std::string_view RecordReading::cut(std::string_view record, std::size_t i) const {
    return cutField(record, SjisColumns(record), false, layout_.fields[i]);
}

bool RecordReading::fail(RecordFaultKind kind, long column, std::string_view value, long layoutEnd) {
    // A record that lost bytes inside is told as that, whatever field they moved; a line that ends inside
    // a field begun or before one that must be there was cut, and is told so.
    if (lostFrom_ > 0 && kind != RecordFaultKind::Cut)
        fault_ = {RecordFaultKind::Short, static_cast<long>(length_), {}, length_, lostFrom_};
    else
        fault_ = {kind, column, value, length_, layoutEnd};
    return false;
}

bool RecordReading::readField(std::size_t i, std::string_view cut, bool endsInside) {
    const LayoutField& f = layout_.fields[i];
    FieldRead& r = fields_[i];
    numbers_[i] = 0;
    if (cutAsText(f)) {
        r = {FieldState::Value, cut, 0, cut};
        if (const std::size_t at = controlOffset(cut); at != std::string_view::npos)
            return fail(RecordFaultKind::Control, f.start + static_cast<long>(at));
        if (holdsName(f, cut)) return true;
    }
    // What nearly every field of a sound file holds, digits alone with blanks around them, is judged and
    // read to its value in one pass: the store takes the value from here.
    if (!endsInside) {
        std::uint64_t whole = 0;
        const std::string_view digits =
            plainDigits(cut, f.kind == ValueKind::Code ? FieldKind::Code : FieldKind::Number, whole);
        if (!digits.empty()) {
            r = {FieldState::Value, digits, 0, cut};
            numbers_[i] = static_cast<std::int64_t>(whole);
            if (f.kind == ValueKind::Code && f.domain && !f.domain(digits))
                return fail(RecordFaultKind::Domain, f.start, digits);
            return true;
        }
    }
    r = text::readField(cut, formOf(f), endsInside);
    switch (r.state) {
        case FieldState::Value: {
            if (f.kind == ValueKind::Code && f.domain && !f.domain(r.value))
                return fail(RecordFaultKind::Domain, f.start, r.value);
            std::string_view v = r.value;
            const bool negative = !v.empty() && v.front() == '-';
            if (negative) v.remove_prefix(1);
            std::uint64_t n = 0;
            for (const char c : v) n = n * 10 + static_cast<std::uint64_t>(c - '0');
            numbers_[i] = negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
            return true;
        }
        case FieldState::Blank:
            if (f.kind != ValueKind::Coordinate) return true;
            return endsInside ? fail(RecordFaultKind::Cut, f.start, {}, f.end())
                              : fail(RecordFaultKind::NotNumber, f.start, trimBlanks(cut));
        case FieldState::NotNumber:
            if (f.kind == ValueKind::Number && !f.noMark) return true;
            return fail(RecordFaultKind::NotNumber, f.start, r.value);
        case FieldState::Cut: return fail(RecordFaultKind::Cut, f.start, r.value, f.end());
        case FieldState::Damaged: return fail(RecordFaultKind::NotNumber, f.start, r.value);
    }
    return true;
}

bool RecordReading::read(std::string_view record, long lineWidth, std::size_t fieldCount) {
    fault_ = {};
    fieldsRead_ = 0;
    lostFrom_ = 0;
    const std::size_t count = std::min(fieldCount, layout_.fields.size());
    const bool byChar = layout_.cut == LayoutCut::Character;
    const SjisColumns columns(record);
    length_ = byChar ? columns.charCount() : record.size();
    const bool singleBytes = !byChar && singleBytesOnly(record);

    if (const std::size_t at = nulOffset(record); at != std::string_view::npos)
        return fail(RecordFaultKind::Nul,
                    static_cast<long>(byChar ? sjisCharCount(record.substr(0, at)) : at) + 1);
    if (!layout_.kind.empty() && !hasKind(record, layout_))
        return fail(RecordFaultKind::Kind, layout_.kindStart,
                    record.substr(0, std::min<std::size_t>(record.size(), layout_.kindStart - 1 + layout_.kindWidth)));

    // Trimming takes every blank at the end: a short record ending in one lost bytes inside (an item's
    // padding, a digit, a whole item), and its later fields moved into their neighbours' columns: a fault
    // of a field it moved is told as that loss (fail). The further lines of a record (vertex and reference
    // lines, read for their first fields) are as long as the entries they hold, padded or not, a blank mesh
    // code ending a reference line; a kind that reaches its length is cut wherever it ends sooner (below).
    const long fullLength = fieldCount != kAllFields || layout_.reachesLength ? 0
                            : !layout_.kind.empty() && layout_.length > 0    ? layout_.length
                                                                             : fullLength_;
    if (fullLength > 0 && static_cast<long>(length_) < fullLength && !record.empty() && record.back() == ' ')
        lostFrom_ = fullLength;

    // Blanks and tabs that end a line are padding wherever they stand: no byte of data.
    const std::size_t dataBytes = record.find_last_not_of(" \t") + 1;
    const bool straddles = !byChar && !singleBytes;
    if (straddles) {
        trail_.assign(record.size(), 0);
        for (std::size_t i = 0; i < record.size(); ++i)
            if (isSjisLeadByte(static_cast<unsigned char>(record[i])) && i + 1 < record.size()) trail_[++i] = 1;
    }
    const auto straddled = [&](long column) {
        return column >= 1 && static_cast<std::size_t>(column) <= record.size() && trail_[static_cast<std::size_t>(column - 1)];
    };
    for (std::size_t i = 0; i < count; ++i) {
        const LayoutField& f = layout_.fields[i];
        const bool endsInside = static_cast<long>(length_) < f.end();
        // A character across either edge of a text would be dropped from its cut: the record is shifted.
        if (straddles && cutAsText(f))
            for (const long edge : {f.start, f.start + f.width})
                if (straddled(edge)) return fail(RecordFaultKind::Straddle, edge);
        std::string_view cut = cutField(record, columns, singleBytes, f);
        // A text that ends the line's data keeps no tab of the padding after it (a tab an editor put after
        // a trimmed line is no character of the text).
        if (cutAsText(f) && cut.data() >= record.data() && cut.data() <= record.data() + record.size()) {
            const std::size_t offset = static_cast<std::size_t>(cut.data() - record.data());
            const std::size_t from = offset >= dataBytes ? 0 : dataBytes - offset;
            if (from < cut.size() && cut.find('\t', from) != std::string_view::npos)
                cut = cut.substr(0, from);
        }
        if (!readField(i, cut, endsInside)) return false;
        if (endsInside && f.whole && i > 0 && fields_[i - 1].state != FieldState::Blank)
            return fail(RecordFaultKind::Cut, f.start, {}, f.end());
        fieldsRead_ = i + 1;
    }
    if (lostFrom_ > 0) return fail(RecordFaultKind::Short, static_cast<long>(length_), {}, lostFrom_);
    if (layout_.reachesLength && fieldCount == kAllFields && static_cast<long>(length_) < layout_.length)
        return fail(RecordFaultKind::Cut, static_cast<long>(length_) + 1, {}, layout_.length);

    // The fields first: a byte too many is told at the first field it shifted. Then the record's end: its
    // stated length, or the end of the fields that count.
    long fieldsEnd = 0;
    for (std::size_t i = 0; i < count; ++i) fieldsEnd = std::max(fieldsEnd, layout_.fields[i].end());
    // A line width short of the fields is another figure than a width: no limit of its own.
    long recordEnd = layout_.length > 0 ? layout_.length : lineWidth >= fieldsEnd ? lineWidth : 0;
    if (fieldCount != kAllFields) recordEnd = fieldsEnd;
    if (lineWidth < fieldsEnd) lineWidth = 0;
    const long dataLength =
        static_cast<long>(byChar && dataBytes < record.size() ? sjisCharCount(record.substr(0, dataBytes))
                                                              : (byChar ? length_ : dataBytes));
    const long limit = std::max(lineWidth, recordEnd);
    if (limit > 0 && dataLength > limit) return fail(RecordFaultKind::TooLong, limit + 1, {}, limit);
    if (recordEnd > 0 && dataLength > recordEnd) {
        const std::string_view rest =
            byChar ? columns.cut(recordEnd + 1, -1) : record.substr(static_cast<std::size_t>(recordEnd));
        const auto firstData = std::find_if_not(rest.begin(), rest.end(), isPadding);
        if (firstData != rest.end()) {
            const std::string_view blanks(rest.begin(), firstData);
            const long column = recordEnd + 1 + static_cast<long>(byChar ? sjisCharCount(blanks) : blanks.size());
            return fail(RecordFaultKind::TooLong, column, {}, recordEnd);
        }
    }
    return true;
}

std::string RecordReading::faultText() const {
    const auto at = lastReadPosition();
    return recordFaultText(at ? *at : ReadPosition{}, fault_);
}

std::string notRecordText(const ReadPosition& at, std::string_view kindColumns) {
    return place(at) + "はこのファイルのレコードではありません（1桁目からの種別「" + shownValue(kindColumns) + "」）。";
}

std::string controlText(const ReadPosition& at, long column) {
    return place(at) + "の" + std::to_string(column) + "桁目に制御文字があります。";
}

bool isMeshCode(std::string_view digits) {
    if (digits.size() < 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto two = [&](std::size_t i) { return (digits[i] - '0') * 10 + (digits[i + 1] - '0'); };
    if (two(0) < 30 || two(0) > 68 || two(2) < 22 || two(2) > 54) return false;
    for (std::size_t i = 4; i < std::min<std::size_t>(digits.size(), 6); ++i)
        if (digits[i] > '7') return false;
    return true;
}

std::string domainText(const ReadPosition& at, long column, std::string_view value) {
    return place(at) + "の" + std::to_string(column) + "桁目からのコード「" + shownValue(value) +
           "」はありえない値です。";
}

long StatedLineWidth::limitFor(const ReadPosition& at, long dataLength) {
    if (limit_ < 0) {
        limit_ = stated_ > 0 && dataLength <= stated_ ? stated_ : 0;
        if (limit_ == 0 && stated_ > 0) {
            firstPast_ = at;
            firstPastLength_ = dataLength;
        }
    } else if (firstPast_.line != 0 && dataLength <= stated_) {
        throw RunTimeError(err::InputRefused, tooLongText(firstPast_, static_cast<std::size_t>(firstPastLength_), stated_));
    }
    return limit_;
}

std::string tooLongText(const ReadPosition& at, std::size_t length, long limit) {
    return place(at) + "のレコードが長すぎます（長さ" + std::to_string(length) + "、レコードは" + std::to_string(limit) +
           "桁目まで）。";
}

std::string straddleText(const ReadPosition& at, long column) {
    return place(at) + "の" + std::to_string(column) + "桁目で2バイト文字が項目の境目をまたいでいます（レコードの桁がずれています）。";
}

std::string shortText(const ReadPosition& at, std::size_t length, long fullLength) {
    return place(at) + "のレコードが短すぎます（長さ" + std::to_string(length) + "、このファイルのレコードは" +
           std::to_string(fullLength) + "桁）。途中の文字が抜けています。";
}

void KeptLength::note(std::string_view record, LayoutCut cut) {
    if (record.empty() || record.back() != ' ') return;
    const long length = static_cast<long>(cut == LayoutCut::Character ? sjisCharCount(record) : record.size());
    for (auto& [l, n] : counts_)
        if (l == length) {
            ++n;
            return;
        }
    // Any file keeps a handful; beyond that the lengths tell nothing a count could settle.
    if (counts_.size() < 64) counts_.emplace_back(length, 1);
}

long KeptLength::length() const {
    long best = 0, most = 0;
    for (const auto& [l, n] : counts_)
        if (n > most || (n == most && l > best)) {
            best = l;
            most = n;
        }
    return best;
}

long keptLength(const std::string& path, const RecordLayout& layout, std::uint64_t from) {
    const ReadPositionKept position;
    KeptLength kept;
    try {
        LineReader in;
        in.open(path, LineReader::Accept::RegularFile, from);
        for (std::string line; in.next(line);)
            if (hasKind(line, layout)) kept.note(line, layout.cut);
        in.finish();
    } catch (const RunTimeError&) {
    }
    return kept.length();
}

std::string recordFaultText(const ReadPosition& at, const RecordFault& fault) {
    switch (fault.kind) {
        case RecordFaultKind::None: return {};
        case RecordFaultKind::Kind: return notRecordText(at, fault.value);
        case RecordFaultKind::TooLong: return tooLongText(at, fault.length, fault.layoutEnd);
        case RecordFaultKind::NotNumber: return notNumberText(at, fault.column, fault.value);
        case RecordFaultKind::Cut: return cutRecordText(at, fault.length, fault.layoutEnd);
        case RecordFaultKind::Nul: return nulText(at, fault.column);
        case RecordFaultKind::Control: return controlText(at, fault.column);
        case RecordFaultKind::Domain: return domainText(at, fault.column, fault.value);
        case RecordFaultKind::Straddle: return straddleText(at, fault.column);
        case RecordFaultKind::Short: return shortText(at, fault.length, fault.layoutEnd);
    }
    return {};
}

}  // namespace velmora::text
