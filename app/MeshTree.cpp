#include "app/MeshTree.h"

#include "app/TreeFileLines.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"

namespace velmora {

namespace {

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

void needFields(const std::vector<std::string>& fields, std::size_t n) {
    if (fields.size() < n) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
}

}  // namespace

std::vector<std::string> loadMeshTree(TreeModel& tree, const std::string& path) {
    int root = TreeModel::kNoNode;
    int prefecture = TreeModel::kNoNode;
    std::string prefectureCode;
    std::vector<std::string> otherCoding = readTreeFileLines(path, [&](const std::string& raw) {
        if (root == TreeModel::kNoNode) root = tree.add(TreeModel::kNoNode, kMeshTreeRootKey, "全国");
        if (raw.empty()) return;
        const std::vector<std::string> fields = splitFields(text::fromCp932(raw));
        needFields(fields, 2);
        if (!text::isNumeric(fields[0])) throw RunTimeError(err::TypeMismatch, "Type mismatch");
        const double kind = text::toDouble(fields[0]);
        if (kind == 1) {
            needFields(fields, 3);
            prefecture = tree.add(root, kPrefectureKeyPrefix + fields[1], fields[1] + "   " + fields[2]);
            prefectureCode = fields[1];
        } else if (kind == 2) {
            needFields(fields, 4);
            if (prefecture == TreeModel::kNoNode || fields[1] != prefectureCode) return;
            tree.add(prefecture, kMeshKeyPrefix + fields[2], fields[2] + "   " + fields[3]);
        }
    });
    if (root == TreeModel::kNoNode) root = tree.add(TreeModel::kNoNode, kMeshTreeRootKey, "全国");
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
    if (node.ticked) {
        if (!node.children.empty()) {
            tree.setBold(n, true);
            for (int child : node.children) {
                tree.setTicked(child, true);
                tree.setBold(child, true);
                for (int grandchild : tree.node(child).children) tree.setTicked(grandchild, true);
            }
        }
        if (n != root && node.parent != TreeModel::kNoNode) tree.setBold(node.parent, true);
        tree.setBold(root, true);
        return;
    }
    if (!node.children.empty()) {
        tree.setBold(n, false);
        for (int child : node.children) {
            tree.setTicked(child, false);
            tree.setBold(child, false);
            for (int grandchild : tree.node(child).children) tree.setTicked(grandchild, false);
        }
    }
    bool prefectureTicked = false;
    for (int prefecture : tree.node(root).children) prefectureTicked = prefectureTicked || tree.node(prefecture).ticked;
    if (!prefectureTicked) tree.setBold(root, false);
}

}  // namespace velmora
