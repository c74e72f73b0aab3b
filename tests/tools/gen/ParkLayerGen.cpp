#include "tests/tools/gen/ParkLayerGen.h"

#include "tests/tools/gen/ShapeFileGen.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace velmora::datagen {

namespace {

using Ring = std::vector<std::pair<double, double>>;

// Neighbouring parks share blocks of Block x Block cells, their parts shuffled among each other's.
constexpr int Block = 6;

class ParkShapes {
public:
    explicit ParkShapes(unsigned seed) : random_(seed) {}

    double unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    std::mt19937& engine() { return random_; }

    // A ring around (cx, cy) whose radius wanders between radius ± wander: a curve in polar form, so never
    // crossing itself. Clockwise for an outer ring, counter-clockwise for a hole.
    Ring blob(double cx, double cy, double radius, double wander, bool clockwise) {
        const int n = 24 + below(25);
        const double phase1 = unit() * 2 * M_PI, phase2 = unit() * 2 * M_PI;
        Ring ring;
        for (int i = 0; i < n; ++i) {
            const double a = (clockwise ? -2 : 2) * M_PI * i / n;
            const double w = 0.6 * std::sin(3 * a + phase1) + 0.4 * std::sin(5 * a + phase2);
            const double r = radius + wander * w;
            ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        return ring;
    }

    // One part of a park in the cell whose centre is (cx, cy): plain, with a hole, with two holes, or with a
    // hole holding an island. The outer ring keeps 0.30 cell from the centre, every hole lies within 0.24.
    std::vector<Ring> part(double cx, double cy, double cell) {
        std::vector<Ring> rings{blob(cx, cy, 0.36 * cell, 0.06 * cell, true)};
        const int kind = below(20);
        if (kind < 10) return rings;
        if (kind < 14) {
            const double dx = (unit() - 0.5) * 0.1 * cell, dy = (unit() - 0.5) * 0.1 * cell;
            rings.push_back(blob(cx + dx, cy + dy, 0.14 * cell, 0.03 * cell, false));
        } else if (kind < 17) {
            rings.push_back(blob(cx - 0.13 * cell, cy, 0.09 * cell, 0.02 * cell, false));
            rings.push_back(blob(cx + 0.13 * cell, cy, 0.09 * cell, 0.02 * cell, false));
        } else {
            rings.push_back(blob(cx, cy, 0.14 * cell, 0.03 * cell, false));
            rings.push_back(blob(cx, cy, 0.05 * cell, 0.01 * cell, true));
        }
        return rings;
    }

private:
    std::mt19937 random_;
};

}  // namespace

std::string writeParkLayer(const std::string& base, const ParkLayerOptions& o) {
    ParkShapes shapes(o.seed);
    std::vector<int> partCounts;
    for (int k = 0; k < o.parks; ++k) {
        // Four parks in five of three or more parts.
        const int many = std::max(1, o.maxParts - 2);
        partCounts.push_back(shapes.below(5) == 0 ? 1 + shapes.below(2) : 3 + shapes.below(many));
    }
    const int total = std::accumulate(partCounts.begin(), partCounts.end(), 0);

    // Cells in block order, shuffled within each block; the parts take them one after another.
    const int blocksAcross = std::max(1, static_cast<int>(std::ceil(std::sqrt(total / double(Block * Block)))));
    const int blocks = (total + Block * Block - 1) / (Block * Block);
    std::vector<std::pair<int, int>> cells;
    for (int b = 0; b < blocks; ++b) {
        std::vector<std::pair<int, int>> block;
        for (int j = 0; j < Block; ++j)
            for (int i = 0; i < Block; ++i) block.push_back({(b % blocksAcross) * Block + i, (b / blocksAcross) * Block + j});
        std::shuffle(block.begin(), block.end(), shapes.engine());
        cells.insert(cells.end(), block.begin(), block.end());
    }

    GenShapeFile file;
    file.shpType = 5;
    file.prj = true;
    file.fields = {{"行政区域CD", 'N', 12, 0}, {"自然公園CD", 'N', 12, 0}, {"細区分", 'N', 12, 0}};
    std::size_t next = 0;
    for (int k = 0; k < o.parks; ++k) {
        GenShape park;
        for (int p = 0; p < partCounts[k]; ++p, ++next) {
            const auto [i, j] = cells[next];
            for (auto& ring : shapes.part(o.west + (i + 0.5) * o.cell, o.south + (j + 0.5) * o.cell, o.cell))
                park.parts.push_back(std::move(ring));
        }
        file.shapes.push_back(std::move(park));
        file.rows.push_back({std::to_string(1000 + k % 47), std::to_string(k + 1), std::to_string(k % 4 + 1)});
    }
    return writeShapeFile(base, file);
}

}  // namespace velmora::datagen
