/*
 * Builds the fixed-column lines of attribute-table input files and writes them out. Each field
 * goes through place, which converts UTF-8 to CP932, cuts it to the field's byte width and pads it
 * with blanks. The line grows as needed, so columns between fields stay blank. attrHeaderLine,
 * attrTRow and attrDtRow each build one line this way. writeBulkAttrFile streams a header and then
 * rows drawn from a seeded Lcg, so the same options give the same bytes on every run.
 */
#include "tests/tools/gen/AttrFileGen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "platform/text/Cp932.h"
#include "platform/text/LineWriter.h"
#include "platform/text/Sjis.h"

namespace velmora::gen {

namespace {

// Places a UTF-8 value into `line` at 1-based byte `start`, padded with blanks to `width` bytes.
void place(std::string& line, int start, int width, std::string_view utf8, bool rightAligned) {
    std::string bytes(text::sjisByteCut(text::toCp932(utf8), 1, width));
    // The cut bytes never exceed the width, so the remainder is the padding: numbers put it in
    // front and texts after.
    std::string cell(static_cast<std::size_t>(width) - bytes.size(), ' ');
    cell = rightAligned ? cell + bytes : bytes + cell;
    std::size_t from = static_cast<std::size_t>(start - 1);
    // Growing the line with blanks first lets fields be placed in any order and leaves the columns
    // between fields blank.
    if (line.size() < from + cell.size()) line.resize(from + cell.size(), ' ');
    line.replace(from, cell.size(), cell);
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A small deterministic generator so that files are the same on every run and machine.
struct Lcg {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

constexpr std::array<std::string_view, 8> kWords = {"河川", "湖沼", "水系", "流域", "ﾃｰﾌﾞﾙ", "海岸線",
                                                    "Tokyo", "保安林"};

}  // namespace

std::string attrHeaderLine(const AttrHeader& h) {
    std::string line;
    place(line, 1, 3, "H", false);
    place(line, 4, 10, h.field2, false);
    place(line, 14, 10, h.dataCode, false);
    place(line, 24, 2, h.field4, false);
    place(line, 26, 4, h.year, false);
    place(line, 30, 4, h.number, true);
    place(line, 34, 8, std::to_string(h.recordCount), true);
    // With both counts zero the line stops at column 41, so a file without a joined ledger carries
    // no blank columns 42-57.
    if (h.tableLines > 0 || h.ledgerLines > 0) {
        place(line, 42, 8, std::to_string(h.tableLines), true);
        place(line, 50, 8, std::to_string(h.ledgerLines), true);
    }
    return line;
}

std::string attrTRow(const std::vector<AttrGenColumn>& columns, const std::vector<std::string>& values,
                     std::string_view kind) {
    if (values.size() != columns.size()) throw std::invalid_argument("attrTRow: one value per column");
    std::string line;
    place(line, 1, 3, kind, false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        place(line, columns[i].start, columns[i].width, values[i], columns[i].numeric);
    return line;
}

std::string attrDtRow(std::string_view attributeNumber, std::string_view lineCount, std::string_view title) {
    std::string line;
    place(line, 1, 3, "DT", false);
    place(line, 4, 10, attributeNumber, true);
    place(line, 14, 3, lineCount, true);
    place(line, 17, 20, title, false);
    // Unlike the header and T rows, the DT row drops its trailing blanks, so a short title ends
    // the line.
    return trimRight(std::move(line));
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    text::LineWriter out(path, text::LineWriter::Mode::Replace);
    for (const auto& l : lines) out.writeLine(l);
    out.close();
}

void writeBulkAttrFile(const std::string& path, const AttrBulkOptions& options) {
    if (options.ledger && (options.columns.size() < 2 || !options.columns[0].numeric || !options.columns[1].numeric))
        throw std::invalid_argument("writeBulkAttrFile: ledger rows need two numeric key columns");
    text::LineWriter out(path, text::LineWriter::Mode::Replace);
    AttrHeader header = options.header;
    // Each row adds one line (two with a ledger), plus one for the header itself: 500 rows with a
    // ledger give 1001.
    header.recordCount = options.rows * (options.ledger ? 2 : 1) + 1;
    out.writeLine(attrHeaderLine(header));
    Lcg rng{options.seed};
    std::vector<std::string> values(options.columns.size());
    for (long r = 0; r < options.rows; ++r) {
        for (std::size_t c = 0; c < options.columns.size(); ++c) {
            const AttrGenColumn& col = options.columns[c];
            if (col.numeric) {
                // Keys stay small enough for the ledger key (item 1's digits and three more) to be exact.
                std::uint32_t limit = 1;
                // Values have at most six digits: a column of width 8 gets values below 1,000,000,
                // and a width of 3 gets values below 1,000.
                for (int d = 0; d < std::min(col.width, 6); ++d) limit *= 10;
                // With a ledger, column 1 stays below 1000 so that its three-digit zero fill is
                // exact.
                values[c] = std::to_string((c == 1 && options.ledger) ? rng.next() % 1000 : rng.next() % limit);
            } else {
                values[c] = std::string(kWords[rng.next() % kWords.size()]) + std::to_string(r % 97);
            }
        }
        out.writeLine(attrTRow(options.columns, values));
        if (options.ledger) {
            std::string key = values[1];
            // Zero fill on the left to three digits: column 0 = 12 and column 1 = 7 give the
            // attribute number 12007.
            key.insert(0, 3 - std::min<std::size_t>(3, key.size()), '0');
            out.writeLine(attrDtRow(values[0] + key, "1", std::string("台帳") + std::to_string(r)));
        }
    }
    out.close();
}

}  // namespace velmora::gen
