/*
 * Builds the record name used in refusals and tests whether a number fits its dBASE field. When it
 * does not, refuse throws the job-stopping error with a message naming the record, the item and
 * the value.
 */
#include "convert/attr/AttrNumberFit.h"

#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/DbaseNumber.h"

namespace ModAttr {

using namespace velmora;

std::string recordInFile(const std::string& path, long line) {
    // The message is built in UTF-8 and encoded once at the end. The path is left out when CP932
    // cannot hold it.
    return text::toCp932((text::canEncodeCp932(path) ? "入力ファイル " + path + " の " : std::string("入力ファイルの ")) +
                         std::to_string(line) + "行目");
}

bool NumberFit::overflows(std::string_view value, long width) {
    // One buffer per thread, reused across calls; only the fit result is used.
    thread_local std::string laidOut;
    // The converters declare every number field without decimals.
    return text::fitDbaseNumber(value, static_cast<int>(width), 0, laidOut) == text::DbaseFit::TooWide;
}

void NumberFit::refuse(std::string_view itemName, std::string_view value, long width, const std::string& record) {
    // The CP932 inputs are decoded so the message text is built in UTF-8.
    throw RunTimeError(err::InputRefused, text::unfitNumberText(text::fromCp932(record), text::fromCp932(itemName),
                                                                text::fromCp932(value), static_cast<int>(width)));
}

}  // namespace ModAttr
