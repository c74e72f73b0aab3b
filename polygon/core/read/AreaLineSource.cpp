#include "polygon/core/read/AreaLineSource.h"

#include <algorithm>
#include <filesystem>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/FieldReading.h"
#include "platform/text/RecordLayout.h"

namespace ostrand {

namespace {

// A line of nothing but blanks, tabs and full-width blanks (CP932 0x81 0x40), or of nothing.
bool is_padding(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ' || line[i] == '\t') continue;
        if (line[i] == '\x81' && i + 1 < line.size() && line[i + 1] == '\x40') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

AreaLineSource::AreaLineSource(const std::string& path) {
    std::error_code ec;
    const std::string failure = velmora::text::canEncodeCp932(path)
                                    ? velmora::text::toCp932("入力ファイル " + path + " を開けません。")
                                    : velmora::text::toCp932("入力ファイルを開けません。");
    if (std::filesystem::is_directory(path, ec)) throw failure;
    try {
        reader_.open(path);
    } catch (const velmora::RunTimeError&) {
        throw failure;
    }
}

// A read error ends the source like the end of the file does.
bool AreaLineSource::next(std::string& line, std::size_t limit) {
    if (holding_) {
        // Read whole (up to kLongestLine): a line longer than `limit` comes back longer, as the raw read
        // gives it, and the caller refuses it as it would have.
        holding_ = false;
        line.swap(held_);
        return true;
    }
    try {
        return reader_.next(line, limit);
    } catch (const velmora::RunTimeError&) {
        return false;
    }
}

void AreaLineSource::refuse_nul(std::string_view line) const {
    const std::size_t at = velmora::text::nulOffset(line);
    if (at == std::string_view::npos) return;
    throw velmora::text::toCp932(place_text(reader_.lineNumber()) + std::to_string(at + 1) + "桁目にNUL文字があります。");
}

std::string_view AreaLineSource::read_limited() {
    if (failed_ || !next(limited_, kLimit) || limited_.size() > kLimit) {
        if (!failed_ && limited_.size() > kLimit) too_long_ = limited_.size();
        failed_ = true;
        limited_.clear();
    }
    refuse_nul(limited_);
    return limited_;
}

std::string_view AreaLineSource::read_record() {
    for (;;) {
        const std::string_view line = read_limited();
        if (failed_ || !is_padding(line)) return line;
    }
}

std::string_view AreaLineSource::read_entries(int n, std::size_t width) {
    joined_.clear();
    segments_.clear();
    for (int left = n; left > 0; left -= 5) {
        const std::string_view line = read_limited();
        const std::size_t entries = static_cast<std::size_t>(left < 5 ? left : 5) * width;
        std::size_t end = line.size();
        while (end > entries && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
        // After the last of the entries its record states, anything but padding is an entry more than
        // stated (a vertex after a link's count): read by the count alone it was dropped in silence.
        if (left <= 5 && end > entries)
            throw velmora::text::toCp932(place_text(reader_.lineNumber()) + std::to_string(entries + 1) +
                                         "桁目に、レコードに記載の個数（" + std::to_string(n) + "）を超えるデータがあります。");
        segments_.push_back({joined_.size(), end, reader_.lineNumber()});
        joined_.append(line.data(), end);
        if (end < entries) joined_.append(entries - end, ' ');
    }
    return joined_;
}

bool AreaLineSource::read_whole(std::string& line) {
    if (failed_ || !next(line, kLongestLine)) {
        failed_ = true;
        line.clear();
        return false;
    }
    // The read stops one byte past the bound: the line's own length is not known.
    if (line.size() > kLongestLine)
        refuse("入力ファイル " + velmora::text::positionText(position(reader_.lineNumber())) + "が長すぎます（" +
               std::to_string(kLongestLine) + "バイトを超えています）。");
    refuse_nul(line);
    return true;
}

bool AreaLineSource::read_whole_record(std::string& line) {
    while (read_whole(line))
        if (!is_padding(line)) return true;
    return false;
}

void AreaLineSource::skip_lines(long n) {
    std::string line;
    for (long i = 0; i < n && read_whole_record(line); ++i) {
    }
}

std::string_view AreaLineSource::peek_record() {
    if (holding_) return held_;
    for (;;) {
        if (failed_ || !next(held_, kLongestLine)) {
            held_.clear();
            return {};
        }
        if (held_.size() <= kLongestLine) refuse_nul(held_);
        if (!is_padding(held_)) break;
    }
    holding_ = true;
    return held_;
}

std::string AreaLineSource::file_text() const {
    const std::string& path = reader_.path();
    return velmora::text::canEncodeCp932(path) ? "入力ファイル " + path + " の" : std::string("入力ファイルの");
}

std::string AreaLineSource::place_text(long line) const {
    const std::string& path = reader_.path();
    std::string text = velmora::text::canEncodeCp932(path) ? "入力ファイル " + path + " の " : "入力ファイルの ";
    return text + std::to_string(line) + "行目の";
}

void AreaLineSource::refuse(std::string text) const {
    // As place_text names a place whose path CP932 cannot hold.
    const std::string& path = reader_.path();
    const std::string named = "入力ファイル " + path + " の ";
    if (!velmora::text::canEncodeCp932(path) && text.starts_with(named)) text.replace(0, named.size(), "入力ファイルの ");
    throw velmora::text::toCp932(text);
}

void AreaLineSource::read_fields(velmora::text::RecordReading& reading, std::string_view line) const {
    if (reading.read(line, line_width_)) return;
    refuse(velmora::text::recordFaultText(position(reader_.lineNumber()), reading.fault()));
}

void AreaLineSource::refuse_failed() const {
    if (too_long_ > 0)
        refuse(velmora::text::tooLongText(position(reader_.lineNumber()), too_long_, static_cast<long>(kLimit)));
    refuse(file_text() + "レコードの途中でファイルが終わっています。ファイルが途中で切れている可能性があります。");
}

void AreaLineSource::not_a_record(std::string_view line) const {
    refuse(velmora::text::notRecordText(position(reader_.lineNumber()), line.substr(0, std::min<std::size_t>(line.size(), 3))));
}

void AreaLineSource::ended_inside(long first_line, long lines) const {
    refuse(place_text(first_line) + "レコードは" + std::to_string(lines) +
           "行からなりますが、その途中でファイルが終わっています。ファイルが途中で切れている可能性があります。");
}

void AreaLineSource::cut_short(std::size_t length, std::size_t layout_end) const {
    cut_short_on(reader_.lineNumber(), length, layout_end);
}

void AreaLineSource::cut_short_on(long line, std::size_t length, std::size_t layout_end) const {
    std::string text = place_text(line) + "レコードが途中で切れています";
    std::string sizes;
    if (length != std::string::npos) sizes = "長さ" + std::to_string(length);
    if (layout_end > 0) sizes += (sizes.empty() ? "" : "、") + std::string("項目の配置は") + std::to_string(layout_end) + "桁目まで";
    if (!sizes.empty()) text += "（" + sizes + "）";
    throw velmora::text::toCp932(text + "。");
}

const AreaLineSource::Segment& AreaLineSource::segment_of(std::size_t pos) const {
    auto s = segments_.rbegin();
    while (s + 1 != segments_.rend() && s->offset > pos) ++s;
    return *s;
}

std::string_view AreaLineSource::own_field(std::string_view text, std::size_t pos, std::size_t len) const {
    const std::string_view f = field(text, pos, len);
    if (text.data() != joined_.data() || segments_.empty()) return f;
    const Segment& s = segment_of(pos);
    const std::size_t own_end = s.offset + s.length;
    return pos >= own_end ? f.substr(0, 0) : f.substr(0, own_end - pos);
}

void AreaLineSource::field_cut_short(std::string_view text, std::size_t pos, std::size_t len) const {
    if (text.data() == joined_.data() && !segments_.empty()) {
        const Segment& s = segment_of(pos);
        cut_short_on(s.line, s.length, pos - s.offset + len);
    }
    cut_short(text.size(), pos + len);
}

std::pair<long, std::size_t> AreaLineSource::place_of(std::string_view text, std::size_t pos) const {
    if (text.data() == joined_.data() && !segments_.empty()) {
        const Segment& s = segment_of(pos);
        return {s.line, pos - s.offset};
    }
    return {reader_.lineNumber(), pos};
}

void AreaLineSource::out_of_domain(std::string_view text, std::size_t pos, std::string_view value) const {
    const auto [line, column] = place_of(text, pos);
    // A code's digits alone reach here: ASCII, shown as they stand.
    throw velmora::text::toCp932(place_text(line) + std::to_string(column + 1) + "桁目からのコード「" + std::string(value) +
                                 "」はありえない値です。");
}

void AreaLineSource::not_a_number(std::string_view text, std::size_t pos, std::string_view value) const {
    const auto [line, column] = place_of(text, pos);
    // A value that is no CP932 text (a garbled byte) is shown with "?" for each byte other than printable
    // ASCII, so that the failure text can still be shown and logged.
    const std::size_t from = value.find_first_not_of(" \t"), to = value.find_last_not_of(" \t");
    value = from == std::string_view::npos ? std::string_view() : value.substr(from, to + 1 - from);
    std::string shown = velmora::text::fromCp932(value);
    if (shown.find("\uFFFD") != std::string::npos || !velmora::text::canEncodeCp932(shown)) {
        shown.clear();
        for (const char c : value) shown += c >= 0x20 && c < 0x7F ? c : '?';
    }
    throw velmora::text::toCp932(place_text(line) + std::to_string(column + 1) + "桁目からの値「" + shown +
                                 "」が数値ではありません。");
}

}  // namespace ostrand
