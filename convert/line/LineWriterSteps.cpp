/*
 * Shared steps of the line writers, built around the header and coordinate pair held in conversion
 * state. A writer opens the pair by writing a header block, then writes records under a progress
 * display. It ends with FinishWriter, FinishSelection or FinishEmptySelection, each of which
 * closes the pair and deletes it. ClosePairQuietly serves the failure paths in between.
 * LinkVertices streams one link's points into the coordinate file while growing the running box a
 * shape header needs.
 */
#include "convert/core/CatalogueRules.h"
#include "convert/line/LineWriterSteps.h"

#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/RunningNumber.h"
#include "platform/db/Query.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/db/DbErrors.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

namespace ModLine {

using velmora::conversionState;
namespace sd = velmora::shapedesc;
namespace ui = velmora::ui;

bool WriteLineHeaderBlock(int kind) {
    auto& s = conversionState();
    // Uses the selected row of LineLayers and the output path's base name, with "N" as the key
    // field's type letter.
    return WriteItemHeaderBlock(velmora::layerRow(s.LineLayers, s.SelectedIndex), sd::shapeBaseName(s.OutputPath),
                                kind, "N");
}

bool WriteItemHeaderBlock(const velmora::LayerDef& layer, const std::string& baseUtf8, int kind,
                          std::string_view keyLetter) {
    auto& s = conversionState();
    // The pair must be open before anything is written; h is its header file.
    sd::openPair();
    velmora::text::LineWriter& h = s.FilHFileNo.file();
    sd::writeMakeFileName(h, baseUtf8);
    sd::writeShapeType(h, kind, s.DatumCode);
    // Flagged items are counted before any names are written, because the field count precedes
    // them; the +1 is the 属性番号 key, so 3 flagged items give 4.
    long flagged = 0;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i)
        if (layer.ItemOutput.at(i)) ++flagged;
    sd::writeFieldCount(h, flagged + 1);
    sd::writeFieldName(h, velmora::text::toCp932("属性番号"), keyLetter, 10);
    // The same flag filter as the count, so the names written match the count.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i) {
        if (!layer.ItemOutput.at(i)) continue;
        sd::writeFieldName(h, layer.ItemName.at(i), velmora::catalogue::dbaseLetter(layer.ItemType.at(i)), layer.ItemWidth.at(i));
    }
    // Nothing in this function reports failure; it always returns true.
    return true;
}

void BeginWriterProgress(std::size_t n, const std::string& captionUtf8) {
    const double rows = static_cast<double>(n);
    // WriteRows steps once per row, so the bar stops at n of n + n × 0.1; e.g. 200 rows give a
    // maximum of 220.
    velmora::progress::setMaximum(rows + rows * 0.1);
    velmora::progress::setCaption(captionUtf8);
    ui::service().yield();
    velmora::progress::setVisible(true);
    ui::service().yield();
}

void ShowEmptyConditionProgress(const std::string& captionUtf8) {
    velmora::progress::setMaximum(1);
    velmora::progress::setCaption(captionUtf8);
    ui::service().yield();
    velmora::progress::setVisible(true);
    // The value is set to the maximum at once, so a condition without rows shows a full bar.
    velmora::progress::setValue(1);
    ui::service().yield();
}

std::string ConditionCaption(const std::string& captionUtf8, long i, long n) {
    // For example, ("線", 2, 3) gives "線(2/3)".
    return captionUtf8 + "(" + std::to_string(i) + "/" + std::to_string(n) + ")";
}

void ClosePairQuietly() {
    conversionState().FilHFileNo.closeQuietly();
    conversionState().FilDFileNo.closeQuietly();
}

bool FinishWriter(YieldAfterRun yieldAfterRun, sd::EmptyOutput empty) {
    sd::closePair();
    velmora::progress::setCaption("Shapeﾌｧｲﾙ作成中・・・");
    ui::service().yield();
    // The pair goes whatever the outcome, after the failure message.
    const bool ok = sd::runShapeWriterOnPair(sd::PairDeletion::Never, sd::ShapeFailureMessage, empty);
    // The extra yield between the run and the deletion happens only for YieldAfterRun::Yes.
    if (yieldAfterRun == YieldAfterRun::Yes) ui::service().yield();
    sd::deletePair();
    ui::service().yield();
    return ok;
}

bool FinishSelection(bool written, YieldAfterRun yieldAfterRun) {
    if (written) return FinishWriter(yieldAfterRun);
    FinishEmptySelection();
    // An empty selection still counts as success, after its message.
    return true;
}

void FinishEmptySelection() {
    sd::closePair();
    ui::message(velmora::modCommon::kNoDataOfChosenMeshes, "ﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
    sd::deletePair();
    ui::service().yield();
}

void WriteBox(velmora::text::LineWriter& h, const RunningBox& box) {
    using velmora::ModPolygon::XYtoMillionths;
    // Each corner is converted from integer units by XYtoMillionths before writing.
    sd::writeBox(h, sd::Millionths{XYtoMillionths(box.minX)}, sd::Millionths{XYtoMillionths(box.minY)},
                 sd::Millionths{XYtoMillionths(box.maxX)}, sd::Millionths{XYtoMillionths(box.maxY)});
}

LinkVertices::LinkVertices(velmora::db::Database& db) : store_(linkVertexStore(db)) {}

bool LinkVertices::find(std::int32_t linkIdx) {
    // The index is stored even when the link has no points; write always uses the last index given
    // to find.
    linkIdx_ = linkIdx;
    return store_.count(linkIdx) > 0;
}

void LinkVertices::write(velmora::text::LineWriter& d, RunningBox& box, std::int16_t& points) {
    using velmora::ModPolygon::XYtoMillionths;
    // Each point is written, counted into `points` and added to the box, in the store's order.
    store_.forEach(linkIdx_, [&](LinkPoint p) {
        sd::writeLinkData(d, sd::Millionths{XYtoMillionths(p.x)}, sd::Millionths{XYtoMillionths(p.y)});
        incremented(points);
        box.add(p.x, p.y);
    });
}

}  // namespace ModLine
