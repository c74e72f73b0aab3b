#include "convert/line/LineLoader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionRoutines.h"
#include "convert/core/ConversionState.h"
#include "convert/core/RecordFields.h"
#include "convert/core/RunningNumber.h"
#include "convert/line/LineDb.h"
#include "convert/line/LineHeader.h"
#include "convert/line/LineInput.h"
#include "convert/line/LineLoaderSteps.h"
#include "convert/line/LineRecordIds.h"
#include "convert/line/LineRecords.h"
#include "convert/line/LinkVertexStore.h"
#include "convert/line/RecordOrigins.h"
#include "convert/line/StatedPartCounts.h"
#include "platform/db/Database.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Transaction.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/FieldReading.h"
#include "platform/text/LineReader.h"
#include "platform/text/RecordLayout.h"
#include "platform/text/Sjis.h"
#include "platform/ui/UiService.h"

namespace ModLine {

using velmora::RunTimeError;
using velmora::conversionState;
using velmora::db::Appender;
namespace ui = velmora::ui;
namespace text = velmora::text;

namespace {

// Where reading stands (the line just read), which the refusals below name.
text::ReadPosition here() {
    const auto at = text::lastReadPosition();
    return at ? *at : text::ReadPosition{};
}

// The number of the line just read from InFileNo, as here() names it, without copying the file's path:
// every record asks for it.
long lineJustRead() { return conversionState().InFileNo.file().lineNumber(); }

[[noreturn]] void refuse(const std::string& why) { throw RunTimeError(velmora::err::InputRefused, why); }


// The count of a record's continuation entries (vertices, references): six digits, there as the layout says.
std::int32_t entryCount(const text::RecordReading& reading, const RecordTable& table) {
    return static_cast<std::int32_t>(reading.wholeNumber(static_cast<std::size_t>(table.countField)));
}

// The reading kept for a record table (a line or an area record) for the whole run: a reading made per
// record was an allocation per record.
text::RecordReading& readingOf(const RecordTable& table) {
    static std::vector<std::pair<const RecordTable*, std::unique_ptr<text::RecordReading>>> readings;
    for (auto& [kept, reading] : readings)
        if (kept == &table) return *reading;
    return *readings.emplace_back(&table, std::make_unique<text::RecordReading>(table.layout)).second;
}

// A reader's body as RunRecordReader runs it, the box's title made only when a box is shown: built for
// every record (and the body wrapped in a std::function), it cost an allocation or two per record.
template <class Title, class Body>
bool runReader(Title&& title, Body&& body) {
    try {
        body();
        return true;
    } catch (const RunTimeError& e) {
        ui::showRunTimeError(e, title());
        return false;
    } catch (const RecordInPlaceOfContinuation&) {
        ShowFileFormatMessage();
        return false;
    }
}

template <class Body>
bool guarded(const char* procedure, Body&& body) {
    return runReader([procedure] { return std::string("Error: ModLine (ModLine ") + procedure + ")"; },
                     std::forward<Body>(body));
}

// Reads the continuation lines of a record of n entries from InFileNo, each read against `layout` with
// the fields of the entries its count states (`perEntry` fields each; the last line states fewer than five,
// and anything after them is damage). Entry k (0-4) of each line gets the next running number and goes to
// `store`, which gives false where the line stops (the number then having counted that position too). A
// record line among them throws RecordInPlaceOfContinuation.
// `digest`, when given, takes each line.
template <class Store>
void readContinuationLines(std::int32_t n, text::RecordReading& reading, int perEntry, Store&& store,
                           RecordDigest* digest = nullptr) {
    std::int16_t number = 0;
    static std::string cont;  // kept from record to record: a line of its own was an allocation per record
    for (std::int32_t i = 0, count = ContinuationLineCount(n); i < count; ++i) {
        ReadInputLine(cont);
        if (!KindOf(cont).empty()) throw RecordInPlaceOfContinuation{};
        if (digest) digest->add(cont);
        const std::int32_t stated = std::min<std::int32_t>(5, n - 5 * i);
        ReadRecord(reading, cont, static_cast<std::size_t>(stated * perEntry));
        for (int k = 0; k < stated; ++k)
            if (!store(k, incremented(number))) break;
    }
}

// The selected row's ledger items, decoded once per file, and the "DS" reading over them.
struct LedgerItem {
    std::string name;  // UTF-8 field name
    bool text;         // the type name contains "Text" (exact case)
};
struct LineLedger {
    std::vector<LedgerItem> items;
    std::unique_ptr<text::RecordReading> reading;
    long itemsEnd = 0;  // the last column of the leading columns and the items
    // The file whose ledger records keep the length a shorter one ending in a blank lost bytes of, and
    // whether that length was looked up (at the file's first ledger record).
    std::string path;
    bool lengthKnown = false;
    // The first record of the file holding data after its items: its line and the column the data starts.
    std::optional<std::pair<long, long>> dataAfterItems;
};
LineLedger& lineLedger() {
    static LineLedger ledger;
    return ledger;
}

// `path`: the file whose ledger records keep the length a shorter one ending in a blank lost bytes of.
void prepareLedgerItems(const std::string& path) {
    auto& s = conversionState();
    const velmora::LayerDef& layer = velmora::layerRow(s.LineLayers, s.SelectedIndex);
    LineLedger& ledger = lineLedger();
    ledger.items.clear();
    for (std::size_t i = 1; i <= static_cast<std::size_t>(layer.ItemCount); ++i)
        ledger.items.push_back({text::fromCp932(layer.ItemName.at(i)), layer.ItemType.at(i).find("Text") != std::string::npos});
    ledger.reading = std::make_unique<text::RecordReading>(LineLedgerLayout(), LineLedgerFields(layer));
    ledger.path = path;
    ledger.lengthKnown = false;
    ledger.itemsEnd = 0;
    for (const text::LayoutField& f : ledger.reading->layout().fields) ledger.itemsEnd = std::max(ledger.itemsEnd, f.end());
    ledger.dataAfterItems.reset();
}

// Notes where a ledger record that matched its layout holds data after the catalogue's items, the first
// time in the file: bytes a sound record may carry, unless its part of the file falls short of its count.
void noteDataAfterItems(std::string_view line) {
    LineLedger& l = lineLedger();
    if (l.dataAfterItems) return;
    const std::size_t data = line.find_last_not_of(" \t") + 1;
    if (static_cast<long>(data) <= l.itemsEnd) return;
    const std::size_t first = line.find_first_not_of(" \t", static_cast<std::size_t>(l.itemsEnd));
    const auto at = text::lastReadPosition();
    l.dataAfterItems = std::pair<long, long>{at ? at->line : 0, static_cast<long>(first) + 1};
}

}  // namespace

text::StatedLineWidth& FileLineWidth() {
    static text::StatedLineWidth width(0);
    return width;
}

void ReadRecord(text::RecordReading& reading, std::string_view line, std::size_t fieldCount) {
    // A record whose layout states its length is held to it (up to the stated width, padding alone past
    // it); the header's width limits the others, the ledgers whose items the catalogue places, where the
    // file's records keep within it.
    const long stated = conversionState().HedFields.Number;
    if (reading.layout().length > 0 || fieldCount != text::RecordReading::kAllFields) {
        if (!reading.read(line, stated, fieldCount)) refuse(reading.faultText());
        return;
    }
    // The limit weighs the record's data length against the stated width alone, and names only a record
    // past it: bytes within the width are characters within it, so only a longer record is counted by
    // character, and only its position (a copy of the path) is made.
    static const text::ReadPosition unnamed;
    const std::size_t dataBytes = line.find_last_not_of(" \t") + 1;
    const bool past = static_cast<long>(dataBytes) > stated;
    const long data = static_cast<long>(past ? text::sjisCharCount(line.substr(0, dataBytes)) : dataBytes);
    const long limit = FileLineWidth().limitFor(past ? here() : unnamed, data);
    if (!reading.read(line, limit, fieldCount)) refuse(reading.faultText());
}

void SkipLedgerLines(std::int64_t lineCount, std::int64_t read) {
    std::string further;
    for (std::int64_t i = read; i < lineCount; ++i) {
        ReadInputLine(further);
        if (!KindOf(further).empty()) throw RecordInPlaceOfContinuation{};
        velmora::modCommon::ChkRecordNul(further);
    }
}

std::string_view AsStored(std::string_view cut) { return cut.data() ? cut : std::string_view("", 0); }

void StoreColumns(Appender& a, const text::RecordReading& reading, std::span<const StoreRule> rules) {
    const auto fields = reading.layout().fields;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::string_view field = fields[i].name;
        const text::FieldRead& read = reading.field(i);
        // A number the reading judged is stored as the value it read, whatever the rule (a value is
        // numeric): the database does not read its text again. Past 15 digits the text's reading rounds
        // through a double, as the database's conversion does.
        if (read.state == text::FieldState::Value && fields[i].kind != text::ValueKind::Text && read.value.size() <= 15) {
            a.setNumber(field, reading.wholeNumber(i), read.bytes);
            continue;
        }
        const std::string_view cut = read.bytes;
        switch (rules[i]) {
            case StoreRule::AsRead: a.set(field, AsStored(cut)); break;
            case StoreRule::WhenNumeric: a.setIfNumeric(field, cut); break;
            case StoreRule::NumericElseZero:
                if (!a.setIfNumeric(field, cut)) a.set(field, 0);
                break;
        }
    }
}

