#pragma once
// The files of an output are found by their extension without regard to letter case: shapefiles copied from
// Windows media often come as "X.SHP", "X.SHX", "X.DBF", and a new "X.shp" beside them would leave GIS
// programs reading the wrong table. Every check and every replace asks here.
#include <string>
#include <string_view>
#include <vector>

namespace velmora::files {

// Equal but for the letter case of A-Z.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The extensions, as they are written, of the files base + ext that stand there (ext matched in any
// letter case; ".SHP" and ".shp" both when both stand). folderEntries: the names in base's folder, when
// the caller has listed them already.
std::vector<std::string> presentExtensions(const std::string& base, const std::string& ext,
                                           const std::vector<std::string>* folderEntries = nullptr);

// The same as paths: base + each present extension.
std::vector<std::string> presentFiles(const std::string& base, const std::string& ext);

// The names in a folder ("" or "." for the current one); none when it cannot be listed.
std::vector<std::string> folderEntries(const std::string& folder);

}  // namespace velmora::files
