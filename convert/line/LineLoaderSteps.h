#pragma once
// The steps of the line file loader that the area-structure loader takes as they are: storing a record's
// columns by their rules, and appending the node, link and referencing records ("S", "A") with their
// continuation lines. Each step throws RunTimeError; the reader that calls it shows the box under its
// own title.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "convert/line/LineRecords.h"
#include "platform/text/RecordLayout.h"

namespace velmora::db {
class Appender;
class Database;
}  // namespace velmora::db

namespace ModLine {

class LinkVertexStore;

// A cut that reaches past the end of its line as the empty text, which the database stores as such and
// not as Null.
std::string_view AsStored(std::string_view cut);

// A record line where a continuation line should stand: the record's count promised more lines than the
// file holds. Taken as a continuation line it would be swallowed, its record lost and the job reported as
// a success. RunRecordReader shows the format message for it.
struct RecordInPlaceOfContinuation {};

// The file's line width as its header states it (1行の桁数), set when the header is read: the limit of
// the records whose layout states no length (the ledgers) where the file's records keep within it.
velmora::text::StatedLineWidth& FileLineWidth();

// Reads a record against its layout, the file's line width FileLineWidth's limit; one that does not
// match refuses the file naming file, line and column (RunTimeError(InputRefused)).
void ReadRecord(velmora::text::RecordReading& reading, std::string_view line,
                std::size_t fieldCount = velmora::text::RecordReading::kAllFields);

// The further lines of a ledger record of `lineCount` lines (its row count, the first line included), of
// which `read` were read already: read from InFileNo with it, never records of their own. A record line
// among them is a count the file does not hold (the format message, as RunRecordReader shows it).
void SkipLedgerLines(std::int64_t lineCount, std::int64_t read = 1);

// Stores a record's fields as read (RecordReading, its layout one of RecordTable's) by their rules into
// the row being built, field i by rules[i].
void StoreColumns(velmora::db::Appender& a, const velmora::text::RecordReading& reading, std::span<const StoreRule> rules);

// What becomes of a node record's row: saved; saved with its mesh code again as 起点メッシュコード (the
// railway item, whose station writers read nodes back); or judged by the table's rules and not saved (the
// other line items, where nothing reads nodes back).
enum class NodeRow { Saved, SavedWithStartMesh, Judged };

// A node record "N": read against its layout (a record that does not match refuses the file naming file,
// line and column), its fields set in a row by the table's rules, the row as `row` says.
void AppendNodeRecord(std::string_view line, velmora::db::Appender& nodes, NodeRow row = NodeRow::Saved);

// A link record "L": one row numbered by the next LinkIdxCounter(0), then its vertex lines read from
// InFileNo, their points into the store under the link's LinkIdx.
void AppendLinkRecord(std::string_view line, velmora::db::Appender& links, LinkVertexStore& vertices);

// A record followed by reference lines ("S" of line files, "A" of area-structure files): one row of the
// table's fields numbered by the next LinkIdxCounter(1), then ceil(n/5) reference lines (n its count)
// read from InFileNo, one row per reference.
void AppendReferencingRecord(std::string_view line, const RecordTable& table, velmora::db::Appender& rows,
                             velmora::db::Appender& references);

// A line of a line or area-structure file whose kind (KindOf) is none its loader reads: an empty
// line is padding (true); a line that starts like a vertex or reference line belongs to no record (a count
// garbled into a smaller one left it over); any other (a kind in lower case or moved, the rest of a record
// split by a line end, a kind the file does not have) is no record of the file. Both throw
// RunTimeError(InputRefused) naming the line.
bool RefuseNonRecordLine(std::string_view line);

// The frame of loading one record file after its header check passed: the progress display up to
// `maximum` ("初期処理中・・・"), then every further line of InFileNo handed to `record` with its kind
// (KindOf: empty for a line of none), in
// one transaction, one progress step per line; InFileNo closed, the display filled and hidden. A line
// holding a NUL byte refuses the file before `record` sees it. False as soon as `record` gives false
// (InFileNo stays open for the job's failure path).
using RecordDispatch = std::function<bool(std::string_view kind, std::string_view line)>;
bool LoadRecordLines(velmora::db::Database& db, double maximum, const RecordDispatch& record);

// A reader's body: a run-time error shows its box under `title`, a record line among a record's
// continuation lines the format message, and either gives false. The row being built is never saved;
// rows saved before stay.
bool RunRecordReader(const std::string& title, const std::function<void()>& body);

}  // namespace ModLine
