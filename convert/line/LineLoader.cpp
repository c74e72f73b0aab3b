#include "convert/line/LineLoader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/ConversionProgress.h"
#include "convert/core/RecordFields.h"
#include "convert/line/LineDb.h"
#include "convert/line/LineHeader.h"
#include "convert/line/LineInput.h"
#include "convert/line/LineLoaderSteps.h"
#include "convert/line/LineRecords.h"
#include "convert/line/LinkVertexStore.h"
#include "convert/line/StatedPartCounts.h"
#include "convert/core/RunningNumber.h"
#include "platform/db/Database.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Transaction.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModLine {

using velmora::RunTimeError;
using velmora::conversionState;
using velmora::db::Appender;
namespace ui = velmora::ui;
namespace text = velmora::text;

namespace {

// A record line where a continuation line should stand: the record's count promised more lines than the
// file holds. Taken as a continuation line it would be swallowed, its record lost and the job reported
// as a success.
struct RecordInPlaceOfContinuation {};

// Where reading stands (the line just read), which the refusals below name.
text::ReadPosition here() {
    const auto at = text::lastReadPosition();
    return at ? *at : text::ReadPosition{};
}

[[noreturn]] void refuse(const std::string& why) { throw RunTimeError(velmora::err::InputRefused, why); }

// A field that holds what its kind holds not: refused naming the file, the line and the column, or the
// record as cut where the line ends inside or before the field.
[[noreturn]] void refuseField(const text::FieldRead& f, std::string_view cut, long start, long end, long length) {
    const text::ReadPosition at = here();
    std::string why = text::fieldFaultText(at, f, cut, start, end, static_cast<std::size_t>(length));
    if (why.empty())
        why = f.state == text::FieldState::Blank && length < end
                  ? text::cutRecordText(at, static_cast<std::size_t>(length), end)
                  : text::notNumberText(at, start, f.value);
    refuse(why);
}

// A number a record's geometry rests on (a coordinate, the count of a record's vertices or references),
// in fixed columns of the current line: digits, right-aligned. Read as far as its digits go or as 0 it
// would move a vertex or drop points without a word, so anything else refuses the file: a field the line
// ends inside (a digit begun) or before as a cut record; blanks, a sign, a decimal point or a letter as
// no number.
std::int64_t geometryNumber(const text::SjisColumns& line, int start, int width) {
    const std::string_view cut = line.cut(start, width);
    const long end = start + width - 1;
    const long length = static_cast<long>(line.charCount());
    const text::FieldRead f = text::readField(cut, text::kNumberField, length < end);
    if (f.state != text::FieldState::Value) refuseField(f, cut, start, end, length);
    std::int64_t v = 0;
    for (const char c : f.value) v = v * 10 + (c - '0');
    return v;
}

// A field of an entry the count states: refused where damaged or cut, or where the line ends inside or
// before it with no digit there (a right-aligned number's digits come last), unless the field is the
// entry's last, which an editor may have trimmed as padding when blank.
void checkEntryField(const text::SjisColumns& line, int start, int width, text::FieldForm form, bool last) {
    const std::string_view cut = line.cut(start, width);
    const long end = start + width - 1;
    const long length = static_cast<long>(line.charCount());
    if (length >= end && !text::plainDigits(cut, form.kind).empty()) return;
    const text::FieldRead f = text::readField(cut, form, length < end);
    if (f.state == text::FieldState::Cut || f.state == text::FieldState::Damaged ||
        (f.state == text::FieldState::Blank && length < end && !last))
        refuseField(f, cut, start, end, length);
}

// Columns 1-3 of a record line: its kind, the one text among the record columns.
constexpr int kRecordKindWidth = 3;

// Reference k of a continuation line: mesh code, signed link number, flag (CutReference's columns).
void checkReference(const text::SjisColumns& line, int k) {
    static constexpr text::FieldForm kSignedNumber{text::FieldKind::Number, true, false};
    checkEntryField(line, 14 * k + 1, 6, text::kCodeField, false);
    checkEntryField(line, 14 * k + 7, 6, kSignedNumber, false);
    checkEntryField(line, 14 * k + 13, 2, text::kNumberField, true);
}

// A coordinate (8 columns): nearly always blanks and digits filling the field, read in one step.
std::int64_t coordinate(const text::SjisColumns& line, int start) {
    const std::string_view cut = line.cut(start, 8);
    if (cut.size() == 8 && cut.find('+') == std::string_view::npos)
        if (const auto v = text::plainWholeNumber(cut); v && *v >= 0) return *v;
    return geometryNumber(line, start, 8);
}

// The count of a record's vertices or references.
std::int32_t recordCount(std::string_view line, const RecordColumn& column) {
    return static_cast<std::int32_t>(geometryNumber(text::SjisColumns(line), column.start, column.width));
}

bool guarded(const char* procedure, const std::function<void()>& body) {
    return RunRecordReader(std::string("Error: ModLine (ModLine ") + procedure + ")", body);
}

// Reads the continuation lines of a record of n entries from InFileNo. Entry k (0-4) of each line gets
// the next running number and goes to `store` with whether the count states it (the last line states
// fewer than five); `store` gives false where the line stops, the number then having counted that
// position too, and the next line is read all the same. A record line among them throws
// RecordInPlaceOfContinuation; a NUL byte in one refuses the file.
template <class Store>
void readContinuationLines(std::int32_t n, Store&& store) {
    std::int16_t number = 0;
    std::string cont;
    for (std::int32_t i = 0, count = ContinuationLineCount(n); i < count; ++i) {
        ReadInputLine(cont);
        if (IsRecordLine(cont)) throw RecordInPlaceOfContinuation{};
        velmora::modCommon::ChkRecordNul(cont);
        const text::SjisColumns columns(cont);
        const std::int32_t stated = std::min<std::int32_t>(5, n - 5 * i);
        for (int k = 0; k < 5; ++k)
            if (!store(columns, k, k < stated, incremented(number))) break;
    }
}

// The selected row's ledger items, decoded once per file.
struct LedgerItem {
    std::string name;  // UTF-8 field name
    bool text;         // the type name contains "Text" (exact case)
    long start, width;
};
std::vector<LedgerItem>& ledgerItems() {
    static std::vector<LedgerItem> items;
    return items;
}

void prepareLedgerItems() {
    auto& s = conversionState();
    const velmora::LayerDef& layer = velmora::layerRow(s.LineLayers, s.SelectedIndex);
    std::vector<LedgerItem>& items = ledgerItems();
    items.clear();
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i)
        items.push_back({text::fromCp932(layer.ItemName.at(i)), layer.ItemType.at(i).find("Text") != std::string::npos,
                         layer.ItemStart.at(i), layer.ItemWidth.at(i)});
}

}  // namespace

