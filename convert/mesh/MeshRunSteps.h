#pragma once
// The steps that the mesh layer converter and the seasonal mesh converter take alike: refusing a list that
// names a file twice, checking line 1 of every file before anything is written, the progress display
// at the start and end of a run, and a run's failure on a run-time error.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/OutOfMemory.h"
#include "platform/ui/UiService.h"

namespace velmora {
struct MeshLayerDef;
}

namespace ModMesh {

// False (logged) when a file stands twice in the list, under the same path or another
// (files::repeatedFile).
bool DistinctInputFiles(const std::vector<std::string>& files);

// Line 1 of every file must hold the layer's header key (false at the first that does not: logged with
// ForeignFileText and kept in OtherItemInputFiles, for the job's failure box to name, with no box of
// its own); `count` gets each file's record count (characters 34-41) as the file is read. A file
// without line 1, or one whose header does not match text::header::kCountedLayout (a count cut, missing
// or no number), throws RunTimeError.
bool CheckInputHeaders(const std::vector<std::string>& files, const velmora::MeshLayerDef& layer,
                       const std::function<void(std::int32_t records)>& count);

// "ファイルの種別が「<layer>」ではありません。 (<path>)" (UTF-8): a file of another item.
std::string ForeignFileText(const velmora::MeshLayerDef& layer, const std::string& path);

// A conversion job run whole: a `Run` built from the job's arguments, its convert() the job's result. A
// run-time error, even in building it (the layer row out of reach), shows its box titled `procedure`,
// the run's runTimeCleanUp() then closes and deletes what it left, and the job fails. Memory running out
// is cleaned up the same way and passed on, for the job to tell in its one box.
template <class Run>
bool RunConversion(const char* procedure, const std::vector<std::string>& files, const std::string& outputPath,
                   const std::vector<std::string>& chosenCodes) {
    std::optional<Run> run;
    try {
        run.emplace(files, outputPath, chosenCodes);
        return run->convert();
    } catch (const std::exception& e) {
        const bool memory = velmora::errors::ranOutOfMemory(e);
        if (!memory) velmora::ui::showError(e, procedure);
        if (run) run->runTimeCleanUp();
        if (memory) throw;
        return false;
    }
}

// The display "初期処理中・・・" up to the records plus a tenth, shown.
void ShowInitialProgress(double records);

// The display emptied, filled and hidden.
void ResetProgress();

}  // namespace ModMesh
