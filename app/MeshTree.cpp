/*
 * Loads the mesh tree through loadTreeFile and refuses a tree left with only its root.
 * meshTreeNodeCheck then carries a tick or an untick two levels down and adjusts bold marks
 * upward, both based on the node's ticked state as it stands when the function is called.
 */
#include "app/MeshTree.h"

#include "app/TreeFile.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"

namespace velmora {

std::vector<std::string> loadMeshTree(TreeModel& tree, const std::string& path) {
    // Lines in another coding come back as texts rather than errors, and the caller receives them
    // on success.
    std::vector<std::string> otherCoding =
        loadTreeFile(tree, path, {3, "都道府県"});
    const int root = tree.root();
    // A tree of 全国 alone offers nothing to tick but the whole country.
    if (tree.node(root).children.empty()) {
        // Every line in another coding: that is why, not a file without prefectures.
        if (!otherCoding.empty()) throw RunTimeError(err::InputRefused, otherCoding.front());
        throw RunTimeError(err::InputRefused, std::filesystem::path(path).filename().string() +
                                                  " に都道府県の行がありません（「1,都道府県コード,都道府県名」の行と、"
                                                  "その下に「2,都道府県コード,メッシュコード,メッシュ名」の行が要ります）。");
    }
    return otherCoding;
}

void meshTreeNodeCheck(TreeModel& tree, int n) {
    const int root = tree.root();
    const TreeModel::Node& node = tree.node(n);
    // Ticking the root, for example, makes each prefecture bold and ticked and ticks each of its
    // meshes.
    if (node.ticked) {
        if (!node.children.empty()) {
            tree.setBold(n, true);
            for (int child : node.children) {
                tree.setTicked(child, true);
                tree.setBold(child, true);
                for (int grandchild : tree.node(child).children) tree.setTicked(grandchild, true);
            }
        }
        // For a mesh the prefecture becomes bold; the root has no parent to mark, but it is made
        // bold in every ticked case.
        if (n != root && node.parent != TreeModel::kNoNode) tree.setBold(node.parent, true);
        tree.setBold(root, true);
        return;
    }
    // Unticking a prefecture clears its meshes. Unticking a mesh has no children, so only the root
    // test below runs, and its prefecture stays bold.
    if (!node.children.empty()) {
        tree.setBold(n, false);
        for (int child : node.children) {
            tree.setTicked(child, false);
            tree.setBold(child, false);
            for (int grandchild : tree.node(child).children) tree.setTicked(grandchild, false);
        }
    }
    bool prefectureTicked = false;
    // Only the prefectures' own ticks count here: a ticked mesh under an unticked prefecture does
    // not keep the root bold.
    for (int prefecture : tree.node(root).children) prefectureTicked = prefectureTicked || tree.node(prefecture).ticked;
    if (!prefectureTicked) tree.setBold(root, false);
}

}  // namespace velmora
