// fuzz_seeds CORPUS_ROOT: writes the seed inputs of every fuzz target into CORPUS_ROOT/<target>/seed-*
// from the test data generators (and the catalogue fixture), small enough for the fuzzer to mutate quickly.
// The seeds are kept in the repository; run this again after a generator changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/core/ConversionState.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/text/Cp932.h"
#include "tests/tools/gen/AreaFileGen.h"
#include "tests/tools/gen/AttrFileGen.h"
#include "tests/tools/gen/BasinFileGen.h"
#include "tests/tools/gen/LineFileGen.h"
#include "tests/tools/gen/MeshFileGen.h"
#include "tests/tools/gen/PointFileGen.h"
#include "tests/tools/gen/ShapeFileGen.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

// Corpus root, set by main from its only argument before any seed function runs; every seed file
// is written under it.
fs::path root;

// Reads every byte of the file unchanged (binary mode, no newline translation), so CP932 text,
// NULs and CRLF endings reach the seed as the generators wrote them.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the target's folder on demand and writes "seed-<name>" in binary; a second seed with the
// same target and name overwrites the first.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(root / target);
    std::ofstream(root / target / ("seed-" + name), std::ios::binary) << bytes;
}

// All line seeds share one mesh, 533945, seven vertices per link, two links per line, reversed
// references and a missing ledger entry every third; only the item, header key and the three
// counts vary.
std::string lineFile(gen::LineItem item, const std::string& key, int links, int lines, int stations) {
    gen::LineFileOptions o;
    o.item = item;
    o.headerKey = key;
    o.meshes = {533945};
    o.links = links;
    o.verticesPerLink = 7;
    o.lines = lines;
    o.linksPerLine = 2;
    o.stations = stations;
    o.reversedReferences = true;
    o.missingLedgerEvery = 3;
    return gen::formatLineFile(gen::makeLineFileModel(o));
}

void lineSeeds() {
    // The road seed has links only, and the railway seed adds one line and two stations, so each
    // item's own record kinds appear.
    const std::string ordinary = lineFile(gen::LineItem::Ordinary, "N03-L", 3, 2, 0);
    const std::string road = lineFile(gen::LineItem::Road, "N01-RD", 3, 0, 0);
    const std::string railway = lineFile(gen::LineItem::Railway, "N02-RW", 3, 1, 2);
    seed("line_records", "ordinary", ordinary);
    seed("line_records", "road", road);
    seed("line_records", "railway", railway);
    // The loader target's first byte picks the row: 0 ordinary, 1 road, 2 railway.
    seed("line_loader", "ordinary", std::string(1, '\0') + ordinary);
    seed("line_loader", "road", std::string(1, '\1') + road);
    seed("line_loader", "railway", std::string(1, '\2') + railway);
    // Same row byte as the ordinary seed but a header key, N99, unlike the others' and a single
    // link, so the loader also gets a file whose key differs from the item's.
    seed("line_loader", "foreign", std::string(1, '\0') + lineFile(gen::LineItem::Ordinary, "N99", 1, 0, 0));
}

void attrSeeds(const fs::path& scratch) {
    const std::vector<gen::AttrGenColumn> cols = {{4, 5, false}, {9, 20, false}, {29, 8, true}, {37, 2, true},
                                                  {39, 3, true}};
    const fs::path p = scratch / "attr.txt";
    // One header line, two T rows and two Dt rows; the second T row carries half-width kana, the
    // non-digit value "x" and an empty last value, and the last Dt row has a one-digit code and
    // empty text.
    gen::writeLines(p.string(), {gen::attrHeaderLine({"", "W07", "", "2008", "1", 4}),
                                 gen::attrTRow(cols, {"A0001", "由比ヶ浜", "120", "1", "3"}),
                                 gen::attrTRow(cols, {"A0002", "ｶﾀｶﾅ浜", "x", "2", ""}),
                                 gen::attrDtRow("12005", "1", "海水浴場"), gen::attrDtRow("7", "2", "")});
    seed("attr_loader", "table", slurp(p));
}

