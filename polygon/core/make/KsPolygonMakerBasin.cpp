// The catchment maker's reading side: the catchment codes and the ledger reader that keeps only the
// records of those codes.
#include "polygon/core/make/KsPolygonMakerBasin.h"

#include <algorithm>

#include "polygon/core/base/TextUtil.h"
#include "polygon/core/read/AreaFields.h"
#include "polygon/core/read/AreaLineSource.h"

namespace ostrand {

namespace {

// The ledger's catchment code (水系域コード).
constexpr std::size_t kCodeAt = 17, kCodeWidth = 5;

// Catchment numbers above the offset would be taken for link chains split off another catchment, and
// the chains split off catchment 0 would take the number of catchment 900000, so these fail the file
// instead of mixing the two up.
void check_catchment_attr_no(AttrNo attr_no) {
    if (attr_no < 1 || attr_no > kBasinPartOffset)
        throw "Invalid attribute number " + std::to_string(attr_no) + " (catchments take 1 to " +
            std::to_string(kBasinPartOffset) + "). KsPolygonMakerBasin::read_attr()";
}

}  // namespace

KsPolygonMakerBasin::~KsPolygonMakerBasin() = default;

void KsPolygonMakerBasin::add_code(const std::string& code) { basin_codes.push_back(code); }

void KsPolygonMakerBasin::read_attr(AreaLineSource& in, int line_count) {
    const bool catchment = data_id() == 20;
    file_records_.cut |= read_ledger_section(in, line_count, find_attr_field_table(data_id()),
                                             notices, file_records_.ledgers, [&](LedgerRecord& r) {
                            if (catchment) {
                                if (basin_codes.empty()) throw sjis("水系域コードが指定されていません。");
                                const std::string_view code = in.field(r.text, kCodeAt, kCodeWidth);
                                if (std::find(basin_codes.begin(), basin_codes.end(), code) == basin_codes.end()) return;
                                check_catchment_attr_no(r.attr_no);
                            }
                            store_attr_record(r.attr_no, std::move(r.text));
                        });
}

}  // namespace ostrand
