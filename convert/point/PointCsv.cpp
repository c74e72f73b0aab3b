/*
 * Checks that the selected inputs share one format, then writes one delimited point file into the
 * shape description pair. ChkMakePoint_FileType sets InputFileFormat, and MakeShapePointFileCSV
 * later reads it to choose the tab or comma separator, so the check must run first. For every
 * record, the writer puts the coordinates into the link data file and a line of the written items
 * into the point file. Each value is taken by the item's sub-field spec: the whole column, a byte
 * piece of it, or several columns joined. The point number is passed by reference and advanced per
 * record, so files written in turn get consecutive numbers.
 */
#include "convert/point/PointCsv.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "convert/attr/AttrRecords.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RecordFields.h"
#include "convert/core/RunningNumber.h"
#include "convert/point/CsvItemLayout.h"
#include "convert/point/CsvRecords.h"
#include "convert/point/PointHeader.h"
#include "convert/core/ValueFit.h"
#include "convert/point/PointProgress.h"
#include "convert/point/PointRecords.h"
#include "convert/shapedesc/ShapeDescriptionWriter.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/LineReader.h"
#include "platform/ui/UiService.h"

namespace ModPoint {

using namespace velmora;

namespace {

// Counts every line, heading and blank lines included; the count serves only as the progress
// total.
long countLines(const std::string& path) {
    text::LineReader in(path);
    std::string line;
    long n = 0;
    while (in.next(line)) ++n;
    return n;
}

// The value of one written item; joined values are built in `joined`, which must outlive the use.
std::string_view itemValue(const std::vector<std::string_view>& fields, std::int32_t source, const SubFieldSpec& spec,
                           bool textItem, Fraction fraction, std::string& joined) {
    // The view may point into `fields` or into `joined`; the caller keeps one `joined` per written
    // item so that every view stays valid until the value line is written.
    switch (spec.form) {
        // A text without the blanks around it, as numbers and coordinates are read: a blank after the
        // separator would take a byte of its field and make a value that fits too wide.
        case SubFieldSpec::Form::Whole:
            return textItem ? text::trimBlanks(csvField(fields, source)) : csvNumberValue(csvField(fields, source), source, fraction);
        // A text piece is returned untrimmed; a number piece must read as a number by itself.
        case SubFieldSpec::Form::Bytes: {
            const std::string_view cut = csvPiece(csvField(fields, source), spec.start, spec.length, source);
            return textItem ? cut : csvNumberValue(cut, source, fraction);
        }
        case SubFieldSpec::Form::Joined:
            // A joined spec gives a number item no value, which is why only text items add their
            // joined columns to the columns read.
            if (!textItem) return {};
            joined.clear();
            for (std::int32_t c : spec.columns) joined += text::trimBlanks(csvField(fields, c));
            return joined;
        case SubFieldSpec::Form::None: break;
    }
    return {};
}

}  // namespace

bool ChkMakePoint_FileType(const std::vector<std::string>& files) {
    ConversionState& s = conversionState();
    // With no files the format is Unknown, and false is returned with no box raised here.
    s.InputFileFormat = files.empty() ? modCommon::FileFormat::Unknown : modCommon::ChkFileFormat(files.front());
    // A file of no format (missing, no regular file, empty) has had its own box.
    if (s.InputFileFormat == modCommon::FileFormat::Unknown) return false;
    // Every later file is compared with the first; an unreadable file stops the check before the
    // comparison.
    for (std::size_t i = 1; i < files.size(); ++i) {
        const std::int16_t format = modCommon::ChkFileFormat(files[i]);
        if (format == modCommon::FileFormat::Unknown) return false;
        if (format != s.InputFileFormat) {
            modCommon::ShowInputRefusal("Text形式のファイルとCSV形式のファイルが混在しています。\r"
                                        "フィールド情報が異なるので形式が同一のもののみ選択してください。",
                                        "ｴﾗｰﾒｯｾｰｼﾞ", ui::Icon::Exclamation);
            return false;
        }
    }
    return true;
}

bool MakeShapePointFileCSV(const std::string& path, std::int32_t& pointNumber) {
    ConversionState& s = conversionState();
    try {
        const LayerDef& layer = selectedPointLayer();
        const CsvItemLayout layout = readCsvItemLayout(s.SelectedIndex);
        // The line count becomes the progress total, and the loop below steps once for each line
        // it takes.
        const double lines = static_cast<double>(countLines(path));
        showWriterProgress(lines);

        struct WrittenItem {
            std::int32_t source;
            const SubFieldSpec* spec;
            bool text;
            Fraction fraction;  // a coordinate's column keeps its fraction
        };
        std::vector<SubFieldSpec> specs;
        for (const std::string& spec : layout.SubFieldSpecs) specs.push_back(parseSubFieldSpec(spec));
        std::vector<WrittenItem> written;
        // Layer arrays are numbered from 1 while the layout's columns and specs start at 0, hence
        // k - 1. Items not written get no entry, so `written`, and later `values`, follow item
        // order without gaps.
        for (int i = 1; i <= layer.ItemCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (layer.ItemOutput.at(k))
                written.push_back({layout.SourceColumns[k - 1], &specs[k - 1], ModAttr::isTextItem(layer.ItemType.at(k)),
                                   layout.SourceColumns[k - 1] == layout.XColumn || layout.SourceColumns[k - 1] == layout.YColumn
                                       ? Fraction::Kept
                                       : Fraction::Refused});
        }
        // The columns a record's values are taken from.
        std::vector<std::int32_t> columnsRead = {layout.XColumn, layout.YColumn};
        // The reader gets X and Y, then the source column of each whole or byte item and every
        // column of a joined text item. Items of form None add no column.
        for (const WrittenItem& w : written) {
            if (w.spec->form == SubFieldSpec::Form::Whole || w.spec->form == SubFieldSpec::Form::Bytes)
                columnsRead.push_back(w.source);
            else if (w.spec->form == SubFieldSpec::Form::Joined && w.text)
                columnsRead.insert(columnsRead.end(), w.spec->columns.begin(), w.spec->columns.end());
        }
        // Every format other than Tab is read as comma-separated.
        const char separator = s.InputFileFormat == modCommon::FileFormat::Tab ? '\t' : ',';
        DelimitedRecords records(separator, std::move(columnsRead));
        text::LineReader& in = s.InFileNo.open(path);
        // A delimited file has no header to tell its item: it counts as one of the item once it is read.
        s.ItemInputFiles.push_back(path);
        text::LineWriter& h = s.FilHFileNo.file();
        text::LineWriter& d = s.FilDFileNo.file();
        std::string line;
        // The first line is the heading, read to its end as quoting says; it gets no point.
        if (in.next(line)) records.readHeading(in, line);
        std::vector<std::string_view> values;
        std::vector<std::string> joined(written.size());
        while (in.next(line)) {
            progress::step();
            // Blank lines and records the reader rejects get no point number, but they still step
            // the progress. The rejected ones are reported after the loop.
            if (text::trimBlanks(line).empty() || !records.read(in, line)) continue;
            const std::vector<std::string_view>& fields = records.fields();
            // Checked here, not by the shape writer: a refusal names the input's line, not the writer's file.
            const std::string_view x = csvCoordinate(fields, layout.XColumn);
            const std::string_view y = csvCoordinate(fields, layout.YColumn);
            // The link index, the coordinates, the point's link number and its value line all
            // carry the same number before it is advanced.
            shapedesc::writeLinkIdx(d, pointNumber);
            shapedesc::writeLinkData(d, x, y);
            shapedesc::writeLinkNo(h, pointNumber);
            values.clear();
            for (std::size_t w = 0; w < written.size(); ++w)
                values.push_back(
                    itemValue(fields, written[w].source, *written[w].spec, written[w].text, written[w].fraction, joined[w]));
            // Fits the written values to the widths of items 1 to ItemCount; a value that does not
            // fit names its input record.
            modCommon::FitItemValues(layer, 1, layer.ItemCount, values, modCommon::InputRecord);
            trimJoinedEnds(values);
            shapedesc::writeDbfItem(h, std::span<const std::string_view>(values));
            ModLine::incremented(pointNumber);
        }
        records.tellSkipped(path);
        s.InFileNo.close();
        return true;
    } catch (const std::exception& e) {
        // Only the input is closed on failure; the point and data writers are left to the caller.
        s.InFileNo.closeQuietly();
        ui::showError(e, "Error: ModPoint (ModPoint MakeShapePointFileCSV)");
        return false;
    }
}

}  // namespace ModPoint
