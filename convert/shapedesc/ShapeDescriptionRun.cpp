#include "convert/shapedesc/ShapeDescriptionRun.h"

#include <algorithm>
#include <new>
#include <vector>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionState.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ProgramRunner.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "platform/files/OutputFailure.h"
#include "platform/process/RunProgram.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "platform/ui/UiService.h"

namespace velmora::shapedesc {

std::string shapeWriterPath() { return programFile("Brunhale"); }

namespace {

constexpr int SettleTimeoutMs = 60000;

// What a program wrote (UTF-8, possibly several lines, possibly cut inside a character at its start) as one
// CP932 log line: line ends become blanks, and a character without a CP932 form becomes "?".
std::string asOneLogLine(std::string_view said) {
    std::string line;
    for (std::size_t i = 0; i < said.size();) {
        const unsigned char lead = static_cast<unsigned char>(said[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string_view ch = said.substr(i, length);
        i += ch.size();
        if (ch == "\r" || ch == "\n" || ch == "\t") line += ' ';
        else if (lead < 0x80) line += ch;
        else if (lead >= 0xC0 && text::canEncodeCp932(ch)) line += text::toCp932(ch);
        else if (lead >= 0xC0) line += '?';
    }
    return std::string(text::trimBlanks(line));
}

// The failure and the writer's reason go to the job's log, where the user is sent to look.
void logFailure(const std::string& failureMessage, std::string_view said) {
    if (!conversionState().LogFileNo.isOpen()) return;
    modCommon::PutLogFileMsg(modCommon::kFreeLogLine, text::toCp932(failureMessage));
    const std::string reason = asOneLogLine(said);
    if (!reason.empty()) modCommon::PutLogFileMsg(modCommon::kFreeLogLine, reason);
}

// The writer's reason when it could not use the program folder (its hand-over note or the description on
// a full disk): the folder (or its file) and the reason, for the box; empty otherwise. Those are no
// fault of the input or the output folder, and the user could not tell them from the bare failure.
std::string programFolderReason(std::string_view said) {
    const std::string folder = programFolder() + "/";
    for (std::size_t from = 0; from < said.size();) {
        const std::size_t end = std::min(said.find('\n', from), said.size());
        const std::string_view line = said.substr(from, end - from);
        // The folder itself or a file right in it (an output folder may lie inside the program folder).
        if (const std::size_t at = line.find(folder); at != std::string_view::npos) {
            const std::string_view named = line.substr(at + folder.size());
            if (named.substr(0, named.find(": ")).find('/') == std::string_view::npos) return std::string(line.substr(at));
        }
        from = end + 1;
    }
    return {};
}

// The writer's exit code for an output file it could not create, write or put in place; its line then
// reads "Brunhale: cannot <create|write|replace> <path>: <reason>".
constexpr std::int32_t OutputNotWritable = 4;
// Its exit code when an allocation failed.
constexpr std::int32_t OutOfMemory = 6;

// That output file and the system's reason, told as every writer tells them; empty when the writer said
// nothing in that form.
std::string outputReason(std::string_view said) {
    static constexpr struct {
        std::string_view verb;
        files::OutputStep step;
    } kSteps[] = {{"Brunhale: cannot create ", files::OutputStep::Create},
                  {"Brunhale: cannot write ", files::OutputStep::Write},
                  {"Brunhale: cannot replace ", files::OutputStep::Replace}};
    for (std::size_t from = 0; from < said.size();) {
        const std::size_t end = std::min(said.find('\n', from), said.size());
        const std::string_view line = said.substr(from, end - from);
        for (const auto& s : kSteps) {
            if (!line.starts_with(s.verb)) continue;
            // The reason is the system's text, which holds no ": "; the path may.
            const std::string_view rest = line.substr(s.verb.size());
            const std::size_t colon = rest.rfind(": ");
            if (colon != std::string_view::npos && colon > 0)
                return files::outputFailureText(s.step, std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 2)));
        }
        from = end + 1;
    }
    return {};
}

// The distinct paths, one a line.
std::string fileLines(const std::vector<std::string>& paths) {
    std::string text;
    std::vector<std::string> seen;
    for (const std::string& p : paths) {
        if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
        seen.push_back(p);
        text += "\r" + p;
    }
    return text;
}

// True when the header file holds a record ("DBFITEM," line): the description is of some data.
bool describesRecords() {
    text::LineReader h;
    try {
        h.open(headerFilePath());
        std::string line;
        while (h.next(line, 16))
            if (line.starts_with("DBFITEM,")) return true;
    } catch (const RunTimeError&) {
        // A header file that cannot be read is the writer's to report.
        return true;
    }
    return false;
}

}  // namespace

// A run over nothing writes an empty output that looks like a success: when no input file was of the
// item, or the files of the item that were read held no data record, the job says so (box and log).
bool refuseNothingToWrite() {
    ConversionState& s = conversionState();
    std::string refusal, title = "ｴﾗｰﾒｯｾｰｼﾞ";
    ui::Icon icon = ui::Icon::Critical;
    if (s.ItemInputFiles.empty() && !s.OtherItemInputFiles.empty()) {
        refusal = "入力ファイルに「" + text::fromCp932(s.selectedLayerName()) + "」のデータがありません。" +
                  fileLines(s.OtherItemInputFiles);
    } else if (!s.ItemInputFiles.empty() && !describesRecords()) {
        refusal = "変換するデータがありません（データレコードがありません）。" + fileLines(s.ItemInputFiles);
        // None of the chosen meshes holds a record: said as every job narrowed to meshes says it.
        if (s.MeshCodesChosen) {
            refusal = modCommon::kNoDataOfChosenMeshes;
            title = "ﾒｯｾｰｼﾞ";
            icon = ui::Icon::Exclamation;
        }
    }
    if (refusal.empty()) return false;
    modCommon::ShowInputRefusal(refusal, title, icon);
    s.NothingToWriteShown = true;
    return true;
}

std::int32_t runShapeWriter(std::string* said) {
    std::string ignored;
    const std::int32_t code = modCommon::RunProcessWait(shapeWriterPath(), 1, -1, said ? *said : ignored);
    // Ended by a signal (its own exit codes are small): killed inside its commit it may have left the
    // earlier output moved aside, which its settling run puts back now rather than at the next run of the
    // same output.
    if (code > 128) process::runProgram(shapeWriterPath(), {"--settle"}, SettleTimeoutMs);
    return code;
}

bool runShapeWriterOnPair(PairDeletion deletion, const std::string& failureMessage, EmptyOutput empty) {
    if (empty == EmptyOutput::Refused && refuseNothingToWrite()) {
        if (deletion == PairDeletion::Always) deletePair();
        return false;
    }
    std::string said;
    const std::int32_t code = runShapeWriter(&said);
    const bool ok = code == 0;
    if (!ok) {
        logFailure(failureMessage, said);
        // Memory running out is the job's fault to tell, in the one box it tells it wherever it happens,
        // not under this writer's failure (whose callers add a box of their own).
        if (code == OutOfMemory) {
            if (deletion == PairDeletion::Always) deletePair();
            throw std::bad_alloc();
        }
        std::string reason = programFolder().empty() ? std::string() : programFolderReason(said);
        if (reason.empty() && code == OutputNotWritable) reason = outputReason(said);
        ui::message(failureMessage + (reason.empty() ? "" : "\r" + reason), ShapeFailureTitle, ui::Icon::Critical,
                    ui::Buttons::Ok);
    }
    if (deletion == PairDeletion::Always || (ok && deletion == PairDeletion::AfterSuccess)) deletePair();
    return ok;
}

}  // namespace velmora::shapedesc
