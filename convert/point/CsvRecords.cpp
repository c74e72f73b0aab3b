#include "convert/point/CsvRecords.h"

#include <algorithm>
#include <cstdio>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/FieldReading.h"
#include "platform/text/Sjis.h"

namespace ModPoint {

using namespace velmora;

namespace {

bool blank(std::string_view s) { return text::trimBlanks(s).empty(); }

// Blanks and tabs after a record's last field are its padding, as at the end of a fixed-column line.
void trimPadding(std::vector<std::string_view>& fields) {
    std::string_view& last = fields.back();
    last = last.substr(0, last.find_last_not_of(" \t") + 1);
}

// The words of several records passed over in one file for these causes.
constexpr const char* kSkippedRecords = "列の数または引用符（\"）が見出し行の形と合わないレコード";

}  // namespace

DelimitedRecords::DelimitedRecords(char separator, std::vector<std::int32_t> columnsRead)
    : separator_(separator), columnsRead_(std::move(columnsRead)) {
    for (std::int32_t c : columnsRead_) lastRead_ = std::max(lastRead_, c);
}

void DelimitedRecords::readHeading(text::LineReader& in, std::string_view line) {
    record_.assign(line);
    if (text::readSeparatedRecord(in, record_, separator_, fields_) != text::Quoting::Closed) return;
    std::vector<std::string_view>& names = fields_.all();
    trimPadding(names);
    std::size_t named = names.size();
    while (named > 0 && blank(names[named - 1])) --named;
    if (named < static_cast<std::size_t>(lastRead_)) return;
    columns_ = names.size();
    namedColumns_ = named;
    findPieces(in.path());
}

void DelimitedRecords::findPieces(const std::string& path) {
    pieces_.clear();
    if ((columns_ > 0 ? namedColumns_ : static_cast<std::size_t>(lastRead_)) >= 2)
        pieces_ = text::singleValueLines(path, separator_, 2);
}

bool DelimitedRecords::piece(long line) const { return std::binary_search(pieces_.begin(), pieces_.end(), line); }

void DelimitedRecords::skip(const text::LineReader& in, std::string reason) {
    modCommon::LogSkippedRecord(in.path(), firstLine_, reason);
    if (skipped_++ == 0) {
        firstSkipped_ = firstLine_;
        firstReason_ = std::move(reason);
    }
}

void DelimitedRecords::tellSkipped(const std::string& path) const {
    modCommon::TellSkippedRecords(path, firstSkipped_, skipped_, skipped_ == 1 ? firstReason_ : kSkippedRecords);
    modCommon::TellSkippedRecords(path, once_.firstRepeated(), once_.repeated(), text::RecordOnce::kRepeatedReason);
}

bool DelimitedRecords::read(text::LineReader& in, std::string_view line) {
    // A NUL would cut a text where the writer meets it, or make a number of what is left.
    modCommon::ChkRecordNul(line);
    firstLine_ = in.lineNumber();
    if (line.data() != record_.data()) record_.assign(line);
    switch (text::readSeparatedRecord(in, record_, separator_, fields_)) {
        case text::Quoting::Closed: break;
        case text::Quoting::Open:
            skip(in, "引用符（\"）が閉じていないレコード（" + std::to_string(in.lineNumber()) + "行目まで）");
            return false;
        case text::Quoting::Stray:
            skip(in, "引用符（\"）で囲んだ値の後に区切り文字のないレコード");
            return false;
        case text::Quoting::Inside:
            skip(in, "引用符（\"）で始まらない値の中に引用符のあるレコード（開く引用符の欠落）");
            return false;
    }
    std::vector<std::string_view>& fields = fields_.all();
    trimPadding(fields);
    std::size_t n = fields.size();
    // Blank columns after the heading's are padding another tool added.
    while (columns_ > 0 && n > columns_ && blank(fields[n - 1])) --n;
    const std::size_t least = columns_ > 0 ? namedColumns_ : static_cast<std::size_t>(lastRead_);
    if (n < least) {
        modCommon::NoteCutRecord(in.path(), firstLine_, in.lineEnded());
        return false;
    }
    if (columns_ > 0 && n > columns_) {
        skip(in, "列が見出し行より多いレコード（" + std::to_string(n) + "列、見出し行は" + std::to_string(columns_) + "列）");
        return false;
    }
    if (in.lineNumber() != firstLine_)
        for (std::int32_t c : columnsRead_)
            if (c >= 1 && fields[static_cast<std::size_t>(c - 1)].find('\n') != std::string_view::npos) {
                skip(in, std::to_string(c) + "列目の値に改行のあるレコード");
                return false;
            }
    // An end mark or DEL in a value is a byte of no text (a file joined or cut by another tool): the value
    // would be written with it.
    for (std::int32_t c : columnsRead_)
        if (c >= 1 && text::controlOffset(fields[static_cast<std::size_t>(c - 1)]) != std::string_view::npos) {
            const std::string_view v = fields[static_cast<std::size_t>(c - 1)];
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(v[text::controlOffset(v)]));
            skip(in, std::to_string(c) + "列目の値に制御文字（" + hex + "）のあるレコード");
            return false;
        }
    // Which neighbour a piece belongs to nothing tells (text::singleValueLines): both are left out, never
    // read as a record of cut values.
    for (const long next : {in.lineNumber() + 1, firstLine_ - 1})
        if (piece(next)) {
            skip(in, "値が1つだけの行（" + std::to_string(next) + "行目）と隣り合い、途中に改行が入ったかもしれないレコード");
            return false;
        }
    if (once_.first(record_, text::ReadPosition{in.path(), firstLine_, in.lineEnded()})) return true;
    modCommon::LogSkippedRecord(in.path(), firstLine_, text::RecordOnce::kRepeatedReason);
    return false;
}

