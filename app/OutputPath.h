#pragma once
// Completion of the output name typed in a job dialog. A job writes its shapefile (dBASE table for
// attribute tables) under the base of the output path (convert/shapedesc/ShapeDescriptionBaseName.h: one final
// ".shp" / ".dbf" removed, in any letter case); derived outputs add their suffix to that same base, so
// the checks look at exactly what is written.
#include <string>
#include <string_view>
#include <vector>

#include "convert/core/LayerDef.h"

namespace velmora {

// ".dbf" for attribute tables, ".shp" for every other kind.
std::string_view outputExtension(DataKind kind);

// The path with the kind's extension appended, unless it already ends with it in any letter case:
// "roads" → "roads.shp", "roads.SHP" stays, "roads.shp.txt" → "roads.shp.txt.shp".
std::string completeOutputExtension(const std::string& path, DataKind kind);

// The base of an output path of the kind.
std::string outputBase(const std::string& path, DataKind kind);

// Every output the program writes under one output name, as a suffix of its base: the shapefile itself
// (""), the attached shapefiles (an area job's "_P" and "_L", the railway's "_駅名", the four seasons "1" to
// "4") and the tables split off a point shapefile ("_Z", "_Z2", "_S53" to "_S61"). Whichever of them stand
// belong to the job now writing under that name: each is replaced by its new file, or removed with the new
// set when the job writes none, so no output of the job stands beside an attached file of an earlier one.
struct NamedOutput {
    std::string suffix;
    bool shapes;  // a shapefile (else a dBASE table)
};
const std::vector<NamedOutput>& outputsUnderName();

}  // namespace velmora
