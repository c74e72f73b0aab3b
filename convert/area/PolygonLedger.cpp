#include "convert/area/PolygonLedger.h"

#include <array>

#include "convert/area/PolygonErrors.h"
#include "convert/area/PolygonLoader.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineInput.h"
#include "convert/line/LineLoaderSteps.h"
#include "convert/line/LineRecords.h"
#include "platform/db/Appender.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/Sjis.h"
#include "platform/text/StructureRecords.h"
#include "convert/line/LineHeader.h"

namespace velmora::ModPolygon {

namespace {

// Ledger texts of some items are padded with ideographic spaces (U+3000, 0x81 0x40 in CP932) rather than
// blanks: they are padding too, as the polygon library reads the same ledger. Blanks may stand among them.
std::string_view trimTrailingPadding(std::string_view s) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const bool pair = text::isSjisLeadByte(c) && i + 1 < s.size();
        const bool padding = pair ? c == 0x81 && s[i + 1] == '\x40' : c == ' ' || c == '\t';
        i += pair ? 2 : 1;
        if (!padding) end = i;
    }
    return s.substr(0, end);
}

// The resort item's second line: columns count bytes, as on the first (ModLine::AreaLedgerLayout); the
// file's line width alone limits it.
constexpr text::RecordLayout kSecondLine{"", 1, 0, 0, {}, text::LayoutCut::Byte};
constexpr std::array<ModLine::StoreRule, 3> kLeadingRules{ModLine::StoreRule::AsRead, ModLine::StoreRule::AsRead,
                                                           ModLine::StoreRule::AsRead};

}  // namespace

AreaLedgerReader::AreaLedgerReader(int row, const LayerDef& layer, const std::string& path) : row_(row) {
    const std::string division = text::toCp932("区分"), district = text::toCp932("地区番号");
    const std::string prefecture = text::toCp932("都道府県CD"), municipality = text::toCp932("市区町村CD");
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i) {
        const std::string& name = layer.ItemName.at(i);
        Derived d = Derived::None;
        if (row == kResortRow && name == division) d = Derived::Division;
        else if (row == kResortRow && name == district) d = Derived::DistrictNumber;
        else if (row == kBoundaryRow && name == prefecture) d = Derived::PrefectureCode;
        else if (row == kBoundaryRow && name == municipality) d = Derived::MunicipalityCode;
        items_.push_back({text::fromCp932(name), layer.ItemType.at(i) == "Text", d, layer.ItemWidth.at(i)});
    }
    // The items stand one after another by their widths in bytes from column 17, those the record derives
    // taking none; the resort item's record goes on with its sixth item at column 1 of its second line.
    std::vector<text::LayoutField> first(text::structure::kLedgerFields.begin(), text::structure::kLedgerFields.end());
    std::vector<text::LayoutField> second;
    long at = 17;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (row_ == kResortRow && i == 5) at = 1;
        if (item.derived != Derived::None) continue;
        std::vector<text::LayoutField>& fields = row_ == kResortRow && i >= 5 ? second : first;
        item.onSecondLine = &fields == &second;
        item.index = fields.size();
        fields.push_back({item.field, at, item.width, item.text ? text::ValueKind::Text : text::ValueKind::Number});
        at += item.width;
    }
    first_ = std::make_unique<text::RecordReading>(ModLine::AreaLedgerLayout(), std::move(first));
    if (!path.empty()) first_->setFullLength(text::keptLength(path, ModLine::AreaLedgerLayout()));
    second_ = std::make_unique<text::RecordReading>(kSecondLine, std::move(second));
}

AreaLedgerReader::~AreaLedgerReader() = default;

void AreaLedgerReader::readItems(std::string_view first, db::Appender& ledger) const {
    // `first` was checked for NUL bytes as a record line (ModLine::LoadRecordLines); its second line is here.
    ModLine::ReadRecord(*first_, first);
    ledger.newRow();
    ModLine::StoreColumns(ledger, *first_, kLeadingRules);
    // Both were stored above, so they read as whole numbers; the attribute number's ten digits may stand
    // beyond 32 bits.
    const std::int64_t attribute = first_->wholeNumber(text::structure::kLedgerAttrNo);
    const std::int64_t lineCount = first_->wholeNumber(text::structure::kLedgerLines);
    std::int64_t linesRead = 1;

    std::string second;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The resort item's record goes on with its second line after the fifth item, or ends there.
        if (row_ == kResortRow && i == 5) {
            if (lineCount <= 1) break;
            ModLine::ReadInputLine(second);
            if (!ModLine::KindOf(second).empty()) throw ModLine::RecordInPlaceOfContinuation{};
            modCommon::ChkRecordNul(second);
            ModLine::ReadRecord(*second_, second);
            ++linesRead;
        }
        const Item& item = items_[i];
        switch (item.derived) {
            case Derived::Division:
                if (lineCount > 1) ledger.set(item.field, 2);
                else if (lineCount == 1) ledger.set(item.field, 1);
                continue;
            case Derived::DistrictNumber: ledger.set(item.field, attribute % 100); continue;
            // The number's columns 9-10: a five-digit number's thousands, the two digits before the
            // municipality's three in a ten-digit one (beyond the item's 16 bits were the leading digits kept).
            case Derived::PrefectureCode: ledger.set(item.field, attribute / 1000 % 100); continue;
            case Derived::MunicipalityCode: ledger.set(item.field, attribute % 1000); continue;
            case Derived::None: break;
        }
        const text::FieldRead& read = (item.onSecondLine ? *second_ : *first_).field(item.index);
        if (item.text) {
            if (const std::string_view value = trimTrailingPadding(text::trimBlanks(read.bytes)); !value.empty())
                ledger.set(item.field, value);
        } else if (read.state == text::FieldState::Value) {
            ledger.set(item.field, read.bytes);
        } else {
            ledger.setNull(item.field);
        }
    }
    ModLine::SkipLedgerLines(lineCount, linesRead);
    ledger.save();
}

template <class Body>
bool AreaLedgerReader::guarded(Body&& body) const {
    try {
        body();
        return true;
    } catch (const RunTimeError& e) {
        // The first record of an attribute number is the one kept.
        if (e.number() == err::DuplicateKey) return true;
        ui::showRunTimeError(e, errorTitle("SetTextToTbl_Area"));
        return false;
    } catch (const ModLine::RecordInPlaceOfContinuation&) {
        ModLine::ShowFileFormatMessage();
        return false;
    }
}

bool AreaLedgerReader::read(std::string_view line, db::Appender& ledger) const {
    return guarded([&] { readItems(line, ledger); });
}

bool AreaLedgerReader::pass(std::string_view line) const {
    return guarded([&] {
        ModLine::ReadRecord(*first_, line);
        ModLine::SkipLedgerLines(first_->wholeNumber(text::structure::kLedgerLines));
    });
}

bool SetTextToTbl_Area(std::string_view line, db::Appender& ledger) {
    bool ok = false;
    const bool prepared = guardedProcedure("SetTextToTbl_Area", [&] {
        auto& s = conversionState();
        ok = AreaLedgerReader(s.SelectedIndex, layerRow(s.PolygonLayers, s.SelectedIndex)).read(line, ledger);
        return true;
    });
    return prepared && ok;
}

}  // namespace velmora::ModPolygon
