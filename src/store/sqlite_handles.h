#pragma once

#include "platform/status.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kestrane::store {

class Statement;

// One open SQLite connection, closed when destroyed. Every connection made by
// the store carries the Latin-1 case-folding collation.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (create = true: creates when missing) the database file at `path`
    // and registers the collation. On failure the connection stays closed.
    static Result<Connection> open(const QString& path, bool create);
    // Opens the database file at `path` for reading only (any write through it
    // fails) and registers the collation. On failure the connection stays
    // closed.
    static Result<Connection> openReadOnly(const QString& path);

    bool isOpen() const { return db_ != nullptr; }
    // True while a transaction (or savepoint) is open on the connection.
    bool inTransaction() const;
    sqlite3* handle() const { return db_; }

    // Compiles one statement. The Statement must not outlive this connection.
    Result<Statement> prepare(const QString& sql) const;

    // Runs one or more statements that take no parameter and return no row
    // (schema script, PRAGMA, savepoints).
    Status executeScript(const QString& sql) const;

    // The connection's last error, as SQLite words it.
    QString lastError() const;

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    static Result<Connection> openWith(const QString& path, int flags);

    sqlite3* db_ = nullptr;
};

// One compiled statement, finalised when destroyed. Parameters are always
// bound values; a value never enters the SQL text.
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the value of the 1-based parameter `index`. Null variants bind NULL,
    // dates bind their ISO text "YYYY-MM-DD", booleans bind 1/0.
    Status bind(int index, const QVariant& value);

    // Binds `values` to the parameters 1, 2, … in turn; stops at the first
    // failure and returns it.
    Status bindAll(const QVariantList& values);

    // Binds the named parameter ":name"; failure when the SQL has no such name.
    Status bind(const QString& name, const QVariant& value);

    // Number of parameters and the name of the 1-based parameter (":NAME", or
    // empty for "?").
    int parameterCount() const;
    QString parameterName(int index) const;

    // Advances to the next row: true with a row, false at the end (status ok)
    // or on failure (status set).
    bool step(Status* status);

    // Runs the statement to its end, ignoring rows.
    Status run();

    // Clears the bindings and rewinds, so that the statement can run again.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // Declared type of the column's origin, upper case; empty for expressions.
    QString columnDeclaredType(int column) const;
    // Table and column that a result column reads directly (through views,
    // subqueries and common table expressions); empty for an expression.
    QString columnOriginTable(int column) const;
    QString columnOriginName(int column) const;
    // The value of `column` in the current row. Text in a column declared DATE
    // is returned as a QDate when it is an ISO date; NULL is a null QVariant.
    QVariant value(int column) const;

private:
    friend class Connection;
    Statement(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}

    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
};

// True when the first 16 bytes of the file are the SQLite header. A missing,
// empty or foreign file (an Access database for instance) gives false.
bool isSqliteFile(const QString& path);

// True when the file has the SQLite header but its list of tables cannot be
// read: a database cut short or overwritten. It is only read.
bool isDamagedSqliteFile(const QString& path);

// `name` quoted as an SQL identifier ("a""b").
QString quoteIdentifier(const QString& name);

}  // namespace kestrane::store
