/*
 * Wraps one prepared SQLite statement on a shared connection: the constructor prepares it and
 * indexes its result columns by folded name, the bind calls fill its parameters, next steps it,
 * and the accessors convert the current row's values. Three flags track the run: started_ once a
 * step was taken, onRow_ while a row is current, done_ after the last step. Public calls first
 * check that the connection is still open, and binding after a step resets the statement, because
 * SQLite takes new bound values only between runs.
 */
#include "platform/db/Query.h"

#include <sqlite3.h>

#include <charconv>

#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Names.h"
#include "platform/text/Conversions.h"

namespace velmora::db {

Query::Query(std::shared_ptr<detail::Connection> connection, std::string_view sql)
    : connection_(std::move(connection)) {
    stmt_ = connection_->prepare(sql);
    const int n = columns_ = sqlite3_column_count(stmt_);
    // emplace keeps an existing key, so with two result columns both named ID, column("id") gives
    // the first of them.
    for (int i = 0; i < n; ++i) byName_.emplace(foldName(sqlite3_column_name(stmt_, i)), i);  // first wins
}

Query::~Query() { release(); }

// Skips finalize when the connection's handle is gone; stmt_ is cleared either way, so a second
// call does nothing.
void Query::release() noexcept {
    // After the database closed, its close has finalized this statement already.
    if (stmt_ && connection_ && connection_->handle) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

Query::Query(Query&& other) noexcept
    : connection_(std::move(other.connection_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      byName_(std::move(other.byName_)),
      columns_(other.columns_),
      started_(other.started_),
      onRow_(other.onRow_),
      done_(other.done_) {}

Query& Query::operator=(Query&& other) noexcept {
    if (this != &other) {
        // The statement held before the move is finalized first, or it would be left without an
        // owner.
        release();
        connection_ = std::move(other.connection_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        byName_ = std::move(other.byName_);
        columns_ = other.columns_;
        started_ = other.started_;
        onRow_ = other.onRow_;
        done_ = other.done_;
    }
    return *this;
}

void Query::prepareToBind() {
    connection_->checkOpen();
    // A statement already stepped must be reset before it takes a new value; sqlite3_reset keeps
    // the values bound to the other positions.
    if (started_) reset();
}

void Query::reset() {
    connection_->checkOpen();
    sqlite3_reset(stmt_);
    started_ = onRow_ = done_ = false;
}

namespace {
void checkBind(sqlite3* handle, int rc) {
    // SQLITE_RANGE means no parameter at that position, for example bind(3, x) on SQL with two
    // "?".
    if (rc == SQLITE_RANGE) fail(err::ItemNotFound, "Item not found in this collection. (no such parameter)");
    if (rc != SQLITE_OK) failEngine(handle, rc);
}
}  // namespace

Query& Query::bindWhole(int position, std::int64_t value) {
    prepareToBind();
    checkBind(connection_->handle, sqlite3_bind_int64(stmt_, position, value));
    return *this;
}

Query& Query::bind(int position, double value) {
    prepareToBind();
    checkBind(connection_->handle, sqlite3_bind_double(stmt_, position, value));
    return *this;
}

Query& Query::bind(int position, std::string_view text) {
    prepareToBind();
    checkBind(connection_->handle,
              sqlite3_bind_text(stmt_, position, detail::nonNullData(text),
                          static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Query& Query::bindNull(int position) {
    prepareToBind();
    checkBind(connection_->handle, sqlite3_bind_null(stmt_, position));
    return *this;
}

bool Query::next() {
    connection_->checkOpen();
    if (done_) return false;
    // Rows still held by the connection's appenders are written before the first step, so the
    // query sees them.
    if (!started_) connection_->flushAppenders();  // a query made before the latest rows were saved
    started_ = true;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return onRow_ = true;
    onRow_ = false;
    done_ = true;
    if (rc != SQLITE_DONE) {
        try {
            failEngine(connection_->handle, rc);
        } catch (...) {
            // The statement is reset before the error goes on, so a later reset or bind starts it
            // from a clean state.
            sqlite3_reset(stmt_);
            throw;
        }
    }
    return false;
}

int Query::columnCount() const {
    connection_->checkOpen();
    return sqlite3_column_count(stmt_);
}


int Query::column(std::string_view name) const {
    auto it = byName_.find(foldName(name));
    if (it == byName_.end()) fail(err::ItemNotFound, "Item not found in this collection. (" + std::string(name) + ")");
    return it->second;
}

void Query::checkRow(int column) const {
    connection_->checkOpen();
    if (!onRow_) fail(err::NoCurrentRecord, "No current record.");
    // columns_ is the count taken when the statement was prepared.
    if (column < 0 || column >= columns_)
        fail(err::ItemNotFound, "Item not found in this collection. (column " + std::to_string(column) + ")");
}

bool Query::isNull(int column) const {
    checkRow(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

namespace {
[[noreturn]] void failNull() { fail(err::InvalidUseOfNull, "Invalid use of Null"); }

std::string_view textOf(sqlite3_stmt* s, int column) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
}
}  // namespace

std::int32_t Query::asLong(int column) const {
    checkRow(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: failNull();
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(stmt_, column);
        // A stored 3000000000 exceeds INT32_MAX and raises 6 rather than wrapping around.
        if (v < INT32_MIN || v > INT32_MAX) fail(velmora::err::Overflow, "Overflow");
        return static_cast<std::int32_t>(v);
    }
    case SQLITE_FLOAT: return text::cLng(sqlite3_column_double(stmt_, column));
    default: return text::cLng(textOf(stmt_, column));
    }
}

double Query::asDouble(int column) const {
    checkRow(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: failNull();
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
    default: return text::toDouble(textOf(stmt_, column));
    }
}

std::string Query::asText(int column) const {
    std::string text;
    readText(column, text);
    return text;
}

void Query::readText(int column, std::string& out) const {
    checkRow(column);
    out.clear();
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER: {
        // 24 bytes hold the longest int64, -9223372036854775808, which is 20 characters.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(stmt_, column));
        out.append(buf, r.ptr);
        return;
    }
    case SQLITE_FLOAT: text::appendNumber(out, sqlite3_column_double(stmt_, column)); return;
    default: out.append(textOf(stmt_, column));
    }
}

}  // namespace velmora::db
