#include "convert/point/PointRecords.h"

#include "convert/point/PointRecordShape.h"

#include "convert/core/RecordFields.h"
#include "platform/text/Conversions.h"

namespace ModPoint {

using namespace velmora;

bool isPointRecord(std::string_view line) {
    // A record is looked through for a NUL as it is read (PointRecordCheck); a line of another kind here, as
    // a NUL among a record's kind columns would pass the record over in silence.
    if (isPointRecordKind(line)) return true;
    modCommon::ChkRecordNul(line);
    return false;
}

std::int16_t unusableCoordinates(std::string_view x, std::string_view y) {
    x = text::trimBlanks(x);
    y = text::trimBlanks(y);
    if (x.empty() || y.empty()) return kBlankCoordinates;
    for (std::string_view unknown : {"9999999", "999999"})
        if (x == unknown || y == unknown) return kInvalidCoordinates;
    return 0;
}

void trimJoinedEnds(std::vector<std::string_view>& values) {
    if (values.empty()) return;
    std::string_view& front = values.front();
    while (!front.empty() && front.front() == ' ') front.remove_prefix(1);
    std::string_view& back = values.back();
    while (!back.empty() && (back.back() == ' ' || back.back() == '\t')) back.remove_suffix(1);
}

}  // namespace ModPoint
