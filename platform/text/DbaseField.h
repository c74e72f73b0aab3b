#pragma once
// What a dBASE field holds, the one set of rules of every writer of a dBASE table: the catalogue judges
// its item definitions by them, the converters their values, and the shape writer, the last guard, what
// it is handed. A name, a width or a value beyond them is refused by whoever meets it; never cut, renamed,
// widened or written empty, or the table would claim another value than its input held.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::text {

// A field name: 1 to 10 bytes in CP932, taken whole (a name is never cut, so never inside a character).
inline constexpr std::size_t DbaseNameBytes = 10;
// A field of any type: 1 to 254 bytes wide.
inline constexpr int DbaseWidestField = 254;
// A number field: at most 15 decimals, and fewer than its width less one (the point and a digit before it).
inline constexpr int DbaseMostDecimals = 15;

bool dbaseNameFits(std::string_view cp932Name);
bool dbaseWidthFits(long width);
bool dbaseDecimalsFit(long decimals, long width);

// Two names that name one dBASE field: ASCII letters without regard to case, all else exactly. The second
// byte of a CP932 double-byte character is no letter, even where it reads as one (ア is 0x83 0x41), so the
// rule holds for CP932 and UTF-8 names alike.
bool sameFieldName(std::string_view a, std::string_view b);

// What a value becomes in a field of `type` ('C' or 'N'), `width` and `decimals`:
//   text    the value as it stands, when its bytes fit the width (blanks and tabs that end it beyond the
//           width aside); a longer text does not fit
//   number  text::fitDbaseNumber laid out right-aligned; an empty or blank value is NULL; a value that is
//           no number is refused as one, as a number wider than the field is
enum class DbaseCell { Value, Null, NotANumber, TooWide };
DbaseCell dbaseCell(char type, int width, int decimals, std::string_view value, std::string& cell);

}  // namespace velmora::text
