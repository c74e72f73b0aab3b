#include "app/JobOutputs.h"

#include "app/FileListJobSteps.h"
#include "platform/ui/UiService.h"

namespace velmora::jobs {

namespace {

JobOutputs* g_gathering = nullptr;

}  // namespace

JobOutputs::JobOutputs() : previous_(g_gathering) {
    if (set_.gathering()) g_gathering = this;
}

JobOutputs::~JobOutputs() {
    if (g_gathering == this) g_gathering = previous_;
}

JobOutputs* JobOutputs::gathering() { return g_gathering; }

bool JobOutputs::commit() {
    if (g_gathering == this) g_gathering = previous_;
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
