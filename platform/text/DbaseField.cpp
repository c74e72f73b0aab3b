/*
 * Checks names, widths and decimal counts against the header's limits, compares field names, and
 * lays out one value as a cell. A 'C' value is copied as it stands, or cut only where just blanks
 * and tabs pass the width. Any other type is judged a number. A blank number is NULL; otherwise
 * fitDbaseNumber gives its text, which is padded with blanks on the left to the full width.
 */
#include "platform/text/DbaseField.h"

#include "platform/text/Conversions.h"
#include "platform/text/DbaseNumber.h"
#include "platform/text/Sjis.h"

namespace velmora::text {

bool dbaseNameFits(std::string_view cp932Name) { return !cp932Name.empty() && cp932Name.size() <= DbaseNameBytes; }

bool dbaseWidthFits(long width) { return width >= 1 && width <= DbaseWidestField; }

bool dbaseDecimalsFit(long decimals, long width) {
    // With decimals, a digit and the point must also fit: width 5 allows at most 3 decimals
    // ("0.123"), while 0 decimals fits any width.
    return decimals >= 0 && decimals <= DbaseMostDecimals && (decimals == 0 || decimals < width - 1);
}

bool sameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A lead byte and the byte after it are compared exactly and skipped as a pair, so a trail
        // byte is never folded as a letter.
        if (isSjisLeadByte(static_cast<unsigned char>(a[i]))) {
            if (a[i] != b[i] || a.substr(i + 1, 1) != b.substr(i + 1, 1)) return false;
            ++i;
        } else if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

DbaseCell dbaseCell(char type, int width, int decimals, std::string_view value, std::string& cell) {
    const auto fieldWidth = static_cast<std::size_t>(width);
    if (type == 'C') {
        if (value.size() > fieldWidth) {
            // Only blanks may stand beyond the width: what ends there is whole characters.
            if (value.find_last_not_of(" \t") + 1 > fieldWidth) return DbaseCell::TooWide;
            value = value.substr(0, fieldWidth);
        }
        cell.assign(value);
        return DbaseCell::Value;
    }
    if (trimBlanks(value).empty()) return DbaseCell::Null;
    thread_local std::string number;
    switch (fitDbaseNumber(value, width, decimals, number)) {
        case DbaseFit::NoNumber: return DbaseCell::NotANumber;
        case DbaseFit::TooWide: return DbaseCell::TooWide;
        case DbaseFit::Fits: break;
    }
    // Fits guarantees the number is no wider than the field: width 6 and "12.5" give two blanks,
    // then "12.5".
    cell.assign(fieldWidth - number.size(), ' ');
    cell.append(number);
    return DbaseCell::Value;
}

}  // namespace velmora::text
