#pragma once
// The lines of a tree file of the program folder (DataView.csv, DataSyusui.csv), each handed to the
// loader's reader. A run-time error keeps its number and gains where it stood, so that a file edited by
// hand shows the user what to mend: the file's name and the line ("型が一致しません。（DataSyusui.csv の 3行目）"),
// or the path of a file that cannot be opened.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/errors/RunTimeError.h"
#include "platform/text/LineReader.h"

namespace velmora {

// readLine(raw) for every line (CP932, without its end); lines are counted from 1, empty ones included.
template <class ReadLine>
void readTreeFileLines(const std::string& path, ReadLine&& readLine) {
    const auto at = [](const RunTimeError& e, const std::string& where) {
        return RunTimeError(e.number(), e.description() + "（" + where + "）");
    };
    std::optional<text::LineReader> file;
    try {
        file.emplace(path);
    } catch (const RunTimeError& e) {
        throw at(e, path);
    }
    const std::string name = std::filesystem::path(path).filename().string();
    long number = 0;
    for (std::string raw; file->next(raw);) {
        ++number;
        try {
            readLine(raw);
        } catch (const RunTimeError& e) {
            if (e.number() == err::InputRefused) throw;
            throw at(e, name + " の " + std::to_string(number) + "行目");
        }
    }
}

}  // namespace velmora
