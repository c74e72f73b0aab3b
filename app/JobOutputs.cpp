#include "app/JobOutputs.h"

#include <cerrno>
#include <cstring>

#include "app/FileListJobSteps.h"
#include "app/OutputPath.h"
#include "convert/core/ConversionState.h"
#include "platform/errors/RunTimeError.h"
#include "platform/ui/UiService.h"

namespace velmora::jobs {

namespace {

JobOutputs* g_gathering = nullptr;

}  // namespace

// A set that cannot keep its note would leave each writer to put its outputs in place on its own: the
// job ends before it writes anything.
JobOutputs::JobOutputs() : previous_(g_gathering) {
    if (const auto failure = set_.failure())
        throw RunTimeError(err::PathFileAccessError,
                           "作業フォルダに出力の記録を書き込めないため、変換を始められません。\r\n" + failure->path + "\r\n" +
                               failure->reason);
    if (set_.gathering()) g_gathering = this;
}

JobOutputs::~JobOutputs() {
    if (g_gathering == this) g_gathering = previous_;
}

JobOutputs* JobOutputs::gathering() { return g_gathering; }

namespace {

// Every file of each output under the job's name, as the commit removes it where the job wrote none.
std::vector<files::OutputSet::Owned> outputsOfJobName() {
    using files::ReplaceTogether;
    const ConversionState& s = conversionState();
    const std::string base = outputBase(s.OutputPath, s.SelectedKind);
    std::vector<files::OutputSet::Owned> owned;
    for (const NamedOutput& n : outputsUnderName()) {
        std::vector<std::string> exts = n.shapes ? std::vector<std::string>{".shp", ".shx", ".dbf", ".prj"}
                                                 : std::vector<std::string>{".dbf"};
        for (const std::string& ext :
             ReplaceTogether::companions(n.shapes ? ReplaceTogether::Describing::ShapesAndTable : ReplaceTogether::Describing::Table))
            exts.push_back(ext);
        owned.push_back({base + n.suffix, std::move(exts)});
    }
    return owned;
}

}  // namespace

bool JobOutputs::commit() {
    if (g_gathering == this) g_gathering = previous_;
    if (!set_.removeUnwritten(outputsOfJobName())) {
        ui::message("出力ファイルを置き換えられなかったため、変換結果を保存できませんでした。以前のファイルはそのまま残っています。\r" +
                        conversionState().OutputPath + "\r" + std::strerror(errno),
                    "ﾒｯｾｰｼﾞ", ui::Icon::Critical);
        return false;
    }
    if (const auto failure = set_.commit()) {
        ui::message("出力ファイルを置き換えられなかったため、変換結果を保存できませんでした。以前のファイルはそのまま残っています。\r" +
                        failure->path + "\r" + failure->reason,
                    "ﾒｯｾｰｼﾞ", ui::Icon::Critical);
        return false;
    }
    for (const MapQuestion& q : questions_)
        askToAddToMap(q.question.c_str(), q.paths, q.table ? MapAddition::Table : MapAddition::Layers);
    questions_.clear();
    return true;
}

}  // namespace velmora::jobs
