#include "convert/mesh/MeshRunSteps.h"

#include <algorithm>
#include <cmath>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/LayerDef.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineRecords.h"
#include "platform/errors/RunTimeError.h"
#include "platform/files/SameFile.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/HeaderLine.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModMesh {

namespace text = velmora::text;
namespace progress = velmora::progress;
namespace modCommon = velmora::modCommon;

bool DistinctInputFiles(const std::vector<std::string>& files) {
    // repeatedFile gives the path that stands twice, or nothing; the log line names that path
    // after the shared text.
    const std::optional<std::string> repeated = velmora::files::repeatedFile(files);
    if (!repeated) return true;
    modCommon::PutLogFileMsg(modCommon::kFreeLogLine, text::toCp932(velmora::files::kRepeatedFileText + *repeated));
    return false;
}

std::string ForeignFileText(const velmora::MeshLayerDef& layer, const std::string& path) {
    return "ファイルの種別が「" + text::fromCp932(layer.Name) + "」ではありません。 (" + path + ")";
}

bool CheckInputHeaders(const std::vector<std::string>& files, const velmora::MeshLayerDef& layer,
                       const std::function<void(std::int32_t records)>& count) {
    text::header::HeaderReading header(text::header::kCountedLayout);
    for (const std::string& path : files) {
        text::LineReader reader(path);
        std::string line1;
        // A file with no line at all is refused here, before its header key is looked at.
        if (!reader.next(line1)) modCommon::RefuseEmptyInput(path);
        modCommon::ChkRecordNul(line1);
        if (!ModLine::HasHeaderKey(line1, layer.HeaderKey)) {
            // A log line and the job's end: the job's own failure box names the file (ForeignFileText).
            modCommon::PutLogFileMsg(modCommon::kFreeLogLine, text::toCp932(ForeignFileText(layer, path)));
            // The first foreign file ends the check, so files after it are neither opened nor put
            // in either list.
            velmora::conversionState().OtherItemInputFiles.push_back(path);
            return false;
        }
        velmora::conversionState().ItemInputFiles.push_back(path);
        // A count cut, missing or garbled refuses the job (text::header::kCountedLayout).
        header.read(line1);
        // count is called once per accepted file, in list order, so a caller that appends each
        // count gets them indexed like `files`.
        count(header.number(text::header::kFileLines));
    }
    return true;
}

void ShowInitialProgress(double records) {
    // The maximum is the records plus a tenth, rounded to the nearest whole: 1000 records give
    // 1100.
    progress::setMaximum(std::nearbyint(records + records * 0.1));
    progress::setCaption("初期処理中・・・");
    progress::setVisible(true);
    // Yields so that the display is drawn before the long work starts.
    velmora::ui::service().yield();
}

void ResetProgress() {
    progress::setCaption("");
    progress::fill();
    progress::setVisible(false);
}

}  // namespace ModMesh
