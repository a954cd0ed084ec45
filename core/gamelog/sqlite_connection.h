#pragma once
// The game log's connection to SQLite and its statements, each call's result checked: a
// failure throws GameLogError naming the file and the reason. The only user of sqlite3.h.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/gamelog/game_types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bsk {

class SqliteConnection;

class SqliteStatement {
  public:
    SqliteStatement(const SqliteConnection& connection, sqlite3_stmt* statement)
        : connection_(&connection), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1; nothing binds NULL.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    SqliteStatement& bind(int index, const std::optional<std::int64_t>& value);
    SqliteStatement& bind(int index, const std::optional<std::string_view>& text);
    // Steps once: true when a row is there.
    bool step();
    // Steps to the end (a statement whose rows are not wanted).
    void run();
    // Back to before the first step, for new parameters.
    void reset();

    // Columns count from 0.
    bool isNull(int column) const;
    // Whether the value is stored as an integer (not NULL, a real, a text or a blob).
    bool isInteger(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;

  private:
    const SqliteConnection* connection_;
    sqlite3_stmt* statement_;
};

class SqliteConnection {
  public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    // Opens the database at path (Create makes it when missing), with a busy timeout in
    // milliseconds. ReadWrite and Create refuse a file that can only be read.
    SqliteConnection(const std::filesystem::path& path, Mode mode, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements that give no rows.
    void execute(const char* sql);
    SqliteStatement prepare(std::string_view sql) const;
    // The first column of the first row of a query that gives one integer.
    std::int64_t queryInteger(std::string_view sql) const;
    std::int64_t lastInsertId() const;
    std::int64_t changes() const;

    // Copies the whole database into the file at destination (made or overwritten) with
    // SQLite's online backup, durably, the copy in rollback-journal mode so that reading it
    // makes no files beside it.
    void copyInto(const std::filesystem::path& destination) const;

    // The file's name in messages.
    const std::string& name() const { return name_; }
    // Throws GameLogError for the result code (the connection's message for it).
    [[noreturn]] void fail(int code) const;
    // Throws GameLogError naming the file with reason.
    [[noreturn]] void fail(std::string_view reason) const;
    // Throws for a result code that is not success (OK, ROW, DONE).
    void check(int code) const;
    // True when no transaction is open.
    bool inAutocommit() const;

  private:
    void close() noexcept;

    sqlite3* db_ = nullptr;
    std::string name_;
};

// A write transaction (BEGIN IMMEDIATE): commit() makes it durable; dropped before, it is
// rolled back.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

  private:
    SqliteConnection& connection_;
    bool open_ = true;
};

// A read transaction (BEGIN DEFERRED): the statements run while it is held see one state of
// the file. Inside another transaction it does nothing, that one's state being seen already.
class SqliteSnapshot {
  public:
    explicit SqliteSnapshot(const SqliteConnection& connection);
    ~SqliteSnapshot();
    SqliteSnapshot(const SqliteSnapshot&) = delete;
    SqliteSnapshot& operator=(const SqliteSnapshot&) = delete;

  private:
    const SqliteConnection& connection_;
    bool began_ = false;
};

}  // namespace bsk
