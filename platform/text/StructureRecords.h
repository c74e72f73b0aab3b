#pragma once
// The fixed-column records of line files and area-structure files, declared once for every reader: the
// counts line, node records "N", link records "L" and their vertex lines, line records "S", area records
// "A" and their reference lines, and the leading columns of ledger records ("DS", "DA"). The converters
// read them by character and the polygon library by byte (a layout built on these fields says which);
// both take the columns from here, so a field stands in one place only. Columns are 1-based.
#include <array>
#include <cstddef>

#include "platform/text/RecordLayout.h"

namespace velmora::text::structure {

using enum ValueKind;

// The mesh codes that place a record or key a link (a node, a link's or line's ends, a reference's link)
// are second-level codes within the mesh domain (isMeshCode): one outside every mesh would move what it
// names or join it to no link. A node's counterpart mesh on a frame names a neighbour only, and an area's
// representative point stands at its own coordinates (files that leave its mesh 000000 are sound).

// The counts line: seven counts of 8 columns (all lines, nodes, links, lines or areas, node ledgers,
// link ledgers, line or area ledgers).
inline constexpr long kCountsLength = 56;
inline constexpr LayoutField count(int i) { return {"", 8 * i + 1, 8, Coordinate}; }
inline constexpr std::array<LayoutField, 7> kCountFields{{count(0), count(1), count(2), count(3), count(4), count(5), count(6)}};
enum CountPlace : std::size_t { kAllLines, kNodeLines, kLinkLines, kAreaLines, kNodeLedgerLines, kLinkLedgerLines, kAreaLedgerLines };

inline constexpr long kNodeLength = 60;
inline constexpr std::array<LayoutField, 11> kNodeFields{{
    {"レイヤコード", 1, 3, Text},
    {"メッシュコード", 4, 6, Code, false, isMeshCode},
    {"ノード一連番号", 10, 6, Number},
    {"Ｘ座標", 16, 8, Coordinate},
    {"Ｙ座標", 24, 8, Coordinate},
    {"ノード台帳の有無", 32, 2, Number},
    {"ノード属性番号", 34, 10, Number},
    {"接続リンク数", 44, 3, Number},
    {"図郭情報", 47, 2, Number},
    {"対応点メッシュコード", 49, 6, Code},
    {"対応点番号", 55, 6, Number},
}};

// A link's count of vertices: its geometry rests on it, so it must be there.
inline constexpr long kLinkLength = 51;
inline constexpr std::array<LayoutField, 9> kLinkFields{{
    {"レイヤコード", 1, 3, Text},
    {"起点メッシュコード", 4, 6, Code, false, isMeshCode},
    {"起点番号", 10, 6, Number},
    {"終点メッシュコード", 16, 6, Code, false, isMeshCode},
    {"終点番号", 22, 6, Number},
    {"リンク一連番号", 28, 6, Number},
    {"リンク台帳の有無", 34, 2, Number},
    {"リンク属性番号", 36, 10, Number},
    {"リンク構成中間点数", 46, 6, Coordinate},
}};
enum LinkField : std::size_t { kLinkStartMesh = 1, kLinkSerial = 5, kLinkVertexCount = 8 };

inline constexpr long kLineLength = 53;
inline constexpr std::array<LayoutField, 9> kLineFields{{
    {"レイヤコード", 1, 3, Text},
    {"起点メッシュコード", 4, 6, Code, false, isMeshCode},
    {"起点番号", 10, 6, Number},
    {"終点メッシュコード", 16, 6, Code, false, isMeshCode},
    {"終点番号", 22, 6, Number},
    {"ライン一連番号", 28, 8, Number},
    {"ライン台帳の有無", 36, 2, Number},
    {"ライン属性番号", 38, 10, Number},
    {"ライン構成リンク数", 48, 6, Coordinate},
}};

inline constexpr long kAreaLength = 51;
inline constexpr std::array<LayoutField, 8> kAreaFields{{
    {"レイヤコード", 1, 3, Text},
    {"代表点メッシュコード", 4, 6, Code},
    {"代表点Ｘ座標", 10, 8, Number},
    {"代表点Ｙ座標", 18, 8, Number},
    {"エリア一連番号", 26, 8, Number},
    {"エリア台帳の有無", 34, 2, Number},
    {"エリア属性番号", 36, 10, Number},
    {"エリア構成リンク数", 46, 6, Coordinate},
}};
enum AreaField : std::size_t { kAreaMesh = 1, kAreaSerial = 4, kAreaAttrNo = 6, kAreaLinkCount = 7 };

// Vertex lines: five points of x and y (8 columns each) a line.
inline constexpr long kVertexLineLength = 80;
inline constexpr long kVertexWidth = 16;
inline constexpr LayoutField vertex(int k, int part) {
    return {part == 0 ? "Ｘ座標" : "Ｙ座標", kVertexWidth * k + 8 * part + 1, 8, Coordinate};
}
inline constexpr std::array<LayoutField, 10> kVertexFields{{
    vertex(0, 0), vertex(0, 1), vertex(1, 0), vertex(1, 1), vertex(2, 0),
    vertex(2, 1), vertex(3, 0), vertex(3, 1), vertex(4, 0), vertex(4, 1),
}};

// Reference lines: five references (mesh code, link number signed by the direction the link is walked,
// flag) a line. A reference's number follows its mesh code whole; its flag is digits or blank.
inline constexpr long kReferenceLineLength = 70;
inline constexpr long kReferenceWidth = 14;
inline constexpr LayoutField reference(int k, int part) {
    switch (part) {
        case 0: return {"メッシュコード", kReferenceWidth * k + 1, 6, Code, false, isMeshCode};
        case 1: return {"番号", kReferenceWidth * k + 7, 6, Number, true, nullptr, true};
        default: return {"フラグ", kReferenceWidth * k + 13, 2, Number, false, nullptr, false, true};
    }
}
inline constexpr std::array<LayoutField, 15> kReferenceFields{{
    reference(0, 0), reference(0, 1), reference(0, 2), reference(1, 0), reference(1, 1), reference(1, 2),
    reference(2, 0), reference(2, 1), reference(2, 2), reference(3, 0), reference(3, 1), reference(3, 2),
    reference(4, 0), reference(4, 1), reference(4, 2),
}};
enum ReferencePart : std::size_t { kReferenceMesh, kReferenceNumber, kReferenceFlag };
// The fields of one entry of a vertex or reference line.
inline constexpr int kFieldsPerVertex = 2, kFieldsPerReference = 3;

// The leading columns of the line and area ledgers; their items follow as the catalogue places them.
inline constexpr std::array<LayoutField, 3> kLedgerFields{{
    {"レイヤコード", 1, 3, Text},
    {"属性番号", 4, 10, Number},
    {"行数", 14, 3, Number},
}};
enum LedgerField : std::size_t { kLedgerAttrNo = 1, kLedgerLines = 2 };

// A field's first byte as a 0-based offset, for readers that cut by offset.
inline constexpr std::size_t offset(const LayoutField& f) { return static_cast<std::size_t>(f.start - 1); }
inline constexpr std::size_t width(const LayoutField& f) { return static_cast<std::size_t>(f.width); }

}  // namespace velmora::text::structure
