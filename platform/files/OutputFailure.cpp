/*
 * Builds the one message every failed output gives: a sentence chosen by step, then the path and
 * the reason, each after a "\r". The errno constructor passes strerror's text as the reason.
 */
#include "platform/files/OutputFailure.h"

#include <cstring>

namespace velmora::files {

std::string outputFailureText(OutputStep step, const std::string& path, const std::string& reason) {
    const char* what = step == OutputStep::Create  ? "出力ファイルを作成できなかったため"
                       : step == OutputStep::Write ? "出力ファイルに書き込めなかったため"
                                                   : "出力ファイルを置き換えられなかったため";
    return std::string(what) + "、変換結果を保存できませんでした。以前のファイルはそのまま残っています。\r" + path +
           "\r" + reason;
}

OutputFailure::OutputFailure(OutputStep step, const std::string& path, int error)
    : OutputFailure(step, path, std::string(std::strerror(error))) {}

}  // namespace velmora::files
