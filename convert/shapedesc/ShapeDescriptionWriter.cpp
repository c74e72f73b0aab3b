/*
 * Writes each line of the intermediate description by building it in one thread-local buffer and
 * handing it whole to LineWriter::writeLine. The buffer starts with the line's key, and values are
 * then appended. Number lines go through writeKeyValues, whose overload follows the value type:
 * integers through to_chars, doubles through text::appendNumber and Millionths through
 * text::appendMillionths. Values of "DBFITEM" lines pass appendValue, which swaps each comma for
 * PairValueComma and throws before the line is written when a value cannot travel. Every function
 * reuses the same buffer, so a line must be written before the next call on the same thread.
 */
#include "convert/shapedesc/ShapeDescriptionWriter.h"

#include <charconv>
#include <initializer_list>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/PairValueComma.h"

namespace velmora::shapedesc {

namespace {

// One line is assembled here and written whole; reused so that a writer of millions of records does not
// allocate per line.
std::string& lineBuffer(std::string_view key) {
    // Each thread has its own buffer, and assign keeps its capacity, so repeated lines do not
    // reallocate.
    thread_local std::string line;
    line.assign(key);
    return line;
}

void appendInt(std::string& line, std::int64_t v) {
    // Twenty-four bytes hold any int64 in decimal, whose longest form is 20 characters with the
    // sign.
    char buf[24];
    // to_chars ignores the locale, which keeps integers as plain decimal.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, r.ptr);
}

[[noreturn]] void unfitForThePair(std::string_view value) {
    // The message shows the value converted from CP932, so the box can display it.
    throw RunTimeError(err::InvalidProcedureCall,
                       "Invalid procedure call or argument (値「" + text::fromCp932(value) +
                           "」に改行または制御文字 0x1F があり、中間ファイルに書けません)");
}

// A comma of a value goes as text::PairValueComma. That byte itself would come back as a comma, and a
// line end would cut the line: a value holding one cannot travel unchanged. None of these bytes is ever
// part of a double-byte character.
void appendValue(std::string& line, std::string_view value) {
    // from marks the start of the run not yet copied, so plain bytes are appended in runs rather
    // than one at a time.
    std::size_t from = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ',') {
            line.append(value.substr(from, i - from));
            // Example: the value "a,b" becomes "a", then PairValueComma, then "b".
            line += text::PairValueComma;
            from = i + 1;
        } else if (c == text::PairValueComma || c == '\r' || c == '\n') {
            // The throw comes before writeLine, so nothing of the refused line reaches the file;
            // the buffer is reset by the next lineBuffer call.
            unfitForThePair(value);
        }
    }
    line.append(value.substr(from));
}

template <class Value>
void writeValues(text::LineWriter& h, std::span<const Value> values) {
    // An empty span writes "DBFITEM," alone. The values "a" and "" write "DBFITEM,a,", keeping the
    // empty value in its place.
    std::string& line = lineBuffer("DBFITEM,");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ',';
        appendValue(line, values[i]);
    }
    h.writeLine(line);
}

// A key followed by one text, or by whole numbers or degrees, each value after a comma.
void writeKeyText(text::LineWriter& w, std::string_view key, std::string_view value) {
    std::string& line = lineBuffer(key);
    // The text is written as given, with no comma or line-end check.
    line += value;
    w.writeLine(line);
}

void appendKeyValue(std::string& line, std::int64_t v) { appendInt(line, v); }
void appendKeyValue(std::string& line, double v) { text::appendNumber(line, v); }
void appendKeyValue(std::string& line, Millionths v) { text::appendMillionths(line, v.value); }

template <class V>
void writeKeyValues(text::LineWriter& w, std::string_view key, std::initializer_list<V> values) {
    std::string& line = lineBuffer(key);
    for (const V* v = values.begin(); v != values.end(); ++v) {
        // Commas go only between values: {1, 2000} gives "SHAPE_TYPE,1,2000".
        if (v != values.begin()) line += ',';
        appendKeyValue(line, *v);
    }
    w.writeLine(line);
}
void writeKeyInts(text::LineWriter& w, std::string_view key, std::initializer_list<std::int64_t> values) {
    writeKeyValues(w, key, values);
}
void writeKeyNumbers(text::LineWriter& w, std::string_view key, std::initializer_list<double> values) {
    writeKeyValues(w, key, values);
}

}  // namespace

