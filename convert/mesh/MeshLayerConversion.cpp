#include "convert/mesh/MeshLayerConversion.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string_view>

#include "convert/core/ConversionLog.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "convert/core/ConversionState.h"
#include "convert/core/ValueFit.h"
#include "convert/core/RunningNumber.h"
#include "convert/mesh/MeshCellOutput.h"
#include "convert/mesh/MeshCensus.h"
#include "convert/mesh/MeshDb.h"
#include "convert/mesh/MeshFields.h"
#include "convert/mesh/MeshGeometry.h"
#include "convert/mesh/MeshLedger.h"
#include "convert/mesh/MeshRecordShape.h"
#include "convert/mesh/MeshRunSteps.h"
#include "convert/mesh/MeshSeasonConversion.h"
#include "convert/shapedesc/ShapeDescriptionFiles.h"
#include "convert/shapedesc/ShapeDescriptionRun.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/ui/PacedYield.h"
#include "platform/ui/UiService.h"

namespace ModMesh {

using velmora::conversionState;
namespace sd = velmora::shapedesc;
namespace text = velmora::text;
namespace ui = velmora::ui;
namespace progress = velmora::progress;
namespace modCommon = velmora::modCommon;

namespace {

constexpr const char* kErrorTitle = "ｴﾗｰﾒｯｾｰｼﾞ";
const std::vector<const LedgerRow*> kNoLedgerRows;

void log(const std::string& cp932) { modCommon::PutLogFileMsg(modCommon::kFreeLogLine, cp932); }
void yield() { ui::service().yield(); }

// What a line's handling leaves the run to do.
enum class Outcome {
    Next,           // go on with the next line
    Failed,         // stop: the files are closed, no end steps (the work files stay on disk)
    FailedEndSteps,  // stop: the files are closed, then the end steps
    FailedReported   // stop as after a run-time error whose box has been shown
};

class MeshConversionRun {
public:
    MeshConversionRun(const std::vector<std::string>& files, const std::string& outputPath,
                      const std::vector<std::string>& chosenCodes)
        : files_(files),
          outputPath_(outputPath),
          chosenCodes_(chosenCodes),
          layer_(velmora::layerRow(conversionState().MeshLayers, conversionState().SelectedIndex)),
          census_(text::fromCp932(layer_.Name) == kCensusLayerName),
          several_(files.size() > 1),
          shape_(layer_, text::fromCp932(layer_.Name) == kFourWayLayerName) {}

    // After a run-time error: everything closed, the pair deleted (the work databases stay on disk).
    void runTimeCleanUp() {
        closeFiles();
        ResetProgress();
        try {
            sd::deletePair();
        } catch (...) {
        }
    }

    void closeLedger() { ledger_.reset(); }

