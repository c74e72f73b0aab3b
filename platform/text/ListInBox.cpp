/*
 * Builds the lines of a message box for a long list: its first kEntriesInBox entries, then a line
 * counting the rest, and a line naming the log file.
 */
#include "platform/text/ListInBox.h"

#include <algorithm>

namespace velmora::text {

std::vector<std::string> listInBox(const std::vector<std::string>& entries, const std::string& what) {
    // With 13 entries this copies 10 and adds "ほか3件"; fewer than kEntriesInBox are copied whole,
    // with no count line.
    std::vector<std::string> lines(entries.begin(), entries.begin() + std::min(entries.size(), kEntriesInBox));
    if (entries.size() > kEntriesInBox) lines.push_back(moreEntriesLine(entries.size() - kEntriesInBox, what));
    return lines;
}

std::string moreEntriesLine(std::size_t more, const std::string& what) {
    return "ほか" + std::to_string(more) + "件" + (what.empty() ? "" : "（" + what + "）");
}

std::string logFileLine(const std::string& logPath) {
    return logPath.empty() ? "" : "すべてログファイル " + logPath + " に記載しています。";
}

}  // namespace velmora::text
