#pragma once
// The lines of a tree file of the program folder (DataView.csv, DataSyusui.csv), each handed to the
// loader's reader. A run-time error keeps its number and gains where it stood, so that a file edited by
// hand shows the user what to mend: the file's name and the line ("型が一致しません。（DataSyusui.csv の 3行目）"),
// or the path of a file that cannot be opened.
#include <filesystem>
#include <string>
#include <vector>

#include "convert/core/CatalogueLines.h"
#include "platform/errors/RunTimeError.h"

namespace velmora {

// readLine(raw) for every line (CP932, without its end); lines are counted from 1, empty ones included. A
// line in another coding (a name pasted from a UTF-8 file, the file saved as UTF-8) goes to no reader, so
// that the rest of the tree still loads: the texts returned name such lines, for a box.
template <class ReadLine>
std::vector<std::string> readTreeFileLines(const std::string& path, ReadLine&& readLine) {
    const auto at = [](const RunTimeError& e, const std::string& where) {
        return RunTimeError(e.number(), e.description() + "（" + where + "）");
    };
    std::vector<catalogue::CatalogueLine> lines;
    try {
        lines = catalogue::readCatalogueLines(path);
    } catch (const RunTimeError& e) {
        if (e.number() == err::InputRefused) throw;
        throw at(e, path);
    }
    const std::string name = std::filesystem::path(path).filename().string();
    for (const catalogue::CatalogueLine& line : lines) {
        if (!line.codingFault.empty()) continue;
        try {
            readLine(line.bytes);
        } catch (const RunTimeError& e) {
            if (e.number() == err::InputRefused) throw;
            throw at(e, name + " の " + std::to_string(line.number) + "行目");
        }
    }
    return catalogue::codingFaultTexts(name, lines, 0, "この行は読みません。", "これらの行は読みません。");
}

}  // namespace velmora