    bool convert() {
        if (!DistinctInputFiles(files_) ||
            !CheckInputHeaders(files_, layer_, [&](std::int32_t records) {
                total_ += records;
                stated_.push_back(records);
            }))
            return false;
        ShowInitialProgress(total_);

        sd::openPair();
        fields_ = BuildMeshFieldList(layer_);
        WriteMeshHeaderBlock(conversionState().FilHFileNo.file(), fields_, outputPath_, conversionState().DatumCode);

        if (several_) {
            if (!pMeshDb()) {
                ui::message("変換用作業ファイルの作成に失敗しました", kErrorTitle, ui::Icon::Exclamation);
                sd::closePair();
                return endSteps(false);
            }
            mesh_ = &MeshWorkDb().appender(kMeshTable);
        }

        cellNumber_ = 1;
        progress::setCaption("メッシュデータ変換中・・・");
        yield();
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const Outcome o = convertFile(files_[i], stated_[i]);
            if (o == Outcome::Failed) return closeFiles(), false;
            if (o == Outcome::FailedEndSteps) return closeFiles(), endSteps(false);
            if (o == Outcome::FailedReported) return runTimeCleanUp(), false;
        }
        return finish();
    }

private:
    // One file to its end; a file that held fewer lines than its header states is noted.
    Outcome convertFile(const std::string& path, std::int32_t stated) {
        lostLedger_ = LostLedgerRows{};
        if (fields_.ledger != LedgerKind::None) {
            closeLedger();
            long lines = 0;
            if (!DmDataMake(fields_.ledger, path, &lines)) return Outcome::FailedReported;
            // The ledger stands after the records: a file that holds fewer lines than its header states may
            // have lost rows its records name.
            lostLedger_.possible = stated > 0 && lines < stated;
            velmora::db::Database ledgerDb = velmora::db::Database::open(LedgerDbPath());
            ledger_ = std::make_unique<LedgerLookup>(fields_.ledger, ledgerDb);
        }
        text::LineReader& in = conversionState().InFileNo.open(path);
        census::Separator separator{};
        if (census_) {
            const std::int16_t format = modCommon::ChkFileFormat(path);
            if (format == modCommon::FileFormat::Mixed) {
                const std::string message = "データフォーマットが不正です（カンマ、ＴＡＢ混在）";
                ui::message(message, kErrorTitle, ui::Icon::Exclamation);
                log(text::toCp932(message + " (" + path + ")"));
                return Outcome::FailedEndSteps;
            }
            if (format == modCommon::FileFormat::Unknown) return Outcome::FailedEndSteps;
            separator = census::separatorOf(format);
            // A census file states no line width: its records are held to one per cell only.
            shape_.startFile({}, path);
            // "H" lines are passed over without a word (censusLine).
            censusPieces_ = separator.found ? text::singleValueLines(path, separator.c, 1, [](std::string_view l) {
                return l.front() == 'H';
            }) : std::vector<long>{};
        }
        if (several_) MeshWorkDb().begin();
        std::string line;
        int accountLines = 0;
        while (in.next(line)) {
            // The account name and address after a forest ledger line belong to it, whatever they begin with.
            if (accountLines > 0) {
                --accountLines;
            } else if (census_) {
                const Outcome o = censusLine(in, line, separator);
                if (o != Outcome::Next) return o;
            } else {
                // A NUL byte where the record's kind stands would make the line one of no kind.
                modCommon::ChkRecordNul(line);
                if (in.lineNumber() == 1) shape_.startFile(line, path);
                const MeshLine kind = shape_.kindOf(line);
                if (kind == MeshLine::Ledger && fields_.ledger == LedgerKind::Forest) accountLines = 2;
                const Outcome o = meshLine(line, kind);
                if (o != Outcome::Next) return o;
            }
            progress::step();
            lineYield_();
        }
        if (several_) MeshWorkDb().commit();
        const long lines = in.lastDataLine();
        conversionState().InFileNo.close();
        modCommon::ChkStatedRecordCount(path, stated, lines);
        shape_.endFile();
        modCommon::TellSkippedRecords(path, lostLedger_.firstLine, lostLedger_.count,
                                      lostLedger_.count == 1 ? lostLedger_.firstReason : LostLedgerRowsReason(fields_.ledger));
        return Outcome::Next;
    }

    // A line of a fixed-column file: a record matches its layout as a whole or refuses the job
    // (MeshRecordCheck); one repeated byte for byte is converted once.
    Outcome meshLine(std::string_view line, MeshLine kind) {
        if (kind == MeshLine::Record && !shape_.chosen(line, chosenCodes_)) return Outcome::Next;
        if (!shape_.line(line, kind)) return Outcome::Next;
        return layer_.Subdivision == 0 ? plainRecord() : subdividedRecord();
    }

    Outcome ringFailure(Outcome outcome) {
        LogRingFailure();
        return outcome;
    }

    Outcome noteCode(std::string_view code) {
        if (!several_) return Outcome::Next;
        if (MeshDBAdd(*mesh_, cellNumber_, code)) return Outcome::Next;
        ui::message("変換用作業ファイルの出力に失敗しました", kErrorTitle, ui::Icon::Exclamation);
        return Outcome::FailedEndSteps;
    }

    void codeValues(std::string_view code) {
        values_.clear();
        CodeValues(fields_, code, values_);
    }

    // The values after the code values, in field order: each written item's value from item(k), refused
    // naming the input's line `line` where it does not fit its field; each ledger entry's block joined from
    // the record's ledger rows (empty values without any).
    // `record`: the mesh record whose keys name the rows (none without a ledger).
    template <class Item>
    void appendValues(Item&& item, const MeshRecord* record, const std::vector<const LedgerRow*>& rows, long line) {
        for (const MeshFieldList::Source& src : fields_.sources) {
            if (src.item != 0) {
                values_.push_back(item(src.item));
                modCommon::FitItemValue(layer_, src.item, values_.back(), [&] {
                    return modCommon::RecordInFile(conversionState().InFileNo.file().path(), line);
                });
            } else JoinLedgerEntry(fields_.ledger, LedgerEntries(fields_.ledger)[static_cast<std::size_t>(src.ledgerEntry - 1)],
                                 record, rows, values_);
        }
    }

