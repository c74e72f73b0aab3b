#pragma once
// A point record is read only when it matches its layout as a whole: its kind "P" in column 1, no byte
// beyond the length the header states (columns 30-33, 1行の桁数) where the file's records keep within it,
// single-byte characters alone in its kind, mesh code and coordinate columns (1-25), a mesh code of
// digits, no control byte, and no line end inside it. A line that is neither the header, a point record
// nor padding (a kind in lower case or after a blank, the rest of a record a line end was put inside) is
// damage as well. A damaged record is left out, logged and told before the job's closing question; the
// records around it convert as the undamaged file gives them.
//
// A line end inside a record is told by the line after it, so the file's lines are looked over once
// before its records are read (ScanPointFile): which lines are stray, and the length its records keep.
#include <string>
#include <string_view>
#include <vector>

namespace ModPoint {

// "P" in column 1 and blanks (or the line's end) in columns 2-3.
bool isPointRecordKind(std::string_view line);

struct PointFileShape {
    long lengthLimit = 0;          // bytes a record keeps within; 0: none the file keeps
    std::vector<long> strayLines;  // 1-based lines neither the header, a point record nor padding, ascending
    std::vector<long> restLines;   // the stray lines that do not begin like a record kind (a record's rest)
    bool stray(long line) const;
};
// Looks over the lines of a file as the reader reads them; a fault the reader refuses ends the look (the
// read of the records refuses it where it reaches it).
// The length the header states holds where the file's first record keeps within it: a file whose records
// run past it holds another figure there.
PointFileShape ScanPointFile(const std::string& path);

// Why the point record at `line` does not match its layout as a whole (a reason as the skipped-record
// notices give it); empty when it does.
std::string PointRecordShapeFault(std::string_view record, long line, const PointFileShape& shape);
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
