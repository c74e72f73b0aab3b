#pragma once
// The mesh record ("M") declared once as a record layout (platform/text/RecordLayout.h) and read through
// it: "M" in column 1 and blanks in columns 2-3, the mesh size in 4-5, the cell code of the layer's level
// from column 6 (digits filling its width, within the mesh domain), the season digit in column 12 of the
// four-way layer, the ledger keys of the forest and lake layers, then the catalogue's items: a plain
// record's written items where the catalogue places them, a subdivided record's items of every cell,
// packed one cell after another from the first item's column. A number or code field holds ASCII alone;
// a text no control byte and no double-byte character across its edges; nothing stands beyond the file's
// line width. One reading gives the checks and the values the converter writes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/core/CatalogueRules.h"
#include "platform/text/RecordLayout.h"

namespace velmora {
struct MeshLayerDef;
}

namespace ModMesh {

struct LedgerEntry;

class MeshRecord {
public:
    // `seasons`: the four-way layer, whose season digit stands in column 12.
    MeshRecord(const velmora::MeshLayerDef& layer, bool seasons);
    MeshRecord(const MeshRecord&) = delete;
    MeshRecord& operator=(const MeshRecord&) = delete;

    // Reads `record` against the layout; `lineWidth` the file's line width (0: none the file keeps). True
    // when it matches; else fault() tells why and faultText() gives the refusal's text.
    bool read(std::string_view record, long lineWidth);
    const velmora::text::RecordFault& fault() const { return reading_.fault(); }
    // "M" in column 1, blanks (or the line's end) in columns 2-3.
    const velmora::text::RecordLayout& layout() const { return reading_.layout(); }
    // Holds the records of the file at `path` to their full length (RecordReading::setFullLength): the last
    // column of the layout's fields, or the length the file's records keep where they run past them (cells
    // of a code after the items).
    void keepLengthOf(const std::string& path);
    // The reading itself: what the layout tells of the record last read (cutAtFileEnd).
    const velmora::text::RecordReading& reading() const { return reading_; }
    // The cell code's bytes of `record` as the layout places them, nothing of the record judged: what the
    // chosen meshes are compared with before a record is read.
    std::string_view codeOf(std::string_view record) const { return reading_.cut(record, kCodeField); }
    // The catalogue's item that reaches farthest (a subdivided record: the last item of the last cell).
    const velmora::catalogue::ItemReach& farthestItem() const { return farthest_; }
    // The refusal of the last read's fault at the line last read: a code field's fault told as the mesh
    // code's (MeshCodeFault), every other as the record layout tells it.
    std::string faultText() const;

    // After a sound read, valid while the record's bytes live:
    // the cell code's digits (the level's width);
    std::string_view code() const { return reading_.field(kCodeField).value; }
    // the season digit (four-way layer; empty when blank);
    std::string_view season() const;
    // written item k of a plain record, trimmed of blanks;
    std::string_view item(std::size_t k) const;
    // item k of cell `cell` (0-based, row by row) of a subdivided record: its bytes as cut;
    std::string_view cellItemBytes(std::size_t cell, std::size_t k) const;
    // the key of a ledger entry as a number; none when blank or without a digit (a mark).
    std::optional<std::int64_t> key(const LedgerEntry& entry) const;

private:
    bool itemsInPlace();
    // The last column of the layout's fields: a subdivided record's last cell.
    long fieldsEnd() const;

    static constexpr std::size_t kCodeField = 1;
    velmora::text::RecordReading reading_;
    const velmora::MeshLayerDef& layer_;
    std::string_view record_;       // the record last read
    std::string shifted_;           // the last read's refusal where its fields read but stand out of place
    std::size_t seasonField_ = 0;   // 0: none
    std::size_t keysFrom_ = 0;      // the first key's field
    std::size_t itemsFrom_ = 0;     // the first item's field
    std::vector<std::size_t> itemField_;  // plain: item k's field (0: not written)
    velmora::catalogue::ItemReach farthest_;
};

}  // namespace ModMesh
