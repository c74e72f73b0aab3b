#pragma once
// An output that could not be saved, told the one way every writer tells it: in Japanese, naming the file
// and the system's reason (read-only, no such folder, no space), and that the earlier files are kept.
#include <stdexcept>
#include <string>

namespace velmora::files {

// What could not be done to the output file.
enum class OutputStep { Create, Write, Replace };

// "出力ファイルを作成できなかったため、…以前のファイルはそのまま残っています。\r<path>\r<reason>" (UTF-8).
std::string outputFailureText(OutputStep step, const std::string& path, const std::string& reason);

// The reason an output file cannot be put in place where a folder of its name stands: moved aside, the
// folder could be neither deleted nor put back reliably.
inline constexpr const char* FolderInTheWay = "同じ名前のフォルダーがあります";

// Thrown by a writer whose output file could not be created, written or put in place; what() is the
// text above.
class OutputFailure : public std::runtime_error {
public:
    OutputFailure(OutputStep step, const std::string& path, const std::string& reason)
        : std::runtime_error(outputFailureText(step, path, reason)) {}
    // The same, the reason being the system's text of `error` (an errno value).
    OutputFailure(OutputStep step, const std::string& path, int error);
};

}  // namespace velmora::files