std::string_view AsStored(std::string_view cut) { return cut.data() ? cut : std::string_view("", 0); }

void StoreColumns(Appender& a, std::string_view line, std::span<const RecordColumn> columns) {
    const text::SjisColumns cuts(line);
    // A file cut inside the record's first column is refused (ChkRecordLength); columns past the end of a
    // whole line are blank and stored by their rules.
    if (!columns.empty()) {
        const RecordColumn& first = *std::min_element(columns.begin(), columns.end(),
                                                      [](const RecordColumn& a, const RecordColumn& b) { return a.start < b.start; });
        velmora::modCommon::ChkRecordLength(cuts.charCount(), static_cast<long>(first.start) + first.width - 1);
    }
    for (const RecordColumn& c : columns) {
        // Every column after the record kind holds a number or code of digits (right-aligned): one whose
        // digits stand among what no number holds, or that the line ends inside, was damaged or cut, and
        // stored as it reads ("5+3920" as 53920, "20.003" as 20) it would join the record to another.
        if (c.start > kRecordKindWidth) checkEntryField(cuts, c.start, c.width, text::kNumberField, true);
        const std::string_view cut = cuts.cut(c.start, c.width);
        switch (c.rule) {
            case StoreRule::AsRead: a.set(c.field, AsStored(cut)); break;
            case StoreRule::WhenNumeric: a.setIfNumeric(c.field, cut); break;
            case StoreRule::NumericElseZero:
                if (!a.setIfNumeric(c.field, cut)) a.set(c.field, 0);
                break;
        }
    }
}

bool RunRecordReader(const std::string& title, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const RunTimeError& e) {
        ui::showRunTimeError(e, title);
        return false;
    } catch (const RecordInPlaceOfContinuation&) {
        ShowFileFormatMessage();
        return false;
    }
}

void AppendNodeRecord(std::string_view line, Appender& nodes) {
    nodes.newRow();
    StoreColumns(nodes, line, NodeColumns());
    nodes.save();
}

