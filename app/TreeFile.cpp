/*
 * Reads a two-level tree file into a TreeModel. Kind-1 lines add parents under the root and kind-2
 * lines add children. A child read before its parent waits in a multimap keyed by the parent's
 * code until that parent's line arrives. Errors are rethrown with the file and line number
 * appended, except refusals, which pass through unchanged. Lines with a coding fault, and empty
 * lines, are skipped. At the end, the texts for coding faults are returned, followed by one text
 * for each child still waiting, in line order.
 */
#include "app/TreeFile.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "convert/core/CatalogueLines.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"

namespace velmora {

namespace {

// Rejects a short line before any field past its end is read: a kind-2 line of 3 fields fails here
// rather than at fields[3].
void needFields(const catalogue::Fields& fields, std::size_t n) {
    if (fields.size() < n) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
}

// Keeps the error number and appends the place inside full-width brackets, after the description.
RunTimeError at(const RunTimeError& e, const std::string& where) {
    return RunTimeError(e.number(), e.description() + "（" + where + "）");
}

struct Child {
    long line;
    catalogue::Fields fields;
};

}  // namespace

std::vector<std::string> loadTreeFile(TreeModel& tree, const std::string& path, const TreeFileForm& form) {
    std::vector<catalogue::CatalogueLine> lines;
    try {
        lines = catalogue::readCatalogueLines(path);
    } catch (const RunTimeError& e) {
        // A refusal keeps its own text, while any other error gains the path of the file.
        if (e.number() == err::InputRefused) throw;
        throw at(e, path);
    }
    const std::string name = std::filesystem::path(path).filename().string();
    const auto lineText = [&](long number) { return name + " の " + std::to_string(number) + "行目"; };
    // The root is added first, and every parent is attached to it.
    const int root = tree.add(TreeModel::kNoNode, kTreeRootKey, "全国");
    // A child whose parent's line has not come yet waits for it; one whose parent never comes is named.
    std::multimap<std::string, Child> waiting;
    const auto addChild = [&](int parent, const Child& c) {
        try {
            tree.add(parent, kChildKeyPrefix + c.fields[2], c.fields[2] + "   " + c.fields[3]);
        } catch (const RunTimeError& e) {
            if (e.number() == err::InputRefused) throw;
            throw at(e, lineText(c.line));
        }
    };
    for (const catalogue::CatalogueLine& line : lines) {
        // Lines that could not be decoded are named later by codingFaultTexts, and blank lines are
        // passed over with no error.
        if (!line.codingFault.empty() || line.bytes.empty()) continue;
        catalogue::Fields fields;
        try {
            fields = catalogue::splitFields(text::fromCp932(line.bytes));
            if (!text::isNumeric(fields[0])) throw RunTimeError(err::TypeMismatch, "Type mismatch");
            const double kind = text::toDouble(fields[0]);
            if (kind == 1) {
                needFields(fields, form.parentColumns);
                const int parent = tree.add(root, kParentKeyPrefix + fields[1],
                                            fields[1] + "   " + (form.parentColumns > 2 ? fields[2] : std::string()));
                // Every child already waiting for this code is taken out in file order (equal keys
                // keep insertion order) and attached now. For example, a "2,r1,..." line before
                // "1,r1" attaches when "1,r1" is read.
                const auto [first, last] = waiting.equal_range(fields[1]);
                std::vector<Child> children;
                for (auto it = first; it != last; ++it) children.push_back(std::move(it->second));
                waiting.erase(first, last);
                for (const Child& c : children) addChild(parent, c);
                continue;
            }
            // Lines of any other kind are passed over without a check of their fields.
            if (kind != 2) continue;
            needFields(fields, 4);
        } catch (const RunTimeError& e) {
            if (e.number() == err::InputRefused) throw;
            throw at(e, lineText(line.number));
        }
        // This step is outside the try, because addChild adds its own line text to any error it
        // throws.
        const int parent = tree.find(kParentKeyPrefix + fields[1]);
        // The child keeps its line number for the text that names it if its parent never comes.
        Child child{line.number, std::move(fields)};
        if (parent != TreeModel::kNoNode) addChild(parent, child);
        else waiting.emplace(child.fields[1], std::move(child));
    }
    std::vector<std::string> texts = catalogue::codingFaultTexts(name, lines, 0, "この行は読みません。", "これらの行は読みません。");
    std::vector<const Child*> orphans;
    for (const auto& [parent, c] : waiting) orphans.push_back(&c);
    // The multimap is ordered by parent code, so sorting by line number puts the texts about
    // orphans in file order.
    std::sort(orphans.begin(), orphans.end(), [](const Child* a, const Child* b) { return a->line < b->line; });
    for (const Child* c : orphans)
        texts.push_back(lineText(c->line) + ": " + form.parentWord + "「" + c->fields[1] + "」の行（1," + c->fields[1] +
                        "）がありません。この行は読みません。");
    return texts;
}

}  // namespace velmora
