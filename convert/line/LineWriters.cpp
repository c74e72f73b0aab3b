/*
 * Writes line records as kind-4 polylines, either all of them or only those in the selected mesh
 * ranges. readLines loads each line's LinkIdx and attribute number. For each line, LineShapeWriter
 * walks its references, resolves each one to a link and writes that link's vertices as one part.
 * The line's header record then goes through OutPutLineHedFile. Both entry points run inside
 * RunWriter, write the header block first, feed rows through WriteRows or WriteSelection, report
 * the lines that were passed over and finish the pair.
 */
#include "convert/line/LineWriters.h"

#include <cstdint>
#include <string>
#include <vector>

#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/ConversionProgress.h"
#include "convert/line/LineRecordBlock.h"
#include "convert/line/LineWriterSteps.h"
#include "convert/core/RunningNumber.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/db/Database.h"
#include "platform/errors/RunTimeError.h"
#include "platform/ui/UiService.h"

namespace ModLine {

using velmora::conversionState;
using velmora::db::Database;
using velmora::db::Query;
namespace sd = velmora::shapedesc;

namespace {

// One row of ラインデータ: LinkIdx is the line's key, and its attribute number names its ledger record.
struct LineRow {
    std::int32_t linkIdx;
    std::string attributeNumber;
};

// The queries of one line (C): its references, the link of a reference, the link's vertices.
class LineShapeWriter {
public:
    explicit LineShapeWriter(Database& db)
        : ledger_(db),
          references_(db.query(kReferencesOfLineQuery)),
          link_(db.query(kLinkOfReferenceQuery)),
          vertices_(db) {}

    // Writes one line; false when the writer must stop (a message has been shown). `shapeWritten` tells
    // whether its record block was written.
    bool write(const LineRow& line, bool& shapeWritten) {
        shapeWritten = false;
        // The ledger check comes first; a line it passes over writes nothing but lets the writer
        // go on.
        if (ledger_.passesOver(line.linkIdx, line.attributeNumber)) return true;
        velmora::text::LineWriter& d = conversionState().FilDFileNo.file();
        RunningBox box;
        std::int16_t points = 0, parts = 0;
        std::string partIndex;
        // The line's LinkIdx goes to the coordinate file once, just before its first part with
        // points, so a line whose references resolve to nothing leaves no trace there.
        bool opened = false;

        references_.bind(1, line.linkIdx);
        while (references_.next()) {
            const std::int64_t mesh = references_.asLong(0);
            const std::int64_t number = references_.asLong(1);
            // References carry a signed link number; the sign is dropped for the look-up, so -37
            // and 37 both find serial 37.
            link_.bind(1, mesh).bind(2, number < 0 ? -number : number);
            if (!link_.next()) continue;
            // A reference with no matching link, or a link with no points, is skipped and adds no
            // part.
            if (!vertices_.find(link_.asLong(0))) continue;
            if (!opened) {
                sd::writeLinkIdx(d, line.linkIdx);
                opened = true;
            }
            incremented(parts);
            // Records where each part starts, before its points are added: parts of 4 and 3 points
            // give "0,4" and 7 points in all.
            partIndex += partIndex.empty() ? std::string("0") : "," + std::to_string(points);
            vertices_.write(d, box, points);
        }
        // A line with no written part is skipped without a header record, leaving shapeWritten
        // false.
        if (parts == 0) return true;
        if (!OutPutLineHedFile(ledger_, std::to_string(line.linkIdx), points, line.attributeNumber, box.minX, box.minY,
                               box.maxX, box.maxY, parts, partIndex))
            return false;
        shapeWritten = true;
        return true;
    }

    // The lines passed over for a ledger record a file may have lost, told before the closing question.
    void tellPassedOver() { ledger_.tellPassedOver(); }

private:
    LineLedger ledger_;
    Query references_, link_;
    LinkVertices vertices_;
};

std::vector<LineRow> readLines(Query& q) {
    std::vector<LineRow> rows;
    // Column positions are looked up once by name before rows are read.
    const int linkIdx = q.column("LinkIdx"), attribute = q.column("ライン属性番号");
    while (q.next()) rows.push_back({q.asLong(linkIdx), q.asText(attribute)});
    return rows;
}

const std::string kCaption = "線データ変換中・・・";

// The fields of a line that the writer reads: the rows the query sorts carry these alone.
const std::string kLinesRead = "SELECT LinkIdx, ライン属性番号 FROM ラインデータ ";

}  // namespace

bool MakeShapeLineFileData(Database& db) {
    return RunWriter("MakeShapeLineFileData", [&] {
        if (!WriteLineHeaderBlock(4)) return ClosePairQuietly(), false;
        // Lines are written in order of ライン一連番号, with ties broken by LinkIdx.
        Query q = db.query(kLinesRead + "ORDER BY ライン一連番号, LinkIdx");
        const std::vector<LineRow> lines = readLines(q);
        // A database with no line closes the pair and is refused as having nothing to write,
        // before any shape run.
        if (lines.empty()) return ClosePairQuietly(), sd::refuseNothingToWrite(), false;
        LineShapeWriter writer(db);
        bool written = false;
        if (!WriteRows(lines, kCaption, [&](const LineRow& l, bool& shape) { return writer.write(l, shape); }, written))
            return ClosePairQuietly(), false;
        // The passed-over lines are reported before the pair is finished.
        writer.tellPassedOver();
        return FinishWriter();
    });
}

bool MakeShapeLineFileData_Select(Database& db, bool& written) {
    written = false;
    return RunWriter("MakeShapeLineFileData_Select", [&] {
        if (!WriteLineHeaderBlock(4)) return ClosePairQuietly(), false;
        // WriteSelection binds the two placeholders to each mesh range's lowest and highest code
        // in turn.
        Query q = db.query(kLinesRead + "WHERE 起点メッシュコード >= ? AND 起点メッシュコード <= ? ORDER BY ライン一連番号, LinkIdx");
        LineShapeWriter writer(db);
        if (!WriteSelection(q, kCaption, readLines,
                            [&](const LineRow& l, bool& shape) { return writer.write(l, shape); }, written))
            return ClosePairQuietly(), false;
        writer.tellPassedOver();
        // When no condition wrote a shape, this shows the no-data message and returns true without
        // running the writer.
        return FinishSelection(written);
    });
}

}  // namespace ModLine
