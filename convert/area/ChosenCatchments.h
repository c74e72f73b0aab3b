#pragma once
// The catchments a catchment job converts. The polygon library builds the polygons of the chosen
// catchments alone: it keeps the "DA" ledger records whose catchment code (bytes 18-22 of the record)
// is one of the chosen codes, drops the areas left without a ledger, and walks only the links those areas
// name. The attached outputs of the same job hold the same areas and links, by the same rule.
#include <string>
#include <string_view>
#include <vector>

namespace velmora::db {
class Database;
}

namespace velmora::ModPolygon {

class ChosenCatchments {
public:
    // The codes of the catchment dialog's selection: split at "," and trimmed, as the library takes them.
    explicit ChosenCatchments(std::string_view selection);

    // Whether a "DA" record belongs to a chosen catchment: its bytes 18-22 equal a chosen code exactly.
    bool holds(std::string_view ledgerRecord) const;

private:
    std::vector<std::string> codes_;
};

// After loading with a choice (PolySetTextToTbl): the areas without a ledger row go with their link
// references, and so do the links that no kept area walks. Gives the number of areas kept.
long KeepChosenCatchments(velmora::db::Database& db);

}  // namespace velmora::ModPolygon
