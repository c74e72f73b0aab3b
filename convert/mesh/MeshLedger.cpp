#include "convert/mesh/MeshLedger.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "convert/core/ConversionState.h"
#include "convert/mesh/MeshRecordLayout.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "platform/text/RecordLayout.h"
#include "platform/ui/UiService.h"

namespace ModMesh {

namespace db = velmora::db;
namespace text = velmora::text;
using velmora::conversionState;

namespace {

std::vector<LedgerEntry> forestEntries() {
    std::vector<LedgerEntry> e;
    for (int n = 1; n <= 5; ++n) e.push_back({n, 10 + 4 * (n - 1), 20 + 7L * (n - 1), 7});
    return e;
}

std::vector<LedgerEntry> lakeEntries() {
    std::vector<LedgerEntry> e{{1, 2, 21, 6}};
    for (int k = 4; k <= 12; ++k) e.push_back({k - 2, k, 6L * k + 10, 6});
    return e;
}

// Columns of table DM per kind: the key first, then the joined values in value order.
constexpr const char* kForestColumns[] = {"台帳番号", "ＮＯ1", "ＮＯ2", "組織コード", "部局", "面積", "口座名", "口座所在地"};
constexpr const char* kLakeColumns[] = {"湖沼コード", "湖沼名", "水面標高", "最大水深"};
// The forest ledger line's numbers (start, width), in the order of its columns.
constexpr long kForestNumbers[6][2] = {{4, 7}, {14, 3}, {17, 1}, {18, 3}, {21, 6}, {27, 10}};

using enum text::ValueKind;

// The ledger lines as their layouts declare them: the forest's numbers in the order of its columns, the
// lake's code, name and two numbers. Each holds every number of its row, right-aligned, the last one
// (forest: 面積, lake: 最大水深) closing it: a line that ends sooner was cut at a field's edge, and its row
// would read the numbers it lacks as 0. Column 3 and the columns between the key and the next field are
// not read.
constexpr std::array<text::LayoutField, 6> kForestFields{{
    {kForestColumns[0], kForestNumbers[0][0], kForestNumbers[0][1], Number, true},
    {kForestColumns[1], kForestNumbers[1][0], kForestNumbers[1][1], Number, true},
    {kForestColumns[2], kForestNumbers[2][0], kForestNumbers[2][1], Number, true},
    {kForestColumns[3], kForestNumbers[3][0], kForestNumbers[3][1], Number, true},
    {kForestColumns[4], kForestNumbers[4][0], kForestNumbers[4][1], Number, true},
    {kForestColumns[5], kForestNumbers[5][0], kForestNumbers[5][1], Number, true},
}};
constexpr long kForestLineEnd = 36;
const text::RecordLayout kForestLine{"DM", 1, 2, kForestLineEnd, kForestFields, text::LayoutCut::Byte, true};

constexpr std::array<text::LayoutField, 4> kLakeFields{{
    {kLakeColumns[0], 4, 8, Number, true},
    {kLakeColumns[1], 15, 32, Text},
    {kLakeColumns[2], 47, 4, Number, true},
    {kLakeColumns[3], 51, 3, Number, true},
}};
constexpr long kLakeLineEnd = 53;
const text::RecordLayout kLakeLine{"DM", 1, 2, kLakeLineEnd, kLakeFields, text::LayoutCut::Byte, true};

// A number of the ledger line as read; blank (or no digit at all) reads 0.
std::int64_t number(const text::RecordReading& line, std::size_t field) {
    const text::FieldRead& f = line.field(field);
    const std::string_view digits = f.state == text::FieldState::Value ? f.bytes : std::string_view();
    std::int64_t value = 0;
    return digits.empty() || !text::readPlainWholeNumber(digits, value) ? text::leadingNumber(digits) : value;
}

// An empty name or address line is stored as a single blank.
std::string_view notEmpty(std::string_view line) { return line.empty() ? std::string_view(" ") : line; }

// The line after a forest ledger block (a "DM" line, its account name and address) is empty, another
// block or a mesh record. An empty line among a block's lines reads as an empty name or address (a
// blank name is sound) and shifts the block's last line out of it: that line then stands here, and the
// block would hold another ledger's values. Such a line refuses the job naming file and line.
void refuseStrayLine(std::string_view line, const text::LineReader& in) {
    if (line.empty() || line.front() == 'M' || line.rfind("DM", 0) == 0) return;
    throw velmora::RunTimeError(velmora::err::InputRefused,
                                "入力ファイル " + text::positionText({in.path(), in.lineNumber()}) +
                                    "は台帳レコード（DM）の口座名・所在地に続く行ですが、台帳レコードでも"
                                    "メッシュレコードでもありません（台帳レコードの行が欠けているか、その間に空行があります）。");
}

}  // namespace

const text::RecordLayout& LedgerLineLayout(LedgerKind kind) { return kind == LedgerKind::Forest ? kForestLine : kLakeLine; }

LedgerKind LedgerKindOf(const velmora::MeshLayerDef& layer) {
    const std::string name = text::fromCp932(layer.Name);
    if (name == kForestLayerName) return LedgerKind::Forest;
    if (name == kLakeLayerName) return LedgerKind::Lake;
    return LedgerKind::None;
}

const std::vector<LedgerEntry>& LedgerEntries(LedgerKind kind) {
    static const std::vector<LedgerEntry> forest = forestEntries(), lake = lakeEntries(), none;
    return kind == LedgerKind::Forest ? forest : kind == LedgerKind::Lake ? lake : none;
}

int LedgerValueCount(LedgerKind kind) { return kind == LedgerKind::Forest ? 7 : kind == LedgerKind::Lake ? 3 : 0; }

std::vector<LedgerFieldDef> LedgerFields(LedgerKind kind, int entryNumber) {
    std::vector<LedgerFieldDef> f;
    if (kind == LedgerKind::Forest) {
        const std::string prefix = "台" + std::to_string(entryNumber);
        struct Def { const char* suffix; const char* letter; long width; };
        static constexpr Def kDefs[] = {{"№1", "N", 3},  {"№2", "N", 1},   {"組織CD", "N", 3}, {"部局", "N", 6},
                                        {"面積", "N", 10}, {"口座名", "C", 80}, {"所在地", "C", 60}};
        for (const Def& d : kDefs) f.push_back({text::toCp932(prefix + d.suffix), d.letter, d.width});
    } else if (kind == LedgerKind::Lake) {
        const std::string prefix = entryNumber == 1 ? "湖沼" : "湖沼" + std::to_string(entryNumber - 1);
        f.push_back({text::toCp932(prefix + "名称"), "C", 32});
        f.push_back({text::toCp932(prefix + "標高"), "N", 4});
        f.push_back({text::toCp932(prefix + "水深"), "N", 3});
    }
    return f;
}

std::string LedgerDbPath() { return conversionState().AppFolder + kLedgerDbName; }

bool DmDataMake(LedgerKind kind, const std::string& path, long* lines) {
    db::Database ledger;
    try {
        ledger = db::Database::create(LedgerDbPath(), db::Database::IfExists::Replace);
        db::TableDef table("DM");
        if (kind == LedgerKind::Forest) {
            // 面積 has ten columns: beyond 32 bits, its column holds it as the output field does.
            for (int c = 0; c < 6; ++c)
                table.field(kForestColumns[c],
                            db::wholeNumberType(db::FieldType::Long, static_cast<int>(kForestNumbers[c][1])));
            table.field(kForestColumns[6], db::FieldType::Text, 80).field(kForestColumns[7], db::FieldType::Text, 60);
        } else {
            table.field(kLakeColumns[0], db::FieldType::Long).field(kLakeColumns[1], db::FieldType::Text, 32);
            table.field(kLakeColumns[2], db::FieldType::Long).field(kLakeColumns[3], db::FieldType::Long);
        }
        ledger.createTable(table);
        db::Appender& dm = ledger.appender("DM");
        ledger.begin();
        text::LineReader in(path);
        const text::RecordLayout& layout = LedgerLineLayout(kind);
        text::RecordReading reading(layout);
        std::string line, name, address;
        bool afterBlock = false;
        while (in.next(line)) {
            if (afterBlock) refuseStrayLine(line, in);
            afterBlock = false;
            if (!text::hasKind(line, layout)) continue;
            // A full-width digit or a half-width katakana in a number, a byte put into the name, a line cut
            // before its last number: refused naming the column, never a row of other numbers.
            if (!reading.read(line)) throw velmora::RunTimeError(velmora::err::InputRefused, reading.faultText());
            dm.newRow();
            if (kind == LedgerKind::Forest) {
                for (int c = 0; c < 6; ++c) dm.set(kForestColumns[c], number(reading, static_cast<std::size_t>(c)));
                if (!in.next(name) || !in.next(address))
                    throw velmora::RunTimeError(velmora::err::InputPastEndOfFile, "Input past end of file");
                velmora::modCommon::ChkRecordNul(name);
                velmora::modCommon::ChkRecordNul(address);
                dm.set(kForestColumns[6], notEmpty(name));
                dm.set(kForestColumns[7], notEmpty(address));
                afterBlock = true;
            } else {
                dm.set(kLakeColumns[0], number(reading, 0));
                dm.set(kLakeColumns[1], reading.field(1).bytes);
                dm.set(kLakeColumns[2], number(reading, 2));
                dm.set(kLakeColumns[3], number(reading, 3));
            }
            dm.save();
        }
        if (lines) *lines = in.lineNumber();
        ledger.close();
        return true;
    } catch (const std::exception& e) {
        try {
            ledger.close();
        } catch (...) {
        }
        velmora::ui::showError(e, "Error: ModMesh (DmDataMake)");
        return false;
    }
}

LedgerLookup::LedgerLookup(LedgerKind kind, db::Database& ledger) : kind_(kind) {
    try {
        db::Query q = ledger.query("SELECT * FROM DM ORDER BY rowid");
        const int columns = q.columnCount();
        std::string value;
        while (q.next()) {
            const auto [at, added] = first_.try_emplace(q.asLong(0));
            if (!added) continue;
            LedgerRow& row = at->second;
            row.key = at->first;
            for (int c = 1; c < columns; ++c) {
                q.readText(c, value);
                row.values.emplace_back(text::trimBlanks(value));
            }
        }
    } catch (const std::exception&) {
        first_.clear();
    }
}

const std::vector<const LedgerRow*>& LedgerLookup::DmDataSelect(const MeshRecord& record) {
    rows_.clear();
    keys_.clear();
    for (const LedgerEntry& e : LedgerEntries(kind_))
        if (auto k = record.key(e)) keys_.push_back(*k);
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    for (std::int64_t k : keys_)
        if (const auto at = first_.find(k); at != first_.end()) rows_.push_back(&at->second);
    return rows_;
}

const LedgerEntry* LedgerLookup::UnmatchedEntry(const MeshRecord& record) const {
    if (rows_.size() == keys_.size()) return nullptr;
    for (const LedgerEntry& e : LedgerEntries(kind_))
        if (const auto k = record.key(e); k && first_.find(*k) == first_.end()) return &e;
    return nullptr;
}

namespace {
const char* keyName(LedgerKind kind) { return kind == LedgerKind::Lake ? kLakeColumns[0] : kForestColumns[0]; }
}  // namespace

std::string LostLedgerRowReason(LedgerKind kind, const LedgerEntry& entry, std::int64_t key) {
    return std::to_string(entry.keyStart) + "桁目の" + keyName(kind) + "「" + std::to_string(key) +
           "」に当たる台帳レコード（DM）の欠落";
}

std::string LostLedgerRowsReason(LedgerKind kind) {
    return std::string(keyName(kind)) + "に当たる台帳レコード（DM）の欠落";
}

void JoinLedgerEntry(LedgerKind kind, const LedgerEntry& entry, const MeshRecord* record,
                     const std::vector<const LedgerRow*>& rows, std::vector<std::string_view>& values) {
    const int n = LedgerValueCount(kind);
    const auto key = record ? record->key(entry) : std::nullopt;
    if (key)
        for (const LedgerRow* row : rows)
            if (row->key == *key) {
                for (const std::string& v : row->values) values.push_back(v);
                return;
            }
    for (int i = 0; i < n; ++i) values.emplace_back();
}

}  // namespace ModMesh
