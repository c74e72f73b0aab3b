#include "convert/area/PolygonLedger.h"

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

}  // namespace

AreaLedgerReader::AreaLedgerReader(int row, const LayerDef& layer) : row_(row) {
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
}

void AreaLedgerReader::readItems(std::string_view first, db::Appender& ledger) const {
    // `first` was checked for NUL bytes as a record line (ModLine::LoadRecordLines); its second line is here.
    static text::RecordReading da(ModLine::AreaLedgerRecord().layout);
    ModLine::ReadRecord(da, first);
    ledger.newRow();
    ModLine::StoreColumns(ledger, da, ModLine::AreaLedgerRecord().rules);
    // Both were stored above, so they read as whole numbers; the attribute number's ten digits may stand
    // beyond 32 bits.
    const std::int64_t attribute = da.wholeNumber(ModLine::kLedgerAttributeField);
    const std::int32_t lineCount = text::cLng(da.field(ModLine::kLedgerLineCountField).value);
    std::int32_t linesRead = 1;

    std::string second;
    std::string_view line = first;
    long p = 17;
    auto numeric = [&](const Item& item) {
        // A number cut by the line end or garbled refuses the job: never a smaller or another number.
        if (modCommon::CharColumnsNumber(line, p, item.width).empty()) ledger.setNull(item.field);
        else ledger.set(item.field, ModLine::CharColumns(line, p, item.width));
        p += item.width;
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.text) {
            // A text spans the characters its width in bytes holds: one column per double-byte character
            // less than its width, and none less for a half-width one ("第2地区" padded to 20 bytes spans 17).
            const std::string_view bytes = text::sjisByteCut(ModLine::CharColumns(line, p, -1), 1, item.width);
            const std::string_view s = text::trimBlanks(bytes);
            if (s.empty()) {
                p += item.width;
            } else {
                if (const std::string_view value = trimTrailingPadding(s); !value.empty()) ledger.set(item.field, value);
                p += static_cast<long>(text::sjisCharCount(bytes));
            }
        } else if (item.derived == Derived::Division) {
            if (lineCount > 1) ledger.set(item.field, 2);
            else if (lineCount == 1) ledger.set(item.field, 1);
        } else if (item.derived == Derived::DistrictNumber) {
            ledger.set(item.field, attribute % 100);
        } else if (item.derived == Derived::PrefectureCode) {
            // The number's columns 9-10: a five-digit number's thousands, the two digits before the
            // municipality's three in a ten-digit one (beyond the item's 16 bits were the leading digits kept).
            ledger.set(item.field, attribute / 1000 % 100);
        } else if (item.derived == Derived::MunicipalityCode) {
            ledger.set(item.field, attribute % 1000);
        } else {
            numeric(item);
        }
        // The resort item's record goes on with its second line after the fifth item, or ends there.
        if (row_ == kResortRow && i + 1 == 5) {
            if (lineCount <= 1) break;
            ModLine::ReadInputLine(second);
            if (ModLine::IsRecordLine(second)) throw ModLine::RecordInPlaceOfContinuation{};
            modCommon::ChkRecordNul(second);
            ++linesRead;
            line = second;
            p = 1;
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
        static text::RecordReading da(ModLine::AreaLedgerRecord().layout);
        ModLine::ReadRecord(da, line);
        ModLine::SkipLedgerLines(da.wholeNumber(ModLine::kLedgerLineCountField));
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
