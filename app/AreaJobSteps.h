#pragma once
// What the two area jobs (file list and nationwide) share: the refusal of input paths the library cannot
// take, the log around the library's call, the result box of the polygons, and the attached outputs
// (representative points "_P", boundary lines "_L") written through the area-structure converters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiService.h"

namespace velmora::jobs {

// The library splits its input list at ",": a path holding one would become two wrong paths. True when
// some path holds ","; its refusal has been shown ("ｴﾗｰﾒｯｾｰｼﾞ", exclamation).
bool refuseCommaPaths(const std::vector<std::string>& files);

// The non-empty paths joined by "," in order, as the library takes them.
std::string joinInputFiles(const std::vector<std::string>& files);

// Names the job's log (LogFilePath) and leaves it created, empty and closed: the library replaces its
// contents, and the attached outputs append to it afterwards. Before that, each input file is read
// through the reader's checks (modCommon::ChkInputText); a refusal is thrown with the log still open.
void prepareLibraryLog(const std::vector<std::string>& files);

// Polygons not wanted (or not made for the row) and no attached output ticked: the job would write
// nothing. True when so; its refusal has been shown ("ﾒｯｾｰｼﾞ", exclamation) before anything was opened.
bool refuseNothingToMake(bool polygons, bool points, bool lines);

// What the job says when the library kept no polygon: the words of its selection ("選択されたメッシュコードに
// 該当するデータがありませんでした。", the catchments' words), or, for the whole input, kNoPolygonMade and the files.
inline constexpr const char* kNoPolygonMade = "変換できるポリゴンデータがありませんでした。";
inline constexpr const char* kNoDataOfChosenCatchments = "選択された集水域に該当するデータがありませんでした。";

// After the library's call: status 0 with polygons made writes the .prj of DatumCode beside the polygons
// (none for -1), shows the counts of PolygonCounts (the possibly incomplete ones among them) and asks
// whether to add the polygon shapefile of outputPath to the map (Yes adds it). Status 0 with none made
// wrote nothing: `nothingMade` is said ("ﾒｯｾｰｼﾞ", also into the log) and the result is false. False for
// any other status, which the library has reported itself. A .prj that cannot be written is thrown
// (brunhale::Failure) to the caller.
bool offerPolygons(std::int16_t status, const std::string& outputPath, const std::string& nothingMade);

struct AttachedOutputs {
    bool points = false;
    bool lines = false;
    // The writers of a mesh selection (MeshRanges) instead of the whole database.
    bool selection = false;
    // Icon of the two boxes that report a failed writer.
    ui::Icon failureIcon = ui::Icon::Exclamation;
    // The catchment job's selection (CatchmentSelection): the outputs hold the chosen catchments' areas
    // and the links bounding them, as the library's polygons do.
    std::optional<std::string> catchments;
};

// The attached-outputs step over OutputPath: the log opened for appending (a new one of its own when no
// polygons were made), start line, work database, every file loaded, the ticked writers (an output that
// is a layer of the map is skipped with its box), end line, log and database closed and the database
// deleted. A catchment choice that leaves no area, and (without polygons) a mesh selection that holds no
// area and no link, is told once ("ﾒｯｾｰｼﾞ", also into the log) and gives false. False: the caller's
// failure path follows (the log may still be open, the database stays on
// disk for the next area job). Run-time errors are thrown to the caller. Nothing happens when neither
// output is ticked.
bool makeAttachedOutputs(const std::vector<std::string>& files, const AttachedOutputs& outputs);

// The end of an area job that went through: bar and label hidden, the intermediate pair deleted.
void endAreaJob();

}  // namespace velmora::jobs
