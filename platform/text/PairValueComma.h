#pragma once
// The comma inside a value of the intermediate shape description. A "DBFITEM," line joins its values
// with commas and quotes nothing, so the converters write a value's comma as this byte and Brunhale turns
// it back into a comma before it judges the value against its field. One byte stands for one: the width
// of a value in the pair is its width in the table. The unit separator is a control byte, which no reader
// lets into a text, and like every byte below 0x40 it is never the second byte of a CP932 character.
namespace velmora::text {

inline constexpr char PairValueComma = '\x1F';

}  // namespace velmora::text