void areaSeeds(const fs::path& scratch) {
    // The area target's first byte picks the maker: 0 repairing, 1 cleaning, 2 rural, 3 catchment.
    const int items[] = {0, 1, 3};
    for (int k = 0; k < 3; ++k) {
        datagen::AreaGenOptions o;
        o.data_id = items[k];
        o.cols = 2;
        o.rows = 1;
        o.vertices_per_link = 3;
        // Only the id 3 file is generated with islands.
        o.islands = items[k] == 3;
        const auto r = datagen::generate_area_files((scratch / ("area" + std::to_string(k))).string(), o);
        // Only the first generated file goes into the seed; at() throws if the generator made
        // none.
        seed("area_reader", "item" + std::to_string(items[k]), std::string(1, static_cast<char>(k)) + slurp(r.files.at(0)));
    }
    datagen::BasinGenOptions b;
    b.cols = 2;
    b.rows = 1;
    b.vertices_per_link = 3;
    const auto r = datagen::generate_basin_files((scratch / "basin").string(), b);
    seed("area_reader", "basin", std::string(1, '\3') + slurp(r.files.at(0)));
}

// The pair as the converters write it: a multi-part line, points, a polygon and a table.
void descriptionSeeds(const fs::path& scratch) {
    // The application folder is set once, before the first pair is opened, and points into the
    // scratch folder, which main removes at the end.
    ConversionState& s = conversionState();
    s.AppFolder = scratch.string() + "/";
    // Opens the pair, lets the body write the header (H) and coordinate (D) writers, and reads
    // both files only after closePair; the seed is header, one NUL, coordinates, the split the
    // description target expects.
    auto pair = [&](const std::string& name, auto&& body) {
        shapedesc::openPair();
        body(s.FilHFileNo.file(), s.FilDFileNo.file());
        shapedesc::closePair();
        seed("shape_description", name,
             slurp(shapedesc::headerFilePath()) + std::string(1, '\0') + slurp(shapedesc::coordinateFilePath()));
    };
    // Three values for the three fields that fields() declares: numeric width 10, text width 40,
    // numeric width 2; the name is stored as CP932 bytes.
    const std::vector<std::string> values = {"1234", text::toCp932("名前"), "3"};
    auto fields = [](text::LineWriter& h) {
        shapedesc::writeFieldCount(h, 3);
        shapedesc::writeFieldName(h, text::toCp932("属性番号"), "N", 10);
        shapedesc::writeFieldName(h, text::toCp932("名称"), "C", 40);
        shapedesc::writeFieldName(h, text::toCp932("種別"), "N", 2);
    };
    // Link 17 has six vertices, x from 139.75 in steps of 0.25 and y from 35 in steps of 1, so the
    // last is (141, 40), matching the box; part starts "0,4" split them into parts of 4 and 2
    // points.
    pair("lines", [&](text::LineWriter& h, text::LineWriter& d) {
        shapedesc::writeMakeFileName(h, "/out/roads");
        shapedesc::writeShapeType(h, 4, 2000);
        fields(h);
        shapedesc::writeLinkIdx(d, 17);
        for (int i = 0; i < 6; ++i) shapedesc::writeLinkData(d, 139.75 + i * 0.25, 35 + i);
        shapedesc::writeLinkNo(h, 17);
        shapedesc::writeBox(h, 139.75, 35, 141, 40);
        shapedesc::writePartsPoints(h, 2, 6);
        shapedesc::writePartIdx(h, "0,4");
        shapedesc::writeDbfItem(h, values);
        // Link 18 writes no coordinate data, a zero box, zero parts and points, and three empty
        // values: an empty shape after a full one.
        shapedesc::writeLinkNo(h, 18);
        shapedesc::writeBox(h, 0, 0, 0, 0);
        shapedesc::writePartsPoints(h, 0, 0);
        shapedesc::writePartIdx(h, "0");
        shapedesc::writeDbfItem(h, std::vector<std::string>{"", "", ""});
    });
    // Two one-point shapes, ids 1 and 2 at x 140.5 and 141.5, each with a box that collapses to
    // the point.
    pair("points", [&](text::LineWriter& h, text::LineWriter& d) {
        shapedesc::writeMakeFileName(h, "/out/points");
        shapedesc::writeShapeType(h, 1, 0);
        fields(h);
        for (int id = 1; id <= 2; ++id) {
            shapedesc::writeLinkIdx(d, id);
            shapedesc::writeLinkData(d, 139.5 + id, 35.25);
            shapedesc::writeLinkNo(h, id);
            shapedesc::writeBox(h, 139.5 + id, 35.25, 139.5 + id, 35.25);
            shapedesc::writePartsPoints(h, 1, 1);
            shapedesc::writePartIdx(h, "0");
            shapedesc::writeDbfItem(h, values);
        }
    });
    // One ring of four corners, the first not repeated at the end; the box is the corners' extent.
    pair("polygon", [&](text::LineWriter& h, text::LineWriter& d) {
        shapedesc::writeMakeFileName(h, "/out/cells");
        shapedesc::writeShapeType(h, 7, -1);
        fields(h);
        shapedesc::writeLinkIdx(d, 5);
        for (auto [x, y] : {std::pair{139.0, 35.0}, {139.0, 35.1}, {139.1, 35.1}, {139.1, 35.0}})
            shapedesc::writeLinkData(d, x, y);
        shapedesc::writeLinkNo(h, 5);
        shapedesc::writeBox(h, 139.0, 35.0, 139.1, 35.1);
        shapedesc::writePartsPoints(h, 1, 4);
        shapedesc::writePartIdx(h, "0");
        shapedesc::writeDbfItem(h, values);
    });
    // No coordinate data at all; the second row has a negative number, a comma inside the text and
    // an empty last value.
    pair("table", [&](text::LineWriter& h, text::LineWriter&) {
        shapedesc::writeMakeFileName(h, "/out/table");
        shapedesc::writeShapeType(h, 6, -1);
        fields(h);
        shapedesc::writeDbfItem(h, values);
        shapedesc::writeDbfItem(h, std::vector<std::string>{"-5", text::toCp932("ｶﾅ,漢字"), ""});
    });
}

