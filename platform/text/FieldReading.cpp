#include "platform/text/FieldReading.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/Sjis.h"

namespace velmora::text {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first byte above 0x7F: a double-byte or half-width katakana character, never part of a number or code.
std::size_t highByteOffset(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    return std::string_view::npos;
}

FieldRead faulty(FieldState state, std::string_view bytes, std::size_t offset) {
    return {state, trimBlanks(bytes), offset, {}};
}

// A NUL byte: damage wherever it stands.
bool nulDamage(std::string_view bytes, FieldRead& read) {
    const std::size_t at = nulOffset(bytes);
    if (at == std::string_view::npos) return false;
    read = faulty(FieldState::Damaged, bytes, at);
    return true;
}

// A NUL is no blank, digit, sign or point: a field holding one is never read as blank or as a value, so
// the readers look for it only among the fields they are about to refuse, where it is told apart.
FieldRead readNumber(std::string_view bytes, FieldForm form, bool endsInside) {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n && isBlank(bytes[i])) ++i;
    if (i == n) return {FieldState::Blank, {}, 0, {}};
    const std::size_t first = i;
    if (form.sign && bytes[i] == '-') ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = bytes[i];
        if (isDigit(c)) {
            ++digits;
        } else if (c == '.' && form.decimalPoint && !point) {
            point = true;
        } else {
            break;
        }
    }
    const std::size_t last = i;
    while (i < n && isBlank(bytes[i])) ++i;
    if (i == n && digits > 0 && !endsInside) return {FieldState::Value, bytes.substr(first, last - first), 0, {}};
    if (FieldRead nul; nulDamage(bytes, nul)) return nul;
    // A double-byte or half-width katakana character was typed or shifted into the field: a full-width
    // digit holds no ASCII digit and would pass for a mark that stands for none, a kanji after digits for a
    // number the line's end cut.
    const std::size_t high = highByteOffset(bytes);
    if (high != std::string_view::npos) return faulty(FieldState::Damaged, bytes, digits > 0 || last > first ? last : high);
    const bool anyDigit = digits > 0 || std::find_if(bytes.begin(), bytes.end(), isDigit) != bytes.end();
    if (endsInside && anyDigit) return faulty(FieldState::Cut, bytes, n);
    if (!anyDigit) return faulty(FieldState::NotNumber, bytes, first);
    // The first byte no number of this form holds there.
    return faulty(FieldState::Damaged, bytes, digits > 0 || last > first ? last : first);
}

FieldRead readCode(std::string_view bytes, bool endsInside) {
    const std::size_t n = bytes.size();
    std::size_t blanks = 0, digits = 0, other = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (isDigit(bytes[i])) ++digits;
        else if (isBlank(bytes[i])) ++blanks;
        else if (other == n) other = i;
    }
    if (blanks == n) return {FieldState::Blank, {}, 0, {}};
    if (digits == n && !endsInside) return {FieldState::Value, bytes, 0, {}};
    if (FieldRead nul; nulDamage(bytes, nul)) return nul;
    // As in a number: a byte above 0x7F is damage where it stands, even where the line's end cut the code.
    if (endsInside && digits > 0 && highByteOffset(bytes) == std::string_view::npos) return faulty(FieldState::Cut, bytes, n);
    if (other == n) {  // digits and blanks: the first blank is what the code lacks there
        for (std::size_t i = 0; i < n; ++i)
            if (isBlank(bytes[i])) return faulty(FieldState::Damaged, bytes, i);
    }
    return faulty(FieldState::Damaged, bytes, other == n ? 0 : other);
}

}  // namespace

FieldRead readField(std::string_view bytes, FieldForm form, bool endsInside) {
    if (!endsInside && form.kind != FieldKind::Text)
        if (const std::string_view digits = plainDigits(bytes, form.kind); !digits.empty())
            return {FieldState::Value, digits, 0, bytes};
    FieldRead read;
    switch (form.kind) {
        case FieldKind::Number: read = readNumber(bytes, form, endsInside); break;
        case FieldKind::Code: read = readCode(bytes, endsInside); break;
        case FieldKind::Text:
            if (!nulDamage(bytes, read)) read = {FieldState::Value, bytes, 0, {}};
            break;
    }
    read.bytes = bytes;
    return read;
}

FieldRead readFieldAt(std::string_view record, long start, long width, FieldForm form) {
    const bool endsInside = static_cast<long>(record.size()) < start + width - 1;
    // A number's or code's bytes as they stand: half a double-byte character at either edge is damage
    // (a character typed over its last digit), not a shorter number (RecordReading reads them alike).
    if (form.kind != FieldKind::Text && start >= 1)
        return readField(singleByteCut(record, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width)), form,
                         endsInside);
    return readField(sjisByteCut(record, start, width), form, endsInside);
}

std::size_t nulOffset(std::string_view record) {
    // An empty view may hold no pointer at all, which memchr must not be given.
    if (record.empty()) return std::string_view::npos;
    const void* nul = std::memchr(record.data(), '\0', record.size());
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - record.data()) : std::string_view::npos;
}

std::size_t controlOffset(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
    }
    return std::string_view::npos;
}

std::string shownValue(std::string_view value) {
    std::string shown = fromCp932(value);
    if (shown.find("\uFFFD") != std::string::npos || value.find('\0') != std::string_view::npos) {
        shown.clear();
        for (const char c : value) shown += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return shown;
}


std::string notNumberText(const ReadPosition& at, long column, std::string_view value) {
    return "入力ファイル " + positionText(at) + "の" + std::to_string(column) + "桁目からの値「" +
           shownValue(trimBlanks(value)) + "」が数値ではありません。";
}

std::string notNumberItemText(const ReadPosition& at, long item, std::string_view value) {
    return "入力ファイル " + positionText(at) + "の" + std::to_string(item) + "番目の項目の値「" +
           shownValue(trimBlanks(value)) + "」が数値ではありません。";
}

std::string straddleItemText(const ReadPosition& at, long item, std::string_view value, long byte) {
    return "入力ファイル " + positionText(at) + "の" + std::to_string(item) + "番目の項目の値「" + shownValue(value) + "」の" +
           std::to_string(byte) + "桁目で2バイト文字が切り出しの境目をまたいでいます（値の桁がずれています）。";
}

std::string notWholeItemText(const ReadPosition& at, long item, std::string_view value) {
    return "入力ファイル " + positionText(at) + "の" + std::to_string(item) + "番目の項目の値「" + shownValue(trimBlanks(value)) +
           "」が整数ではありません。";
}

std::string nulText(const ReadPosition& at, long column) {
    return "入力ファイル " + positionText(at) + "の" + std::to_string(column) + "桁目にNUL文字があります。";
}

std::string cutRecordText(const ReadPosition& at, std::size_t length, long layoutEnd) {
    return "入力ファイル " + positionText(at) + "のレコードが途中で切れています（長さ" + std::to_string(length) +
           "、項目の配置は" + std::to_string(layoutEnd) + "桁目まで）。";
}

std::string fieldFaultText(const ReadPosition& at, const FieldRead& field, std::string_view bytes, long start,
                           long layoutEnd, std::size_t length) {
    switch (field.state) {
        case FieldState::Cut: return cutRecordText(at, length, layoutEnd);
        case FieldState::Damaged:
            if (field.offset < bytes.size() && bytes[field.offset] == '\0')
                return nulText(at, start + static_cast<long>(field.offset));
            return notNumberText(at, start, field.value);
        default: return {};
    }
}

}  // namespace velmora::text