bool RunRecordReader(const std::string& title, const std::function<void()>& body) {
    return runReader([&] { return title; }, body);
}

void AppendNodeRecord(std::string_view line, Appender& nodes, NodeRow row) {
    static text::RecordReading node(NodeRecord().layout);
    ReadRecord(node, line);
    RecordDigest digest;
    digest.add(line);
    if (!lineRecordIds().first(LineRecordIds::Kind::Node, node.field(kNodeMeshField).bytes,
                               node.field(kNodeSerialField).bytes, digest.value(), lineJustRead()))
        return;
    nodes.newRow();
    StoreColumns(nodes, node, NodeRecord().rules);
    if (row == NodeRow::Judged) return;
    if (row == NodeRow::SavedWithStartMesh) nodes.set(kNodeStartMeshField, AsStored(node.field(kNodeMeshField).bytes));
    nodes.save();
}

void AppendLinkRecord(std::string_view line, Appender& links, LinkVertexStore& vertices) {
    auto& s = conversionState();
    static text::RecordReading link(LinkRecord().layout);
    static text::RecordReading vertexLine(VertexLine());
    ReadRecord(link, line);
    const long firstLine = lineJustRead();
    const std::int32_t n = entryCount(link, LinkRecord());

    // Every point the count states stands whole in its line, and none stands after them: a point more than
    // the count is a count the file does not hold. The points are read before anything is stored, so that
    // a link given again byte for byte leaves nothing behind.
    static std::vector<std::pair<std::int64_t, std::int64_t>> points;
    points.clear();
    RecordDigest digest;
    digest.add(line);
    readContinuationLines(n, vertexLine, kFieldsPerVertex, [&](int k, std::int16_t) {
        points.emplace_back(vertexLine.wholeNumber(static_cast<std::size_t>(2 * k)),
                            vertexLine.wholeNumber(static_cast<std::size_t>(2 * k + 1)));
        return true;
    }, &digest);
    if (!lineRecordIds().first(LineRecordIds::Kind::Link, link.field(kLinkMeshField).bytes,
                               link.field(kLinkSerialField).bytes, digest.value(), firstLine))
        return;

    links.newRow();
    StoreColumns(links, link, LinkRecord().rules);
    const std::int32_t linkIdx = incremented(s.LinkIdxCounter[0]);
    links.set("LinkIdx", linkIdx);
    links.set("使用フラグ1", 0);
    links.set("使用フラグ2", 0);
    links.save();
    // The points go to the store under this link's LinkIdx, in reading order.
    vertices.beginLink(linkIdx);
    for (const auto& [x, y] : points) vertices.add(x, y);
}

