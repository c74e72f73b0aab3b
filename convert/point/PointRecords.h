#pragma once
// The point record "P" of a fixed-column point file, cut out of raw CP932 bytes, and the value fields of
// its items. The header line and the record kind are cut by ModLine (LineRecords.h), which every
// fixed-column file shares.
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

// Character columns 4-9 (mesh code), 10-17 (X) and 18-25 (Y), untrimmed.
struct PointColumns {
    std::string_view mesh;
    std::string_view x;
    std::string_view y;
};
PointColumns cutPoint(std::string_view line);
// What a point record's fields allow (readPointRecord).
enum class PointRecordUse {
    Write,   // coordinates and items in their form
    Logged,  // coordinates that cannot be written: logCode says why (unusableCoordinates)
    Cut,     // the line ends inside a number it has begun: skipped, the notice told (NoteCutRecord)
};
struct PointRecordRead {
    PointRecordUse use = PointRecordUse::Write;
    std::int16_t logCode = 0;
    PointColumns columns;
};
// How the writer numbers its points: every point record, or only the written ones (the split land-price
// writer, whose tables join the points by that number).
enum class PointNumbering { EveryRecord, WrittenPoints };
// Reads a point record just read (text::lastReadPosition names it) as its layout says: X and Y are
// numbers of eight digits, the items as their types say. A record cut inside X, Y or a number item is
// told (modCommon::NoteCutRecord) and comes back Cut; one whose coordinates are blank or mark an unknown
// position comes back Logged; an X or Y that is no number of digits refuses the job naming file, line and
// column (RunTimeError(InputRefused)). The record has passed its layout (PointRecordCheck) before. Numbering WrittenPoints: a record with a line end
// after it cut inside its mesh code or coordinates refuses the job the same way, as nothing tells whether
// the undamaged record was written and so numbered (the records after it would take other numbers).
PointRecordRead readPointRecord(std::string_view line, const velmora::LayerDef& layer,
                                PointNumbering numbering = PointNumbering::EveryRecord);

// Coordinates that cannot be written: empty after trimming blanks (log code 10), or a mark of an unknown
// position (log code 15): the data set's "no value" 9999999, or the 999999 some layouts (the power plants)
// put in the mesh code and both coordinates; 0 for coordinates that go on to be converted.
std::int16_t unusableCoordinates(std::string_view x, std::string_view y);

// How a writer takes an item's byte cut: the whole-file writer trims text items and the joined line, the
// mesh-filtered and port writers keep every blank.
enum class ValueCut { Trimmed, AsCut };

// Appends one field per written item of first .. last (items beyond ItemCount are not written): a text
// item its byte cut, a numeric item its byte cut when that is a number in its form and an empty field when
// blank or without digits (modCommon::ItemValue; a garbled number refuses the job). The fields point into
// `line`.
void appendItemValues(const velmora::LayerDef& layer, std::string_view line, int first, int last, ValueCut cut,
                      std::vector<std::string_view>& values);

// Trims blanks from the front of the first field, and blanks and tabs (a line's padding) from the end of
// the last, as trimming the joined line would: the commas between fields stop it.
void trimJoinedEnds(std::vector<std::string_view>& values);

}  // namespace ModPoint