// Area-structure files of a plain row, a row with ledger items of its own (7) and the boundary row (8).
void areaStructureSeeds(const fs::path& scratch) {
    // Here the first byte is the row number itself (3, 7 or 8), unlike the area reader's index
    // byte above.
    for (int row : {3, 7, 8}) {
        const datagen::AreaStructureOptions o{.grid = {.cols = 2, .rows = 1, .vertices_per_link = 3}, .row = row,
                                              .links_without_vertices = 1, .areas_without_ledger = 1};
        const auto m = datagen::generate_area_structure_files((scratch / ("structure" + std::to_string(row))).string(), o);
        seed("area_loader", "row" + std::to_string(row), std::string(1, static_cast<char>(row)) + slurp(m.files.at(0).path));
    }
}

// Layers of every kind the map draws, with text and number fields, a null shape and a hole (the input
// format of the map target: the sizes of .shp and .shx, then the three files); their tables alone are the
// seeds of the attribute-table window's reader.
void mapSeeds(const fs::path& scratch) {
    // Writes the shapefile, finds .shx and .dbf by swapping the extension, and seeds the map input
    // plus the bare table for the dBASE target.
    auto layer = [&](const std::string& name, const datagen::GenShapeFile& file) {
        const fs::path shp = datagen::writeShapeFile((scratch / name).string(), file);
        fs::path shx = shp, dbf = shp;
        shx.replace_extension(".shx");
        dbf.replace_extension(".dbf");
        const std::string shpBytes = slurp(shp), shxBytes = slurp(shx);
        // Two little-endian bytes hold sizes up to 65535; a 356-byte file gives 0x64, 0x01.
        auto size16 = [](std::size_t n) { return std::string{static_cast<char>(n & 0xff), static_cast<char>(n >> 8)}; };
        seed("map_layer", name, size16(shpBytes.size()) + size16(shxBytes.size()) + shpBytes + shxBytes + slurp(dbf));
        seed("dbase_table", name, slurp(dbf));
    };
    const std::vector<datagen::GenField> fields = {{"名称", 'C', 20, 0}, {"VALUE", 'N', 8, 2}};
    datagen::GenShapeFile points;
    points.shpType = 1;
    // The second shape is empty, the null shape, and its row below is all empty text.
    points.shapes = {{{{{139.5, 35.5}}}}, {}};
    points.fields = fields;
    points.rows = {{"駅", "1.5"}, {"", ""}};
    layer("points", points);
    datagen::GenShapeFile lines;
    lines.shpType = 3;
    // One line shape of two parts, with 2 and 3 points.
    lines.shapes = {{{{{139.0, 35.0}, {139.1, 35.1}}, {{139.2, 35.2}, {139.3, 35.0}, {139.4, 35.1}}}}};
    lines.fields = fields;
    lines.rows = {{"道路", "-3"}};
    layer("lines", lines);
    datagen::GenShapeFile polygons;
    polygons.shpType = 5;
    // The inner rectangle lies inside the outer one, giving a polygon with a hole.
    polygons.shapes = {{{datagen::rectangleRing(139.0, 35.0, 139.2, 35.2), datagen::rectangleRing(139.05, 35.05, 139.1, 35.1)}}};
    polygons.fields = fields;
    polygons.rows = {{"湖", "12345.67"}};
    layer("polygons", polygons);
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string s;
    // Every line, the last included, ends in CRLF.
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// Census files (comma and tab, with dashes, extra fields, short codes) at the levels and subdivisions
// the geometry knows; the three leading bytes pick the separator and a subdivided cell (column 1, row 2).
void meshSeeds() {
    // The braced std::string below is an initializer list, so it yields three bytes, the separator
    // byte then 1 and 2, not a repeated character.
    struct Case {
        const char* name;
        gen::MeshFileFormat format;
        int level, subdivision;
        char separator;
    };
    for (const Case& c : {Case{"comma-l3", gen::MeshFileFormat::Comma, 3, 0, 0}, Case{"tab-l3", gen::MeshFileFormat::Tab, 3, 0, 1},
                          Case{"comma-l2-sub5", gen::MeshFileFormat::Comma, 2, 5, 0},
                          Case{"comma-l3-sub10", gen::MeshFileFormat::Comma, 3, 10, 0}}) {
        gen::MeshFileOptions o;
        o.format = c.format;
        o.level = c.level;
        o.subdivision = c.subdivision;
        o.records = 4;
        o.dashes = true;
        o.extraFieldEvery = 3;
        o.shortCodeEvery = 4;
        // Four records per file, dashes on, an extra field every third record and a short code
        // every fourth.
        seed("mesh_census", c.name, std::string{c.separator, 1, 2} + joinedLines(gen::formatMeshFile(gen::makeMeshFileModel(o))));
    }
}

// A fixed-column point file and the land-price item layout rows (sub-field specs).
void pointSeeds(const fs::path& scratch) {
    gen::PointFileOptions o;
    o.points = 4;
    // Every third point has a blank y and every second an invalid x, so the record checks see both
    // cases.
    o.blankYEvery = 3;
    o.invalidXEvery = 2;
    const fs::path fixed = scratch / "points.txt";
    gen::writeFixedPointFile(fixed.string(), gen::standardPointLayer(), o);
    seed("point_records", "fixed", slurp(fixed));
    seed("point_records", "layout", joinedLines(gen::csvLayoutRows(gen::landPriceCsvLayer("2008"))));
}

// The fixed-column point files of every reader of the loader target (its first byte picks the reader):
// an ordinary layer with blank, invalid and non-numeric coordinates and codes, land prices of 2001 and of
// 1990 (the yearly layout), and the port layer.
void pointLoaderSeeds(const fs::path& scratch) {
    // Each call overwrites loader.txt and reads it back at once, so every seed keeps its own
    // contents.
    auto file = [&](const gen::PointGenLayer& layer, const gen::PointFileOptions& o) {
        const fs::path p = scratch / "loader.txt";
        gen::writeFixedPointFile(p.string(), layer, o);
        return slurp(p);
    };
    gen::PointFileOptions o;
    o.points = 4;
    o.blankYEvery = 3;
    o.invalidXEvery = 4;
    o.blankLineEvery = 2;
    // This file is taken before badMeshEvery is set, so only the whole-file seed (byte 0) carries
    // bad mesh codes; moving the assignment up would change the mesh-filtered and merge seeds too.
    const std::string ordinary = file(gen::standardPointLayer(), o);
    seed("point_loader", "mesh-filtered", std::string(1, '\1') + ordinary);
    seed("point_loader", "merge", std::string(1, '\2') + ordinary);
    o.badMeshEvery = 2;
    seed("point_loader", "whole-file", std::string(1, '\0') + file(gen::standardPointLayer(), o));
    // Fresh options, so the land-price files have none of the blank, invalid or bad-mesh entries
    // set above.
    gen::PointFileOptions landPrice;
    landPrice.points = 2;
    landPrice.year = "2001";
    const std::string of2001 = file(gen::landPriceLayer(), landPrice);
    seed("point_loader", "land-price-2001", std::string(1, '\3') + of2001);
    // One 2001 file serves both the split writer (byte 3) and the merge (byte 4).
    seed("point_loader", "land-price-merge", std::string(1, '\4') + of2001);
    landPrice.year = "1990";
    // The 1990 file uses the yearly layout of the land-price layer and goes only to the split
    // writer.
    seed("point_loader", "land-price-1990", std::string(1, '\3') + file(gen::landPriceFileLayout(gen::landPriceLayer(), 1990), landPrice));
    gen::PointFileOptions port;
    port.points = 2;
    seed("point_loader", "port", std::string(1, '\5') + file(gen::portLayer(), port));
}

// Delimited point files (comma with quoted texts, tab, land prices in arc-seconds) and the item layout
// file itself, each behind the byte that picks its reader.
void pointCsvSeeds(const fs::path& scratch) {
    const gen::PointGenLayer ordinary = gen::standardPointLayer(), landPrice = gen::landPriceCsvLayer("2005");
    // Like the loader's helper, each call overwrites points.csv and reads it back before the next
    // one.
    auto file = [&](const gen::PointGenLayer& layer, const gen::PointFileOptions& o, char separator) {
        const fs::path p = scratch / "points.csv";
        gen::writeDelimitedPointFile(p.string(), layer, o, separator);
        return slurp(p);
    };
    gen::PointFileOptions o;
    o.points = 3;
    o.quoted = true;
    seed("point_csv", "comma", std::string(1, '\0') + file(ordinary, o, ','));
    // Quoting is turned off and blank lines on before the tab seed, so the comma seed has quoted
    // texts and no blank lines.
    o.quoted = false;
    o.blankLineEvery = 2;
    seed("point_csv", "tab", std::string(1, '\1') + file(ordinary, o, '\t'));
    gen::PointFileOptions arcSeconds;
    arcSeconds.points = 3;
    arcSeconds.arcSeconds = true;
    // One arc-second file is seeded behind bytes 2 and 3.
    const std::string landPriceFile = file(landPrice, arcSeconds, ',');
    seed("point_csv", "land-price", std::string(1, '\2') + landPriceFile);
    seed("point_csv", "land-price-merge", std::string(1, '\3') + landPriceFile);
    const fs::path layout = scratch / "layout.csv";
    // One layout file holds both layers and is seeded behind bytes 4 and 5.
    gen::writeCsvLayoutFile(layout.string(), {ordinary, landPrice});
    seed("point_csv", "layout", std::string(1, '\4') + slurp(layout));
    seed("point_csv", "land-price-layout", std::string(1, '\5') + slurp(layout));
}

// Mesh files of every layer the mesh target knows (its first byte picks the layer), and two overlapping
// files of one layer (parted by a NUL) for the de-duplication of several files.
void meshLoaderSeeds() {
    struct Case {
        const char* name;
        char layer;
        gen::MeshFileFormat format;
        int level, subdivision;
        gen::MeshLayerKind kind;
    };
    using F = gen::MeshFileFormat;
    using K = gen::MeshLayerKind;
    // Each case's layer byte is its position in this table, 0 to 6.
    const Case cases[] = {{"third-level", 0, F::Fixed, 3, 0, K::Plain},   {"tenths", 1, F::Fixed, 3, 10, K::Plain},
                          {"fifths", 2, F::Fixed, 2, 5, K::Plain},        {"census-tab", 3, F::Tab, 3, 0, K::Plain},
                          {"forest", 4, F::Fixed, 3, 0, K::Forest},       {"lake", 5, F::Fixed, 3, 0, K::Lake},
                          {"four-way", 6, F::Fixed, 2, 0, K::FourWay}};
    auto file = [](const Case& c, int firstCell) {
        gen::MeshFileOptions o;
        o.format = c.format;
        o.level = c.level;
        o.subdivision = c.subdivision;
        o.kind = c.kind;
        // Subdivided cases get two records, the others four.
        o.records = c.subdivision ? 2 : 4;
        o.firstCell = firstCell;
        // Only the forest and lake layers get three ledger records.
        o.ledgerRecords = c.kind == K::Forest || c.kind == K::Lake ? 3 : 0;
        return joinedLines(gen::formatMeshFile(gen::makeMeshFileModel(o)));
    };
    for (const Case& c : cases) seed("mesh_loader", c.name, std::string(1, c.layer) + file(c, 0));
    // Two third-level files of four records each, starting at cells 0 and 2, joined by one NUL
    // behind the layer byte 0.
    seed("mesh_loader", "two-files", std::string(1, '\0') + file(cases[0], 0) + std::string(1, '\0') + file(cases[0], 2));
}

void catalogueSeeds(const fs::path& fixtures) {
    const fs::path sample = fixtures / "catalogue" / "sample";
    // The two catalogue CSV files of the fixture, joined by one NUL.
    seed("catalogue", "sample", slurp(sample / "DataDBF.csv") + std::string(1, '\0') + slurp(sample / "DataDBFItem.csv"));
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument; otherwise the usage line goes to stderr and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS_ROOT\n");
        return 2;
    }
    root = argv[1];
    // The scratch folder is emptied first, so files of an earlier run cannot slip into a seed, and
    // removed again at the end; the filesystem calls here throw on failure, which ends the
    // program.
    const fs::path scratch = fs::temp_directory_path() / "velmora-fuzz-seeds";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    lineSeeds();
    attrSeeds(scratch);
    areaSeeds(scratch);
    descriptionSeeds(scratch);
    areaStructureSeeds(scratch);
    mapSeeds(scratch);
    meshSeeds();
    meshLoaderSeeds();
    pointSeeds(scratch);
    pointLoaderSeeds(scratch);
    pointCsvSeeds(scratch);
    catalogueSeeds(VELMORA_FIXTURES);
    fs::remove_all(scratch);
    return 0;
}
