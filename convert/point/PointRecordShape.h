#pragma once
// A point record is read only when it matches its layout as a whole (text::RecordLayout): its kind "P" in
// columns 1-3, a mesh code of digits within the mesh domain in 4-9 (or the unknown position's 999999), X
// in 10-17 and Y in 18-25 as numbers, then the catalogue's items as their kinds read; nothing beyond the
// length the header states (columns 30-33, 1行の桁数) where the file's records keep within it, and no line
// end inside it. A line that is neither the header, a point record nor padding (a kind in lower case or
// after a blank, the rest of a record a line end was put inside) is damage as well. A damaged record is
// left out, logged and told before the job's closing question; the records around it convert as the
// undamaged file gives them. A coordinate or item that is no number of its kind (ASCII alone) refuses the
// job naming file, line and column, as a NUL does; a record cut inside a number is told by readPointRecord.
//
// A line end inside a record is told by the line after it, so the file's lines are looked over once
// before its records are read (ScanPointFile): which lines are stray, and the length its records keep (a
// record shorter yet ending in a blank lost bytes inside: text::KeptLength). A record repeated byte for
// byte is one point: the repetition is left out and told (text::RecordOnce).
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/RecordLayout.h"
#include "platform/text/RecordOnce.h"

namespace velmora {
struct LayerDef;
}

namespace ModPoint {

// "P" in column 1 and blanks (or the line's end) in columns 2-3.
bool isPointRecordKind(std::string_view line);

struct PointFileShape {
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

// The point record's layout over one file's records: kind, mesh code, X, Y and the layer's written items.
class PointRecordCheck {
public:
    PointRecordCheck(const velmora::LayerDef& layer, const PointFileShape& shape);
    // Why the point record at `line` does not match its layout as a whole (a reason as the skipped-record
    // notices give it); empty when it does, or when it was cut inside a number (readPointRecord tells it).
    // Throws RunTimeError(InputRefused) for a NUL byte, or a coordinate or item holding no number of its
    // kind, naming the file, line and column.
    // A record repeating an earlier one byte for byte is left out too, and told why.
    std::string fault(std::string_view record, long line);
    // Whether the last fault was a repetition: a record the undamaged file does not hold, so it takes no
    // number.
    bool repeated() const { return repeated_; }
    // The records left out as repetitions: no lines of the file its header counts.
    long repetitions() const { return once_.repeated(); }

private:
    velmora::text::RecordReading reading_;
    velmora::text::RecordOnce once_;
    bool repeated_ = false;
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
