#include "app/JobOutputs.h"

#include <cerrno>
#include <cstring>

#include "app/FileListJobSteps.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "platform/errors/RunTimeError.h"
#include "platform/files/OutputFailure.h"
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

bool JobOutputs::removeEarlier(const std::string& shapefile) {
    std::vector<std::string> exts = {".shp", ".shx", ".dbf", ".prj"};
    for (const std::string& ext : files::ReplaceTogether::companions(files::ReplaceTogether::Describing::ShapesAndTable))
        exts.push_back(ext);
    if (set_.removeEarlier(shapedesc::shapeBaseName(shapefile), exts)) return true;
    ui::message(files::outputFailureText(files::OutputStep::Replace, shapefile, std::strerror(errno)), "ﾒｯｾｰｼﾞ",
                ui::Icon::Critical);
    return false;
}

bool JobOutputs::commit() {
    if (g_gathering == this) g_gathering = previous_;
    if (const auto failure = set_.commit()) {
        ui::message(files::outputFailureText(files::OutputStep::Replace, failure->path, failure->reason), "ﾒｯｾｰｼﾞ",
                    ui::Icon::Critical);
        return false;
    }
    for (const MapQuestion& q : questions_)
        askToAddToMap(q.question.c_str(), q.paths, q.table ? MapAddition::Table : MapAddition::Layers);
    questions_.clear();
    return true;
}

}  // namespace velmora::jobs
