#pragma once
// A point record is read only when it matches its layout as a whole (text::RecordLayout): its kind "P" in
// columns 1-3, a mesh code of digits within the mesh domain in 4-9 (or the unknown position's 999999), X
// in 10-17 and Y in 18-25 as numbers, then the catalogue's items as their kinds read; nothing beyond the
// length the header states (columns 30-33, 1行の桁数) where the file's records keep within it, and no line
// end inside it. A line that is neither the header, a point record nor padding (a kind in lower case or
// after a blank, the rest of a record a line end was put inside) is damage as well. A damaged record is
// left out, logged and told before the job's closing question; the records around it convert as the
// undamaged file gives them. A coordinate or item that is no number of its kind (ASCII alone) refuses the
// job naming file, line and column, as a NUL does; a record cut inside a number is told as a cut record,
// and so is the file's last line without its line end cut where the file ends (its layout's one rule,
// text::RecordReading::cutAtFileEnd: it stops before Y's or the last number's last column, ends inside a
// field, or is short ending in a blank).
//
// A line end inside a record is told by the line after it, so the file's lines are looked over once
// before its records are read (ScanPointFile): which lines are stray, and the length its records keep (a
// record shorter yet ending in a blank lost bytes inside: text::KeptLength). A record repeated byte for
// byte is one point: the repetition is left out and told (text::RecordOnce).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/point/PointRecords.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/RecordOnce.h"

namespace velmora {
struct LayerDef;
}

namespace ModPoint {

// "P" in column 1 and blanks (or the line's end) in columns 2-3.
bool isPointRecordKind(std::string_view line);

struct PointFileShape {
    std::string path;              // the file looked over
    long lengthLimit = 0;          // bytes a record keeps within; 0: none the file keeps
    long fullLength = 0;           // bytes a record is long untrimmed (text::KeptLength); 0: not known
    std::vector<long> strayLines;  // 1-based lines neither the header, a point record nor padding, ascending
    std::vector<long> restLines;   // the stray lines that do not begin like a record kind (a record's rest)
    bool stray(long line) const;
};
// Looks over the lines of a file as the reader reads them; a fault the reader refuses ends the look (the
// read of the records refuses it where it reaches it).
// The length the header states holds where the file's records keep within it: a record past it beside one
// within it is damaged (skipped and told by PointRecordCheck), a file whose records all run past it holds
// another figure there.
PointFileShape ScanPointFile(const std::string& path);

// Which items a reader takes from a record: the written ones (the writers), or every item of the catalogue
// row (the merge loaders, which store and compare them all).
enum class PointItems { Written, All };

// The point record's layout over one file's records (kind, mesh code, X, Y and the items read) and its one
// reading: the writers and loaders take every field from it.
class PointRecordCheck {
public:
    // An item the catalogue places past the length the file's header states and its records keep refuses
    // the job naming the item's catalogue line (catalogue::refuseItemPastLine).
    PointRecordCheck(const velmora::LayerDef& layer, const PointFileShape& shape, PointItems items = PointItems::Written,
                     PointNumbering numbering = PointNumbering::EveryRecord);
    // Why the point record at `line` does not match its layout as a whole (a reason as the skipped-record
    // notices give it); empty when it does, or when it was cut inside a number or at the file's end (use()
    // tells it).
    // Throws RunTimeError(InputRefused) for a NUL byte, or a coordinate or item holding no number of its
    // kind, naming the file, line and column.
    // A record repeating an earlier one byte for byte is left out too, and told why.
    std::string fault(std::string_view record, long line);
    // Whether the last fault was a repetition: a record the undamaged file does not hold, so it takes no
    // number.
    bool repeated() const { return repeated_; }
    // The records left out as repetitions: no lines of the file its header counts.
    long repetitions() const { return once_.repeated(); }

    // What the record last passed (fault() empty) allows: written; logged for its coordinates (logCode());
    // or cut inside a number (told as a cut record, modCommon::NoteCutRecord) or at the file's end (told,
    // modCommon::PassedOverAtFileEnd; one that ends after its X is logged for its blank Y). Numbering
    // WrittenPoints: a record with a line end after it cut inside its mesh code or coordinates refuses the
    // job naming file, line and column, as nothing tells whether the undamaged record was written and so
    // numbered.
    PointRecordUse use() const { return use_; }
    std::int16_t logCode() const { return logCode_; }
    // Whether a record left out or cut has coordinates a writer that numbers only written points would
    // write: so it keeps the number the undamaged file gives it. A record damaged before its coordinates
    // counts as one that has them, as nearly every record has.
    bool coordinatesUsable() const;

    // The fields of the record last passed, as cut: mesh code, X and Y.
    std::string_view mesh() const { return reading_.field(kMeshField).bytes; }
    std::string_view x() const { return reading_.field(kXField).bytes; }
    std::string_view y() const { return reading_.field(kYField).bytes; }
    // The mesh code as a number; -1 for a blank one.
    std::int64_t meshCode() const;
    // The value item k gives a table: a text as cut, a number in its form as cut (blanks and all), nothing
    // for a blank or a mark without digits; a code as a text is cut. Empty for an item not read.
    std::string_view itemValue(int k) const;
    // Appends one value per written item of first .. last (items beyond ItemCount are not written).
    void appendItemValues(int first, int last, ValueCut cut, std::vector<std::string_view>& values) const;

    const velmora::LayerDef& layer() const { return layer_; }

    static constexpr std::size_t kMeshField = 0, kXField = 1, kYField = 2;

private:
    void judgeUse(std::string_view record);

    const velmora::LayerDef& layer_;
    std::vector<int> fieldOf_;  // item -> field of the reading; -1 for an item not read (filled before reading_)
    velmora::text::RecordReading reading_;
    velmora::text::RecordOnce once_;
    bool repeated_ = false;
    PointNumbering numbering_;
    PointRecordUse use_ = PointRecordUse::Write;
    std::int16_t logCode_ = 0;
    const PointFileShape& shape_;
};
// Why a stray line is no record of its file, shown by its kind columns.
std::string StrayLineReason(std::string_view kindColumns);

// The records of one file left out for their shape: each logged as it is met, told once per file.
class DamagedPointRecords {
public:
    void note(const std::string& path, long line, const std::string& reason);
    // Tells the file's records left out (the first and how many more, with their reason when they share one)
    // and starts over.
    void tell(const std::string& path);

private:
    long count_ = 0, first_ = 0;
    std::string firstReason_;
    bool mixed_ = false;  // records left out for more than one reason
};

}  // namespace ModPoint
