#include "app/MeshSelection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "app/MeshTree.h"
#include "convert/core/ConversionState.h"
#include "platform/errors/RunTimeError.h"

namespace velmora {

namespace {

bool isMeshNode(const TreeModel::Node& node) { return node.key.rfind(kChildKeyPrefix, 0) == 0; }

// The value of a mesh code; the codes of a tree are digits, up to ten of them for the finest meshes.
std::int64_t codeValue(const std::string& code) {
    std::int64_t v = 0;
    const char* end = code.data() + code.size();
    const auto [at, ec] = std::from_chars(code.data(), end, v);
    if (code.empty() || ec != std::errc() || at != end || v < 0) throw RunTimeError(err::TypeMismatch, "Type mismatch");
    return v;
}

// The next secondary mesh code above a value: six digits whose last two, the row and the column of the
// secondary cell, are 0 to 7. Codes between two ticked codes that are no secondary mesh code cannot stand
// in the data, so a range may pass over them.
std::int64_t nextSecondaryCode(std::int64_t v) {
    ++v;
    if (v % 10 > 7) v += 10 - v % 10;
    if (v / 10 % 10 > 7) v += 100 - v % 100;
    return v;
}


}  // namespace

bool rootTicked(const TreeModel& tree) { return tree.node(tree.root()).ticked; }

std::string meshNodeCode(const TreeModel::Node& node) { return node.key.substr(3, 6); }

std::vector<std::string> walkTickedMeshCodes(const TreeModel& tree) {
    std::vector<std::string> codes;
    for (int prefecture : tree.node(tree.root()).children) {
        const TreeModel::Node& p = tree.node(prefecture);
        if (!p.bold) continue;
        for (int mesh : p.children)
            if (tree.node(mesh).ticked) codes.push_back(meshNodeCode(tree.node(mesh)));
    }
    return codes;
}

std::vector<MeshRange> exactMeshRuns(const TreeModel& tree) {
    std::vector<std::int64_t> ticked;
    for (const std::string& code : walkTickedMeshCodes(tree)) ticked.push_back(codeValue(code));
    std::sort(ticked.begin(), ticked.end());
    ticked.erase(std::unique(ticked.begin(), ticked.end()), ticked.end());
    if (ticked.empty()) return {};

    // Two ticked codes share an entry only when nothing a record could hold lies between them: no secondary
    // mesh code, and no other code of the tree (a tree may list codes of its own). A code that is no number
    // cannot lie between two numbers and is left out.
    std::vector<std::int64_t> all;
    for (std::size_t n = 0; n < tree.size(); ++n) {
        const TreeModel::Node& node = tree.node(static_cast<int>(n));
        if (!isMeshNode(node)) continue;
        try {
            all.push_back(codeValue(meshNodeCode(node)));
        } catch (const RunTimeError&) {
        }
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    auto position = [&](std::int64_t v) { return std::lower_bound(all.begin(), all.end(), v) - all.begin(); };

    std::vector<MeshRange> runs;
    runs.push_back({ticked.front(), ticked.front()});
    for (std::size_t i = 1; i < ticked.size(); ++i) {
        if (position(ticked[i]) == position(ticked[i - 1]) + 1 && nextSecondaryCode(ticked[i - 1]) >= ticked[i])
            runs.back().ToCode = ticked[i];
        else
            runs.push_back({ticked[i], ticked[i]});
    }
    return runs;
}

void selectMeshRanges(const TreeModel& tree) {
    ConversionState& s = conversionState();
    s.MeshRangeCount = 0;
    s.MeshRanges.assign(1, {});  // entry 0, unused
    if (rootTicked(tree)) {
        s.MeshRangeCount = -1;
        return;
    }
    for (const MeshRange& run : exactMeshRuns(tree)) {
        s.MeshRanges.push_back(run);
        ++s.MeshRangeCount;
    }
}

void selectMeshPolygon(const TreeModel& tree, bool attachedOutputs, std::string& meshCodeList) {
    ConversionState& s = conversionState();
    s.MeshRangeCount = 0;
    meshCodeList.clear();
    if (rootTicked(tree)) {
        s.MeshRangeCount = -1;
        return;
    }
    for (const std::string& code : walkTickedMeshCodes(tree)) meshCodeList += (meshCodeList.empty() ? "" : ",") + code;
    if (attachedOutputs) selectMeshRanges(tree);
}

std::vector<std::string> tickedMeshKeys(const TreeModel& tree) {
    std::vector<std::string> codes;
    for (std::size_t n = 0; n < tree.size(); ++n) {
        const TreeModel::Node& node = tree.node(static_cast<int>(n));
        if (node.ticked && node.key.find(kChildKeyPrefix) != std::string::npos) codes.push_back(node.key.substr(3));
    }
    return codes;
}

}  // namespace velmora