void AppendLinkRecord(std::string_view line, Appender& links, LinkVertexStore& vertices) {
    auto& s = conversionState();
    const std::int32_t n = recordCount(line, kLinkVertexCountColumn);
    links.newRow();
    StoreColumns(links, line, LinkColumns());
    const std::int32_t linkIdx = incremented(s.LinkIdxCounter[0]);
    links.set("LinkIdx", linkIdx);
    links.set("使用フラグ1", 0);
    links.set("使用フラグ2", 0);
    links.save();

    // The points go to the store under this link's LinkIdx, in reading order. Their running number is
    // stored nowhere, but it still counts each position, so a link of more points than it holds ends in
    // its overflow error as it always did. Every point the count states must stand whole in its line; a
    // blank X beyond them ends the last line's points, and one more point there is read as before.
    vertices.beginLink(linkIdx);
    readContinuationLines(n, [&](const text::SjisColumns& cont, int k, bool stated, std::int16_t) {
        const int x = 16 * k + 1;
        if (!stated && text::trimBlanks(cont.cut(x, 8)).empty()) return false;
        const std::int64_t px = coordinate(cont, x);
        vertices.add(px, coordinate(cont, x + 8));
        return true;
    });
}

void AppendReferencingRecord(std::string_view line, std::span<const RecordColumn> columns,
                             const RecordColumn& countColumn, Appender& rows, Appender& references) {
    auto& s = conversionState();
    const std::int32_t n = recordCount(line, countColumn);
    rows.newRow();
    StoreColumns(rows, line, columns);
    const std::int32_t linkIdx = incremented(s.LinkIdxCounter[1]);
    rows.set("LinkIdx", linkIdx);
    rows.save();

    // A reference the count states is refused where the line ends before it or inside a code or number
    // begun, or where a digit stands among what no such field holds; a mesh code of blanks or of no
    // digits leaves the line as it always did.
    readContinuationLines(n, [&](const text::SjisColumns& cont, int k, bool stated, std::int16_t referenceNo) {
        const ReferenceColumns r = CutReference(cont, k);
        if (stated) checkReference(cont, k);
        if (!text::isNumeric(r.mesh)) return false;
        references.newRow();
        references.set("LinkIdx", linkIdx);
        references.set("リンク番号", referenceNo);
        references.set("メッシュコード", r.mesh);
        references.set("番号", r.number);
        references.set("フラグ", r.flag);
        references.save();
        return true;
    });
}

void RefuseStrayContinuationLine(std::string_view line) {
    if (StartsLikeContinuationLine(line) && !IsRecordLine(line))
        refuse("入力ファイル " + text::positionText(here()) +
               "はどのレコードにも属さない継続行です（前のレコードに記載の中間点または参照の数が、続く行と合いません）。");
}

bool LoadRecordLines(velmora::db::Database& db, double maximum, const RecordDispatch& record) {
    auto& s = conversionState();
    velmora::progress::setMaximum(maximum);
    velmora::progress::setCaption("初期処理中・・・");
    velmora::progress::setVisible(true);
    ui::service().yield();

    velmora::db::Transaction transaction(db);
    text::LineReader& in = s.InFileNo.file();
    std::string line;
    while (in.next(line)) {
        // A NUL byte anywhere in a record line refuses it here, once for every reader of its kind: in its
        // kind columns it would pass the record over as one of no kind, in a ledger's text cut the text.
        velmora::modCommon::ChkRecordNul(line);
        if (!record(RecordKind(line), line)) return false;
        velmora::progress::step();
    }
    transaction.commit();

    s.InFileNo.close();
    velmora::progress::fill();
    velmora::progress::setVisible(false);
    return true;
}

bool SetLineTextToTbl_Node(std::string_view line, Appender& nodes) {
    return guarded("SetLineTextToTbl_Node", [&] {
        if (conversionState().SelectedIndex != kRailwayRow) return AppendNodeRecord(line, nodes);
        nodes.newRow();
        StoreColumns(nodes, line, NodeColumns());
        nodes.set(kNodeStartMeshColumn.field, CharColumns(line, kNodeStartMeshColumn.start, kNodeStartMeshColumn.width));
        nodes.save();
    });
}

bool SetLineTextToTbl_Link(std::string_view line, Appender& links, LinkVertexStore& vertices) {
    return guarded("SetLineTextToTbl_Link", [&] { AppendLinkRecord(line, links, vertices); });
}

