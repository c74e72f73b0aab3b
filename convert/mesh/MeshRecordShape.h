#pragma once
// A mesh record is read only when it matches its layout as a whole (MeshRecord): its kind "M" where the
// layout puts it, its full length (its layout's, or what the file's records keep) or shorter only by the
// trailing blanks an editor trimmed, no byte beyond the length the header states (columns 30-33, 1行の桁数) where the file's
// records keep within it, single-byte characters alone in its size, code, key and number fields, a code of
// a cell some mesh has, no control byte in a text, and, in a file of one record per cell, its code once. A line that is neither a
// record of its file nor padding (the rest of a record a line end was put inside, a kind in lower case or
// after a blank) is damage too. Damage refuses the job naming the input file and line
// (RunTimeError(InputRefused)); a record repeated byte for byte is converted once and told.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "convert/mesh/MeshRecordLayout.h"
#include "platform/text/RecordOnce.h"

namespace velmora {
struct MeshLayerDef;
}

namespace ModMesh {

// What a line of a fixed-column mesh file is (MeshRecordCheck::kindOf).
enum class MeshLine : std::uint8_t { Record, Header, Ledger, Padding, Stray };

// The checks of one file's records, line by line as the converter reads them (text::lastReadPosition
// names the line in a refusal).
class MeshRecordCheck {
public:
    // `seasons`: the four-way layer, whose code stands once per season (character 12).
    MeshRecordCheck(const velmora::MeshLayerDef& layer, bool seasons);

    // Each kind as its layout declares it (text::hasKind): a mesh record "M", a further header "H", a
    // ledger line "DM" of a layer with ledgers; an empty line padding (the line reader reads a line of
    // blanks as one); anything else stray.
    MeshLine kindOf(std::string_view line) const;

    // A new file whose header line is `line1`; `path` names it in notices.
    void startFile(std::string_view line1, const std::string& path);
    // A line of the file; false when it is to be passed over (a record repeated byte for byte, logged; the
    // file's last line, without its line end, cut at the file's end: modCommon::PassedOverAtFileEnd).
    // Throws RunTimeError(InputRefused) for a stray line or a damaged record. After true for a record,
    // record() holds its fields.
    bool line(std::string_view line, MeshLine kind);
    // Whether a record line is one of the chosen meshes: its cell code (MeshRecord::codeOf, nothing else
    // of it judged) begins with one of `codes`, blanks trimmed; every record when none is chosen. A record
    // outside them is passed over unread.
    bool chosen(std::string_view record, const std::vector<std::string>& codes) const;
    const MeshRecord& record() const { return record_; }
    // The records of the file repeated byte for byte, told once for the job's closing question.
    void endFile();

    // A record of a file of one record per cell whose cell code (digits) is `code`, at `line`: true the
    // first time its code stands; false for a record repeating the earlier one byte for byte (logged, told
    // by endFile). Throws RunTimeError(InputRefused) naming both lines when the earlier one differs. The
    // census lines' check; `line` reads a fixed-column record.
    bool onceOnly(std::string_view code, std::string_view record, long line);

private:
    bool onceOnly(std::string_view record);
    // `first` as RecordOnce::first gave it for the record at `at`; a repetition logged.
    bool first(bool first, const velmora::text::ReadPosition& at);

    const velmora::MeshLayerDef& layer_;
    const bool seasons_;
    const bool onePerCode_;
    const velmora::text::RecordLayout* ledgerLine_;  // null: a layer without ledgers
    MeshRecord record_;
    std::string path_;
    velmora::text::StatedLineWidth width_{0};  // the header's 1行の桁数 as the records' limit
    long recordLine_ = 0;    // the line of the record read last, 0 when the line before was none
    // Each record met once: by its cell code (and season), or by its content where a cell holds several.
    velmora::text::RecordOnce once_;
    std::string seasonId_;  // working space: a four-way record's code and season
};

}  // namespace ModMesh
