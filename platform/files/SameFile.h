#pragma once
// Whether two paths name one file: the same text, or the same file reached another way (a link, a
// folder's other name, "..": the same device and inode). A job that reads a file twice writes its records
// twice, so its input lists take each file once. Paths that cannot be looked at (missing files) are the
// same file only as the same text.
#include <optional>
#include <string>
#include <vector>

namespace velmora::files {

// What the jobs say of a list that names a file twice, before the path (UTF-8).
inline constexpr const char* kRepeatedFileText = "同一入力ファイルが複数指定されています。";

// The first path of the list that names a file an earlier path names (the later path, as listed).
std::optional<std::string> repeatedFile(const std::vector<std::string>& paths);

// The paths of `adding`, in order, that name no file of `listed` nor of an earlier path of `adding`.
std::vector<std::string> unlistedFiles(const std::vector<std::string>& listed, const std::vector<std::string>& adding);

}  // namespace velmora::files
