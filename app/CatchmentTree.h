#pragma once
// The catchment tree of the catchment selection dialog: the root "全国", one node per region and under each
// its catchments, read from the program folder's "DataSyusui.csv"; the cascade of a tick; the selection
// it gives the catchment export.
//
// DataSyusui.csv (CP932, no heading; read as app/TreeFile.h reads a tree file):
//   1,<region>
//   2,<region>,<catchment code>,<catchment name>
// A catchment goes under its region wherever the region's line stands; records of other kinds are skipped.
#include <string>
#include <vector>

#include "app/TreeFile.h"

namespace velmora {

inline constexpr const char* kCatchmentTreeFileName = "DataSyusui.csv";

// Adds the file's tree to an empty model: root (key "t"), regions (key "r" + region, text region and
// three blanks), catchments (key "IDX" + code, text code, three blanks, name). A missing file (53), a
// first field that is not a number (13), a record too short for its kind (9) and a repeated key (35602)
// are run-time errors; the nodes added before stay.
// Lines in another coding than CP932 and catchments of a region without its line are left out, the rest
// loaded: the texts returned name them.
std::vector<std::string> loadCatchmentTree(TreeModel& tree, const std::string& path);

// The cascade after the user ticked or unticked node n. Ticking a node with children marks it bold and
// ticks its children (marked bold too when n is the root) and grandchildren; ticking any node but the
// root marks its parent and the root bold. Unticking a node with children clears its bold and its
// children's ticks and bold and its grandchildren's ticks; the root loses its bold when no region stays
// ticked.
void catchmentTreeNodeCheck(TreeModel& tree, int n);

// Whether the tree lists any catchment: without one nothing can be ticked, whatever the user does.
bool hasCatchments(const TreeModel& tree);

// The ticked catchments of the bold regions, in tree order: the first six characters of each code,
// joined by "," ("" when none).
std::string catchmentSelection(const TreeModel& tree);

}  // namespace velmora
