#include "convert/mesh/MeshSeasonConversion.h"

#include <array>
#include <exception>
#include <string_view>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RunningNumber.h"
#include "convert/core/ValueFit.h"
#include "convert/mesh/MeshCellOutput.h"
#include "convert/mesh/MeshDb.h"
#include "convert/mesh/MeshFields.h"
#include "convert/mesh/MeshGeometry.h"
#include "convert/mesh/MeshRecordShape.h"
#include "convert/mesh/MeshRunSteps.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/ui/PacedYield.h"
#include "platform/ui/UiService.h"

namespace ModMesh {

using velmora::conversionState;
namespace sd = velmora::shapedesc;
namespace text = velmora::text;
namespace ui = velmora::ui;
namespace progress = velmora::progress;
namespace modCommon = velmora::modCommon;

namespace {

void yield() { ui::service().yield(); }

// A suffix numbered by season: a suffix "X" and season 2 give "X2".
std::string seasonSuffix(std::string_view file, int season) { return std::string(file) + std::to_string(season); }

class SeasonRun {
public:
    // layer_ is declared before shape_, so it is set first; if layerRow throws, RunConversion
    // reports it with no run to clean up.
    SeasonRun(const std::vector<std::string>& files, const std::string& outputPath,
              const std::vector<std::string>& chosenCodes)
        : files_(files),
          outputPath_(outputPath),
          chosenCodes_(chosenCodes),
          layer_(velmora::layerRow(conversionState().MeshLayers, conversionState().SelectedIndex)),
          shape_(layer_, true) {}

    // After a run-time error: the pair and the numbered files deleted.
    void runTimeCleanUp() {
        // A failure of deletePair is swallowed so that failed() still closes and deletes the
        // season files.
        try {
            sd::deletePair();
        } catch (...) {
        }
        failed();
    }

    bool convert() {
        if (!DistinctInputFiles(files_)) return false;
        std::int32_t total = 0;
        // Each file's stated count, in list order, for the check after that file has been read.
        std::vector<std::int32_t> stated;
        if (!CheckInputHeaders(files_, layer_, [&](std::int32_t records) {
                total = text::cLng(static_cast<double>(total) + records);
                stated.push_back(records);
            }))
            return false;

        ShowInitialProgress(total);

        // Seasons are numbered 1-4 in file suffixes and header names, and 0-3 in the arrays.
        for (int k = 1; k <= 4; ++k) {
            sd::openDescriptionFile(headers_[k - 1], seasonSuffix(sd::HeaderSuffix, k));
            sd::openDescriptionFile(coordinates_[k - 1], seasonSuffix(sd::CoordinateSuffix, k));
        }
        fields_ = BuildMeshFieldList(layer_);
        const std::string base = sd::shapeBaseName(outputPath_);
        for (int k = 1; k <= 4; ++k)
            WriteMeshHeaderBlock(headers_[k - 1].file(), fields_, base + std::to_string(k), conversionState().DatumCode);

        progress::setCaption("メッシュデータ変換中・・・");
        yield();
        ui::PacedYield lineYield;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const std::string& path = files_[i];
            text::LineReader& in = conversionState().InFileNo.open(path);
            std::string line;
            while (in.next(line)) {
                // A NUL byte where the record's kind stands would make the line one of no kind.
                modCommon::ChkRecordNul(line);
                if (in.lineNumber() == 1) shape_.startFile(line, path);
                const MeshLine kind = shape_.kindOf(line);
                // A record outside the chosen codes is passed over unread; every other line goes
                // through line(), which throws on damage, and record() runs only when line()
                // returns true. A failed ring closes the input quietly and ends the run through
                // failed().
                if ((kind != MeshLine::Record || shape_.chosen(line, chosenCodes_)) && shape_.line(line, kind) && !record()) {
                    conversionState().InFileNo.closeQuietly();
                    return failed();
                }
                progress::step();
                lineYield();
            }
            const long lines = in.lastDataLine();
            conversionState().InFileNo.close();
            modCommon::ChkStatedRecordCount(path, stated[i], lines);
            shape_.endFile();
        }
        for (int k = 0; k < 4; ++k) {
            headers_[k].close();
            coordinates_[k].close();
        }

