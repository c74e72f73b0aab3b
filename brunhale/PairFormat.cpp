/*
 * Reads the two files of the pair one non-blank line at a time and turns each failure into a
 * Failure that names the file and the line. HeaderFileReader reads the header block in its
 * constructor; each call to next() then parses one record block into a RecordBlock that the caller
 * reuses. CoordinateFileReader always reads one LINKIDX line ahead and keeps its id as pending;
 * takeList and appendList read LINKDATA lines up to the next LINKIDX, which becomes the pending
 * one. The KeyLine and values_ views point into line_, so they are valid only until the next line
 * is read.
 */
#include "brunhale/PairFormat.h"

#include <algorithm>
#include <charconv>

#include "brunhale/Failure.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/DbaseField.h"
#include "platform/text/PairValueComma.h"

namespace velmora::brunhale {

namespace {

template <typename Int>
bool parseInt(std::string_view text, Int& value) {
    // Blanks are trimmed and one leading '+' is dropped, because from_chars does not accept it;
    // the whole text must be used. For example, " +12 " gives 12, while "12a", "" and a value too
    // large for Int give false.
    text = text::trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A key or value of the pair (CP932) shown in a message (UTF-8): at most 24 characters of it, read as the
// converters wrote it, so a Japanese value reads as itself; a control character or a byte that is no
// CP932 becomes '?'.
std::string shown(std::string_view s) {
    // A CP932 character takes at most two bytes, so 48 bytes hold at least the 24 characters
    // shown.
    constexpr std::size_t kChars = 24, kBytes = 2 * kChars;
    const std::string utf8 = text::fromCp932(s.substr(0, kBytes));
    std::string out;
    std::size_t chars = 0, i = 0;
    for (; i < utf8.size() && chars < kChars; ++chars) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The length of each decoded character is taken from its lead byte, so the loop counts
        // characters and not bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string_view ch = std::string_view(utf8).substr(i, length);
        i += ch.size();
        out += (lead < 0x20 || lead == 0x7F || ch == "\xEF\xBF\xBD") ? std::string_view("?") : ch;
    }
    // With 30 ASCII bytes, the loop stops at 24 characters with i at 24 of 30, so "..." is
    // appended; input cut at 48 bytes also gets it.
    if (i < utf8.size() || s.size() > kBytes) out += "...";
    return out;
}

// Any RunTimeError from open becomes PairMissing: FileNotFound is reported as "not found", and
// every other error as "cannot be opened".
void openPairFile(text::LineReader& reader, const std::string& path, const char* name) {
    try {
        // The description is the program's own: a pipe feeding it is taken as well.
        reader.open(path, text::LineReader::Accept::AnyFile);
    } catch (const RunTimeError& e) {
        if (e.number() == err::FileNotFound)
            throw Failure(ExitCode::PairMissing, std::string(name) + " not found: " + path);
        throw Failure(ExitCode::PairMissing, std::string(name) + " cannot be opened: " + path);
    }
}

// Commas of the pair stand a few bytes apart: a plain walk finds the next one sooner than memchr, whose
// set-up costs more than such a short search.
std::size_t findComma(std::string_view s, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] == ',') return i;
    return std::string_view::npos;
}

constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1) - 1;

// Returns false only at the end of the file. A read error that happens midway is also reported as
// PairMissing, not as Malformed.
bool readLine(text::LineReader& reader, std::string& line, const char* name) {
    try {
        // Blank lines carry nothing and are passed over. The raw read: the description is the program's
        // own file, whose checks are Brunhale's (a value that is no CP932 text is refused by its line).
        while (reader.next(line, kWholeLine))
            if (!line.empty()) return true;
        return false;
    } catch (const RunTimeError&) {
        throw Failure(ExitCode::PairMissing, std::string(name) + " cannot be read");
    }
}

}  // namespace

// Only the key is trimmed and rest keeps its blanks: "LINKNO, 5" gives the key "LINKNO" and the
// rest " 5". Without a comma, rest is empty and hasComma is false.
KeyLine splitKey(std::string_view line) {
    KeyLine k;
    std::size_t comma = findComma(line);
    if (comma == std::string_view::npos) {
        k.key = text::trimBlanks(line);
    } else {
        k.key = text::trimBlanks(line.substr(0, comma));
        k.rest = line.substr(comma + 1);
        k.hasComma = true;
    }
    return k;
}