void AppendReferencingRecord(std::string_view line, const RecordTable& table, Appender& rows, Appender& references) {
    auto& s = conversionState();
    static text::RecordReading referenceLine(ReferenceLine());
    text::RecordReading& record = readingOf(table);
    ReadRecord(record, line);
    const long firstLine = lineJustRead();
    const std::int32_t n = entryCount(record, table);

    // The references are read before anything is stored, as a link's points are: a record given again
    // byte for byte leaves nothing behind, and one given again with another reference refuses the file.
    struct Reference {
        std::int16_t number;
        std::string mesh, link, flag;  // a few digits each: kept in place, no allocation
    };
    static std::vector<Reference> read;
    std::size_t count = 0;
    RecordDigest digest;
    digest.add(line);
    // A mesh code of blanks leaves the reference out, as it always did (the layout refuses a line that ends
    // before a stated reference's number).
    readContinuationLines(n, referenceLine, kFieldsPerReference, [&](int k, std::int16_t referenceNo) {
        const std::size_t first = static_cast<std::size_t>(kFieldsPerReference * k);
        const text::FieldRead& mesh = referenceLine.field(first);
        if (mesh.state != text::FieldState::Value) return false;
        if (count == read.size()) read.emplace_back();
        Reference& r = read[count++];
        r.number = referenceNo;
        r.mesh.assign(mesh.bytes);
        r.link.assign(referenceLine.field(first + 1).bytes);
        r.flag.assign(AsStored(referenceLine.field(first + 2).bytes));
        return true;
    }, &digest);
    // A line is known by its start node's mesh code and its serial, an area by its serial.
    const bool isLine = &table == &LineRecord();
    const std::string_view mesh = isLine ? record.field(kLineStartMeshField).bytes : std::string_view();
    const std::string_view serial = record.field(isLine ? kLineSerialField : kAreaSerialField).bytes;
    if (!lineRecordIds().first(isLine ? LineRecordIds::Kind::Line : LineRecordIds::Kind::Area, mesh, serial,
                               digest.value(), firstLine))
        return;

    rows.newRow();
    StoreColumns(rows, record, table.rules);
    const std::int32_t linkIdx = incremented(s.LinkIdxCounter[1]);
    rows.set("LinkIdx", linkIdx);
    rows.save();
    for (std::size_t i = 0; i < count; ++i) {
        const Reference& r = read[i];
        references.newRow();
        references.set("LinkIdx", linkIdx);
        references.set("リンク番号", r.number);
        references.set("メッシュコード", r.mesh);
        references.set("番号", r.link);
        references.set("フラグ", r.flag);
        references.save();
    }
}

