#include "convert/core/CatalogueLines.h"

#include <map>

#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "platform/text/SeparatedFields.h"
#include "platform/text/TextCoding.h"

namespace velmora::catalogue {

namespace {

constexpr const char* kUtf8Fault = "UTF-8の文字で書かれています（Shift-JIS（CP932）で保存してください）";
constexpr const char* kNotCp932Fault = "Shift-JIS（CP932）ではない文字があります";

// A UTF-8 byte-order mark, which a spreadsheet may put before the first line of any file it saves.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A row cleared in a spreadsheet is saved as its commas: nothing but commas, blanks, tabs and full-width
// blanks (CP932 81 40).
bool clearedRow(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ',' || c == ' ' || c == '\t') continue;
        if (c == '\x81' && i + 1 < bytes.size() && bytes[i + 1] == '\x40') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

std::vector<CatalogueLine> readCatalogueLines(const std::string& path) {
    text::LineReader in(path);
    std::vector<CatalogueLine> lines;
    std::vector<text::LineCoding> codings;
    std::vector<text::ReadingWeights> eitherWeights;
    bool shiftJisFile = false, utf8Line = false;
    text::ReadingWeights weights;
    for (std::string bytes; in.next(bytes, text::LineReader::kLongestLine);) {
        if (bytes.size() > text::LineReader::kLongestLine)
            throw RunTimeError(err::InputRefused, text::positionText({path, in.lineNumber()}) + " が長すぎます。");
        if (lines.empty() && bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
        if (clearedRow(bytes)) bytes.clear();
        const text::LineCoding coding = text::lineCoding(bytes);
        shiftJisFile = shiftJisFile || coding == text::LineCoding::ShiftJis;
        utf8Line = utf8Line || coding == text::LineCoding::Utf8;
        text::ReadingWeights w;
        if (coding == text::LineCoding::Either) {
            w = text::readingWeights(bytes);
            weights.shiftJis += w.shiftJis;
            weights.utf8 += w.utf8;
        }
        codings.push_back(coding);
        eitherWeights.push_back(w);
        lines.push_back({in.lineNumber(), std::move(bytes), {}});
    }
    in.finish();
    // A line that reads either way is told by the running Japanese text each reading gives: a name pasted
    // from a UTF-8 file into a Shift-JIS one reads as Shift-JIS almost wholly in half-width kana and rare
    // kanji. Where both give as much, the file decides (Shift-JIS when any line reads only so; else the
    // file's weights, Shift-JIS on a tie).
    const bool fileIsUtf8 = !shiftJisFile && (utf8Line || weights.utf8 > weights.shiftJis);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const text::LineCoding c = codings[i];
        const text::ReadingWeights& w = eitherWeights[i];
        const bool eitherIsUtf8 = w.utf8 != w.shiftJis ? w.utf8 > w.shiftJis : fileIsUtf8;
        if (c == text::LineCoding::Utf8 || (c == text::LineCoding::Either && eitherIsUtf8))
            lines[i].codingFault = kUtf8Fault;
        else if (c == text::LineCoding::NotCp932)
            lines[i].codingFault = kNotCp932Fault;
    }
    return lines;
}

std::vector<std::string> codingFaultTexts(std::string_view file, const std::vector<CatalogueLine>& lines,
                                          std::size_t firstLine, std::string_view one, std::string_view several) {
    std::map<std::string, std::vector<long>> byFault;
    for (std::size_t i = firstLine; i < lines.size(); ++i)
        if (!lines[i].codingFault.empty() && !lines[i].bytes.empty()) byFault[lines[i].codingFault].push_back(lines[i].number);
    std::vector<std::string> texts;
    for (const auto& [fault, numbers] : byFault) {
        std::string where;
        for (std::size_t i = 0; i < numbers.size() && i < 3; ++i) where += (i ? "、" : "") + std::to_string(numbers[i]) + "行目";
        if (numbers.size() > 3) where += "ほか" + std::to_string(numbers.size() - 3) + "行";
        const bool single = numbers.size() == 1;
        texts.push_back(std::string(file) + " の " + where + (single ? "は" : "はどれも") + fault + "。" +
                        std::string(single ? one : several));
    }
    return texts;
}

Fields splitFields(std::string_view line) {
    text::SeparatedFields split;
    split.split(line, ',');
    return Fields(split.all().begin(), split.all().end());
}

std::string surplusColumnsFault(const Fields& fields, std::size_t columns) {
    for (std::size_t i = columns; i < fields.size(); ++i)
        if (!fields[i].empty()) return surplusColumnsText(fields.size(), columns);
    return {};
}

std::string surplusColumnsText(std::size_t have, std::size_t columns) {
    return "列が" + std::to_string(have) + "列あり、" + std::to_string(columns) +
           "列より多くなっています（備考や名称に「,」を書くと、そこで列が分かれます）";
}

bool isItemTypeName(std::string_view type) {
    return type == "Integer" || type == "Long" || type == "Text" || type == "Text1" || type == "Text2" ||
           type == "Text3";
}

std::string keyBytes(const CatalogueLine& line, std::string_view key) {
    if (line.codingFault.empty()) return std::string(key);
    const std::string utf8(key);
    return text::hasCp932Form(utf8) ? text::toCp932(utf8) : std::string();
}

}  // namespace velmora::catalogue
