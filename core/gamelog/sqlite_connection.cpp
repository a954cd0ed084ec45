/*
 * Wraps SQLite handles in owning types and turns failed calls into GameLogError with the file's
 * name and a readable reason. A connection prepares statements that point back to it and report
 * their errors through its check and fail, so it must outlive them and must not be moved while
 * they are in use. SqliteSnapshot and SqliteTransaction tie a read or a write transaction to a
 * scope, and copyInto writes the whole database to another file.
 */
#include "core/gamelog/sqlite_connection.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace bsk {

namespace {

// SQLite copies what is bound (SQLITE_TRANSIENT, spelled without its C cast).
const sqlite3_destructor_type kCopied =
    reinterpret_cast<sqlite3_destructor_type>(static_cast<std::intptr_t>(-1));

// The reason for a failed call, in the words of the program's messages.
std::string reasonFor(sqlite3* db, int code) {
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    // The low byte is the primary code, and extended codes add detail above it: SQLITE_IOERR_WRITE
    // is 778, which is 3*256+10, and 10 is SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "not an SQLite database";
        case SQLITE_CORRUPT:
            return "a damaged SQLite database";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "locked by another program";
        case SQLITE_READONLY:
            return "read-only";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return std::strerror(EACCES);
        case SQLITE_CANTOPEN:
            return systemError != 0 ? std::strerror(systemError) : "cannot be opened";
        case SQLITE_IOERR:
            if (systemError == ENOSPC || systemError == EDQUOT) return "the disk is full";
            return systemError != 0 ? std::strerror(systemError) : "input/output error";
        default:
            // sqlite3_errmsg describes the connection's latest call, so it has to be read before
            // another call is made on it. Without a handle only the general text for the code is
            // available.
            return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

int openFlags(SqliteConnection::Mode mode) {
    switch (mode) {
        case SqliteConnection::Mode::ReadOnly:
            return SQLITE_OPEN_READONLY;
        case SqliteConnection::Mode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case SqliteConnection::Mode::Create:
            return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    return SQLITE_OPEN_READONLY;
}

}  // namespace

// The pointer is null after a move, which leaves the finalizing to the new owner.
SqliteStatement::~SqliteStatement() {
    if (statement_ != nullptr) sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr)) {}

// Parameters count from 1, while the columns read below count from 0. Returning the statement lets
// binds be chained.
SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    connection_->check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

// The length is passed along, so the text needs no null byte at its end.
SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    connection_->check(
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), kCopied, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::int64_t>& value) {
    if (value) return bind(index, *value);
    connection_->check(sqlite3_bind_null(statement_, index));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::string_view>& text) {
    if (text) return bind(index, *text);
    connection_->check(sqlite3_bind_null(statement_, index));
    return *this;
}

// True while there is a row to read, false at the end. fail throws, so an error never looks like
// the end of the rows.
bool SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    connection_->fail(code);
}

// Steps to the end and drops any rows, for statements run for their effect.
void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    connection_->check(sqlite3_reset(statement_));
    // A reset keeps the bound values; clearing them makes a parameter that is not bound again NULL
    // instead of the last run's value.
    connection_->check(sqlite3_clear_bindings(statement_));
}

