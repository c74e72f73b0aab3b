/*
 * Checks one catalogue item definition against the rules every writer shares, and builds the
 * Japanese texts of the faults found. itemDefinitionFault tests the name (through nameFault), then
 * the type, then the width allowed for that type, then the start, and returns the first broken
 * rule; empty means the definition holds. wholeNumber reads the width and start columns, and
 * workFieldType and dbaseLetter map a checked type for the writers. meshLevelFault,
 * itemPastLineFault and sameNameFault only word faults their callers find. No state is kept
 * between calls.
 */
#include "convert/core/CatalogueRules.h"

#include <algorithm>
#include <array>
#include <span>

#include "convert/core/CatalogueLines.h"
#include "platform/text/Cp932.h"

namespace velmora::catalogue {

namespace {

constexpr long kIntegerDigits = 5;          // the digits of a 16-bit value
constexpr long kLongDigits = 10;            // the digits of a 32-bit value
constexpr long kFarthestStart = 32767;      // a start the layer tables hold

// The fields each kind's writer adds to its work tables or its output beside the items.
constexpr std::array<const char*, 5> kPointFields = {"レイヤコード", "メッシュコード", "Ｘ座標", "Ｙ座標", "LinkKey"};
constexpr std::array<const char*, 4> kLineFields = {"レイヤコード", "属性番号", "行数", "属性の行数"};
constexpr std::array<const char*, 3> kAreaFields = {"レイヤコード", "属性番号", "行数"};
constexpr std::array<const char*, 1> kAttrFields = {"レイヤコード"};
constexpr std::array<const char*, 7> kMeshFields = {"1MCODE", "2MCODE", "3MCODE", "4MCODE", "1/4CODE", "1/5CODE", "1/10CODE"};

// An unknown kind gives an empty span, so nameFault then checks no added names; the final return
// covers a value outside the listed cases.
std::span<const char* const> writerFields(std::optional<CatalogKind> kind) {
    if (!kind) return {};
    switch (*kind) {
        case CatalogKind::Point: return kPointFields;
        case CatalogKind::Line: return kLineFields;
        case CatalogKind::Area: return kAreaFields;
        case CatalogKind::Attr: return kAttrFields;
        case CatalogKind::Mesh: return kMeshFields;
    }
    return {};
}

// The checks run in this order: empty, more than 10 bytes, a blank at either end, a forbidden
// character, a field the writer adds; the first one hit is reported.
std::string nameFault(std::optional<CatalogKind> kind, std::string_view name) {
    const std::string shown = "項目名「" + text::fromCp932(name) + "」";
    if (name.empty()) return "項目名が空です（dBASEの項目名は1～10バイトです）";
    if (!text::dbaseNameFits(name))
        return shown + "が" + std::to_string(name.size()) + "バイトあり、dBASEの項目名の10バイト（全角5文字）を超えています";
    const std::string utf8 = text::fromCp932(name);
    // Half-width and full-width blanks are both looked for in the UTF-8 form, where the full-width
    // blank is one multibyte sequence.
    if (utf8.front() == ' ' || utf8.back() == ' ' || utf8.starts_with("　") || utf8.ends_with("　"))
        return shown + "の前か後ろに空白があります（項目名に空白は付けられません）";
    // Every byte of a non-ASCII UTF-8 character is 0x80 or more, so after the cast to unsigned
    // char only ASCII control bytes fall below 0x20.
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '.' || c == '!' || c == '`' || c == '[' || c == ']')
            return shown + "に使えない文字があります（. ! ` [ ] と制御文字は項目名に使えません）";
    for (const char* added : writerFields(kind))
        if (sameFieldName(utf8, added))
            return shown + "は変換で付け加える項目の名前です（別の名前にしてください）";
    return {};
}

}  // namespace

