#pragma once
// The steps that the mesh layer converter and the seasonal mesh converter take alike: refusing a list that
// names a file twice, checking line 1 of every file before anything is written, and the progress display
// at the start and end of a run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct MeshLayerDef;
}

namespace ModMesh {

// False (logged) when a file stands twice in the list, under the same path or another
// (files::repeatedFile).
bool DistinctInputFiles(const std::vector<std::string>& files);

// Line 1 of every file must hold the layer's header key (false at the first that does not: logged with
// ForeignFileText and kept in OtherItemInputFiles, for the job's failure box to name, with no box of
// its own); `count` gets each file's record count (characters 34-41) as the file is read. A file
// without line 1 throws RunTimeError.
bool CheckInputHeaders(const std::vector<std::string>& files, const velmora::MeshLayerDef& layer,
                       const std::function<void(std::int32_t records)>& count);

// "ファイルの種別が「<layer>」ではありません。 (<path>)" (UTF-8): a file of another item.
std::string ForeignFileText(const velmora::MeshLayerDef& layer, const std::string& path);

// The byte column every whole record of the layer reaches, blanks trimmed or not: the last column of the
// number item that ends last (numbers stand right-aligned, so a trimmed line keeps their last digit). 0
// when the layer has no number item.
long RecordReach(const velmora::MeshLayerDef& layer);

// A record that ends before `reach` was cut at a field's edge, where no field of its own tells it: its
// later numbers would be written empty. RunTimeError(InputRefused) naming the file and line read last, as
// a record cut inside a number is refused. For records whose every field the layout says is there (the
// cells of a subdivided record, a ledger line, the season); a short line with its line end is otherwise
// whole, its blank fields trimmed away.
void ChkRecordReach(std::string_view record, long reach);

// Whether the record just read is the file's last line, without its line end, and ends before `reach`:
// it may have been cut there as well as trimmed, so it is passed over and told
// (modCommon::NoteUnendedShortLine) rather than written with the numbers it lacks left empty.
bool SkippedUnendedShortRecord(std::string_view record, long reach);

// The display "初期処理中・・・" up to the records plus a tenth, shown.
void ShowInitialProgress(double records);

// The display emptied, filled and hidden.
void ResetProgress();

}  // namespace ModMesh
