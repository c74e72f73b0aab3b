/*
 * Turns engine result codes and messages into the program's RunTimeError numbers: constraint kinds
 * first by extended code, then classes of primary code, with prepare failures sorted by their
 * message text. Each of these functions throws and none returns normally.
 */
#include "platform/db/DbErrors.h"

#include <sqlite3.h>

#include "platform/db/EngineMemory.h"
#include "platform/errors/OutOfMemory.h"

namespace velmora::db {

void fail(int number, const std::string& description) { throw RunTimeError(number, description); }

// With a handle, the message and extended code come from the connection; without one, from rc
// alone.
void failEngine(sqlite3* handle, int rc) {
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    int extended = handle ? sqlite3_extended_errcode(handle) : rc;
    // fail throws, so no case falls into the next. A constraint that is neither unique, primary
    // key nor not-null, such as SQLITE_CONSTRAINT_CHECK, reaches the second switch and ends as
    // EngineError.
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        fail(err::DuplicateKey,
             "The changes you requested to the table were not successful because they would create "
             "duplicate values in the index, primary key, or relationship. (" + message + ")");
    case SQLITE_CONSTRAINT_NOTNULL:
        fail(err::NullInKey, "Index or primary key cannot contain a Null value. (" + message + ")");
    default:
        break;
    }
    // The 0xff mask folds extended codes into their class: SQLITE_IOERR_WRITE becomes SQLITE_IOERR
    // and is reported as DiskError.
    switch (rc & 0xff) {
    case SQLITE_NOMEM:
        // Memory running out is the machine's, told as every job tells it, not as an engine error.
        throw errors::AllocationFailed(detail::takeRefusedBytes());
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail(err::FileInUse, "Could not use the database; file already in use. (" + message + ")");
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    {
        // The file and the reason: a work database of the program folder on a full disk is no input's fault.
        const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
        fail(err::DiskError,
             "Disk or network error. (" + (file && *file ? std::string(file) + ": " : std::string()) + message + ")");
    }
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        fail(err::UnrecognizedFormat, "Unrecognized database format. (" + message + ")");
    default:
        fail(err::EngineError, message);
    }
}

// No such table and no such column are recognized by the start of the message and reported with
// the SQL. Other codes than SQLITE_ERROR, such as running out of memory, go to failEngine;
// whatever remains is a syntax error.
void failPrepare(sqlite3* handle, std::string_view sql) {
    std::string message = sqlite3_errmsg(handle);
    std::string text(sql);
    if (message.starts_with("no such table"))
        fail(err::TableNotFound, "Cannot find the input table or query. (" + message + ") in: " + text);
    if (message.starts_with("no such column"))
        fail(err::TooFewParameters, "Too few parameters. Expected 1. (" + message + ") in: " + text);
    int rc = sqlite3_errcode(handle);
    if (rc != SQLITE_ERROR) failEngine(handle, rc);
    fail(err::SyntaxError, "Syntax error in query expression. (" + message + ") in: " + text);
}

}  // namespace velmora::db
