#pragma once
// The job kinds as the convert button runs them, each with its catalogue rows and a sound input file of
// its own: the set-up that the tables of bad and of sound inputs share.
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/LineWriter.h"
#include "tests/app/jobs/JobRunFixture.h"
#include "tests/support/NamedEnum.h"
#include "tests/tools/gen/AreaFileGen.h"
#include "tests/tools/gen/AttrFileGen.h"
#include "tests/tools/gen/PointFileGen.h"

namespace velmora::testsupport {

VELMORA_NAMED_ENUM(JobKind, PointFixed, PointComma, Line, Table, Mesh, MeshCensus, Area);

inline const std::vector<CatalogueItem> kBeachItems = {
    {"コード", "Text", 4, 5, true}, {"名称", "Text1", 9, 20, true}, {"人数", "Long", 29, 8, true}};

inline std::vector<CatalogueItem> pointItems(const gen::PointGenLayer& layer) {
    std::vector<CatalogueItem> items;
    for (const gen::PointGenItem& it : layer.items) items.push_back({it.name, it.type, it.start, it.width, it.output});
    return items;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// The record line at `at` (0-based) and the continuation lines after it (lines that begin with no letter).
inline std::vector<std::string> recordAt(const std::vector<std::string>& lines, std::size_t at) {
    std::vector<std::string> r{lines.at(at)};
    for (std::size_t i = at + 1; i < lines.size() && !std::isalpha(static_cast<unsigned char>(lines[i][0])); ++i)
        r.push_back(lines[i]);
    return r;
}
// "N行目" of a 0-based line index.
inline std::string lineNo(std::size_t index) { return std::to_string(index + 1) + "行目"; }

// What a damaged input expects: a refusal holding `refusal` (empty: a success whose output is the undamaged
// one), or on success a box before the question that says `told` ("" for no box).
struct DamageExpected {
    std::string refusal;
    std::string told;
};
// A damage of the input's lines, giving what it expects (`input`: the input's path).
struct DamageCase {
    const char* what;
    std::function<DamageExpected(std::vector<std::string>&, const std::string& input)> damage;
};

// Damages the lines of the file at `input` as `c` says, and gives what the damage expects.
inline DamageExpected damageLines(const std::string& input, const DamageCase& c) {
    std::vector<std::string> lines = linesOf(readFile(input));
    const DamageExpected e = c.damage(lines, input);
    writeBytes(input, joined(lines));
    return e;
}

// A job's output shows the box that says `told` before the box or question that begins with `before`.
inline void expectToldBefore(const std::string& output, const std::string& told, const std::string& before) {
    const std::size_t at = output.find("box: ﾒｯｾｰｼﾞ | " + told);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_LT(at, output.find(before)) << output;
}

// A fixed-column land-price file of `points` points in the layout of 2001 at `input`, and the catalogue
// row 8 that describes it.
inline void writeLandPriceInput(const BrunhaleFolder& program, const std::string& input, long points) {
    const gen::PointGenLayer layer = gen::landPriceLayer();
    writeCatalogue(program.path(), {{CatalogKind::Point, 8, layer.name, layer.headerKey, pointItems(layer)}});
    gen::PointFileOptions o;
    o.points = points;
    o.year = "2001";
    gen::writeFixedPointFile(input, layer, o);
}

// A one-file area-structure input of a row (a grid of 2 × 2 areas, links of `verticesPerLink` vertices) at
// `input`, and the catalogue rows that describe it under `name`; the areas' attribute numbers count on from
// `firstAttribute`.
inline datagen::AreaStructureModel writeAreaInput(const BrunhaleFolder& program, const std::string& input, int row,
                                                 int verticesPerLink, const std::string& name,
                                                 long long firstAttribute = 1) {
    const datagen::AreaStructureOptions o{.grid = {.cols = 2, .rows = 2, .vertices_per_link = verticesPerLink, .files = 1},
                                          .row = row, .first_attribute = firstAttribute};
    const datagen::AreaStructureModel m = datagen::generate_area_structure_files(program.file("in/area"), o);
    fs::rename(m.files.front().path, input);
    writeCatalogue(program.path(), {});
    std::ofstream data(program.file("DataDBF.csv"), std::ios::binary | std::ios::app);
    data << datagen::area_catalogue_line(m, name) << "\r\n";
    std::ofstream items(program.file("DataDBFItem.csv"), std::ios::binary | std::ios::app);
    for (const std::string& line : datagen::area_catalogue_item_lines(m, name)) items << line << "\r\n";
    return m;
}

// What a job kind needs: its row, key, catalogue rows, a sound input file, and how many of its first lines
// are header lines.
struct JobSetup {
    std::string arguments;  // --kind, --row and job options
    std::string key;        // the header key in the file ("" when the file has no header)
    int headerLines = 1;
    std::string itemName;   // UTF-8
};

class JobKindFixture : public JobRunFixture {
protected:
    const gen::PointGenLayer layer_ = gen::standardPointLayer("発電所", "P03");
    bool noLayoutRows_ = false;

    JobSetup setUp(JobKind kind) {
        switch (kind) {
            case JobKind::PointFixed:
            case JobKind::PointComma: {
                // The comma job's items come from the item layout file, whose rows it needs too.
                const bool comma = kind == JobKind::PointComma;
                writeCatalogue(program_.path(), {{CatalogKind::Point, 12, "発電所", "P03", pointItems(layer_)}});
                gen::PointGenLayer layout = layer_;
                if (comma && noLayoutRows_) layout.name = "別の項目";
                gen::writeCsvLayoutFile(program_.file("DataDBFItemCS.csv"), {layout});
                gen::PointFileOptions o;
                o.points = 5;
                if (comma) gen::writeDelimitedPointFile(input_, layer_, o, ',');
                else gen::writeFixedPointFile(input_, layer_, o);
                return {"--kind point --row 12", comma ? "" : "P03", 1, "発電所"};
            }
            case JobKind::Line:
                writeCatalogue(program_.path(),
                               {{CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())}});
                gen::writeLineFile(input_, gen::makeLineFileModel(coastlineFile(1)));
                return {"--kind line --row 3", "N03-L", 2, "海岸線"};
            case JobKind::Table: {
                writeCatalogue(program_.path(), {{CatalogKind::Attr, 3, "海水浴台帳", "W07", kBeachItems}});
                const auto cols = std::vector<gen::AttrGenColumn>{{4, 5, false}, {9, 20, false}, {29, 8, true}};
                gen::writeLines(input_, {gen::attrHeaderLine({"", "W07", "", "2008", "1", 4}),
                                         gen::attrTRow(cols, {"A0001", "由比ヶ浜", "120"}),
                                         gen::attrTRow(cols, {"A0002", "逗子", "7"}),
                                         gen::attrTRow(cols, {"A0003", "葉山", "15"})});
                return {"--kind attr --row 3", "W07", 1, "海水浴台帳"};
            }
            case JobKind::Mesh: {
                writeCatalogue(program_.path(), {{CatalogKind::Mesh, 0, "指定地域メッシュ", "M99",
                                                  meshCatalogueItems(gen::MeshFileFormat::Fixed, 0), 3, 0}});
                gen::MeshFileOptions o;
                o.records = 5;
                gen::writeMeshFile(input_, gen::makeMeshFileModel(o));
                return {"--kind mesh --row 0", "M99", 1, "指定地域メッシュ"};
            }
            case JobKind::MeshCensus: {
                // Comma-separated, "-" for a count of nought; values of three digits from the ninth cell on.
                writeCatalogue(program_.path(), {{CatalogKind::Mesh, 25, "農業センサスメッシュ", "M99",
                                                  meshCatalogueItems(gen::MeshFileFormat::Comma, 0), 3, 0}});
                gen::MeshFileOptions o;
                o.records = 12;
                o.format = gen::MeshFileFormat::Comma;
                o.dashes = true;
                gen::writeMeshFile(input_, gen::makeMeshFileModel(o));
                return {"--kind mesh --row 25", "M99", 1, "農業センサスメッシュ"};
            }
            case JobKind::Area: {
                fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", program_.file("libOstrand.so"),
                              fs::copy_options::overwrite_existing);
                // A full continuation line of five vertices and a short one.
                const datagen::AreaStructureModel m = writeAreaInput(program_, input_, 0, 6, "都市地域");
                return {"--kind area --row 0", m.header_key, 2, "都市地域"};
            }
        }
        return {};
    }

    // The "out" folder and the logs emptied for the next job.
    void emptyOutputsAndLogs() const {
        for (const auto& e : fs::directory_iterator(program_.file("out"))) fs::remove(e.path());
        for (const std::string& log : logs()) fs::remove(program_.file("Log/" + log));
    }

    std::set<std::string> programFolderNames() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(program_.path())) names.insert(e.path().filename().string());
        names.erase("Log");
        return names;
    }

    std::string input_ = program_.file("in/input.txt");
};

}  // namespace velmora::testsupport
