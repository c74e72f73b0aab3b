// The nationwide area job: polygons of the one input file by the area-polygon library, narrowed to the
// ticked meshes (when the user wanted polygons), then the attached outputs of the selection (or of the whole
// file when the root is ticked) through the area-structure converters.
#include <exception>

#include "app/AreaJobSteps.h"
#include "app/FileListJobSteps.h"
#include "app/JobOutputs.h"
#include "app/JobRowGuard.h"
#include "app/MeshSelection.h"
#include "app/NationwideJobs.h"
#include "app/OstrandLibrary.h"
#include "app/OutputChecks.h"
#include "app/frmDataSetALL.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"

namespace velmora::nationwide {

namespace {

bool polygonFailed(const std::exception* pending = nullptr) {
    return jobs::failedTitled(errorTitle("(MakePolygon)"), {}, pending);
}

// No polygon kept: the library narrowed the item to the ticked meshes and none of them holds an area (said
// as the job without polygons says it), or the file holds none.
std::string nothingMade(frmDataSetALL& dialog, const jobs::JobSettings& job) {
    const int row = conversionState().SelectedIndex;
    const bool narrowed = row == 2 || row == 3 || row == 4 || row == 6 || row == 7 || row == 9;
    if (narrowed && !dialog.meshCodeList().empty()) return modCommon::kNoDataOfChosenMeshes;
    return std::string(jobs::kNoPolygonMade) + "\r" + job.files.front();
}

bool convert(frmDataSetALL& dialog, const jobs::JobSettings& job) {
    ConversionState& s = conversionState();
    bool attached = job.pointOption == 1 || job.lineOption == 1;
    if (!dialog.SetSelectMeshPolygon(attached)) return false;
    // The root selects the whole country: the library gets the empty list.
    if (dialog.meshCodeList().empty() && !rootTicked(dialog.meshTree())) {
        refuseEmptySelection("ﾒｯｾｰｼﾞ");
        return false;
    }
    // Polygons, their .prj and the attached outputs are put in place together, or none of them.
    jobs::JobOutputs outputs;
    s.OutputPath = job.output;
    // Without polygons the attached outputs name a log of their own: a library log made here would stay
    // empty beside it.
    if (s.PolygonMakeMode == 1) {
        jobs::prepareLibraryLog(job.files);
        PolygonCountArray counts{};
        // The item number is the row, lakes included: the library narrows the lakes by meshes too.
        const std::int16_t status = ostrandLibrary().Ostrand(s.SelectedIndex, job.files.front(), s.OutputPath,
                                                             s.LogFilePath, dialog.meshCodeList(), counts);
        s.PolygonCounts = counts;
        if (!jobs::offerPolygons(status, s.OutputPath, nothingMade(dialog, job))) return polygonFailed();
    }
    if (attached) {
        connectProgress(dialog);
        if (!jobs::makeAttachedOutputs(job.files, {job.pointOption == 1, job.lineOption == 1,
                                                   s.MeshRangeCount != -1, ui::Icon::None}))
            return polygonFailed();
    }
    if (!outputs.commit()) return polygonFailed();
    jobs::endAreaJob();
    return true;
}

}  // namespace

bool MakePolygon(frmDataSetALL& dialog) {
    ConversionState& s = conversionState();
    JobRowGuard row(layerRow(s.PolygonLayers, s.SelectedIndex));
    const jobs::JobSettings job = readSettings(dialog);
    if (jobs::refuseNothingToMake(s.PolygonMakeMode == 1, job.pointOption == 1, job.lineOption == 1)) return false;
    if (s.PolygonMakeMode == 1 && jobs::refuseCommaPaths(job.files)) return false;
    if (modCommon::ChkOutPutFilePath(job.output, job.pointOption, job.lineOption) == -1) return false;
    try {
        return convert(dialog, job);
    } catch (const std::exception& e) {
        return polygonFailed(&e);
    }
}

}  // namespace velmora::nationwide
