/*
 * Runs the dialog's checks in a fixed order before a job starts, and the first failure shows its
 * box and returns false. The output extension is completed and written back into the box before
 * the folder, name and encoding checks read the path.
 */
#include "app/JobInputChecks.h"

#include <QLineEdit>
#include <filesystem>
#include <string>

#include "app/OutputChecks.h"
#include "app/OutputPath.h"
#include "platform/files/SameFile.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

namespace velmora {

namespace {

// Shows the box and gives false, so that a check can refuse and return in one statement.
bool refuse(const std::string& text) {
    ui::message(text, "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
    return false;
}

}  // namespace

bool checkJobInputs(const std::vector<std::string>& inputs, QLineEdit& output, DataKind kind) {
    if (inputs.empty()) return refuse("変換元の入力ファイル名を指定してください。");
    // Read twice, a file's records would be written twice: refused before anything is opened.
    if (const std::optional<std::string> repeated = files::repeatedFile(inputs))
        return refuse(files::kRepeatedFileText + ("\r" + *repeated));
    if (output.text().isEmpty()) return refuse("出力先のファイル名を指定してください。");
    const std::string path = completeOutputExtension(output.text().toStdString(), kind);
    // The completed path goes back into the box before the later checks, so the box shows it even
    // when one of them then refuses it.
    output.setText(QString::fromStdString(path));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return refuse("出力先のフォルダが存在しません");
    std::error_code ec;
    // A slash at 0 ("/out.shp") is the root, so "/" is tested rather than an empty prefix. The
    // error_code form makes a folder that cannot be inspected count as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(slash == 0 ? std::string("/") : path.substr(0, slash), ec))
        return refuse("出力先のフォルダが存在しません");
    if (modCommon::FilePathCheck(path)) {
        refuse("数字のみの出力ファイル名は指定できません。");
        output.setFocus();
        output.setSelection(0, static_cast<int>(output.text().size()));
        return false;
    }
    // This box has its own title, so refuse is not used.
    if (!text::canEncodeCp932(path)) {
        ui::message("出力ファイル名に使用できない文字が含まれています。", "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace velmora
