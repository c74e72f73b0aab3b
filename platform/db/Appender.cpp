/*
 * Gathers rows for one SQLite table and writes them with prepared INSERT statements. The
 * constructor reads the columns, their declared types and the columns of unique indexes, then
 * prepares the statements: a multi-row insert of up to 32 rows when the table has no unique index,
 * and single-row inserts otherwise. The set calls convert each value by its field's rules into a
 * slot of the current row. save checks that every key column was set, counts the row and flushes
 * when the group is full, while flush binds the gathered rows and steps the statements.
 * dropRepeatedKeys and writeInGroups flush first and then prepare the statements again. Each
 * appender is listed in the connection's appenders while it lives.
 */
#include "platform/db/Appender.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DbErrors.h"
#include "platform/db/FieldRules.h"
#include "platform/db/Names.h"
#include "platform/text/Conversions.h"

namespace velmora::db {

namespace {

// Rows written by one INSERT of a table without a unique index. Past a few dozen the statement's own
// cost no longer shows.
constexpr std::size_t kGroupRows = 32;

// Finalizes on scope exit, including when fail throws out of a step loop.
struct Statement {
    sqlite3_stmt* s;
    ~Statement() { sqlite3_finalize(s); }
};

std::string_view columnText(sqlite3_stmt* s, int i) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string_view();
}

}  // namespace

Appender::Appender(detail::Connection& connection, std::string table)
    : connection_(connection), table_(std::move(table)) {
    {
        Statement info{connection_.prepare("SELECT name, type FROM pragma_table_info(?1)")};
        // SQLITE_STATIC is enough here because table_ outlives the statement.
        sqlite3_bind_text(info.s, 1, table_.data(), static_cast<int>(table_.size()), SQLITE_STATIC);
        while (sqlite3_step(info.s) == SQLITE_ROW) {
            auto field = fieldFromDeclaredType(std::string(columnText(info.s, 0)), columnText(info.s, 1));
            if (!field) fail(err::EngineError, "Field of an unknown type in table " + table_);
            fields_.push_back(std::move(*field));
        }
    }
    if (fields_.empty()) fail(err::TableNotFound, "Cannot find the input table or query '" + table_ + "'.");
    isSet_.assign(fields_.size(), 0);
    // Names are stored folded by foldName, so later lookups fold in the same way.
    for (std::size_t i = 0; i < fields_.size(); ++i) byName_.emplace(foldName(fields_[i].name), static_cast<int>(i));
    {
        Statement keys{connection_.prepare(
            "SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii "
            "WHERE il.\"unique\"")};
        sqlite3_bind_text(keys.s, 1, table_.data(), static_cast<int>(table_.size()), SQLITE_STATIC);
        while (sqlite3_step(keys.s) == SQLITE_ROW) {
            // Index columns that match no field, such as unnamed expression columns that read as
            // empty text, are skipped; a column in several unique indexes is kept once.
            auto it = byName_.find(foldName(columnText(keys.s, 0)));
            if (it != byName_.end() && std::find(uniqueFields_.begin(), uniqueFields_.end(), it->second) == uniqueFields_.end())
                uniqueFields_.push_back(it->second);
        }
        std::sort(uniqueFields_.begin(), uniqueFields_.end());  // a missing key is named in field order
    }
    // Grouped inserts are used only when the table has no unique key.
    prepareInserts(uniqueFields_.empty(), "INSERT INTO ");
    // Registered here and removed in the destructor.
    connection_.appenders.push_back(this);
}

