#pragma once
// The two-level tree files of the program folder (DataView.csv: prefectures and their meshes,
// DataSyusui.csv: regions and their catchments), read into a tree model under its root "全国":
//   1,<parent>[,<name>]                 a parent node (key prefix + <parent>)
//   2,<parent>,<code>,<name>            a child of that parent (key prefix + <code>)
// Lines of other kinds are passed over. A child finds its parent wherever the parent's line stands (a
// sorted or reversed file gives the same tree, children in their file order); a child whose parent has
// no line is left out and named.
//
// A run-time error keeps its number and gains where it stood, so that a file edited by hand shows the user
// what to mend: the file's name and the line ("型が一致しません。（DataSyusui.csv の 3行目）"), or the path of
// a file that cannot be opened. The nodes added before it stay.
#include <string>
#include <vector>

#include "app/TreeModel.h"

namespace velmora {

// The keys of the nodes, alike in both trees: the root, a parent (prefix + its code), a child (prefix + its
// code).
inline constexpr const char* kTreeRootKey = "t";
inline constexpr const char* kParentKeyPrefix = "r";
inline constexpr const char* kChildKeyPrefix = "IDX";

struct TreeFileForm {
    std::size_t parentColumns;  // 2 (1,<region>) or 3 (1,<code>,<name>)
    const char* parentWord;     // what a parent is, for the text naming a child without one
};

// Adds the file's tree to an empty model. Lines in another coding than CP932 (a name pasted from a UTF-8
// file, the file saved as UTF-8) are left out and the rest loaded: the texts returned name them, and the
// children without a parent, for a box.
std::vector<std::string> loadTreeFile(TreeModel& tree, const std::string& path, const TreeFileForm& form);

}  // namespace velmora