// n commas give n+1 views into rest: "a,,b" gives "a", "" and "b", and a trailing comma gives a
// trailing empty value.
void splitValues(std::string_view rest, std::vector<std::string_view>& out) {
    // A comma byte is never the second byte of a CP932 character, so splitting bytes is safe.
    out.clear();
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = findComma(rest, from);
        if (comma == std::string_view::npos) {
            out.push_back(rest.substr(from));
            return;
        }
        out.push_back(rest.substr(from, comma - from));
        from = comma + 1;
    }
}

// When the marker byte is absent, the views point into rest and decoded is left untouched.
void splitItemValues(std::string_view rest, std::string& decoded, std::vector<std::string_view>& out) {
    if (rest.find(text::PairValueComma) == std::string_view::npos) {
        splitValues(rest, out);
        return;
    }
    // One byte stands for one, so the values keep their places in the decoded copy.
    decoded.assign(rest);
    // The copy is split before the marker is replaced, so only the line's real commas split
    // values. Replacing one byte with one byte keeps every view in place.
    splitValues(decoded, out);
    std::replace(decoded.begin(), decoded.end(), text::PairValueComma, ',');
}

// One pair of quotes is removed and the text is trimmed again, so "\" 12.5 \"" reads as 12.5.
bool parseCoordinate(std::string_view t, double& value) {
    t = text::trimBlanks(t);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = text::trimBlanks(t.substr(1, t.size() - 2));
    try {
        // A throw from readNumber becomes false, so each caller reports its own message with the
        // file and line.
        return text::readNumber(t, value);
    } catch (const RunTimeError&) {
        return false;
    }
}

// ---- header file ----

HeaderFileReader::HeaderFileReader(const std::string& path) : fileName_(HeaderFileName) {
    // The whole header block is read here, so header() is ready and a bad header fails before any
    // record is read.
    openPairFile(reader_, path, HeaderFileName);
    readHeaderBlock();
}

bool HeaderFileReader::nextLine(std::string& line) { return readLine(reader_, line, HeaderFileName); }

void HeaderFileReader::malformed(long line, const std::string& what) const {
    throw Failure(ExitCode::Malformed, fileName_ + " line " + std::to_string(line) + ": " + what);
}

void HeaderFileReader::readHeaderBlock() {
    // A key that is missing is reported at the line after the last one read; a wrong key or a key
    // without a comma fails at its own line.
    auto expect = [&](const char* key) -> KeyLine {
        if (!nextLine(line_)) malformed(reader_.lineNumber() + 1, std::string("missing ") + key);
        KeyLine k = splitKey(line_);
        if (k.key != key) malformed(reader_.lineNumber(), std::string("expected ") + key + ", found \"" + shown(k.key) + "\"");
        if (!k.hasComma) malformed(reader_.lineNumber(), std::string(key) + " has no value");
        return k;
    };

    // The path is taken whole: it may itself hold commas.
    KeyLine name = expect("MAKEFILE_NAME");
    header_.base.assign(name.rest);
    if (text::trimBlanks(header_.base).empty()) malformed(reader_.lineNumber(), "empty output name");

    KeyLine type = expect("SHAPE_TYPE");
    splitValues(type.rest, values_);
    int kind = 0;
    // Exactly two values are required, as in "SHAPE_TYPE,7,2000".
    if (values_.size() != 2 || !parseInt(values_[0], kind) || !parseInt(values_[1], header_.datum))
        malformed(reader_.lineNumber(), "SHAPE_TYPE needs a shape kind and a datum code");
    if (kind != 1 && kind != 3 && kind != 4 && kind != 6 && kind != 7)
        malformed(reader_.lineNumber(), "unknown shape kind " + std::to_string(kind));
    header_.kind = static_cast<ShapeKind>(kind);
    if (header_.datum != -1 && header_.datum != 0 && header_.datum != 2000)
        malformed(reader_.lineNumber(), "unknown datum code " + std::to_string(header_.datum));

    KeyLine count = expect("DBFITEM_COUNT");
    int n = 0;
    // A count of zero is accepted and declares no fields.
    if (!parseInt(count.rest, n) || n < 0) malformed(reader_.lineNumber(), "DBFITEM_COUNT is not a count");

    std::vector<long> nameLines;  // the line of each field's name
    for (int i = 0; i < n; ++i) {
        KeyLine f = expect("DBFITEM_NAME");
        splitValues(f.rest, values_);
        if (values_.size() < 4) malformed(reader_.lineNumber(), "DBFITEM_NAME needs name, type, width and decimals");
        // Type, width and decimals are the last three values; a comma inside the name stays in the name.
        std::size_t m = values_.size();
        FieldDef field;
        std::string_view rest = f.rest;
        // The name runs up to the comma before the third-last value. For example, with rest
        // "A,B,C,10,0" the values are five, the value "C" starts at offset 4, and the name becomes
        // "A,B".
        field.name.assign(rest.substr(0, static_cast<std::size_t>(values_[m - 3].data() - rest.data()) - 1));
        std::string_view type = text::trimBlanks(values_[m - 3]);
        if (field.name.empty()) malformed(reader_.lineNumber(), "empty field name");
        if (type != "C" && type != "N") malformed(reader_.lineNumber(), "field type must be C or N");
        field.type = type.front();
        if (!parseInt(values_[m - 2], field.width) || !text::dbaseWidthFits(field.width))
            malformed(reader_.lineNumber(), "field width must be 1 to " + std::to_string(text::DbaseWidestField));
        if (!parseInt(values_[m - 1], field.decimals) || !text::dbaseDecimalsFit(field.decimals, field.width))
            malformed(reader_.lineNumber(), "field decimals out of range");
        // For a character field, decimals are checked first and then forced to 0.
        if (field.type == 'C') field.decimals = 0;
        // The name is stored as it stands: cut or renamed, the table would hold another field than the
        // converter described.
        if (!text::dbaseNameFits(field.name))
            malformed(reader_.lineNumber(), "field name \"" + shown(field.name) + "\" is " + std::to_string(field.name.size()) +
                                                " bytes, more than the " + std::to_string(text::DbaseNameBytes) +
                                                " of a dBASE field name");
        // nameLines runs parallel to header_.fields, so index j also gives the line where the
        // earlier name was declared.
        for (std::size_t j = 0; j < header_.fields.size(); ++j)
            if (text::sameFieldName(header_.fields[j].name, field.name))
                malformed(reader_.lineNumber(), "field name \"" + shown(field.name) + "\" names the field of line " +
                                                    std::to_string(nameLines[j]) + " again (letter case aside)");
        nameLines.push_back(reader_.lineNumber());
        header_.fields.push_back(std::move(field));
    }
}

