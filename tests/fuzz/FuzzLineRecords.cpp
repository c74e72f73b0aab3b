// The record layouts every loader of line and area-structure files shares, read over each line of the
// input as the loaders read them: line 1 as header, line 2 as counts, then each record by its kind with
// as many vertex or reference lines as its count announces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <exception>

#include "convert/line/LineRecords.h"
#include "platform/text/HeaderLine.h"
#include "platform/text/RecordLayout.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Touches every byte of a field read, so that a cut reaching past its line is seen by the address checks.
volatile unsigned sink;
void use(std::string_view s) {
    for (char c : s) sink = sink + static_cast<unsigned char>(c);
}

using velmora::text::RecordReading;

// Reads a line against a layout and touches every field it gave; the count field's number when sound.
std::int32_t readAll(RecordReading& reading, std::string_view line, int countField = -1,
                     std::size_t fieldCount = RecordReading::kAllFields) {
    const bool sound = reading.read(line, 80, fieldCount);
    if (!sound) {
        use(reading.faultText());
        return 0;
    }
    for (std::size_t i = 0; i < reading.layout().fields.size() && i < fieldCount; ++i)
        use(reading.field(i).bytes), use(reading.field(i).value);
    if (countField < 0) return 0;
    const std::int64_t n = reading.wholeNumber(static_cast<std::size_t>(countField));
    return n > 1000 ? 1000 : static_cast<std::int32_t>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RecordReading node(ModLine::NodeRecord().layout), link(ModLine::LinkRecord().layout),
        line(ModLine::LineRecord().layout), area(ModLine::AreaRecord().layout),
        road(ModLine::RoadLedgerRecord().layout), station(ModLine::StationLedgerRecord().layout),
        areaLedger(ModLine::AreaLedgerLayout()), vertexLine(ModLine::VertexLine()),
        referenceLine(ModLine::ReferenceLine()), counts(ModLine::CountsLine());
    const auto lines = fuzz::lines(fuzz::asText(data, size));
    if (lines.empty()) return 0;
    try {
        static velmora::text::header::HeaderReading h;
        h.read(lines[0]);
        for (std::size_t f = 0; f < velmora::text::header::kTextFields; ++f)
            use(h.text(static_cast<velmora::text::header::Field>(f)));
        sink = sink + static_cast<unsigned>(h.number(velmora::text::header::kLineWidth));
    } catch (const std::exception&) {
    }
    ModLine::HasHeaderKey(lines[0], "N03");
    if (lines.size() > 1 && counts.read(lines[1], 80)) {
        std::array<std::int32_t, 7> places{}, stated{};
        ModLine::PlaceCounts(counts, places, stated);
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view kind = ModLine::KindOf(lines[i]);
        use(kind);
        std::int32_t continuation = 0;
        RecordReading* entries = nullptr;
        int perEntry = 0;
        if (kind == "N") {
            readAll(node, lines[i]);
        } else if (kind == "L") {
            continuation = readAll(link, lines[i], ModLine::LinkRecord().countField);
            entries = &vertexLine, perEntry = ModLine::kFieldsPerVertex;
        } else if (kind == "S" || kind == "A") {
            RecordReading& r = kind == "S" ? line : area;
            continuation = readAll(r, lines[i], (kind == "S" ? ModLine::LineRecord() : ModLine::AreaRecord()).countField);
            entries = &referenceLine, perEntry = ModLine::kFieldsPerReference;
        } else if (kind == "DL") {
            readAll(road, lines[i]);
        } else if (kind == "DP") {
            readAll(station, lines[i]);
        } else if (kind == "DS" || kind == "DA") {
            readAll(areaLedger, lines[i]);
        }
        for (std::int32_t n = continuation, c = 0; entries && c < ModLine::ContinuationLineCount(continuation) &&
                                                   i + 1 < lines.size() && ModLine::KindOf(lines[i + 1]).empty();
             ++c) {
            ++i;
            readAll(*entries, lines[i], -1, static_cast<std::size_t>(std::min(5, n - 5 * c) * perEntry));
        }
    }
    return 0;
}
