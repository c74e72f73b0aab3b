/*
 * Turns a value into the text of a dBASE number and judges whether that text fits a field's width.
 * A plain decimal keeps its digits as written, and any other numeric text is reformatted.
 * unfitNumberText builds the message for a value that does not fit.
 */
#include "platform/text/DbaseNumber.h"

#include <cmath>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"

namespace velmora::text {

namespace {

bool isPlainDecimal(std::string_view t) {
    // Accepts an optional sign, at least one digit and at most one point: "+.5" and "7." pass,
    // while "." and "1,000" do not.
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') ++digits;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    return digits > 0;
}

}  // namespace

bool dbaseNumberText(std::string_view value, int decimals, std::string& text) {
    const std::string_view t = trimBlanks(value);
    const bool plain = isPlainDecimal(t);
    // The written text is kept when the field has decimals or the text has none: "12.50" stays
    // "12.50", and the width check alone decides.
    if (plain && (decimals > 0 || t.find('.') == std::string_view::npos)) {
        text.assign(t);
        return true;
    }
    if (!plain && !isNumeric(t)) return false;
    const double v = toDouble(t);
    // nearbyint rounds half to even in the default rounding mode.
    text = formatNumber(decimals > 0 ? v : std::nearbyint(v));
    return true;
}

DbaseFit fitDbaseNumber(std::string_view value, int width, int decimals, std::string& text) {
    try {
        if (!dbaseNumberText(value, decimals, text)) return DbaseFit::NoNumber;
    } catch (const RunTimeError&) {
        return DbaseFit::TooWide;  // beyond the range of any number: no field holds it
    }
    // The width counts every byte of the text, sign and point included.
    return text.size() > static_cast<std::size_t>(width) ? DbaseFit::TooWide : DbaseFit::Fits;
}

std::string unfitNumberText(std::string_view place, std::string_view item, std::string_view value, int width) {
    return std::string(place) + "の項目「" + std::string(item) + "」の値「" + std::string(trimBlanks(value)) +
           "」は項目の桁数（" + std::to_string(width) + "）に収まりません。";
}

}  // namespace velmora::text
