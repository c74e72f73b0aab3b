// meshgen: writes one generated mesh file of the data set (see tests/tools/gen/MeshFileGen.h), and with
// --row the lines of its catalogue row.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "tests/tools/gen/GeneratorMain.h"
#include "tests/tools/gen/MeshFileGen.h"

using namespace velmora::gen;

namespace {

// Without --row only the file is written; --name matters only together with --row.
constexpr const char* kUsage =
    "meshgen OUT [--format fixed|comma|tab] [--key KEY] [--level 2|3|4] [--subdivision 0|4|5|10]\n"
    "               [--mesh NNNN] [--records N] [--first-cell N] [--dashes] [--extra-field-every K]\n"
    "               [--header-line-every K] [--mixed] [--short-code-every K] [--bad-half-every K]\n"
    "               [--layer plain|forest|lake|fourway] [--ledger N] [--row N --name NAME]\n"
    "--row prints the two catalogue lines a program folder needs for the file (UTF-8; DataDBF.csv first,\n"
    "then one DataDBFItem.csv line per item), the mesh kind being 4 in the catalogue.\n";

}  // namespace

int main(int argc, char** argv) {
    MeshFileOptions o;
    // -1 means no --row was given; any value of 0 or more turns on the printing of catalogue lines
    // after the file is written.
    int row = -1;
    // Catalogue name used in the printed lines when --name is not given.
    std::string name = "メッシュ";
    return runGenerator(
        "meshgen", kUsage, argc, argv,
        [&](const std::string& a, const NextValue& next) {
            if (a == "--format") {
                const std::string v = next();
                // Unlike --item in linegen, an unknown format throws std::invalid_argument and
                // leaves o.format as it was.
                if (v != "fixed" && v != "comma" && v != "tab") throw std::invalid_argument("format fixed, comma or tab");
                o.format = v == "comma" ? MeshFileFormat::Comma : v == "tab" ? MeshFileFormat::Tab : MeshFileFormat::Fixed;
            } else if (a == "--key") o.headerKey = next();
            else if (a == "--level") o.level = std::stoi(next());
            else if (a == "--subdivision") o.subdivision = std::stoi(next());
            else if (a == "--mesh") o.firstLevelMesh = std::stoi(next());
            else if (a == "--records") o.records = std::stoi(next());
            else if (a == "--first-cell") o.firstCell = std::stoi(next());
            else if (a == "--dashes") o.dashes = true;
            else if (a == "--extra-field-every") o.extraFieldEvery = std::stoi(next());
            else if (a == "--header-line-every") o.headerLineEvery = std::stoi(next());
            else if (a == "--mixed") o.mixedSeparators = true;
            else if (a == "--short-code-every") o.shortCodeEvery = std::stoi(next());
            else if (a == "--bad-half-every") o.badHalfDigitEvery = std::stoi(next());
            else if (a == "--layer") {
                const std::string v = next();
                // The same check for --layer: an unknown layer name throws before o.kind changes.
                if (v != "plain" && v != "forest" && v != "lake" && v != "fourway")
                    throw std::invalid_argument("layer plain, forest, lake or fourway");
                o.kind = v == "forest" ? MeshLayerKind::Forest : v == "lake" ? MeshLayerKind::Lake
                       : v == "fourway" ? MeshLayerKind::FourWay : MeshLayerKind::Plain;
            } else if (a == "--ledger") o.ledgerRecords = std::stoi(next());
            else if (a == "--row") row = std::stoi(next());
            else if (a == "--name") name = next();
            else return false;
            return true;
        },
        [&](const std::string& out) {
            // One model feeds both the file and the printed lines, so the item count, widths and
            // starts printed match the file written.
            const MeshFileModel model = makeMeshFileModel(o);
            writeMeshFile(out, model);
            if (row >= 0) {
                const auto& items = model.items;
                // Every printed line starts with kind 4, the --row number and the name: "--row 3"
                // with no --name gives "4,3,メッシュ".
                const std::string head = "4," + std::to_string(row) + "," + name;
                // The DataDBF.csv line: six zero fields, the header key, the item count, then the
                // model's level rather than o.level, and the subdivision from the options.
                std::printf("%s,0,0,0,0,0,0,%s,%zu,%d,%d\n", head.c_str(), o.headerKey.c_str(), items.size(),
                            model.level, o.subdivision);
                // One DataDBFItem.csv line per item, numbered from 1, with an empty field after
                // the number, then name, type, width, output as 1 or 0, and start.
                for (std::size_t k = 0; k < items.size(); ++k)
                    std::printf("%s,%zu,,%s,%s,%d,%d,%d\n", head.c_str(), k + 1, items[k].name.c_str(), items[k].type.c_str(),
                                items[k].width, items[k].output ? 1 : 0, items[k].start);
            }
        });
}
