// A job of many small files in the job dialog as a user sees it beside the same job headless: 1,000
// generated point files chosen at once, converted with the dialog shown (the event loop turned on every
// yield, the dialog painted), also with a layer of 50,000 points on the map, and by the headless job
// runner. Prints the median time from the files chosen to the job dialog shown, and of each job, with the
// ratio of the dialog job to the headless one.
//
//   bench_dialog_job [--runs N] [--scale F]     (F scales the number of files; BENCH_KEEP=1 keeps the
//                                                program folder)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "tests/app/jobs/JobCatalogue.h"
#include "tests/tools/gen/PointFileGen.h"

namespace fs = std::filesystem;
using namespace velmora;
using velmora::bench::median;
using Clock = std::chrono::steady_clock;

namespace {

struct Timed {
    double job = 0;     // wall time of the whole run, seconds
    double opened = 0;  // files chosen to dialog shown, seconds (shown runs)
};

// Runs jobrun with the arguments; a job that fails ends the benchmark.
Timed timedJob(const fs::path& program, const std::string& arguments) {
    const fs::path opened = program / "opened.txt";
    const std::string command = std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" +
                                program.string() + "' " + arguments + " > /dev/null 2> '" + opened.string() + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_dialog_job: job failed: %s\n", arguments.c_str());
        std::exit(1);
    }
    Timed t;
    t.job = std::chrono::duration<double>(Clock::now() - start).count();
    // Qt's own notices may come before the runner's line.
    std::ifstream in(opened);
    for (std::string word; in >> word;)
        if (word == "opened:") in >> t.opened;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const auto [runs, scale] = bench::readRunsAndScale(argc, argv, 3);
    const int files = std::max(1, static_cast<int>(1000 * scale));

    const fs::path program = bench::freshProgramFolder("dialog_job", VELMORA_PROGRAM_DIR, {"Brunhale"});
    const gen::PointGenLayer layer = gen::standardPointLayer("発電所", "P03");
    std::vector<testsupport::CatalogueItem> items;
    for (const gen::PointGenItem& it : layer.items) items.push_back({it.name, it.type, it.start, it.width, it.output});
    testsupport::writeCatalogue(program, {{CatalogKind::Point, 12, "発電所", "P03", items}});

    std::string inputs;
    for (int f = 0; f < files; ++f) {
        gen::PointFileOptions o;
        o.points = 20;
        const fs::path p = program / "in" / ("p" + std::to_string(f) + ".txt");
        gen::writeFixedPointFile(p.string(), layer, o);
        inputs += " '" + p.string() + "'";
    }
    // The layer on the map: one file of 50,000 points converted first.
    gen::PointFileOptions big;
    big.points = 50000;
    gen::writeFixedPointFile((program / "big.txt").string(), layer, big);
    const std::string layerShp = (program / "out" / "layer.shp").string();
    timedJob(program, "--kind point --row 12 --answer no --out '" + layerShp + "' '" + (program / "big.txt").string() + "'");

    const std::string job = "--kind point --row 12 --answer yes --answer no --out '" + (program / "out" / "many.shp").string() + "'";
    std::vector<double> headless, shown, shownLayers, opened, openedLayers;
    for (int r = 0; r < runs; ++r) {
        headless.push_back(timedJob(program, job + inputs).job);
        const Timed s = timedJob(program, "--shown " + job + inputs);
        shown.push_back(s.job);
        opened.push_back(s.opened);
        const Timed l = timedJob(program, "--shown --layer '" + layerShp + "' " + job + inputs);
        shownLayers.push_back(l.job);
        openedLayers.push_back(l.opened);
    }
    const double h = median(headless);
    std::printf("point job of %d files of 20 points (median of %d runs)\n", files, runs);
    std::printf("  headless                      %.3f s\n", h);
    std::printf("  dialog shown                  %.3f s  (%.2f x headless), dialog opened in %.3f s\n", median(shown),
                median(shown) / h, median(opened));
    std::printf("  dialog shown, layer on map    %.3f s  (%.2f x headless), dialog opened in %.3f s\n",
                median(shownLayers), median(shownLayers) / h, median(openedLayers));
    if (!std::getenv("BENCH_KEEP")) fs::remove_all(program);
    return 0;
}
