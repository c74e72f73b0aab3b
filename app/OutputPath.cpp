/*
 * Maps a data kind to its output extension, strips or completes that extension on a typed path,
 * and builds once the list of every suffix written under one output name, so that checks and jobs
 * agree on the same set of files.
 */
#include "app/OutputPath.h"

#include "convert/point/PortLayer.h"
#include "convert/shapedesc/ShapeDescriptionBaseName.h"

namespace velmora {

std::string_view outputExtension(DataKind kind) { return kind == DataKind::Attr ? ".dbf" : ".shp"; }

std::string outputBase(const std::string& path, DataKind kind) {
    return shapedesc::outputBaseName(path, outputExtension(kind));
}

// The path is returned unchanged when it already ends with the kind's extension; otherwise the
// extension is added.
std::string completeOutputExtension(const std::string& path, DataKind kind) {
    // The path ends with the extension exactly when the base rule removes something.
    if (outputBase(path, kind).size() != path.size()) return path;
    return path + std::string(outputExtension(kind));
}

const std::vector<NamedOutput>& outputsUnderName() {
    // Built on the first call and kept. The order is the shapefile and its attached shapefiles,
    // then seasons "1" to "4", then "_Z" and "_Z2", then one "_S" table for each of
    // ModPoint::kPortTables, numbered upward from kFirstPortTableNumber.
    static const std::vector<NamedOutput> outputs = [] {
        std::vector<NamedOutput> all{{"", true}, {"_P", true}, {"_L", true}, {"_駅名", true}};
        for (char season = '1'; season <= '4'; ++season) all.push_back({std::string(1, season), true});
        all.push_back({"_Z", false});
        all.push_back({"_Z2", false});
        for (int k = 0; k < ModPoint::kPortTables; ++k)
            all.push_back({"_S" + std::to_string(ModPoint::kFirstPortTableNumber + k), false});
        return all;
    }();
    return outputs;
}

}  // namespace velmora
