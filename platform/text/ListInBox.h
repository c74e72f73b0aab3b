#pragma once
// A box a screen can hold: of a long list (files set aside, records skipped for one cause) it names the
// first few, tells how many more there are, and names the log that holds every one.
#include <cstddef>
#include <string>
#include <vector>

namespace velmora::text {

// How many entries of one list a box names.
inline constexpr std::size_t kEntriesInBox = 10;

// The first kEntriesInBox entries, then, when there are more, "ほかN件（what）" (what empty: "ほかN件").
std::vector<std::string> listInBox(const std::vector<std::string>& entries, const std::string& what = "");
// The line after such a count: "ほかN件（what）".
std::string moreEntriesLine(std::size_t more, const std::string& what);
// The line that sends the user to the log: "すべてログファイル /…/x.log に記載しています。"; empty without
// a log.
std::string logFileLine(const std::string& logPath);

}  // namespace velmora::text
