#pragma once
// Lines of an area file as the readers take them. A line ends at CR LF, CR or LF. Record lines of links
// and areas are read as by a 128-byte line buffer: a line longer than 127 bytes fails the source, after
// which every limited read yields an empty line (the next record check then reports the file) and every
// whole read fails. No line is read further than kLongestLine bytes: a longer one is no line of an area
// file (a file without line ends would otherwise be read whole into memory).
//
// A line made only of 0x1A (the old end-of-file mark, which some tools repeat or leave inside a file) is
// no data wherever it stands: the line reader gives none, so it counts for no record.
//
// Fields are cut from the lines at fixed byte columns (`field`); a field that starts beyond the end of its
// line means the line was cut short, which fails the file with a text naming the file and the line. A line
// that holds a NUL byte fails the file, naming the file, the line and the column.
#include <string>
#include <string_view>

#include "platform/text/LineReader.h"
#include "platform/text/RecordLayout.h"


namespace ostrand {

class AreaLineSource {
public:
    // Throws "入力ファイル <path> を開けません。" (CP932) when the file cannot be opened.
    explicit AreaLineSource(const std::string& path);

    // A record line of at most kLimit bytes, valid until the next read; empty once the source has failed
    // or ended.
    std::string_view read_limited();
    // read_limited past lines of padding alone (blanks, tabs, full-width blanks, or nothing), which stand
    // between records as no data: where a record begins.
    std::string_view read_record();
    // A line of up to kLongestLine bytes; false when the source has failed or ended. Throws the refusal of
    // a longer line naming file and line ("…のN行目が長すぎます（1024バイトを超えています）。").
    bool read_whole(std::string& line);
    // read_whole past lines of padding alone, as read_record.
    bool read_whole_record(std::string& line);
    // Passes over n lines (node records), lines of padding alone not counted; stops at the end of the
    // file. Throws like read_whole.
    void skip_lines(long n);
    // The line where the next record begins (lines of padding alone passed over), read whole but left for
    // the next read to take, as it would have read it; empty at the end of the file. Its first bytes tell
    // which record comes next, so that each section of a file is read as far as its records go, whatever
    // the counts line says.
    std::string_view peek_record();
    bool failed() const { return failed_; }
    // Throws why the source failed where a record line was to come: a line longer than kLimit
    // (text::tooLongText), else the file's end before the record's lines (ended_inside).
    [[noreturn]] void refuse_failed() const;
    // Throws the refusal of the line last read (or peeked at) as no record of the file
    // (text::notRecordText, its first three bytes shown).
    [[noreturn]] void not_a_record(std::string_view line) const;
    // Throws the refusal of a record begun at `first_line` whose lines (`lines`, as it states them) the file
    // ends before.
    [[noreturn]] void ended_inside(long first_line, long lines) const;
    // The line last read (or peeked at), 1-based.
    long line_number() const { return reader_.lineNumber(); }
    const std::string& path() const { return reader_.path(); }

    // The bytes (pos, len) of a text this source gave (a line, or the lines of a ledger record joined), cut as a
    // bounds-checked substring cuts: len counts to the end when the text is shorter, and a field that
    // starts exactly at the end is empty. One that starts beyond the end throws cut_short.
    std::string_view field(std::string_view text, std::size_t pos, std::size_t len) const {
        if (pos > text.size()) cut_short(text.size(), pos + len);
        return text.substr(pos, len);
    }
    // Throws the failure of a record that ends before a column it needs: "入力ファイル <path> の N行目のレコードが
    // 途中で切れています（長さL、項目の配置はE桁目まで）。" (CP932), N the line last read, L the length of the
    // text, E the last column of the field (each left out when not known: npos, 0). A path that CP932
    // cannot hold is left out of the text; the job's failure box then names the file and line after it.
    [[noreturn]] void cut_short(std::size_t length, std::size_t layout_end) const;
    // "入力ファイル <path> の N行目の" (UTF-8; the path left out when CP932 cannot hold it).
    std::string place_text(long line) const;
    // "入力ファイル <path> の" (UTF-8; "入力ファイルの" when CP932 cannot hold the path).
    std::string file_text() const;

    // The line width the header states (text::statedLineWidth), which limits every record of the file.
    void set_line_width(long width) { line_width_ = width; }
    // Reads the record line last read against its layout (kind, length, every field, or the first
    // `field_count`: a further line's stated entries), once: a record that does not match it fails the file
    // naming the line and the column (text::recordFaultText, CP932).
    void read_fields(velmora::text::RecordReading& reading, std::string_view line,
                     std::size_t field_count = velmora::text::RecordReading::kAllFields) const;

    static constexpr std::size_t kLimit = 127;
    // The longest line any reader of an area file takes whole (header, counts, node and ledger lines are
    // far shorter: fixed columns of some 130 bytes at most), with a wide margin.
    static constexpr std::size_t kLongestLine = 1024;

private:
    bool next(std::string& line, std::size_t limit);
    // A refusal text (UTF-8, naming a place as text::positionText does) thrown in CP932; a path CP932
    // cannot hold is left out, as place_text leaves it.
    [[noreturn]] void refuse(std::string text) const;
    velmora::text::ReadPosition position(long line) const { return {reader_.path(), line}; }
    // Refuses a line that holds a NUL byte, naming the line and the column.
    void refuse_nul(std::string_view line) const;

    velmora::text::LineReader reader_;
    std::string limited_;  // the line read_limited gave last
    bool failed_ = false;
    std::size_t too_long_ = 0;  // the length of the line past kLimit that failed the source; 0: none
    long line_width_ = 0;
    std::string held_;         // the line peek_record read, until the next read takes it
    bool holding_ = false;
};

}  // namespace ostrand
