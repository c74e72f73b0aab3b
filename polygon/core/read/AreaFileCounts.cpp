#include "polygon/core/read/AreaFileCounts.h"

#include <cstdlib>

#include "platform/text/RecordLayout.h"
#include "polygon/core/read/AreaRecordLayouts.h"

namespace ostrand {

std::optional<AreaFileCounts> read_area_file_counts(const std::string& line) {
    velmora::text::RecordReading counts(area_layout::kCounts);
    // A count the line's end cuts after a digit is left to the makers, which refuse the file naming its line
    // and column: the job goes on to them rather than setting the file aside.
    if (!counts.read(line) && counts.fault().kind != velmora::text::RecordFaultKind::Cut) return std::nullopt;
    const auto count = [&](area_layout::CountField c) -> std::optional<long long> {
        const velmora::text::FieldRead& f = counts.field(c);
        if (f.state == velmora::text::FieldState::Value) return counts.wholeNumber(c);
        if (f.state != velmora::text::FieldState::Cut) return std::nullopt;
        return std::strtoll(std::string(f.value).c_str(), nullptr, 10);
    };
    const auto nodes = count(area_layout::kNodeCount), links = count(area_layout::kLinkCount),
               areas = count(area_layout::kAreaCount), ledgers = count(area_layout::kLedgerCount);
    if (!nodes || !links || !areas || !ledgers) return std::nullopt;
    const AreaFileCounts c{*nodes, *links, *areas, *ledgers};
    if (c.areas > 0 && c.ledgers == 0) return std::nullopt;
    return c;
}

}  // namespace ostrand
