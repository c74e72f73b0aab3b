// pointgen: writes one generated point file of the data set, or the catalogue rows that describe it (see
// tests/tools/gen/PointFileGen.h).
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "tests/app/jobs/JobCatalogue.h"
#include "tests/tools/gen/GeneratorMain.h"
#include "tests/tools/gen/PointFileGen.h"

using namespace velmora;
using namespace velmora::gen;

namespace {

// The catalogue folder gets one row written by writeCatalogue and the CS layout file; only row 8,
// the land-price row, also gets DataDBFItemCS2.csv with the same layer.
void writeCatalogueFolder(const std::string& folder, const PointGenLayer& layer, int row) {
    // The row's items are copied from the layer's items field by field, in the order name, type,
    // start, width, output.
    testsupport::CatalogueRow r{CatalogKind::Point, row, layer.name, layer.headerKey, {}};
    for (const PointGenItem& it : layer.items) r.items.push_back({it.name, it.type, it.start, it.width, it.output});
    testsupport::writeCatalogue(folder, {r});
    writeCsvLayoutFile(folder + "/DataDBFItemCS.csv", {layer});
    if (row == 8) writeCsvLayoutFile(folder + "/DataDBFItemCS2.csv", {layer});
}

constexpr const char* kUsage =
    "pointgen OUT [--format fixed|csv|tsv|ogr|catalogue] [--layer standard|port|landprice|landprice-csv]\n"
    "                [--items N] [--points N] [--seed N] [--first N] [--key KEY] [--year YYYY]\n"
    "                [--blank-y-every K] [--invalid-x-every K] [--bad-mesh-every K] [--blank-line-every K]\n"
    "                [--other-line-every K] [--quoted] [--arc-seconds]\n"
    "\"catalogue\" writes DataDBF.csv, DataDBFItem.csv and DataDBFItemCS.csv (point row 0, 1 for the port\n"
    "layer, 8 for the land-price layers; DataDBFItemCS2.csv too for land price) into the folder OUT; \"ogr\"\n"
    "writes the UTF-8 CSV in degrees and its .csvt for ogr2ogr. \"landprice\" is the fixed-column layer, its\n"
    "catalogue rows in the layout of 2001 (--items, 277 by default) and its files in the layout of --year\n"
    "(1982 to 2001; another year keeps the 2001 layout); \"landprice-csv\" the delimited one with the year in\n"
    "column 6 (--year) and --items more numbers; land-price delimited files want --arc-seconds.\n";

}  // namespace

int main(int argc, char** argv) {
    // --year sets both year and o.year; year alone feeds landPriceCsvLayer, so without --year that
    // layer is built for "2006".
    std::string format = "fixed", layerName = "standard", year = "2006";
    // 0 means no --items: each layer then takes its own count, 593 for port, 277 for landprice and
    // 4 for landprice-csv.
    int items = 0;
    PointFileOptions o;
    return runGenerator(
        "pointgen", kUsage, argc, argv,
        [&](const std::string& a, const NextValue& next) {
            // Format and layer names are only stored here; they are checked in the writer
            // callback, after every flag has been read.
            if (a == "--format") format = next();
            else if (a == "--layer") layerName = next();
            else if (a == "--items") items = std::stoi(next());
            else if (a == "--points") o.points = std::stol(next());
            else if (a == "--seed") o.seed = static_cast<unsigned>(std::stoul(next()));
            else if (a == "--first") o.first = std::stol(next());
            else if (a == "--key") o.headerKey = next();
            else if (a == "--year") year = o.year = next();
            else if (a == "--arc-seconds") o.arcSeconds = true;
            else if (a == "--blank-y-every") o.blankYEvery = std::stol(next());
            else if (a == "--invalid-x-every") o.invalidXEvery = std::stol(next());
            else if (a == "--bad-mesh-every") o.badMeshEvery = std::stol(next());
            else if (a == "--blank-line-every") o.blankLineEvery = std::stol(next());
            else if (a == "--other-line-every") o.otherLineEvery = std::stol(next());
            else if (a == "--quoted") o.quoted = true;
            else return false;
            return true;
        },
        [&](const std::string& out) {
            // rfind at position 0 is a prefix test, so both "landprice" and "landprice-csv" count
            // as land price and get catalogue row 8.
            const bool port = layerName == "port", landPrice = layerName.rfind("landprice", 0) == 0;
            PointGenLayer layer;
            // An unknown layer name throws here, before any file is written.
            if (port) layer = portLayer(items ? items : 593);
            else if (layerName == "landprice") layer = landPriceLayer(items ? items : 277);
            else if (layerName == "landprice-csv") layer = landPriceCsvLayer(year, items ? items : 4);
            else if (layerName == "standard") layer = standardPointLayer();
            else throw std::invalid_argument("layer standard, port, landprice or landprice-csv");
            // Only the exact "landprice" layer in fixed format is reshaped to the layout of
            // o.year; std::stoi throws if o.year is not a number.
            if (format == "fixed")
                writeFixedPointFile(out, layerName == "landprice" ? landPriceFileLayout(layer, std::stoi(o.year)) : layer, o);
            else if (format == "csv") writeDelimitedPointFile(out, layer, o, ',');
            else if (format == "tsv") writeDelimitedPointFile(out, layer, o, '\t');
            else if (format == "ogr") writeOgrCsv(out, layer, o);
            else if (format == "catalogue") writeCatalogueFolder(out, layer, port ? 1 : landPrice ? 8 : 0);
            else throw std::invalid_argument("unknown format " + format);
        });
}