bool SetLineTextToTbl_Line(std::string_view line, Appender& lines, Appender& references) {
    return guarded("SetLineTextToTbl_Line",
                   [&] { AppendReferencingRecord(line, LineColumns(), kLineReferenceCountColumn, lines, references); });
}

bool SetLineTextToTbl_Area(std::string_view line, Appender& ledger) {
    try {
        ledger.newRow();
        StoreColumns(ledger, line, LineLedgerColumns());
        for (const LedgerItem& item : ledgerItems()) {
            const std::string_view cut = velmora::modCommon::MidByteSjis(line, item.start, item.width);
            if (item.text) ledger.set(item.name, AsStored(cut));
            else ledger.setIfNumeric(item.name, cut);
        }
        ledger.save();
        return true;
    } catch (const RunTimeError& e) {
        // The first record of an attribute number is the one kept; later ones are dropped silently.
        if (e.number() == velmora::err::DuplicateKey) return true;
        ui::showRunTimeError(e, "Error: ModLine (ModLine SetLineTextToTbl_Area)");
        return false;
    }
}

bool SetLineTextToTbl_LinkD(std::string_view line, Appender& roadLedger) {
    return guarded("SetLineTextToTbl_LinkD", [&] {
        roadLedger.newRow();
        StoreColumns(roadLedger, line, RoadLedgerColumns());
        for (const ByteColumn& c : RoadLedgerNameColumns()) {
            const std::string_view name = text::trimBlanks(velmora::modCommon::MidByteSjis(line, c.start, c.width));
            if (!name.empty()) roadLedger.set(c.field, name);
        }
        roadLedger.save();
    });
}

bool SetLineTextToTbl_NodeD(std::string_view line, Appender& stationLedger) {
    return guarded("SetLineTextToTbl_NodeD", [&] {
        stationLedger.newRow();
        StoreColumns(stationLedger, line, StationLedgerColumns());
        stationLedger.set(kStationNameColumn.field,
                          AsStored(text::trimBlanks(CharColumns(line, kStationNameColumn.start, kStationNameColumn.width))));
        stationLedger.save();
    });
}

bool SetLineTextToTbl(velmora::db::Database& db, const std::string& path) {
    auto& s = conversionState();
    try {
        s.InFileNo.open(path);
        std::int16_t skip = 0;
        if (!SetLineTextToTbl_Hed(skip)) return false;
        if (skip == 1) {
            s.InFileNo.close();
            return true;
        }

        const int row = s.SelectedIndex;
        Appender& nodes = db.appender("ノードデータ");
        Appender& links = db.appender("リンクデータ");
        LinkVertexStore& vertices = linkVertexStore(db);
        Appender& lines = db.appender("ラインデータ");
        lines.writeInGroups();  // keyed by LinkIdx, which the loader numbers
        Appender& references = db.appender("ラインリンクデータ");
        Appender& ledger = db.appender("台帳データ");
        ledger.dropRepeatedKeys();  // the first record of an attribute number is the one kept
        Appender* roadLedger = row == kRoadRow ? &db.appender("リンク台帳データ") : nullptr;
        Appender* stationLedger = row == kRailwayRow ? &db.appender("ノード台帳データ") : nullptr;
        prepareLedgerItems();

        // Ledger files ("_台" anywhere in the path) count their ledger records, held in place 3.
        const bool ledgerFile = path.find("_台") != std::string::npos;
        StatedPartCounts parts(s.HedCountsStated);
        const bool loaded = LoadRecordLines(
            db, ledgerFile ? s.HedCounts[2] : s.HedCounts[0], parts.counting([&](std::string_view kind, std::string_view line) {
                RefuseStrayContinuationLine(line);
                if (kind == "N") return SetLineTextToTbl_Node(line, nodes);
                if (kind == "L") return SetLineTextToTbl_Link(line, links, vertices);
                if (kind == "S") return SetLineTextToTbl_Line(line, lines, references);
                if (kind == "DS") return SetLineTextToTbl_Area(line, ledger);
                if (kind == "DL" && roadLedger) return SetLineTextToTbl_LinkD(line, *roadLedger);
                if (kind == "DP" && stationLedger) return SetLineTextToTbl_NodeD(line, *stationLedger);
                return true;
            }));
        if (loaded) parts.check(path);
        return loaded;
    } catch (const RunTimeError& e) {
        s.InFileNo.closeQuietly();
        ui::showRunTimeError(e, "Error: ModLine (ModLine SetLineTextToTbl)");
        return false;
    }
}

}  // namespace ModLine