void Appender::prepareInserts(bool grouped, const std::string& insert) {
    // Finalizing a null statement does nothing, so the first call is harmless.
    sqlite3_finalize(insert_);
    sqlite3_finalize(groupInsert_);
    insert_ = groupInsert_ = nullptr;
    const std::size_t n = fields_.size();
    // A full group binds groupRows_ × n values: well within the engine's limit of 32766.
    groupRows_ = grouped ? static_cast<int>(std::clamp<std::size_t>(32766 / n, 1, kGroupRows)) : 1;
    // Field i of gathered row r sits at rows_[r × n + i].
    rows_.resize(static_cast<std::size_t>(groupRows_) * n);
    std::string sql = insert + quoteName(table_) + " (";
    for (std::size_t i = 0; i < n; ++i) {
        if (i) sql += ',';
        sql += quoteName(fields_[i].name);
    }
    sql += ") VALUES ";
    std::string row = "(";
    // With three fields the row is "(?,?,?)".
    for (std::size_t i = 0; i < n; ++i) row += i ? ",?" : "?";
    row += ")";
    insert_ = connection_.prepare(sql + row);
    if (groupRows_ > 1) {
        std::string group = sql;
        // Parameters number on through the copies, so row r's first parameter is r × n + 1, the
        // offset flush binds at.
        for (int r = 0; r < groupRows_; ++r) group += (r ? "," : "") + row;
        groupInsert_ = connection_.prepare(group);
    }
}

void Appender::dropRepeatedKeys() {
    // Runs once; a table without unique keys has nothing to drop.
    if (uniqueFields_.empty() || droppingRepeatedKeys_) return;
    // Also after writeInGroups: the statements change.
    flush();
    // The engine keeps the first row of a key and passes over the later ones, also within one group.
    prepareInserts(true, "INSERT OR IGNORE INTO ");
    droppingRepeatedKeys_ = true;
}

void Appender::writeInGroups() {
    // Does nothing when there are no keys (such a table already groups) or when grouping is
    // already on.
    if (uniqueFields_.empty() || groupRows_ > 1) return;
    flush();
    prepareInserts(true, "INSERT INTO ");
}

Appender::~Appender() {
    auto& list = connection_.appenders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    sqlite3_finalize(insert_);
    sqlite3_finalize(groupInsert_);
}

int Appender::indexOf(std::string_view field) {
    // Loaders set the fields in table order: the next field is nearly always the one asked for.
    int i = nextGuess_;
    // Example: with fields A, B and C, asking for B right after A matches without a map lookup.
    // Asking for A again falls back to the map and sets the guess to B.
    if (i >= static_cast<int>(fields_.size()) || !sameName(fields_[static_cast<std::size_t>(i)].name, field)) {
        auto it = byName_.find(foldName(field));
        if (it == byName_.end())
            fail(err::ItemNotFound, "Item not found in this collection. (" + table_ + "." + std::string(field) + ")");
        i = it->second;
    }
    nextGuess_ = i + 1;
    return i;
}

void Appender::clearRow(int row) {
    const std::size_t n = fields_.size();
    // Only the kinds are reset; the text storage is kept for reuse.
    for (std::size_t i = 0; i < n; ++i) rows_[static_cast<std::size_t>(row) * n + i].kind = Value::Kind::Null;
}

void Appender::newRow() {
    nextGuess_ = 0;
    if (clear_) return;  // save() has cleared the row already
    // The slot cleared is row gathered_, the one being filled.
    clearRow(gathered_);
    std::fill(isSet_.begin(), isSet_.end(), 0);
    clear_ = true;
}

template <class V>
void Appender::store(std::string_view name, const V& value) {
    connection_.checkOpen();
    storeAt(indexOf(name), value);
}

template <class V>
void Appender::storeAt(int i, const V& value) {
    const FieldDef& field = fields_[static_cast<std::size_t>(i)];
    // Converted by the field's rules before the slot changes: a refused value leaves it as it was.
    Value& v = slot(i);
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Long:
        v.whole = wholeNumberFor(field, value);
        v.kind = Value::Kind::Whole;
        break;
    case FieldType::Double:
        v.real = doubleFor(field, value);
        v.kind = Value::Kind::Real;
        break;
    case FieldType::Text:
        v.text = textFor(field, value);
        v.kind = Value::Kind::Text;
        break;
    }
    // Marks the row as no longer clear, so the next newRow clears it.
    clear_ = false;
    isSet_[static_cast<std::size_t>(i)] = 1;
}