        progress::setCaption("シェープファイル作成中・・・");
        yield();
        // One season's writer failure does not stop the others; the run's result is false at the
        // end.
        bool allWritten = true;
        for (int k = 1; k <= 4; ++k) {
            sd::copyPairOnto(k);
            // A season without records still gets its (empty) output beside the others.
            if (!sd::runShapeWriterOnPair(sd::PairDeletion::Never, sd::ShapeFailureMessage, sd::EmptyOutput::Written))
                allWritten = false;
            sd::deletePair();
            deleteSeasonFiles(k);
            yield();
        }
        ResetProgress();
        return allWritten;
    }

private:
    // The record just read into the pair of its season; false after a ring failure (logged).
    bool record() {
        const int season = seasonOf();
        // A season outside 0-3 passes the record over without failing the run: a '5' gives 4 and a
        // '0' gives -1.
        if (season < 0 || season > 3) return true;
        const std::string_view code = shape_.record().code();
        MeshRing ring;
        if (!MeshMake(code, ring)) {
            LogRingFailure();
            return false;
        }
        values_.clear();
        // The code's own field values come first, then one value per source taken from a record
        // item; item 0 marks a source that reads no item.
        CodeValues(fields_, code, values_);
        for (const MeshFieldList::Source& src : fields_.sources) {
            if (src.item == 0) continue;
            values_.push_back(shape_.record().item(static_cast<std::size_t>(src.item)));
            velmora::modCommon::FitItemValue(layer_, src.item, values_.back(), velmora::modCommon::InputRecord);
        }
        cells_.writeRing(coordinates_[season].file(), shapeNumber_, ring);
        cells_.writeBlock(headers_[season].file(), shapeNumber_, ring, values_);
        // The number moves on only after both writes, so the ring and its block share it.
        ModLine::incremented(shapeNumber_);
        return true;
    }

    // The season of the record just read, 0-3, from its season digit (column 12, a code of one digit the
    // record's layout read, refusing a record cut before it or a garbled digit); any other digit passes
    // the record over (-1). A blank there leaves the record without a season: it is passed over, logged
    // and told before the job's closing question.
    int seasonOf() const {
        const std::string_view digit = shape_.record().season();
        if (digit.empty()) {
            // The read position names the file and line in the skip notice, or is empty when there
            // is none.
            const text::ReadPosition at = text::lastReadPosition().value_or(text::ReadPosition{});
            modCommon::NoteSkippedRecord(at.path, at.line, "季節（12桁目）が空白");
            return -1;
        }
        // '1' gives season 0 and '4' gives season 3.
        return digit.front() - '1';
    }

    void deleteSeasonFiles(int k) {
        sd::deleteDescriptionFile(seasonSuffix(sd::HeaderSuffix, k));
        sd::deleteDescriptionFile(seasonSuffix(sd::CoordinateSuffix, k));
    }

    // The end of a stopped run: the numbered files closed and deleted, the progress display reset.
    bool failed() {
        for (int k = 1; k <= 4; ++k) {
            headers_[k - 1].closeQuietly();
            coordinates_[k - 1].closeQuietly();
            // A failed delete is swallowed so that every season's files are still closed and
            // tried.
            try {
                deleteSeasonFiles(k);
            } catch (...) {
            }
        }
        ResetProgress();
        return false;
    }

    // References to RunConversion's arguments, which outlive the run.
    const std::vector<std::string>& files_;
    const std::string& outputPath_;
    const std::vector<std::string>& chosenCodes_;
    const velmora::MeshLayerDef& layer_;
    MeshRecordCheck shape_;
    std::array<velmora::WriterSlot, 4> headers_, coordinates_;
    MeshFieldList fields_;
    std::int32_t shapeNumber_ = 1;
    CellWriter cells_;
    // Views into the record and code, filled and written within one record() call, before the next
    // line is read.
    std::vector<std::string_view> values_;
};

}  // namespace

bool TokusyuMakeShape(const std::vector<std::string>& files, const std::string& outputPath,
                      const std::vector<std::string>& chosenCodes) {
    return RunConversion<SeasonRun>("Error: ModMesh (TokusyuMakeShape)", files, outputPath, chosenCodes);
}

}  // namespace ModMesh
