/*
 * Opens and creates the database files and wraps the connection they share with their queries.
 * Every read and every commit goes through that connection, so rows the appenders still gather are
 * written and the deferred indexes a statement's tables need are built before it runs. create
 * removes an existing file when asked and makes SQLite write the new one at once. open takes the
 * plain indexes off the tables that are empty. close flushes the appenders, commits an open
 * transaction, builds the indexes still deferred, finalizes live statements and closes the handle,
 * running every step even after one fails.
 */
#include "platform/db/Database.h"

#include <sqlite3.h>

#include <exception>
#include <filesystem>
#include <unordered_set>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineMemory.h"
#include "platform/db/Names.h"

namespace velmora::db {

namespace {

// Temporary data, rebuilt by the next job when anything goes wrong: speed over durability. The cache
// holds the pages of the tables and indexes being loaded so that a file's transaction rarely spills.
// Memory stays bounded whatever the size of the data: sorts that outgrow the cache (building an index,
// GROUP BY) spill into temporary files rather than memory, and the file is read through the cache
// rather than a memory map, whose pages would count against the process as the file grows.
constexpr const char* kSettings =
    "PRAGMA journal_mode=OFF;"
    "PRAGMA synchronous=OFF;"
    "PRAGMA locking_mode=EXCLUSIVE;"
    "PRAGMA cache_size=-65536;"
    "PRAGMA temp_store=FILE;"
    "PRAGMA mmap_size=0;";

// The static runs once per process, before the first open: sqlite3_config only succeeds before the
// engine is initialized, and because of the && useEngineMemory runs only when that call succeeded.
std::shared_ptr<detail::Connection> connect(const std::string& path, const std::string& absolute, bool create) {
    // No memory statistics: every allocation of the engine would otherwise take a lock to count itself.
    static const bool configured =
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK && detail::useEngineMemory();
    (void)configured;
    auto c = std::make_shared<detail::Connection>();
    c->path = absolute;
    // NOMUTEX gives the connection no mutex of its own, so one connection must be used by one
    // thread at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(absolute.c_str(), &c->handle, flags, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here. CANTOPEN is
    // reported with the path as the caller gave it; any other code goes to failEngine without a
    // handle, which then takes its message from the code alone.
    if (rc != SQLITE_OK) {
        sqlite3_close(c->handle);
        c->handle = nullptr;
        if (rc == SQLITE_CANTOPEN) fail(err::PathFileAccess, "Path/File access error (" + path + ")");
        failEngine(nullptr, rc);
    }
    // Results then carry extended codes; failEngine masks them with 0xff wherever it needs the
    // primary code.
    sqlite3_extended_result_codes(c->handle, 1);
    try {
        c->exec(kSettings);
        // Reads the file's header: a file that is no database fails here, not at the first query.
        c->exec("SELECT count(*) FROM sqlite_master");
    } catch (...) {
        // The handle is closed before the error is examined, so a failing file is never left open.
        sqlite3_close(c->handle);
        c->handle = nullptr;
        // Rethrown only to look at it: an unrecognized format is told again with the path, and any
        // other error, of any type, goes on unchanged.
        try {
            throw;
        } catch (const RunTimeError& e) {
            if (e.number() == err::UnrecognizedFormat)
                fail(e.number(), "Unrecognized database format '" + path + "'.");
            throw;
        }
    }
    // Paired with markClosed in close, under the same absolute path.
    detail::markOpen(absolute);
    return c;
}

}  // namespace

Database::Database() = default;

// path_ is copied from the connection so that it remains after close resets connection_.
Database::Database(std::shared_ptr<detail::Connection> connection)
    : connection_(std::move(connection)), path_(connection_->path) {}

// close is needed to write gathered rows and commit; a failure here is lost.
Database::~Database() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers that care close explicitly.
    }
}