void writeMakeFileName(text::LineWriter& h, std::string_view baseUtf8) {
    // The check comes before conversion, so a base without a CP932 form fails with
    // BadFileNameOrNumber and writes nothing.
    if (!text::canEncodeCp932(baseUtf8)) throw RunTimeError(err::BadFileNameOrNumber, "Bad file name or number");
    writeKeyText(h, "MAKEFILE_NAME,", text::toCp932(baseUtf8));
}

void writeShapeType(text::LineWriter& h, int kind, int datumCode) { writeKeyInts(h, "SHAPE_TYPE,", {kind, datumCode}); }

void writeFieldCount(text::LineWriter& h, long count) { writeKeyInts(h, "DBFITEM_COUNT,", {count}); }

void writeFieldName(text::LineWriter& h, std::string_view nameCp932, std::string_view typeLetter, long width) {
    std::string& line = lineBuffer("DBFITEM_NAME,");
    line += nameCp932;
    line += ',';
    line += typeLetter;
    line += ',';
    appendInt(line, width);
    // The last column is always written as 0.
    line += ",0";
    h.writeLine(line);
}

void writeLinkNo(text::LineWriter& h, std::string_view id) { writeKeyText(h, "LINKNO,", id); }
void writeLinkNo(text::LineWriter& h, std::int64_t id) { writeKeyInts(h, "LINKNO,", {id}); }

void writeBox(text::LineWriter& h, double minX, double minY, double maxX, double maxY) {
    writeKeyNumbers(h, "BOX,", {minX, minY, maxX, maxY});
}

void writeBox(text::LineWriter& h, Millionths minX, Millionths minY, Millionths maxX, Millionths maxY) {
    writeKeyValues(h, "BOX,", {minX, minY, maxX, maxY});
}

void writeBox(text::LineWriter& h, std::string_view minX, std::string_view minY, std::string_view maxX,
              std::string_view maxY) {
    std::string& line = lineBuffer("BOX,");
    for (std::string_view v : {minX, minY, maxX, maxY}) {
        // Four is the length of "BOX,": once a value has lengthened the line, each further value
        // gets a comma first.
        if (line.size() > 4) line += ',';
        line += v;
    }
    h.writeLine(line);
}

void writePartsPoints(text::LineWriter& h, long parts, long points) { writeKeyInts(h, "PARTS_POINTS,", {parts, points}); }

void writePartIdx(text::LineWriter& h, std::string_view partIndexText) { writeKeyText(h, "PARTIDX,", partIndexText); }

void writeDbfItem(text::LineWriter& h, std::span<const std::string_view> values) { writeValues(h, values); }
void writeDbfItem(text::LineWriter& h, std::span<const std::string> values) { writeValues(h, values); }

void writeLinkIdx(text::LineWriter& d, std::string_view id) { writeKeyText(d, "LINKIDX,", id); }
void writeLinkIdx(text::LineWriter& d, std::int64_t id) { writeKeyInts(d, "LINKIDX,", {id}); }

void writeLinkData(text::LineWriter& d, double x, double y) { writeKeyNumbers(d, "LINKDATA,", {x, y}); }

void writeLinkData(text::LineWriter& d, Millionths x, Millionths y) { writeKeyValues(d, "LINKDATA,", {x, y}); }

void writeLinkData(text::LineWriter& d, std::string_view xText, std::string_view yText) {
    std::string& line = lineBuffer("LINKDATA,");
    // The texts go out as they stand; they are neither checked nor reformatted.
    line += xText;
    line += ',';
    line += yText;
    d.writeLine(line);
}

}  // namespace velmora::shapedesc