namespace {

[[noreturn]] void refuseItem(std::int32_t column, std::string_view value) {
    const auto at = text::lastReadPosition();
    throw RunTimeError(err::InputRefused, text::notNumberItemText(at ? *at : text::ReadPosition{}, column, value));
}

}  // namespace

std::string_view csvField(const std::vector<std::string_view>& fields, std::int32_t column) {
    if (column < 1 || static_cast<std::size_t>(column) > fields.size())
        throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
    return fields[static_cast<std::size_t>(column) - 1];
}

std::string_view csvCoordinate(const std::vector<std::string_view>& fields, std::int32_t column) {
    std::string_view value = text::trimBlanks(csvField(fields, column));
    // Marks after blanks do not quote a field; a coordinate keeps none of them.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const text::FieldRead read = text::readSeparatedNumber(value);
    if (read.state != text::FieldState::Value) refuseItem(column, value);
    return read.value;
}

std::string_view csvNumberValue(std::string_view value, std::int32_t column, Fraction fraction) {
    const text::FieldRead read = text::readSeparatedNumber(value);
    if (read.state == text::FieldState::Blank || read.state == text::FieldState::NotNumber) return {};
    if (read.state != text::FieldState::Value) refuseItem(column, value);
    // Every number item holds a whole number: a spreadsheet writes 1947 as 1947.00, which is 1947; a part
    // after the point other than zeros would be rounded away.
    const std::size_t point = read.value.find('.');
    if (point == std::string_view::npos || fraction == Fraction::Kept) return value;
    if (read.value.find_first_not_of('0', point + 1) != std::string_view::npos) {
        const auto at = text::lastReadPosition();
        throw RunTimeError(err::InputRefused, text::notWholeItemText(at ? *at : text::ReadPosition{}, column, value));
    }
    const std::string_view whole = read.value.substr(0, point);
    return whole.empty() || whole == "-" ? std::string_view("0") : whole;
}

std::string_view csvPiece(std::string_view value, std::int32_t start, std::int32_t length, std::int32_t column) {
    const auto first = static_cast<std::size_t>(start) - 1, end = first + static_cast<std::size_t>(length);
    // A double-byte character across an edge: its second byte at the edge, or its first byte ending the value.
    std::size_t i = 0;
    for (const std::size_t edge : {std::min(first, value.size()), std::min(end, value.size())}) {
        while (i < edge) i += text::isSjisLeadByte(static_cast<unsigned char>(value[i])) ? 2 : 1;
        if (i > edge) {
            const auto at = text::lastReadPosition();
            throw RunTimeError(err::InputRefused, text::straddleItemText(at ? *at : text::ReadPosition{}, column, value,
                                                                          static_cast<long>(edge) + 1));
        }
    }
    if (value.size() < end) return {};
    return modCommon::MidByteSjis(value, start, length);
}

}  // namespace ModPoint
