/*
 * Reads an area file line by line and turns every refusal into thrown CP932 text naming the file,
 * line and column. Two kinds of read share one state: read_limited caps a line at kLimit and, on
 * the end, a read error or an overlong line, sets the sticky failed_ flag for refuse_failed to
 * report later, while read_whole caps at kLongestLine and refuses an overlong line at once.
 * peek_record keeps one line in held_, and next returns that line before reading on. Wherever the
 * path cannot be written in CP932, the messages name the file without it.
 */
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
    // A lead byte 0x81 without its 0x40 partner, for example at the line's end, makes the line
    // count as content.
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
    // The message is built before opening, so a directory and an open failure both throw the same
    // text.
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
    // peek_record read this line with the kLongestLine bound, so it is handed back as it was read.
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
    // The offset is zero-based, so a NUL at offset 0 is reported as column 1.
    throw velmora::text::toCp932(place_text(reader_.lineNumber()) + std::to_string(at + 1) + "桁目にNUL文字があります。");
}

std::string_view AreaLineSource::read_limited() {
    // Once failed_ is set, every later call returns empty without reading. too_long_ keeps the
    // length from the first failure only.
    if (failed_ || !next(limited_, kLimit) || limited_.size() > kLimit) {
        if (!failed_ && limited_.size() > kLimit) too_long_ = limited_.size();
        failed_ = true;
        // The returned view points into limited_ and stays valid only until the next read.
        limited_.clear();
    }
    refuse_nul(limited_);
    return limited_;
}

std::string_view AreaLineSource::read_record() {
    for (;;) {
        const std::string_view line = read_limited();
        // Padding lines are skipped, and a failure ends the loop with an empty line.
        if (failed_ || !is_padding(line)) return line;
    }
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
    // Padding lines are not counted, so n counts records and not raw lines.
    for (long i = 0; i < n && read_whole_record(line); ++i) {
    }
}

std::string_view AreaLineSource::peek_record() {
    if (holding_) return held_;
    for (;;) {
        // Reaching the end here leaves failed_ unset, so a later read can still try the reader.
        if (failed_ || !next(held_, kLongestLine)) {
            held_.clear();
            return {};
        }
        // A line over the bound is not checked for NUL here, because read_whole refuses it by
        // length when next hands it back.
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
    // Only a message that starts with the full path prefix is rewritten, so other text passes
    // through unchanged.
    if (!velmora::text::canEncodeCp932(path) && text.starts_with(named)) text.replace(0, named.size(), "入力ファイルの ");
    throw velmora::text::toCp932(text);
}

void AreaLineSource::read_fields(velmora::text::RecordReading& reading, std::string_view line,
                                 std::size_t field_count) const {
    if (reading.read(line, line_width_, field_count)) return;
    refuse(velmora::text::recordFaultText(position(reader_.lineNumber()), reading.fault()));
}

void AreaLineSource::refuse_failed() const {
    // The length report replaces the end-of-file report, because refuse always throws.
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
    std::string text = place_text(reader_.lineNumber()) + "レコードが途中で切れています";
    std::string sizes;
    if (length != std::string::npos) sizes = "長さ" + std::to_string(length);
    // For length 40 and layout_end 52, this adds "（長さ40、項目の配置は52桁目まで）". A length of npos or a
    // layout_end of 0 leaves out its part.
    if (layout_end > 0) sizes += (sizes.empty() ? "" : "、") + std::string("項目の配置は") + std::to_string(layout_end) + "桁目まで";
    if (!sizes.empty()) text += "（" + sizes + "）";
    throw velmora::text::toCp932(text + "。");
}

}  // namespace ostrand
