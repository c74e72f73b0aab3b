/*
 * Keeps a process-wide pointer to the JobOutputs that currently gathers outputs, so that writers
 * can find it through gathering(). Each set pushes itself in its constructor and pops itself in
 * commit or in its destructor, restoring the set it replaced. Commit first removes the outputs
 * under the job's name that the job did not write, then puts the written set in place, and only
 * then asks the deferred map questions in the order they were deferred.
 */
#include "app/JobOutputs.h"

#include <cerrno>
#include <cstring>

#include "app/FileListJobSteps.h"
#include "app/OutputPath.h"
#include "convert/core/ConversionState.h"
#include "platform/errors/RunTimeError.h"
#include "platform/files/ExtensionCase.h"
#include "platform/files/Flush.h"
#include "platform/ui/UiService.h"

namespace velmora::jobs {

namespace {

// The innermost gathering set. Each set keeps the one it replaced in previous_, so nested sets
// restore it as a stack.
JobOutputs* g_gathering = nullptr;

}  // namespace

// A set that cannot keep its note would leave each writer to put its outputs in place on its own: the
// job ends before it writes anything.
JobOutputs::JobOutputs() : previous_(g_gathering) {
    // set_ is already built here; the failure is checked before registering, so a throwing
    // constructor never leaves g_gathering pointing at it.
    if (const auto failure = set_.failure())
        throw RunTimeError(err::PathFileAccessError,
                           "作業フォルダに出力の記録を書き込めないため、変換を始められません。\r\n" + failure->path + "\r\n" +
                               failure->reason);
    // A set that does not gather is never registered, so gathering() keeps returning the outer
    // set, or null.
    if (set_.gathering()) g_gathering = this;
}

JobOutputs::~JobOutputs() {
    // Restores only while this set is still on top; after commit has already popped it, this is
    // skipped.
    if (g_gathering == this) g_gathering = previous_;
}

JobOutputs* JobOutputs::gathering() { return g_gathering; }

namespace {

// Every file of each output under the name of the output path, as the commit removes it where the job
// wrote none.
std::vector<files::OutputSet::Owned> outputsOfName(const std::string& outputPath) {
    using files::ReplaceTogether;
    const std::string base = outputBase(outputPath, conversionState().SelectedKind);
    std::vector<files::OutputSet::Owned> owned;
    for (const NamedOutput& n : outputsUnderName()) {
        // A shapefile output owns .shp, .shx, .dbf and .prj, and a table output owns only .dbf;
        // both then take the companions ReplaceTogether lists for that kind.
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

std::optional<JobOutputs> JobOutputs::ofOneWriter(const std::string& outputPath) {
    const std::vector<files::OutputSet::Owned> owned = outputsOfName(outputPath);
    const std::string ownBase = outputBase(outputPath, conversionState().SelectedKind);
    // The folder is listed once, and the list is reused for every extension lookup below.
    const std::vector<std::string> entries = files::folderEntries(files::folderOfPath(ownBase));
    for (const files::OutputSet::Owned& o : owned) {
        // The job's own output is skipped; only a file of another output under the name makes the
        // set worth gathering.
        if (o.base == ownBase) continue;
        for (const std::string& ext : o.exts)
            if (!files::presentExtensions(o.base, ext, &entries).empty()) return std::optional<JobOutputs>(std::in_place);
    }
    return std::nullopt;
}

bool JobOutputs::commit() {
    // Popped before anything else, so that no writer finds this set once commit has begun, whether
    // it succeeds or not.
    if (g_gathering == this) g_gathering = previous_;
    // Reads conversionState().OutputPath rather than a stored path. A failure here returns before
    // set_.commit runs.
    if (!set_.removeUnwritten(outputsOfName(conversionState().OutputPath))) {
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
    // Asked only after both steps succeeded; on a false return the questions stay queued.
    for (const MapQuestion& q : questions_)
        askToAddToMap(q.question.c_str(), q.paths, q.table ? MapAddition::Table : MapAddition::Layers);
    // Cleared so that a second commit does not ask them again.
    questions_.clear();
    return true;
}

}  // namespace velmora::jobs