// The moved-from database is left with no connection, so its own close returns at once.
Database::Database(Database&& other) noexcept
    : connection_(std::move(other.connection_)),
      path_(std::move(other.path_)),
      appenders_(std::move(other.appenders_)),
      companions_(std::move(other.companions_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        try {
            // The database held so far is closed before it is replaced; its errors are dropped.
            close();
        } catch (...) {
        }
        connection_ = std::move(other.connection_);
        path_ = std::move(other.path_);
        appenders_ = std::move(other.appenders_);
        companions_ = std::move(other.companions_);
    }
    return *this;
}

Database Database::create(const std::string& path, IfExists ifExists) {
    std::string absolute = detail::absolutePath(path);
    std::error_code ec;
    // The parent folder must already exist; a path whose folder is missing fails before any file
    // is touched.
    if (!std::filesystem::is_directory(std::filesystem::path(absolute).parent_path(), ec))
        fail(err::InvalidPath, "'" + path + "' isn't a valid path.");
    // An existing file either fails the call (IfExists::Fail) or is removed, so the connection
    // always creates a new file.
    if (std::filesystem::exists(absolute, ec)) {
        if (ifExists == IfExists::Fail) fail(err::DatabaseExists, "Database already exists. (" + path + ")");
        removeFile(absolute);
    }
    Database db(connect(path, absolute, true));
    // Marks the file as ours and makes SQLite write it now, so a folder we cannot write to fails here.
    db.connection_->exec("PRAGMA application_id=1447841092;");
    return db;
}

Database Database::open(const std::string& path) {
    std::string absolute = detail::absolutePath(path);
    if (!fileExists(absolute)) fail(err::FileNotFound, "Could not find file '" + path + "'.");
    // Opened without the create flag, so a file that disappears between the check and the open
    // fails in connect instead.
    Database db(connect(path, absolute, false));
    // Must follow connect: only the indexes of tables holding no rows at this moment are taken
    // off, to be built again by query or close.
    db.connection_->deferIndexesOfEmptyTables();
    return db;
}

// False for a default-constructed, moved-from or closed database.
bool Database::isOpen() const { return connection_ && connection_->handle; }

void Database::closeToDelete() {
    // With the deferred list emptied, close builds no index on a file about to be deleted.
    if (connection_) connection_->deferredIndexes.clear();
    close();
}

