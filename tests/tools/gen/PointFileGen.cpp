/*
 * Builds point-layer descriptions and writes the same seeded points as several kinds of file. The
 * layer builders all go through pointLayer, which gives each item its byte position;
 * landPriceFileLayout then repacks a land-price layout for one data year. genPoint derives a point
 * only from the seed and its index through mix. So the fixed-column, delimited and ogr2ogr writers
 * each call it afresh per point and agree value for value. Hash item 0 is kept for the
 * coordinates, and item i + 1 gives the value of item i.
 */
#include "tests/tools/gen/PointFileGen.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/core/RecordFields.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineWriter.h"
#include "platform/text/Sjis.h"
#include "tests/tools/gen/AttrFileGen.h"
#include "tests/tools/gen/CatalogueRow.h"

namespace velmora::gen {

namespace {

// Byte where the first value item starts, right after the Y column at bytes 18 to 25.
constexpr int kFirstItemByte = 26;
// Points fall between 130 and 140 degrees east and 32 and 40 degrees north (1/36000 degree).
constexpr long kWestEdge = 130L * 36000, kEastEdge = 140L * 36000;
constexpr long kSouthEdge = 32L * 36000, kNorthEdge = 40L * 36000;

constexpr std::array<const char*, 6> kWords = {"港湾", "岸壁", "発電所", "桟橋", "灯台", "泊地"};

// A deterministic hash of seed, point and item, so that any point can be drawn on its own.
std::uint64_t mix(std::uint64_t seed, std::uint64_t index, std::uint64_t item) {
    // Multiply-and-shift rounds spread the three inputs over all 64 bits, so neighbouring indices
    // or items give unrelated values.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ULL + index * 0xBF58476D1CE4E5B9ULL + item * 0x94D049BB133111EBULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool isText(const PointGenItem& item) { return modCommon::IsTextType(item.type); }

// A text cut to the item's width in CP932 bytes (never half a character), back in UTF-8.
std::string fitted(const std::string& utf8, int width) {
    // Converting to CP932 before the cut makes it count bytes as the fixed-column records do; the
    // result is converted back so callers keep UTF-8.
    return text::fromCp932(std::string(text::sjisByteCut(text::toCp932(utf8), 1, width)));
}

std::string itemValue(const PointGenItem& item, std::uint64_t h) {
    if (modCommon::ItemKindOf(item.type) == modCommon::ItemKind::Code) {
        // Digits filling the width: a code's leading zeros.
        std::string digits = std::to_string(h % 100000);
        // Keeps only the last width digits and zero-pads shorter ones: width 3 and 12345 give
        // "345", width 8 and 42 give "00000042".
        if (static_cast<int>(digits.size()) > item.width) digits.erase(0, digits.size() - static_cast<std::size_t>(item.width));
        return std::string(static_cast<std::size_t>(item.width) - digits.size(), '0') + digits;
    }
    // A word followed by up to three digits, then cut to the item's byte width.
    if (isText(item)) return fitted(std::string(kWords[h % kWords.size()]) + std::to_string(h % 1000), item.width);
    long limit = 1;
    // limit becomes 10 to the power width - 1, capped at 10^8, so a number has at most width - 1
    // digits: width 4 gives 0 to 999, width 1 only 0.
    for (int i = 1; i < item.width && limit < 100000000; ++i) limit *= 10;
    // Integer items therefore stay between 0 and 29999.
    if (item.type == "Integer" && limit > 30000) limit = 30000;
    return std::to_string(static_cast<long>(h % static_cast<std::uint64_t>(limit)));
}

// A k of 0 or less switches the feature off; otherwise it is true for n = k, 2k, 3k and so on.
bool every(long k, long n) { return k > 0 && n % k == 0; }

std::string quotedIf(bool quote, const std::string& v) { return quote ? "\"" + v + "\"" : v; }

}  // namespace

PointGenItem valueItem(std::string name, std::string type, int width, bool output, std::string spec) {
    PointGenItem item;
    item.name = std::move(name);
    item.type = std::move(type);
    item.width = width;
    item.output = output;
    item.spec = std::move(spec);
    return item;
}

PointGenItem coordinateItem(std::string name, PointRole role) {
    PointGenItem item = valueItem(std::move(name), "Long", 8, false);
    item.role = role;
    return item;
}

PointGenLayer pointLayer(const std::string& name, const std::string& headerKey, std::vector<PointGenItem> items) {
    int next = kFirstItemByte;
    // X and Y take their fixed columns wherever they sit in the list, and value items pack in list
    // order: in standardPointLayer 名称 starts at 26, 所在地 at 46, 出力 at 58 and 基数 at 66.
    for (PointGenItem& item : items) {
        if (item.role == PointRole::X) item.start = 10, item.width = 8;
        else if (item.role == PointRole::Y) item.start = 18, item.width = 8;
        else item.start = next, next += item.width;
    }
    return {name, headerKey, std::move(items)};
}

PointGenLayer standardPointLayer(const std::string& name, const std::string& headerKey) {
    return pointLayer(name, headerKey,
                      {coordinateItem("経度", PointRole::X), coordinateItem("緯度", PointRole::Y),
                       valueItem("名称", "Text", 20), valueItem("所在地", "Text", 12), valueItem("出力", "Long", 8),
                       valueItem("基数", "Integer", 5)});
}

PointGenLayer portLayer(int items, const std::string& headerKey) {
    // Throws outside 1 to 593; the largest layout ends at byte 26 + 593 × 4 - 1 = 2397.
    if (items < 1 || items > 593) throw std::invalid_argument("portLayer: 1 to 593 items");
    std::vector<PointGenItem> list;
    for (int i = 1; i <= items; ++i)
        list.push_back(valueItem("項目" + std::to_string(i), i % 3 == 1 ? "Text" : "Long", 4));
    return pointLayer("港湾", headerKey, std::move(list));
}

PointGenLayer landPriceLayer(int items, const std::string& headerKey) {
    std::vector<PointGenItem> list;
    // Items 1, 3, …, 59 are texts, and every other item is a Long.
    for (int i = 1; i <= items; ++i)
        list.push_back(valueItem("価格" + std::to_string(i), i <= 59 && i % 2 == 1 ? "Text" : "Long", 4));
    return pointLayer("地価公示", headerKey, std::move(list));
}

int landPriceItemYear(int item) {
    // Two series of 19 years: items 60 and 79 give 1983, items 78 and 97 give 2001.
    if (item >= 60 && item <= 97) return 1983 + (item - 60) % 19;
    // Groups of ten: items 98 to 107 give 1984, items 268 to 277 give 2001.
    if (item >= 98 && item <= 277) return 1984 + (item - 98) / 10;
    return 0;
}

PointGenLayer landPriceFileLayout(PointGenLayer layer, int year) {
    // Returned unchanged outside 1982 to 2001 or when the layer has no items.
    if (year < 1982 || year > 2001 || layer.items.empty()) return layer;
    int next = layer.items.front().start;
    // Kept items are repacked from the first item's byte. A dropped item keeps its old start but
    // is marked not inFile, so pointRecord skips it. For 1983, items 1 to 60 and 79 stay, and the
    // rest of the first 277 go.
    for (std::size_t i = 0; i < layer.items.size() && i < 277; ++i) {
        PointGenItem& item = layer.items[i];
        item.inFile = landPriceItemYear(static_cast<int>(i) + 1) <= year;
        if (!item.inFile) continue;
        item.start = next;
        next += item.width;
    }
    return layer;
}

PointGenLayer landPriceCsvLayer(const std::string& year, int more) {
    std::vector<PointGenItem> list = {coordinateItem("経度", PointRole::X), coordinateItem("緯度", PointRole::Y),
                                      valueItem("名称", "Text", 20), valueItem("区分", "Text", 4, true, "Mxx1x4"),
                                      valueItem("価格", "Long", 9), valueItem("年度", "Long", 4)};
    // The last item, 年度, carries this year for every point instead of a drawn value.
    list.back().value = year;
    for (int i = 1; i <= more; ++i) list.push_back(valueItem("項目" + std::to_string(i), "Long", 6));
    return pointLayer("地価公示", "L01", std::move(list));
}

void fillPointLayerRow(LayerDef& row, const PointGenLayer& layer) {
    // Reset first so that no field of an earlier layer survives in a reused row.
    row = LayerDef{};
    fillCatalogueRow(row, layer.name, layer.headerKey, layer.items);
}

int meshCodeOf(long x, long y) {
    // y / 24000 counts 40-minute rows and x / 36000 whole degrees, and the remainders pick one of
    // 8 × 8 sub-cells. At 139.5 E, 35.5 N (x 5022000, y 1278000) p is 53, q 2, u 39 and v 4, which
    // gives 533924.
    const long p = y / 24000, q = (y % 24000) / 3000;
    const long u = x / 36000 - 100, v = (x % 36000) / 4500;
    return static_cast<int>(p * 10000 + u * 100 + q * 10 + v);
}

std::string arcSecondsText(long units) {
    // Units are tenths of an arc-second: 4860005 gives "486000.5".
    return std::to_string(units / 10) + "." + std::to_string(units % 10);
}

std::string degreesText(long units) {
    const bool negative = units < 0;
    const long long a = negative ? -static_cast<long long>(units) : units;
    // Millionths of a degree, halves away from zero: a × 1000 / 36.
    const long long micro = (a * 1000 * 2 + 36) / (36 * 2);
    // For example, 5022001 gives micro 139500028 and so "139.500028", while 5022000 gives
    // 139500000, whose zeros are stripped to leave "139.5".
    std::string s = std::to_string(micro / 1000000);
    std::string frac = std::to_string(1000000 + micro % 1000000).substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) s += "." + frac;
    // A value that rounds to zero gets no minus sign.
    return (negative && micro != 0 ? "-" : "") + s;
}

GenPoint genPoint(const PointGenLayer& layer, const PointFileOptions& options, long index) {
    GenPoint p;
    const std::uint64_t h = mix(options.seed, static_cast<std::uint64_t>(index), 0);
    // The low bits of h give X and the bits from 32 up give Y, each reduced into the 10 by 8
    // degree box.
    p.x = kWestEdge + static_cast<long>(h % static_cast<std::uint64_t>(kEastEdge - kWestEdge));
    p.y = kSouthEdge + static_cast<long>((h >> 32) % static_cast<std::uint64_t>(kNorthEdge - kSouthEdge));
    // n counts from 1 within this file, so the every-k options fall on the same positions in the
    // file whatever first is.
    const long n = index - options.first + 1;
    p.mesh = every(options.badMeshEvery, n) ? "ABCDEF" : std::to_string(meshCodeOf(p.x, p.y));
    p.blankY = every(options.blankYEvery, n);
    p.invalidX = every(options.invalidXEvery, n);
    // One value per item, in layers.items order, so the writers look values up by item position.
    for (std::size_t i = 0; i < layer.items.size(); ++i) {
        const PointGenItem& item = layer.items[i];
        if (item.role == PointRole::X) p.values.push_back(std::to_string(p.x));
        else if (item.role == PointRole::Y) p.values.push_back(std::to_string(p.y));
        else if (!item.value.empty()) p.values.push_back(item.value);
        else p.values.push_back(itemValue(item, mix(options.seed, static_cast<std::uint64_t>(index), i + 1)));
    }
    return p;
}

std::string pointHeaderLine(const std::string& headerKey, long lines, const std::string& year) {
    return attrHeaderLine({"", headerKey, "", year, "1", lines});
}

std::string pointRecord(const PointGenLayer& layer, const GenPoint& point) {
    // Mesh at bytes 4 to 9, X at 10 to 17, Y at 18 to 25; the third flag is true for the number
    // columns.
    std::vector<AttrGenColumn> columns = {{4, 6, false}, {10, 8, true}, {18, 8, true}};
    std::vector<std::string> values = {point.mesh, point.invalidX ? "9999999" : std::to_string(point.x),
                                       point.blankY ? "" : std::to_string(point.y)};
    for (std::size_t i = 0; i < layer.items.size(); ++i) {
        const PointGenItem& item = layer.items[i];
        // Coordinate items are skipped because X and Y already have their own columns, and items
        // not inFile have no column in this year's layout.
        if (item.role != PointRole::Value || !item.inFile) continue;
        columns.push_back({item.start, item.width, !isText(item)});
        values.push_back(point.values[i]);
    }
    return attrTRow(columns, values, "P");
}

void writeFixedPointFile(const std::string& path, const PointGenLayer& layer, const PointFileOptions& options) {
    std::vector<std::string> lines;
    // Lines are gathered before writing because the header carries the total line count, header
    // included: 10 points with a blank line after every 5th give 12 body lines and a count of 13.
    for (long n = 1; n <= options.points; ++n) {
        lines.push_back(pointRecord(layer, genPoint(layer, options, options.first + n - 1)));
        if (every(options.blankLineEvery, n)) lines.emplace_back();
        // An "N" record with a fixed mesh code, interleaved between points; it carries no point.
        if (every(options.otherLineEvery, n)) lines.push_back(attrTRow({{4, 6, false}}, {"533945"}, "N"));
    }
    text::LineWriter out(path, text::LineWriter::Mode::Replace);
    out.writeLine(pointHeaderLine(options.headerKey.value_or(layer.headerKey), static_cast<long>(lines.size()) + 1,
                                  options.year));
    for (const std::string& line : lines) out.writeLine(line);
    out.close();
}

void writeDelimitedPointFile(const std::string& path, const PointGenLayer& layer, const PointFileOptions& options,
                             char separator) {
    const std::string sep(1, separator);
    text::LineWriter out(path, text::LineWriter::Mode::Replace);
    std::string heading;
    // Every item's name is a heading, coordinate items included, so item n sits in column n.
    for (const PointGenItem& item : layer.items) heading += (heading.empty() ? "" : sep) + item.name;
    out.writeUtf8Line(heading);
    for (long n = 1; n <= options.points; ++n) {
        const GenPoint p = genPoint(layer, options, options.first + n - 1);
        std::string line;
        for (std::size_t i = 0; i < layer.items.size(); ++i) {
            const PointGenItem& item = layer.items[i];
            // arcSeconds switches both X and Y to tenths of arc-seconds; otherwise they are
            // written in degrees.
            auto coordinate = [&](long units) { return options.arcSeconds ? arcSecondsText(units) : degreesText(units); };
            std::string v = item.role == PointRole::X   ? (p.invalidX ? "9999999" : coordinate(p.x))
                            : item.role == PointRole::Y ? (p.blankY ? "" : coordinate(p.y))
                                                        : quotedIf(options.quoted && isText(item), p.values[i]);
            line += (i == 0 ? "" : sep) + v;
        }
        out.writeUtf8Line(line);
        if (every(options.blankLineEvery, n)) out.writeLine("");
    }
    out.close();
}

std::vector<std::string> csvLayoutRows(const PointGenLayer& layer) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < layer.items.size(); ++i) {
        const PointGenItem& it = layer.items[i];
        const std::string n = std::to_string(i + 1);
        // The row number, item number and input column are all n, and the remark and start-year
        // fields are left empty. X and Y carry 1 only on their coordinate item, and the whole row
        // is converted to CP932.
        rows.push_back(text::toCp932("0," + n + "," + layer.name + "," + n + "," + n + ",," + it.name + "," + it.type +
                                     "," + std::to_string(it.width) + "," + (it.output ? "1" : "0") + "," + it.spec +
                                     "," + (it.role == PointRole::X ? "1" : "") + "," +
                                     (it.role == PointRole::Y ? "1" : "") + ","));
    }
    return rows;
}