std::optional<long> wholeNumber(std::string_view column) {
    const std::size_t first = column.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    // Only spaces are trimmed, not tabs: "\t5" fails the digit test and gives nothing.
    column = column.substr(first, column.find_last_not_of(' ') - first + 1);
    const bool negative = column.front() == '-';
    if (negative) column.remove_prefix(1);
    // At most 9 digits keeps n at 999999999 or less, which a 32-bit long holds. A lone "-" leaves
    // an empty column and gives nothing. " -12 " becomes "-12" and then -12.
    if (column.empty() || column.size() > 9 ||
        !std::all_of(column.begin(), column.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long n = 0;
    for (const char c : column) n = n * 10 + (c - '0');
    return negative ? -n : n;
}

std::string itemDefinitionFault(std::optional<CatalogKind> kind, std::string_view name, std::string_view type, long width, long start) {
    if (std::string fault = nameFault(kind, name); !fault.empty()) return fault;
    if (!isItemTypeName(type))
        return "項目の型「" + text::fromCp932(type) + "」は使えません（使える型は " + kItemTypeNames + "）";
    // An Integer of width 6 fails here with the text "（1～5桁）".
    const long widest = type == "Integer" ? kIntegerDigits : type == "Long" ? kLongDigits : text::DbaseWidestField;
    if (width < 1 || width > widest)
        return "項目の幅「" + std::to_string(width) + "」が " + std::string(type) + " の範囲（1～" + std::to_string(widest) +
               (type.starts_with("Text") ? "バイト" : "桁") + "）にありません";
    // Area items skip the lower bound because their start is not read, but every kind still gets
    // the upper bound below.
    if (kind != CatalogKind::Area && start < 1)
        return "項目の開始位置「" + std::to_string(start) + "」が1より小さくなっています（レコードの1バイト目が1です）";
    if (start > kFarthestStart) return "項目の開始位置「" + std::to_string(start) + "」が範囲を超えています";
    return {};
}

db::FieldType workFieldType(std::string_view type, long width) {
    if (type == "Integer") return db::wholeNumberType(db::FieldType::Integer, static_cast<int>(width));
    if (type == "Long") return db::wholeNumberType(db::FieldType::Long, static_cast<int>(width));
    return db::FieldType::Text;
}

const char* dbaseLetter(std::string_view type) { return type == "Integer" || type == "Long" ? "N" : "C"; }

std::string meshLevelFault(long level, long subdivision) {
    static constexpr std::array<std::pair<long, long>, 6> kPairs = {{{2, 0}, {3, 0}, {4, 0}, {2, 5}, {3, 4}, {3, 10}}};
    // std::pair{level, subdivision} deduces pair<long, long>, matching the table; for example (3,
    // 4) is found and gives empty.
    if (std::find(kPairs.begin(), kPairs.end(), std::pair{level, subdivision}) != kPairs.end()) return {};
    return "メッシュ階層「" + std::to_string(level) + "」と細分区画「" + std::to_string(subdivision) +
           "」の組はメッシュにできません（使える組は 2と0、3と0、4と0、2と5、3と4、3と10）";
}

std::string itemPastLineFault(const ItemReach& reach, long catalogueLine, std::string_view name, long lineWidth,
                              std::string_view input) {
    // A reach ending at column 120 against a line width of 100 gives the fault. A catalogueLine of
    // 0 names the item number instead of the line.
    if (lineWidth <= 0 || reach.end <= lineWidth) return {};
    const std::string at = catalogueLine > 0 ? "DataDBFItem.csv の " + std::to_string(catalogueLine) + "行目"
                                             : "DataDBFItem.csv の項目番号 " + std::to_string(reach.item);
    return at + ": 項目「" + text::fromCp932(name) + "」は " + std::to_string(reach.end) + "桁目までありますが、入力ファイル " +
           std::string(input) + " の1行の桁数は " + std::to_string(lineWidth) +
           " です。項目の開始位置か幅がレコードを超えています。このデータ項目は変換できません。";
}

std::string sameNameFault(std::string_view name, long otherLine) {
    return "項目名「" + text::fromCp932(name) + "」が同じデータ項目の " + std::to_string(otherLine) +
           "行目の項目と同じです（大文字と小文字は区別されません）";
}

}  // namespace velmora::catalogue
