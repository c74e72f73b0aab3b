#include "convert/line/LineHeader.h"

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineInput.h"
#include "convert/line/LineLoaderSteps.h"
#include "convert/line/LineRecords.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/FieldReading.h"
#include "platform/text/HeaderLine.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModLine {

using velmora::RunTimeError;
using velmora::conversionState;
namespace ui = velmora::ui;

namespace {

// A file of another item: logged, kept for the job's messages and told before its closing question.
void passOver(const velmora::LayerDef& selected, std::int16_t logCode, const std::string& kind) {
    auto& s = conversionState();
    const std::string path = s.InFileNo.file().path();
    velmora::modCommon::PutLogFileMsg(logCode, kind);
    s.OtherItemInputFiles.push_back(path);
    velmora::modCommon::TellPassedOverFile(path, velmora::text::fromCp932(selected.Name), velmora::text::fromCp932(kind));
}

// Where a header line's fields end: kind, organisation, data code (the item's key), data kind, year and the
// columns per line (30-33).
constexpr long kHeaderFieldsEnd = 33;

// A header line ending before its fields do, followed by a line that is no counts line: a line end put
// inside the header split its fields over two lines, the key among them, and the file would pass for one
// of another item. Refused naming the header line as cut. A short header before a counts line is a file
// of another item as ever.
void refuseSplitHeader(std::string_view line1) {
    const std::size_t data = line1.find_last_not_of(" \t") + 1;
    const long length = static_cast<long>(velmora::text::sjisCharCount(line1.substr(0, data)));
    if (length >= kHeaderFieldsEnd) return;
    const velmora::text::ReadPosition at = velmora::text::lastReadPosition().value_or(velmora::text::ReadPosition{});
    std::string line2;
    if (!conversionState().InFileNo.file().next(line2)) return;
    static velmora::text::RecordReading counts(CountsLine());
    if (StartsLikeContinuationLine(line2) && counts.read(line2)) return;
    throw RunTimeError(velmora::err::InputRefused, velmora::text::cutRecordText(at, static_cast<std::size_t>(length), kHeaderFieldsEnd));
}

// Line 1 of a file the job keeps, read against the header layout: its texts and line width, and where
// asked the file's lines and a ledger-joined table's lines of each kind. A header that does not match its
// layout, or a figure that is no number, refuses the file naming its line and column.
velmora::HeaderFields headerFields(std::string_view line, std::int32_t* fileLines = nullptr,
                                   std::array<std::int32_t, 2>* tableLines = nullptr) {
    namespace header = velmora::text::header;
    static header::HeaderReading h;
    h.read(line);
    velmora::HeaderFields fields;
    for (std::size_t i = 0; i < header::kTextFields; ++i) fields.Text[i] = std::string(h.text(static_cast<header::Field>(i)));
    // Four digits at most: the width fits 16 bits.
    fields.Number = static_cast<std::int16_t>(h.number(header::kLineWidth));
    if (fileLines) *fileLines = h.number(header::kFileLines);
    if (tableLines) *tableLines = {h.number(header::kTableLines), h.number(header::kTableLedgerLines)};
    return fields;
}

}  // namespace

std::string FileKindText(std::span<const velmora::LayerDef> rows, std::string_view headerLine) {
    for (const velmora::LayerDef& row : rows)
        if (KeyNamesFile(headerLine, row.HeaderKey)) return velmora::text::toCp932("ファイル種別：") + row.Name;
    return velmora::text::toCp932("ファイル種別：不明");
}

std::string SelectFileKind_Line(std::string_view headerLine) {
    try {
        return FileKindText(conversionState().LineLayers, headerLine);
    } catch (const RunTimeError& e) {
        ui::showRunTimeError(e, "Error: ModLine (ModLine SelectFileKind_Line)");
        return {};
    }
}

void ShowFileFormatMessage() { ui::message("ファイルの形式が正しくありません。", "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::Critical); }

bool CheckHeaderLines(const HeaderCheck& check, std::int16_t& skip) {
    skip = 0;
    auto& s = conversionState();
    std::string line1;
    ReadFirstInputLine(line1);
    velmora::modCommon::ChkRecordNul(line1);
    if (!velmora::text::hasKind(line1, velmora::text::header::kLayout)) {
        ShowFileFormatMessage();
        return false;
    }
    if (!HasHeaderKey(line1, check.selected.HeaderKey)) {
        refuseSplitHeader(line1);
        passOver(check.selected, check.otherItemLogCode, check.fileKind(line1));
        skip = 1;
        return true;
    }
    s.ItemInputFiles.push_back(s.InFileNo.file().path());
    s.HedFields = headerFields(line1);
    FileLineWidth() = velmora::text::StatedLineWidth(s.HedFields.Number);

    std::string line2;
    ReadInputLine(line2);
    // Line 2 is the counts line: a record there (a second header line) is none, and read as counts it was
    // a bare type mismatch.
    if (!line2.empty() && !StartsLikeContinuationLine(line2))
        throw RunTimeError(velmora::err::InputRefused,
                           velmora::text::notRecordText(velmora::text::lastReadPosition().value_or(velmora::text::ReadPosition{}), velmora::text::sjisByteCut(line2, 1, 3)));
    static velmora::text::RecordReading counts(CountsLine());
    ReadRecord(counts, line2);
    PlaceCounts(counts, s.HedCounts, s.HedCountsStated);
    return true;
}

bool CheckRecordHeaderLine(const std::function<const velmora::LayerDef&()>& selected, std::int16_t otherItemLogCode,
                           const std::function<std::string(std::string_view headerLine)>& fileKind,
                           std::int16_t& skip, bool tableParts) {
    skip = 0;
    auto& s = conversionState();
    std::string line;
    ReadFirstInputLine(line);
    velmora::modCommon::ChkRecordNul(line);
    if (!velmora::text::hasKind(line, velmora::text::header::kLayout)) {
        ShowFileFormatMessage();
        return false;
    }
    if (!HasHeaderKey(line, selected().HeaderKey)) {
        passOver(selected(), otherItemLogCode, fileKind(line));
        skip = 1;
        return true;
    }
    s.ItemInputFiles.push_back(s.InFileNo.file().path());
    s.RecHedPartCounts = {};
    s.RecHedFields = headerFields(line, &s.RecHedCount, tableParts ? &s.RecHedPartCounts : nullptr);
    return true;
}

InputStart OpenRecordInput(const std::string& path, bool (*headerCheck)(std::int16_t& skip)) {
    velmora::ReaderSlot& in = conversionState().InFileNo;
    in.open(path);
    std::int16_t skip = 0;
    if (!headerCheck(skip)) {
        in.closeQuietly();
        return InputStart::Failed;
    }
    if (skip == 1) {
        in.close();
        return InputStart::Skipped;
    }
    return InputStart::Ready;
}

bool SetLineTextToTbl_Hed(std::int16_t& skip) {
    skip = 0;
    try {
        auto& s = conversionState();
        return CheckHeaderLines({velmora::layerRow(s.LineLayers, s.SelectedIndex), 13, SelectFileKind_Line}, skip);
    } catch (const RunTimeError& e) {
        ui::showRunTimeError(e, "Error: ModLine (ModLine SetLineTextToTbl_Hed)");
        return false;
    }
}

}  // namespace ModLine
