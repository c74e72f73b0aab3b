#pragma once
// What the writers of fixed-column point files share about a "P" record: its kind, the log codes of
// coordinates that cannot be written, how its points are numbered and its values cut. The record itself is
// read once, as its layout says (PointRecordShape.h).
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {
struct LayerDef;
}

namespace ModPoint {

// Log codes of a point record whose coordinates cannot be written.
inline constexpr std::int16_t kBlankCoordinates = 10;
inline constexpr std::int16_t kInvalidCoordinates = 15;
// Log code of a file that belongs to another point data item.
inline constexpr std::int16_t kForeignPointFile = 12;

// Columns 1-3, trimmed of blanks, are "P". A line of another kind holding a NUL byte is refused
// (modCommon::ChkRecordNul); a record holding one is refused by its layout (PointRecordCheck).
bool isPointRecord(std::string_view line);

// What a point record's fields allow (PointRecordCheck::use).
enum class PointRecordUse {
    Write,   // coordinates and items in their form
    Logged,  // coordinates that cannot be written: logCode says why (unusableCoordinates)
    Cut,     // the line ends inside a number it has begun: skipped, the notice told (NoteCutRecord)
};
// How the writer numbers its points: every point record, or only the written ones (the split land-price
// writer, whose tables join the points by that number).
enum class PointNumbering { EveryRecord, WrittenPoints };
// Coordinates that cannot be written: empty after trimming blanks (log code 10), or a mark of an unknown
// position (log code 15): the data set's "no value" 9999999, or the 999999 some layouts (the power plants)
// put in the mesh code and both coordinates; 0 for coordinates that go on to be converted.
std::int16_t unusableCoordinates(std::string_view x, std::string_view y);

// How a writer takes an item's byte cut: the whole-file writer trims text items and the joined line, the
// mesh-filtered and port writers keep every blank.
enum class ValueCut { Trimmed, AsCut };

// Trims blanks from the front of the first field, and blanks and tabs (a line's padding) from the end of
// the last, as trimming the joined line would: the commas between fields stop it.
void trimJoinedEnds(std::vector<std::string_view>& values);

}  // namespace ModPoint