bool RefuseNonRecordLine(std::string_view line) {
    if (line.empty()) return true;
    if (StartsLikeContinuationLine(line))
        refuse("入力ファイル " + text::positionText(here()) +
               "はどのレコードにも属さない継続行です（前のレコードに記載の中間点または参照の数が、続く行と合いません）。");
    refuse(text::notRecordText(here(), text::sjisByteCut(line, 1, 3)));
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
        if (!record(KindOf(line), line)) return false;
        velmora::progress::step();
    }
    transaction.commit();

    s.InFileNo.close();
    velmora::progress::fill();
    velmora::progress::setVisible(false);
    return true;
}

// Only the railway item's station writers read nodes back. For any other line item a node is judged whole
// and by the table's rules like every record, and its row is not written: a third of a line file's rows,
// which nothing would read.
bool SetLineTextToTbl_Node(std::string_view line, Appender& nodes) {
    const NodeRow row = conversionState().SelectedIndex == kRailwayRow ? NodeRow::SavedWithStartMesh : NodeRow::Judged;
    return guarded("SetLineTextToTbl_Node", [&] { AppendNodeRecord(line, nodes, row); });
}

bool SetLineTextToTbl_Link(std::string_view line, Appender& links, LinkVertexStore& vertices) {
    return guarded("SetLineTextToTbl_Link", [&] { AppendLinkRecord(line, links, vertices); });
}

bool SetLineTextToTbl_Line(std::string_view line, Appender& lines, Appender& references) {
    return guarded("SetLineTextToTbl_Line", [&] { AppendReferencingRecord(line, LineRecord(), lines, references); });
}

bool SetLineTextToTbl_Area(std::string_view line, Appender& ledger) {
    try {
        LineLedger& l = lineLedger();
        text::RecordReading& ds = *l.reading;
        if (!l.lengthKnown) {
            // No line before this one is a ledger record: the look over the file starts here, and the lines
            // before it are read once.
            ds.setFullLength(text::keptLength(l.path, LineLedgerLayout(), conversionState().InFileNo.file().lineStart()));
            l.lengthKnown = true;
        }
        ReadRecord(ds, line);
        noteDataAfterItems(line);
        ledger.newRow();
        StoreColumns(ledger, ds, LineLedgerRules());
        const std::size_t leading = LineLedgerRules().size();
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            const text::FieldRead& item = ds.field(leading + i);
            if (l.items[i].text) ledger.set(l.items[i].name, AsStored(item.bytes));
            else ledger.setIfNumeric(l.items[i].name, item.bytes);
        }
        SkipLedgerLines(ds.wholeNumber(kLedgerLineCountField));
        ledger.save();
        return true;
    } catch (const RunTimeError& e) {
        // The first record of an attribute number is the one kept; later ones are dropped silently.
        if (e.number() == velmora::err::DuplicateKey) return true;
        ui::showRunTimeError(e, "Error: ModLine (ModLine SetLineTextToTbl_Area)");
        return false;
    } catch (const RecordInPlaceOfContinuation&) {
        ShowFileFormatMessage();
        return false;
    }
}