void Appender::set(std::string_view name, std::string_view text) { store(name, text); }
void Appender::set(std::string_view name, double value) { store(name, value); }
void Appender::setWhole(std::string_view name, std::int64_t value) { store(name, value); }

void Appender::setNumber(std::string_view name, std::int64_t value, std::string_view text) {
    connection_.checkOpen();
    const int i = indexOf(name);
    // A text field receives the given text; any other field receives the number.
    if (fields_[static_cast<std::size_t>(i)].type == FieldType::Text) storeAt(i, text);
    else storeAt(i, value);
}

void Appender::setNull(std::string_view name) {
    connection_.checkOpen();
    const int i = indexOf(name);
    clear_ = false;
    slot(i).kind = Value::Kind::Null;
    // The flag is unset, so save fails a key field that was set to null.
    isSet_[static_cast<std::size_t>(i)] = 0;
}

bool Appender::setIfNumeric(std::string_view name, std::string_view text) {
    // Numeric text still goes through the field's conversion rules; anything else leaves the field
    // null.
    if (text::isNumeric(text)) {
        set(name, text);
        return true;
    }
    setNull(name);
    return false;
}

void Appender::bindRow(sqlite3_stmt* stmt, int row, int firstParameter) {
    const std::size_t n = fields_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = rows_[static_cast<std::size_t>(row) * n + i];
        const int p = firstParameter + static_cast<int>(i);
        switch (v.kind) {
        case Value::Kind::Null: sqlite3_bind_null(stmt, p); break;
        case Value::Kind::Whole: sqlite3_bind_int64(stmt, p, v.whole); break;
        case Value::Kind::Real: sqlite3_bind_double(stmt, p, v.real); break;
        case Value::Kind::Text:
            // The text stays where it is until the statement has run.
            sqlite3_bind_text(stmt, p, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            break;
        }
    }
}

void Appender::step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // The reset comes before the check, so the statement can run again even after a failure.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) failEngine(connection_.handle, rc);
}

void Appender::flush() {
    if (gathered_ == 0) return;
    connection_.checkOpen();
    const int rows = gathered_;
    // The count is zeroed before writing, so a failed write is not retried as part of the next
    // group.
    gathered_ = 0;
    // Written or refused, the rows are gone afterwards.
    struct ClearRows {
        Appender& a;
        int rows;
        ~ClearRows() {
            for (int r = 0; r < rows; ++r) a.clearRow(r);
        }
    } clearRows{*this, rows};
    // Only a full group uses the group statement. A partial group, such as 5 of 32 rows at the
    // last flush, is inserted row by row.
    if (rows == groupRows_ && groupInsert_) {
        const int n = static_cast<int>(fields_.size());
        for (int r = 0; r < rows; ++r) bindRow(groupInsert_, r, r * n + 1);
        step(groupInsert_);
        return;
    }
    for (int r = 0; r < rows; ++r) {
        bindRow(insert_, r, 1);
        step(insert_);
    }
}

void Appender::save() {
    connection_.checkOpen();
    for (int u : uniqueFields_) {
        const auto i = static_cast<std::size_t>(u);
        if (!isSet_[i]) {
            // The row is cleared before the failure, so the rejected row is dropped and the next
            // one starts empty.
            newRow();
            fail(err::NullInKey, "Index or primary key cannot contain a Null value. (" + table_ + "." +
                                     fields_[i].name + ")");
        }
    }
    ++gathered_;
    nextGuess_ = 0;
    std::fill(isSet_.begin(), isSet_.end(), 0);
    // newRow will skip clearing the next slot.
    clear_ = true;
    // With a group size of 1, every save writes its row at once.
    if (gathered_ == groupRows_) flush();
}

}  // namespace velmora::db