// Ask for the type before reading the column: text() may convert the value, and SQLite leaves the
// type undefined after a conversion.
bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool SqliteStatement::isInteger(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

// NULL reads as 0 here, so isNull is what tells the two apart.
std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return {};
    // The size is asked for after the text, so that it is the size of the UTF-8 form. Using it
    // also keeps null bytes inside the value.
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

SqliteConnection::SqliteConnection(const std::filesystem::path& path, Mode mode, int busyTimeoutMs)
    : name_(path.filename().string()) {
    // A connection is used by one thread: SQLite's locking of it on every call is not needed.
    const int code = sqlite3_open_v2(
        path.c_str(), &db_, openFlags(mode) | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails. The reason is read from it
        // before close() releases it.
        const std::string reason = reasonFor(db_, code);
        close();
        fail(reason);
    }
    try {
        check(sqlite3_extended_result_codes(db_, 1));
        check(sqlite3_busy_timeout(db_, busyTimeoutMs));
        // SQLite may open a file read-only although writing was asked for, when permissions forbid
        // it. Checking now reports that at the open and not at the first write.
        if (mode != Mode::ReadOnly && sqlite3_db_readonly(db_, "main") == 1) fail("read-only");
    } catch (...) {
        // A destructor does not run for an object whose constructor throws, so the handle is
        // closed here.
        close();
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    close();
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), name_(std::move(other.name_)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    // Without this test, moving a connection onto itself would close its own handle.
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        name_ = std::move(other.name_);
    }
    return *this;
}

void SqliteConnection::close() noexcept {
    // Every statement is finalized by its owner first, so the close never stays pending.
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

// Can run several statements separated by semicolons, as copyInto does; rows they give are
// dropped.
void SqliteConnection::execute(const char* sql) {
    check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

SqliteStatement SqliteConnection::prepare(std::string_view sql) const {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in sql is compiled.
    check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
    return {*this, statement};
}

std::int64_t SqliteConnection::queryInteger(std::string_view sql) const {
    SqliteStatement statement = prepare(sql);
    // No row is an error, but a NULL in the first column comes back as 0.
    if (!statement.step()) fail("a query gave no row");
    return statement.integer(0);
}

std::int64_t SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t SqliteConnection::changes() const {
    return sqlite3_changes64(db_);
}

void SqliteConnection::copyInto(const std::filesystem::path& destination) const {
    SqliteConnection copy(destination, Mode::Create, 0);
    // The copy is a new file until it is renamed into place (its taker syncs it first): no
    // journal and no sync while it is made.
    copy.execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    sqlite3_backup* backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
    // The backup calls leave their errors on the destination's connection, so the reason is read
    // from copy.
    if (backup == nullptr) copy.fail(sqlite3_errcode(copy.db_));
    // -1 copies all pages in one step, so the source cannot change between pages.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Called before either result is judged, because it frees the backup even after a failed step;
    // throwing first would leak it.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        // A lock is reported under the source's name, other failures under the copy's.
        if ((stepped & 0xff) == SQLITE_BUSY || (stepped & 0xff) == SQLITE_LOCKED) fail(stepped);
        copy.fail(stepped);
    }
    copy.check(finished);
    // The source's pages carry its WAL mark: the copy is set to a rollback journal, so that
    // opening it to read makes no -wal or -shm file beside it.
    copy.execute("PRAGMA journal_mode=DELETE");
}

void SqliteConnection::fail(int code) const {
    fail(reasonFor(db_, code));
}

void SqliteConnection::fail(std::string_view reason) const {
    throw GameLogError(name_ + ": " + std::string(reason));
}

// Row and done are results and not errors, so they pass along with OK. The mask lets extended
// codes through the same test.
void SqliteConnection::check(int code) const {
    const int primary = code & 0xff;
    if (primary != SQLITE_OK && primary != SQLITE_ROW && primary != SQLITE_DONE) fail(code);
}

bool SqliteConnection::inAutocommit() const {
    return sqlite3_get_autocommit(db_) != 0;
}

SqliteSnapshot::SqliteSnapshot(const SqliteConnection& connection) : connection_(connection) {
    // Inside a transaction already begun, its view of the data serves, and SQLite does not allow a
    // second BEGIN. began_ then stays unset and the destructor leaves that transaction alone.
    if (!connection_.inAutocommit()) return;
    // A deferred BEGIN takes no lock; the view is fixed by the first read after it.
    connection_.prepare("BEGIN DEFERRED").run();
    began_ = true;
}

SqliteSnapshot::~SqliteSnapshot() {
    // Autocommit back on means the transaction has already ended, and a COMMIT would fail.
    if (!began_ || connection_.inAutocommit()) return;
    try {
        // Nothing was written: the end of a read transaction cannot lose anything.
        connection_.prepare("COMMIT").run();
    } catch (const GameLogError&) {
    }
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock now, so another writer is met here, after the busy timeout,
    // and not halfway through the changes.
    connection_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const GameLogError&) {
        // A failed statement may have ended the transaction already.
    }
}

void SqliteTransaction::commit() {
    connection_.execute("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one open_ still stands and the destructor
    // rolls back.
    open_ = false;
}

}  // namespace bsk
