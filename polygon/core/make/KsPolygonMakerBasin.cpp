// The catchment maker's reading side: the catchment codes and the ledger reader that keeps only the
// records of those codes.
#include "polygon/core/make/KsPolygonMakerBasin.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "polygon/core/base/TextUtil.h"
#include "polygon/core/read/AreaFields.h"
#include "polygon/core/read/AreaLineSource.h"
#include "platform/text/Cp932.h"

namespace ostrand {

namespace {

// Catchment numbers above the offset would be taken for link chains split off another catchment, and
// the chains split off catchment 0 would take the number of catchment 900000, so these fail the file
// naming the ledger record instead of mixing the two up.
void check_catchment_attr_no(const AreaLineSource& in, const LedgerRecord& r) {
    if (r.attr_no >= 1 && r.attr_no <= kBasinPartOffset) return;
    throw velmora::text::toCp932(in.place_text(r.line) + std::to_string(structure::kLedgerFields[structure::kLedgerAttrNo].start) +
                                 "桁目からの属性番号「" + std::to_string(r.attr_no) + "」はありえない値です（流域の属性番号は1から" +
                                 std::to_string(kBasinPartOffset) + "まで）。");
}

}  // namespace

KsPolygonMakerBasin::~KsPolygonMakerBasin() = default;

void KsPolygonMakerBasin::add_code(const std::string& code) { basin_codes.push_back(code); }

void KsPolygonMakerBasin::read_attr(AreaLineSource& in, int line_count) {
    const bool catchment = data_id() == 20;
    file_records_.cut |= read_ledger_section(in, line_count, find_attr_field_table(data_id()),
                                             notices, file_records_.ledgers,
                                             [&](LedgerRecord& r, const LedgerReading& reading) {
                            if (catchment) {
                                if (basin_codes.empty()) throw sjis("水系域コードが指定されていません。");
                                const std::string_view code = reading.first_line_item(sjis("水系域コード"));
                                if (std::find(basin_codes.begin(), basin_codes.end(), code) == basin_codes.end()) return;
                                check_catchment_attr_no(in, r);
                            }
                            store_attr_record(r.attr_no, std::move(r.text));
                        });
}

}  // namespace ostrand
