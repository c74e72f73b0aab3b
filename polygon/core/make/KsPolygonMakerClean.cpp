// The clean step of the cleaning makers (and, through inheritance, of the repairing ones): every built
// polygon goes through the polygon cleaner; a polygon the cleaner cannot resolve is written as built,
// unless it is not valid for a GIS.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "polygon/core/base/ParallelIndices.h"
#include "polygon/core/base/TextUtil.h"
#include "polygon/core/clean/PolygonCleaner.h"
#include "polygon/core/make/KsPolygonMaker.h"

namespace ostrand {

namespace {

// A text the cleaner threw says what went wrong and goes on as it is, as does running out of memory (the
// job tells it as such); anything else is told by the step's own text, which is what the job shows and logs.
[[noreturn]] void throw_clean_failure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::string&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        throw std::string("Unknown error. KsPolygonMakerClean::modify_after()");
    }
}

}  // namespace

void KsPolygonMakerClean::modify_after() {
    // Each polygon is cleaned on its own; what the log and a failure say is told afterwards, in order, as
    // if the polygons had been cleaned one after the other.
    std::vector<char> unresolved(polygons.size(), 0);
    std::vector<std::exception_ptr> failures(polygons.size());  // what the cleaner threw, by polygon
    for_each_index_in_parallel(polygons.size(), [&](std::size_t i) {
        try {
            PolygonCleaner cleaner(polygons[i]);
            if (cleaner.clean(kPointTolerance))
                cleaner.store(polygons[i]);
            else
                unresolved[i] = 1;
        } catch (...) {
            failures[i] = std::current_exception();
        }
    });
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (failures[i]) throw_clean_failure(failures[i]);
        if (unresolved[i] && log.bound())
            log.add(sjis("レコード番号：") + std::to_string(i) + sjis(" トポロジー修正に失敗しました。"));
    }
    // What the cleaner leaves invalid came from garbled links (a vertex moved to the other side of the
    // map, say). A polygon the stepped repair rebuilt is kept as it is: its tolerance can leave a crossing
    // of its own size in an otherwise sound polygon, which a user is better served to get than to lose.
    std::set<AttrNo> unrepaired;
    for (const auto& record : attr_records)
        if (!repaired_attrs.count(record.first)) unrepaired.insert(record.first);
    refuse_invalid_polygons(&unrepaired);
}

}  // namespace ostrand
