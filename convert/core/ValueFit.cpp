/*
 * Names input records for refusals and judges values against their dBASE field by text::dbaseCell.
 * Only that cell's verdict counts; what it writes is dropped.
 */
#include "convert/core/ValueFit.h"

#include "convert/core/ConversionState.h"
#include "convert/core/RecordFields.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/DbaseField.h"
#include "platform/text/DbaseNumber.h"

namespace velmora::modCommon {

std::string RecordInFile(const std::string& path, long line) {
    // A path that CP932 cannot encode is left out. The whole name is then encoded in CP932, as
    // records are named.
    return text::toCp932((text::canEncodeCp932(path) ? "入力ファイル " + path + " の " : std::string("入力ファイルの ")) +
                         std::to_string(line) + "行目");
}

std::string InputRecord() {
    const text::LineReader& in = conversionState().InFileNo.file();
    return RecordInFile(in.path(), in.lineNumber());
}

bool ValueOverflows(std::string_view typeName, long width, std::string_view value) {
    // A scratch cell kept per thread and reused across calls; only TooWide matters. Text and code
    // types are judged as C fields, every other type as N.
    thread_local std::string cell;
    // The converters declare every number field without decimals.
    return text::dbaseCell(IsTextType(typeName) ? 'C' : 'N', static_cast<int>(width), 0, value, cell) ==
           text::DbaseCell::TooWide;
}

void RefuseUnfitValue(std::string_view itemName, std::string_view value, long width, const std::string& record) {
    // The record, item name and value are held in CP932, so each is turned back to UTF-8 before
    // the refusal text is built.
    throw RunTimeError(err::InputRefused, text::unfitNumberText(text::fromCp932(record), text::fromCp932(itemName),
                                                                text::fromCp932(value), static_cast<int>(width)));
}

}  // namespace velmora::modCommon