// A table block is one DBFITEM line. A shape block is LINKNO, then BOX, PARTS_POINTS and PARTIDX
// unless the shape is a point, then DBFITEM. block.line is the line of the block's first line.
bool HeaderFileReader::next(RecordBlock& block) {
    if (!nextLine(line_)) return false;
    block.line = reader_.lineNumber();
    KeyLine k = splitKey(line_);

    auto need = [&](const char* key) -> KeyLine {
        if (!nextLine(line_))
            malformed(reader_.lineNumber() + 1, "record block of line " + std::to_string(block.line) + " ends before " + key);
        KeyLine kk = splitKey(line_);
        if (kk.key != key) malformed(reader_.lineNumber(), std::string("expected ") + key + ", found \"" + shown(kk.key) + "\"");
        return kk;
    };
    auto takeValues = [&](const KeyLine& kk) {
        block.valuesText.assign(kk.rest);
        block.hasValues = kk.hasComma;
    };

    if (header_.kind == ShapeKind::Table) {
        if (k.key != "DBFITEM") malformed(block.line, "expected DBFITEM, found \"" + shown(k.key) + "\"");
        takeValues(k);
        return true;
    }

    if (k.key != "LINKNO") malformed(block.line, "expected LINKNO, found \"" + shown(k.key) + "\"");
    if (!parseInt(k.rest, block.id)) malformed(block.line, "LINKNO needs a whole number");

    // These fields are reset because the caller reuses block, so a point block ends with no parts
    // and no points.
    block.parts = 0;
    block.points = 0;
    block.partStarts.clear();
    if (header_.kind != ShapeKind::Point) {
        KeyLine box = need("BOX");
        splitValues(box.rest, values_);
        double v = 0;
        if (values_.size() != 4) malformed(reader_.lineNumber(), "BOX needs four values");
        // The box values are only checked for being numbers; none of them is kept.
        for (auto t : values_)
            if (!parseCoordinate(t, v)) malformed(reader_.lineNumber(), "BOX value \"" + shown(t) + "\" is not a number");

        KeyLine pp = need("PARTS_POINTS");
        splitValues(pp.rest, values_);
        if (values_.size() != 2 || !parseInt(values_[0], block.parts) || !parseInt(values_[1], block.points) ||
            block.parts < 1 || block.points < 0)
            malformed(reader_.lineNumber(), "PARTS_POINTS needs a part count of at least 1 and a point count");

        KeyLine idx = need("PARTIDX");
        splitValues(idx.rest, values_);
        if (static_cast<int>(values_.size()) != block.parts)
            malformed(reader_.lineNumber(), "PARTIDX has " + std::to_string(values_.size()) + " values for " +
                                                std::to_string(block.parts) + " parts");
        for (auto t : values_) {
            int s = 0;
            if (!parseInt(t, s)) malformed(reader_.lineNumber(), "PARTIDX value \"" + shown(t) + "\" is not a whole number");
            // The first start must be 0, and each later start must be above the one before and
            // below the point count. With 2 parts and 10 points, "0,4" passes, while "1,4" and
            // "0,10" fail. A single part that starts at 0 passes even with 0 points.
            if (block.partStarts.empty() ? s != 0 : s <= block.partStarts.back() || s >= block.points)
                malformed(reader_.lineNumber(), "PARTIDX must start at 0 and rise within the point count");
            block.partStarts.push_back(s);
        }
    }
    // A DBFITEM line without a comma is accepted and sets hasValues to false.
    takeValues(need("DBFITEM"));
    return true;
}