    void writeCell(const MeshRing& ring) {
        if (!several_) cells_.writeRing(conversionState().FilDFileNo.file(), cellNumber_, ring);
        cells_.writeBlock(conversionState().FilHFileNo.file(), cellNumber_, ring, values_);
        ModLine::incremented(cellNumber_);
    }

    Outcome plainRecord() {
        const MeshRecord& record = shape_.record();
        const std::string_view code = record.code();
        MeshRing ring;
        if (!MeshMake(code, ring)) return ringFailure(Outcome::Failed);
        const std::vector<const LedgerRow*>& rows = ledger_ ? ledger_->DmDataSelect(record) : kNoLedgerRows;
        if (lostLedger_.possible)
            if (const LedgerEntry* e = ledger_->UnmatchedEntry(record)) return skipLostLedgerRow(record, *e);
        if (const Outcome o = noteCode(code); o != Outcome::Next) return o;
        codeValues(code);
        appendValues([&](int k) { return record.item(static_cast<std::size_t>(k)); }, &record, rows,
                     conversionState().InFileNo.file().lineNumber());
        writeCell(ring);
        return Outcome::Next;
    }

    // A key naming no ledger row is sound (its entry stays empty), but not in a file that lost its end: the
    // row may have stood there, and the cell would be written without the values the file held for it.
    // The record is passed over, logged, and told with the others of its file.
    Outcome skipLostLedgerRow(const MeshRecord& record, const LedgerEntry& entry) {
        const text::LineReader& in = conversionState().InFileNo.file();
        std::string reason = LostLedgerRowReason(fields_.ledger, entry, *record.key(entry));
        modCommon::LogSkippedRecord(in.path(), in.lineNumber(), reason);
        if (lostLedger_.count++ == 0) {
            lostLedger_.firstLine = in.lineNumber();
            lostLedger_.firstReason = std::move(reason);
        }
        return Outcome::Next;
    }

    Outcome subdividedRecord() {
        const MeshRecord& record = shape_.record();
        const std::string_view code = record.code();
        if (several_ && (layer_.MeshLevel == 2 || layer_.MeshLevel == 3))
            if (const Outcome o = noteCode(code); o != Outcome::Next) return o;
        const int n = layer_.Subdivision;
        std::size_t cellIndex = 0;
        for (std::int16_t row = 0; row < n; ++row)
            for (std::int16_t column = 0; column < n; ++column) {
                MeshRing ring;
                if (!SaibunMeshMake(code, column, row, ring)) return ringFailure(Outcome::FailedEndSteps);
                codeValues(code);
                const char cell[2] = {static_cast<char>('0' + row), static_cast<char>('0' + column)};
                if (fields_.subdivisionCode) values_.push_back(std::string_view(cell, 2));
                cellItems_.assign(static_cast<std::size_t>(layer_.ItemCount) + 1, {});
                for (std::size_t k = 1; k <= static_cast<std::size_t>(layer_.ItemCount); ++k) {
                    cellItems_[k] = text::trimBlanks(record.cellItemBytes(cellIndex, k));
                }
                ++cellIndex;
                appendValues([&](int k) { return cellItems_[static_cast<std::size_t>(k)]; }, nullptr, kNoLedgerRows,
                             conversionState().InFileNo.file().lineNumber());
                writeCell(ring);
            }
        return Outcome::Next;
    }

    // An empty line is padding, no record; a record may run over several lines (a quoted line end).
    Outcome censusLine(text::LineReader& in, std::string& line, census::Separator separator) {
        if (text::trimBlanks(line).empty() || line.front() == 'H') return Outcome::Next;
        modCommon::ChkRecordNul(line);
        const std::string& path = in.path();
        const long lineNumber = in.lineNumber();
        const std::vector<std::string_view>& f = censusFields_.all();
        // A line of a single value is a piece of a record a line end split, and either neighbour may be
        // the other piece (text::singleValueLines): neither is read as a cell of cut values.
        const auto besidePiece = [&](long at) {
            return std::binary_search(censusPieces_.begin(), censusPieces_.end(), at);
        };
        if (!census::readRecord(in, line, separator, censusFields_) || !separator.found ||
            f.size() != static_cast<std::size_t>(layer_.ItemCount) + 1 || besidePiece(lineNumber - 1) ||
            besidePiece(in.lineNumber() + 1)) {
            log(text::toCp932("入力データのフォーマットに異常があります " + path + " の " + std::to_string(lineNumber) +
                              "行目); \""));
            skippedCensusLine_ = true;
            return Outcome::Next;
        }
        const text::ReadPosition at{path, lineNumber};
        const std::string_view code = census::cellCode(f[0], layer_.MeshLevel, at);
        if (!shape_.onceOnly(code, line, lineNumber)) return Outcome::Next;
        MeshRing ring;
        if (!MeshMake(code, ring)) return ringFailure(Outcome::Failed);
        if (const Outcome o = noteCode(code); o != Outcome::Next) return o;
        codeValues(code);
        appendValues(
            [&](int k) {
                return census::itemValue(f[static_cast<std::size_t>(k)], k + 1,
                                         modCommon::IsTextType(layer_.ItemType[k]), at);
            },
            nullptr, kNoLedgerRows, lineNumber);
        writeCell(ring);
        return Outcome::Next;
    }