void Database::close() {
    if (!connection_) return;
    std::exception_ptr error;
    sqlite3* handle = connection_->handle;
    if (handle) {
        try {
            // Flushed before the COMMIT below, so that gathered rows join the open transaction.
            connection_->flushAppenders();
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Appenders and companions are dropped even when the flush failed; references to them must not
    // be used after close.
    appenders_.clear();
    companions_.clear();
    if (handle) {
        // Zero from sqlite3_get_autocommit means a transaction is still open.
        if (!sqlite3_get_autocommit(handle)) {
            try {
                connection_->exec("COMMIT");
            } catch (...) {
                // A COMMIT error replaces a flush error; an index build error is kept only when
                // neither came first.
                error = std::current_exception();
            }
        }
        try {
            connection_->buildDeferredIndexes();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
        // Queries still alive: finalize them here; they see the closed connection and leave it alone.
        while (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr)) sqlite3_finalize(s);
        sqlite3_close(handle);
        connection_->handle = nullptr;
        detail::markClosed(connection_->path);
    }
    // Reset even on error, so a second close returns at once.
    connection_.reset();
    if (error) std::rethrow_exception(error);
}

bool Database::hasTable(std::string_view name) const {
    // NOCASE compares ASCII letters only. The query also flushes the appenders first.
    Query q = query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    q.bind(1, name);
    return q.next();
}

void Database::createTable(const TableDef& table) {
    if (!isOpen()) fail(err::ObjectInvalid, "Object invalid or no longer set. (the database is closed)");
    checkName(table.name());
    std::unordered_set<std::string> names;
    for (const FieldDef& f : table.fields()) {
        checkName(f.name);
        // Names equal after foldName are duplicates: fields "Code" and "CODE" fail here with
        // AlreadyInCollection.
        if (!names.insert(foldName(f.name)).second)
            fail(err::AlreadyInCollection,
                 "Cannot append. An object with that name already exists in the collection. (" + f.name + ")");
        // Text sizes run from 1 to 255; other types are not size-checked.
        if (f.type == FieldType::Text && (f.size < 1 || f.size > 255))
            fail(err::InvalidArgument, "Invalid argument. (size " + std::to_string(f.size) + " of " + f.name + ")");
    }
    if (table.fields().empty())
        fail(err::NoFieldDefined, "No field defined--cannot append TableDef or Index. (" + table.name() + ")");
    if (hasTable(table.name())) fail(err::TableExists, "Table '" + table.name() + "' already exists.");

    std::string sql = "CREATE TABLE " + quoteName(table.name()) + " (";
    for (std::size_t i = 0; i < table.fields().size(); ++i) {
        const FieldDef& f = table.fields()[i];
        if (i) sql += ", ";
        sql += quoteName(f.name) + " " + declaredType(f);
    }
    sql += ")";
    connection_->exec(sql);
    // Indexes are made after the table, each through createIndex with its checks.
    for (const IndexDef& index : table.indexes()) createIndex(table, index);
}

void Database::createIndex(const TableDef& table, const IndexDef& index) {
    checkName(index.name);
    std::string columns;
    for (const std::string& field : index.fields) {
        bool known = false;
        // Every index field must name a field of this table by sameName.
        for (const FieldDef& f : table.fields()) known = known || sameName(f.name, field);
        if (!known) fail(err::ItemNotFound, "Item not found in this collection. (" + table.name() + "." + field + ")");
        columns += (columns.empty() ? "" : ", ") + quoteName(field);
    }
    // The stored index name comes from the table and index names together, and the check for an
    // existing one ignores case.
    std::string sqliteName = sqliteIndexName(table.name(), index.name);
    Query existing = query("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE");
    existing.bind(1, sqliteName);
    if (existing.next())
        fail(err::AlreadyInCollection,
             "Cannot append. An object with that name already exists in the collection. (" + index.name + ")");
    connection_->exec(std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + quoteName(sqliteName) +
                      " ON " + quoteName(table.name()) + " (" + columns + ")");
}

Appender& Database::appender(std::string_view table) {
    if (!isOpen()) fail(err::ObjectInvalid, "Object invalid or no longer set. (the database is closed)");
    std::string key = foldName(table);
    // One appender per folded table name, made at the first request and kept until close, so every
    // row of every file reuses its prepared INSERTs.
    auto it = appenders_.find(key);
    if (it == appenders_.end())
        it = appenders_.emplace(key, std::make_unique<Appender>(*connection_, std::string(table))).first;
    return *it->second;
}

std::shared_ptr<void>& Database::companionSlot(std::type_index type) {
    if (!isOpen()) fail(err::ObjectInvalid, "Object invalid or no longer set. (the database is closed)");
    // One slot per type, empty at first and cleared at close.
    return companions_[type];
}

Query Database::query(std::string_view sql) const {
    if (!isOpen()) fail(err::ObjectInvalid, "Object invalid or no longer set. (the database is closed)");
    // The flush makes saved rows visible to the query, and only then are the deferred indexes of
    // the tables its SQL names built.
    connection_->flushAppenders();
    connection_->buildDeferredIndexesFor(sql);
    return Query(connection_, sql);
}

void Database::begin() {
    if (!isOpen()) fail(err::ObjectInvalid, "Object invalid or no longer set. (the database is closed)");
    connection_->exec("BEGIN");
}

void Database::commit() {
    if (!inTransaction())
        fail(err::NotInTransaction,
             "You tried to commit or rollback a transaction without first beginning a transaction.");
    // Rows still gathered are written inside the transaction before it ends.
    connection_->flushAppenders();
    connection_->exec("COMMIT");
}

// Also false on a closed database, so commit then fails with NotInTransaction.
bool Database::inTransaction() const { return isOpen() && !sqlite3_get_autocommit(connection_->handle); }

}  // namespace velmora::db
