/*
 * Creates the catchment maker with no mesh selection, then gives it each catchment code in order;
 * only ledger records whose catchment code is listed are kept.
 */
#include "polygon/core/make/KsPolygonMakerBasinFactory.h"

#include "polygon/core/make/KsPolygonMakerBasin.h"

namespace ostrand {

std::unique_ptr<KsPolygonMaker> makeBasinMaker(const LayerRecord& layer, const std::vector<std::string>& codes,
                                               std::vector<std::string>* log_lines) {
    auto maker = std::make_unique<KsPolygonMakerBasin>(layer, nullptr, log_lines);
    // An empty list leaves basin_codes empty, so reading a data item 20 ledger record then throws.
    for (const std::string& code : codes) maker->add_code(code);
    return maker;
}

}  // namespace ostrand
