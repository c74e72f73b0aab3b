#pragma once
// The reader of the area ledger record "DA": the items of the selected area data item stand one after
// another from column 17 by their widths in bytes, read once against the layout they make
// (text::RecordReading): a text whose bytes a lost or added byte shifted across an item's edge, or a
// number holding what no number holds, refuses the file naming its line and column.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/core/LayerDef.h"
#include "platform/text/RecordLayout.h"

namespace velmora::db {
class Appender;
}

namespace velmora::ModPolygon {

class AreaLedgerReader {
public:
    // The items of area row `row` of the catalogue, decoded once (a reader serves a whole file).
    // `path`: the file whose ledger records keep the length a shorter first line ending in a blank lost
    // bytes of (text::keptLength); empty: not known.
    AreaLedgerReader(int row, const LayerDef& layer, const std::string& path = {});
    ~AreaLedgerReader();

    // SetTextToTbl_Area: appends one ledger row. A record whose attribute number is already loaded is
    // dropped silently (true); any other run-time error shows the reader's box and gives false.
    bool read(std::string_view line, velmora::db::Appender& ledger) const;
    // A record the job does not keep (a catchment not chosen): read against its layout with its further
    // lines all the same, so that none is taken for a record of its own. False after the reader's box.
    bool pass(std::string_view line) const;

private:
    enum class Derived { None, Division, DistrictNumber, PrefectureCode, MunicipalityCode };
    struct Item {
        std::string field;  // UTF-8
        bool text;          // the type name is exactly "Text"
        Derived derived;
        int width;          // bytes
        bool onSecondLine = false;  // the resort item's items after the fifth
        std::size_t index = 0;      // its field in the reading of its line
    };
    void readItems(std::string_view line, velmora::db::Appender& ledger) const;
    template <class Body>
    bool guarded(Body&& body) const;

    int row_;
    std::vector<Item> items_;
    // The readings of the record's first line and of the resort item's second line; the items' names
    // (their fields' names) stay in items_.
    std::unique_ptr<velmora::text::RecordReading> first_, second_;
};

}  // namespace velmora::ModPolygon
