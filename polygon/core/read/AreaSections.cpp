/*
 * Reads the sections of an area file against their stated line counts. For each record,
 * `next_record` peeks at where the next record begins without consuming it. The caller then reads
 * the record and checks its id through `earlier_record`. It answers with `repeat` or `conflict`,
 * and finally calls `took`. Once no record of the section follows, `end` refuses a stray line and
 * gathers the notices. Repeats are found by id and then by a digest of the record's bytes,
 * ignoring trailing padding.
 */
#include "polygon/core/read/AreaSections.h"

#include <functional>

#include "platform/text/Cp932.h"
#include "polygon/core/read/AreaRecordLayouts.h"

namespace ostrand {

namespace {

// The section's name as it appears in messages; an out-of-range value gives an empty name.
const char* part_name(AreaSection s) {
    switch (s) {
        case AreaSection::Nodes: return "ノード";
        case AreaSection::Links: return "リンク";
        case AreaSection::Areas: return "エリア";
        case AreaSection::Ledgers: return "エリア台帳";
    }
    return "";
}

// Blanks and tabs after a line's last field are padding, not bytes of the record.
std::string_view without_padding(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    return s.substr(0, end);
}

}  // namespace

// Matching uses the whole layout (text::hasKind), so a line whose first byte alone matches a kind
// is not taken.
bool begins_section_record(std::string_view line, AreaSection section) {
    switch (section) {
        case AreaSection::Nodes: return velmora::text::hasKind(line, area_layout::kNode);
        case AreaSection::Links: return velmora::text::hasKind(line, area_layout::kLink);
        case AreaSection::Areas: return velmora::text::hasKind(line, area_layout::kArea);
        case AreaSection::Ledgers: return velmora::text::hasKind(line, area_layout::kLedger);
    }
    return false;
}

// Trailing blanks and tabs are dropped first, so two lines that differ only in that padding digest
// alike.
std::size_t line_digest(std::string_view line) { return std::hash<std::string_view>()(without_padding(line)); }

// The running digest is multiplied before each line's hash is XORed in, so the order of the lines
// enters the result.
std::size_t add_digest(std::size_t digest, std::string_view more) {
    return digest * 1000003u ^ std::hash<std::string_view>()(without_padding(more));
}

SectionReading::SectionReading(AreaLineSource& in, AreaSection section, long stated)
    : in_(in), section_(section), stated_(stated) {}

bool SectionReading::next_record() {
    // An empty peek is the file's end; a line of another kind ends the section and is left in
    // place for whoever reads next.
    const std::string_view line = in_.peek_record();
    if (line.empty() || !begins_section_record(line, section_)) return false;
    // The peek counts the peeked line as the last one read, so this is the record's first line.
    record_line_ = in_.line_number();
    return true;
}

// Only own_lines_ is held against the count. With 10 stated and 8 taken, a further 3-line record
// makes 11 and throws; a repeat adds to lines_ alone.
void SectionReading::took(long lines, bool repeated) {
    lines_ += lines;
    if (!repeated) own_lines_ += lines;
    if (own_lines_ <= stated_) return;
    throw velmora::text::toCp932(in_.place_text(record_line_) + "レコードは2行目に記載の" + part_name(section_) +
                                 "の行数（" + std::to_string(stated_) + "）を超えています。");
}

void SectionReading::end(std::vector<std::string>& notices) {
    const std::string_view next = in_.peek_record();
    // The loop asks whether the next line begins a record of any later section; only a line that
    // begins none can be refused here.
    if (!next.empty()) {
        bool later = false;
        for (int s = static_cast<int>(section_) + 1; s <= static_cast<int>(AreaSection::Ledgers); ++s)
            later = later || begins_section_record(next, static_cast<AreaSection>(s));
        // A line in the place of this section's records fails as this section's reader; one after them
        // all, as the reader of the section that comes next (the last section's, after the ledgers).
        if (!later && (lines_ < stated_ || section_ == AreaSection::Ledgers)) in_.not_a_record(next);
    }
    const std::string file = in_.file_text();
    // One repeat names both of its lines. With more, only the first is named; for example,
    // repeats_ of 3 reads "ほか2件".
    if (repeats_ == 1)
        notices.push_back(in_.place_text(first_repeat_) + "レコードは" + std::to_string(first_repeated_) +
                          "行目と同じ内容の繰り返しのため、一度だけ変換しました。");
    if (repeats_ > 1)
        notices.push_back(in_.place_text(first_repeat_) + "レコードとほか" + std::to_string(repeats_ - 1) + "件の" +
                          part_name(section_) + "のレコードは、同じ内容のレコードが前にあるため一度だけ変換しました。");
    // lines_ counts repeats too, so repeated lines make up for a shortfall here, as they do in
    // cut().
    if (lines_ < stated_)
        notices.push_back(file + part_name(section_) + "の行数（" + std::to_string(lines_) + "）が2行目に記載の行数（" +
                          std::to_string(stated_) + "）より少なくなっています。ファイルが途中で切れている可能性があります。");
}

long SectionReading::earlier_record(const std::string& id, std::size_t digest, bool& same) {
    // Only the first record of an id is stored, with its line. Line numbers are 1-based, so 0 can
    // mean "none".
    const auto [it, first] = seen_.try_emplace(id, Seen{record_line_, digest});
    if (first) return 0;
    // `same` is set only when an earlier record exists, so callers must initialise it.
    same = it->second.digest == digest;
    return it->second.line;
}

void SectionReading::repeat(long earlier) {
    // The post-increment keeps the first repeat's lines for the notice; later repeats only add to
    // the count.
    if (repeats_++ == 0) {
        first_repeat_ = record_line_;
        first_repeated_ = earlier;
    }
}

void SectionReading::conflict(long earlier, const std::string& what, const std::string& id) const {
    throw velmora::text::toCp932(in_.place_text(record_line_) + "レコードは" + std::to_string(earlier) + "行目と同じ" +
                                 what + "（" + id + "）で内容が異なります。");
}

}  // namespace ostrand
