// linegen: writes one generated line file of the data set (see tests/tools/gen/LineFileGen.h).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "tests/tools/gen/GeneratorMain.h"
#include "tests/tools/gen/LineFileGen.h"

using namespace velmora::gen;

namespace {

// The flags listed here are the ones the handler below accepts; keep the two in step when adding a
// flag.
constexpr const char* kUsage =
    "linegen OUT [--item ordinary|road|railway] [--key KEY] [--links N] [--vertices N] [--lines N]\n"
    "               [--links-per-line N] [--stations N] [--first-link N] [--first-line N] [--meshes A,B,...]\n"
    "               [--blank] [--reversed] [--missing-every K] [--serials-per-mesh]\n";

}  // namespace

int main(int argc, char** argv) {
    // Fields start from LineFileOptions' own values, and each flag overwrites one field, so a flag
    // given twice keeps its last value.
    LineFileOptions o;
    return runGenerator(
        "linegen", kUsage, argc, argv,
        [&](const std::string& a, const NextValue& next) {
            // A flag with a value takes it through next(); numbers go through std::stoi, which
            // throws on text that is not a number.
            if (a == "--item") {
                const std::string v = next();
                // An unknown value is not rejected: anything other than "road" or "railway", such
                // as "rail", yields an ordinary line file.
                o.item = v == "road" ? LineItem::Road : v == "railway" ? LineItem::Railway : LineItem::Ordinary;
            } else if (a == "--key") o.headerKey = next();
            else if (a == "--links") o.links = std::stoi(next());
            else if (a == "--vertices") o.verticesPerLink = std::stoi(next());
            else if (a == "--lines") o.lines = std::stoi(next());
            else if (a == "--links-per-line") o.linksPerLine = std::stoi(next());
            else if (a == "--stations") o.stations = std::stoi(next());
            else if (a == "--first-link") o.firstLinkSerial = std::stoi(next());
            else if (a == "--first-line") o.firstLineSerial = std::stoi(next());
            else if (a == "--blank") o.blankOptionalFields = true;
            else if (a == "--reversed") o.reversedReferences = true;
            else if (a == "--serials-per-mesh") o.serialsPerMesh = true;
            else if (a == "--missing-every") o.missingLedgerEvery = std::stoi(next());
            else if (a == "--meshes") {
                // --meshes replaces the list rather than adding to it: "--meshes 5339,5340" gives
                // {5339, 5340}, while "5339,,5340" makes stoi throw on the empty piece.
                o.meshes.clear();
                std::stringstream ss(next());
                for (std::string m; std::getline(ss, m, ',');) o.meshes.push_back(std::stoi(m));
            } else return false;
            // True once the flag and any value it needs are taken; the branch above returns false
            // for a flag not listed.
            return true;
        },
        [&](const std::string& out) {
            // Runs with the options as they stand after every flag is read: the model is built
            // from them and then written to OUT.
            writeLineFile(out, makeLineFileModel(o));
        });
}