bool SetLineTextToTbl_LinkD(std::string_view line, Appender* roadLedger) {
    return guarded("SetLineTextToTbl_LinkD", [&] {
        static text::RecordReading dl(RoadLedgerRecord().layout);
        ReadRecord(dl, line);
        SkipLedgerLines(dl.wholeNumber(kLedgerLineCountField));
        if (!roadLedger) return;
        roadLedger->newRow();
        constexpr std::size_t kNames = 4;  // 路線名, 線名, 通称 follow the leading columns and 道路種別CD
        StoreColumns(*roadLedger, dl, RoadLedgerRecord().rules.first(kNames));
        for (std::size_t i = kNames; i < dl.layout().fields.size(); ++i) {
            const std::string_view name = text::trimBlanks(dl.field(i).bytes);
            if (!name.empty()) roadLedger->set(dl.layout().fields[i].name, name);
        }
        roadLedger->save();
    });
}

bool SetLineTextToTbl_NodeD(std::string_view line, Appender* stationLedger) {
    return guarded("SetLineTextToTbl_NodeD", [&] {
        static text::RecordReading dp(StationLedgerRecord().layout);
        ReadRecord(dp, line);
        SkipLedgerLines(dp.wholeNumber(kLedgerLineCountField));
        if (!stationLedger) return;
        stationLedger->newRow();
        constexpr std::size_t kName = 3;
        StoreColumns(*stationLedger, dp, StationLedgerRecord().rules.first(kName));
        stationLedger->set(dp.layout().fields[kName].name, AsStored(text::trimBlanks(dp.field(kName).bytes)));
        stationLedger->save();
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
        prepareLedgerItems(path);

        // Ledger files ("_台" anywhere in the path) count their ledger records, held in place 3.
        const bool ledgerFile = path.find("_台") != std::string::npos;
        StatedPartCounts parts(s.HedCountsStated);
        const LineRecordIds::Scope ids(path);
        RecordOrigins& origins = recordOrigins(db);
        origins.startFile(path);
        // A link or line record the reader stored (a repeat is not) takes the next number of its counter.
        const auto numbered = [&](RecordOrigins::Kind kind, const std::int32_t& counter, auto&& read) {
            const std::int32_t before = counter;
            const long at = s.InFileNo.file().lineNumber();
            if (!read()) return false;
            if (counter != before) origins.add(kind, counter, at);
            return true;
        };
        const bool loaded = LoadRecordLines(
            db, ledgerFile ? s.HedCounts[2] : s.HedCounts[0], parts.counting([&](std::string_view kind, std::string_view line) {
                if (kind == "N") return SetLineTextToTbl_Node(line, nodes);
                if (kind == "L")
                    return numbered(RecordOrigins::Kind::Link, s.LinkIdxCounter[0],
                                    [&] { return SetLineTextToTbl_Link(line, links, vertices); });
                if (kind == "S")
                    return numbered(RecordOrigins::Kind::Line, s.LinkIdxCounter[1],
                                    [&] { return SetLineTextToTbl_Line(line, lines, references); });
                if (kind == "DS") return SetLineTextToTbl_Area(line, ledger);
                // The road and station ledgers of other items are records of the format all the same.
                if (kind == "DL") return SetLineTextToTbl_LinkD(line, roadLedger);
                if (kind == "DP") return SetLineTextToTbl_NodeD(line, stationLedger);
                return guarded("SetLineTextToTbl", [&] { RefuseNonRecordLine(line); });
            }));
        if (loaded) {
            if (const auto& after = lineLedger().dataAfterItems) parts.checkJoined(path, "DS", after->first, after->second);
            parts.check(path);
            if (parts.ledgerLinesShort()) origins.noteLostLedgerLines();
            lineRecordIds().endFile();
        }
        return loaded;
    } catch (const RunTimeError& e) {
        s.InFileNo.closeQuietly();
        ui::showRunTimeError(e, "Error: ModLine (ModLine SetLineTextToTbl)");
        return false;
    }
}

}  // namespace ModLine
