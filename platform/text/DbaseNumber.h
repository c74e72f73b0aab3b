#pragma once
// How a value stands in a dBASE number field ("N"), and whether it fits the field: the one rule of every
// writer of a dBASE table (the converters before they hand a value on, the shape writer, the polygon
// library). A value that does not fit its field is damage, told as the project tells damage: never written
// empty, as stars or cut.
#include <string>
#include <string_view>

namespace velmora::text {

// The field text of a value in a field of `decimals` decimals: blanks around it removed; a plain decimal
// (sign, digits, at most one point) as written; any other number (an exponent form: "1e5") laid out by
// formatNumber ("100000"). A field of no decimals holds whole numbers: a value with a fraction is rounded
// half to even first ("8.5" is "8", "9.5" is "10"), as the work databases store it in a whole-number field,
// where a reader would otherwise cut it and warn. False when the value is no number. A number beyond the
// range of a double throws RunTimeError(Overflow).
bool dbaseNumberText(std::string_view value, int decimals, std::string& text);

// What a value is to a number field of `width` and `decimals`: a number that fits (`text` its field text,
// dbaseNumberText's), no number at all (an empty or non-numeric value), or a number that does not fit:
// wider than the field once laid out, or beyond the range of any number ("2D413").
enum class DbaseFit { Fits, NoNumber, TooWide };
DbaseFit fitDbaseNumber(std::string_view value, int width, int decimals, std::string& text);

// The refusal of a value that does not fit its field (UTF-8): "<place>の項目「<item>」の値「<value>」は
// 項目の桁数（<width>）に収まりません。", `place` naming the record ("入力ファイル … の N行目").
std::string unfitNumberText(std::string_view place, std::string_view item, std::string_view value, int width);

}  // namespace velmora::text