// ---- coordinate file ----

CoordinateFileReader::CoordinateFileReader(const std::string& path) {
    // The first LINKIDX is read now, so hasList() and nextId() can be checked before any list is
    // taken. An empty file leaves no list pending.
    openPairFile(reader_, path, CoordinateFileName);
    advance();
}

void CoordinateFileReader::malformed(long line, const std::string& what) const {
    throw Failure(ExitCode::Malformed, std::string(CoordinateFileName) + " line " + std::to_string(line) + ": " + what);
}

void CoordinateFileReader::advance() {
    pending_ = false;
    if (!readLine(reader_, line_, CoordinateFileName)) return;
    KeyLine k = splitKey(line_);
    if (k.key != "LINKIDX") malformed(reader_.lineNumber(), "expected LINKIDX, found \"" + shown(k.key) + "\"");
    if (!parseInt(k.rest, pendingId_)) malformed(reader_.lineNumber(), "LINKIDX needs a whole number");
    pending_ = true;
    pendingLine_ = reader_.lineNumber();
}

void CoordinateFileReader::takeList(std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    appendList(xs, ys);
}

void CoordinateFileReader::appendList(std::vector<double>& xs, std::vector<double>& ys) {
    // pending_ is cleared first, so a list that ends at the end of the file leaves nothing
    // pending.
    pending_ = false;
    constexpr std::string_view kData = "LINKDATA,";
    while (readLine(reader_, line_, CoordinateFileName)) {
        // Nearly every line is "LINKDATA,x,y" as the converters write it: taken apart at once.
        if (std::string_view(line_).substr(0, kData.size()) == kData) {
            const std::string_view rest = std::string_view(line_).substr(kData.size());
            const std::size_t comma = findComma(rest);
            double x = 0, y = 0;
            if (comma != std::string_view::npos && findComma(rest, comma + 1) == std::string_view::npos &&
                parseCoordinate(rest.substr(0, comma), x) && parseCoordinate(rest.substr(comma + 1), y)) {
                xs.push_back(x);
                ys.push_back(y);
                continue;
            }
        }
        KeyLine k = splitKey(line_);
        if (k.key == "LINKDATA") {
            splitValues(k.rest, values_);
            double x = 0, y = 0;
            // A LINKDATA line without a comma or with a value count other than two is malformed.
            if (!k.hasComma || values_.size() != 2) malformed(reader_.lineNumber(), "LINKDATA needs x and y");
            if (!parseCoordinate(values_[0], x) || !parseCoordinate(values_[1], y))
                malformed(reader_.lineNumber(), "coordinate \"" + shown(k.rest) + "\" is not a pair of numbers");
            xs.push_back(x);
            ys.push_back(y);
        } else if (k.key == "LINKIDX") {
            if (!parseInt(k.rest, pendingId_)) malformed(reader_.lineNumber(), "LINKIDX needs a whole number");
            pending_ = true;
            pendingLine_ = reader_.lineNumber();
            return;
        } else {
            malformed(reader_.lineNumber(), "expected LINKDATA or LINKIDX, found \"" + shown(k.key) + "\"");
        }
    }
}

}  // namespace velmora::brunhale