void writeCsvLayoutFile(const std::string& path, const std::vector<PointGenLayer>& layers) {
    text::LineWriter out(path, text::LineWriter::Mode::Replace);
    // The heading is given in UTF-8 to writeUtf8Line, while rows from csvLayoutRows are already
    // CP932 and go through writeLine.
    out.writeUtf8Line("-1,行,レイヤ名,項目番号,入力列,備考,項目名,型,幅,出力,切出し,X座標,Y座標,開始年度");
    for (const PointGenLayer& layer : layers)
        for (const std::string& row : csvLayoutRows(layer)) out.writeLine(row);
    out.close();
}

void writeOgrCsv(const std::string& path, const PointGenLayer& layer, const PointFileOptions& options) {
    // Only output value items become columns. X and Y come first and are always in degrees, even
    // when arcSeconds is set.
    std::string heading = "X,Y", types = "\"Real\",\"Real\"";
    for (const PointGenItem& item : layer.items) {
        if (item.role != PointRole::Value || !item.output) continue;
        heading += "," + item.name;
        types += isText(item) ? ",\"String\"" : ",\"Integer\"";
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The .csvt uses the CSV's path with a "t" appended.
    std::FILE* t = std::fopen((path + "t").c_str(), "wb");
    if (!f || !t) throw std::runtime_error("writeOgrCsv: cannot write " + path);
    std::fprintf(t, "%s\n", types.c_str());
    std::fclose(t);
    std::fprintf(f, "%s\n", heading.c_str());
    for (long n = 1; n <= options.points; ++n) {
        const GenPoint p = genPoint(layer, options, options.first + n - 1);
        // Points with a blank Y or the 9999999 X are dropped. The rest keep their index, so their
        // values match the other writers.
        if (p.blankY || p.invalidX) continue;
        std::string line = degreesText(p.x) + "," + degreesText(p.y);
        for (std::size_t i = 0; i < layer.items.size(); ++i)
            if (layer.items[i].role == PointRole::Value && layer.items[i].output) line += "," + p.values[i];
        std::fprintf(f, "%s\n", line.c_str());
    }
    std::fclose(f);
}

}  // namespace velmora::gen