    bool finish() {
        progress::setCaption("シェープファイル作成中・・・");
        yield();
        conversionState().FilHFileNo.close();
        if (several_) {
            const bool written = layer_.Subdivision != 0 ? OutPutSaiMDBtoCsv() : OutPutMDBtoCsv();
            if (!written) {
                conversionState().FilDFileNo.closeQuietly();
                MeshWorkDb().close();
                ui::message("変換用作業ファイルの読み込みに失敗しました", kErrorTitle, ui::Icon::Exclamation);
                return endSteps(false);
            }
            MeshWorkDb().close();
        }
        conversionState().FilDFileNo.close();
        return endSteps(sd::runShapeWriterOnPair(sd::PairDeletion::Never));
    }

    bool endSteps(bool result) {
        if (skippedCensusLine_)
            ui::message("入力データのフォーマットに不正がありました.\r\n"
                        "不正のあったデータを読み飛ばしてシェープファイルを作成しました。\r\n"
                        "エラー内容はLOGファイルを参照してください",
                        kErrorTitle, ui::Icon::Exclamation);
        MeshWorkDb().close();
        closeLedger();
        sd::deletePair();
        // A work database that something else still holds stays where it is: it is not this job's, and
        // the job that made it has reported it already (pMeshDb could not replace it).
        for (const char* name : {kLedgerDbName, kMeshDbName}) {
            try {
                velmora::db::removeFile(conversionState().AppFolder + name);
            } catch (const velmora::RunTimeError&) {
            }
        }
        yield();
        ResetProgress();
        return result;
    }

    // Input file, pair and work database closed, whatever state they were in.
    void closeFiles() {
        conversionState().InFileNo.closeQuietly();
        conversionState().FilHFileNo.closeQuietly();
        conversionState().FilDFileNo.closeQuietly();
        try {
            MeshWorkDb().close();
        } catch (...) {
        }
        try {
            closeLedger();
        } catch (...) {
        }
    }

    const std::vector<std::string>& files_;
    const std::string& outputPath_;
    const std::vector<std::string>& chosenCodes_;
    const velmora::MeshLayerDef& layer_;
    const bool census_;
    const bool several_;
    MeshRecordCheck shape_;

    double total_ = 0;
    // The line count each file's header states, in list order.
    std::vector<std::int32_t> stated_;
    MeshFieldList fields_;
    velmora::db::Appender* mesh_ = nullptr;
    std::int32_t cellNumber_ = 1;
    CellWriter cells_;
    std::vector<std::string_view> values_;
    text::SeparatedFields censusFields_;
    std::vector<long> censusPieces_;  // the census file's lines of a single value (text::singleValueLines)
    std::vector<std::string_view> cellItems_;
    // The ledger of the current file (forest and lake layers).
    std::unique_ptr<LedgerLookup> ledger_;
    // Records of the current file passed over for a ledger row the file may have lost (skipLostLedgerRow).
    struct LostLedgerRows {
        bool possible = false;  // the file holds fewer lines than its header states
        long count = 0;
        long firstLine = 0;
        std::string firstReason;
    };
    LostLedgerRows lostLedger_;
    bool skippedCensusLine_ = false;
    // The turn of the message loop after each line read.
    ui::PacedYield lineYield_;
};

}  // namespace

bool MakeShapeMESHFileData(const std::vector<std::string>& files, const std::string& outputPath,
                           const std::vector<std::string>& chosenCodes) {
    return RunConversion<MeshConversionRun>("Error: ModMesh (MakeShapeMESHFileData)", files, outputPath, chosenCodes);
}

}  // namespace ModMesh
