/*
 * Builds the catchment tree from its file, keeps the tick and bold marks of its nodes in step
 * after each user tick, and reads the selection back from those marks. Ticking cascades here;
 * unticking is handed to the mesh tree's cascade. catchmentSelection relies on the marks that
 * cascade sets: a region counts only when bold, a catchment only when ticked.
 */
#include "app/CatchmentTree.h"

#include "app/MeshTree.h"
#include "app/TreeFile.h"

namespace velmora {

std::vector<std::string> loadCatchmentTree(TreeModel& tree, const std::string& path) {
    return loadTreeFile(tree, path, {2, "地域"});
}

void catchmentTreeNodeCheck(TreeModel& tree, int n) {
    // Unticking clears the same marks in both trees.
    if (!tree.node(n).ticked) {
        meshTreeNodeCheck(tree, n);
        return;
    }
    const int root = tree.root();
    const TreeModel::Node& node = tree.node(n);
    if (!node.children.empty()) {
        tree.setBold(n, true);
        for (int child : node.children) {
            tree.setTicked(child, true);
            // Only the root's children, the regions, are bolded here: ticking the root bolds every
            // region and ticks every catchment, while ticking a region bolds only that region.
            if (n == root) tree.setBold(child, true);
            for (int grandchild : tree.node(child).children) tree.setTicked(grandchild, true);
        }
    }
    if (n != root) {
        tree.setBold(node.parent, true);
        tree.setBold(root, true);
    }
}

std::string catchmentSelection(const TreeModel& tree) {
    std::string selection;
    if (tree.empty()) return selection;
    for (int region : tree.node(tree.root()).children) {
        if (!tree.node(region).bold) continue;
        for (int catchment : tree.node(region).children) {
            const TreeModel::Node& c = tree.node(catchment);
            if (!c.ticked) continue;
            if (!selection.empty()) selection += ',';
            // Characters 4 to 9 of the key: the code's first six.
            selection += c.key.substr(3, 6);
        }
    }
    return selection;
}

bool hasCatchments(const TreeModel& tree) {
    if (tree.empty()) return false;
    for (int region : tree.node(tree.root()).children)
        if (!tree.node(region).children.empty()) return true;
    return false;
}

}  // namespace velmora
