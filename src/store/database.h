#pragma once

#include "dbase/dbf_attachments.h"
#include "platform/status.h"
#include "store/query_parameter.h"
#include "store/sqlite_handles.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace kestrane::store {

class QueryDef;
class Recordset;

// Values of named parameters, by parameter name (case ignored when bound).
using ParameterValues = QList<QPair<QString, QVariant>>;

// A query ready for SQLite: the translated text, with the stored queries it
// reads as common table expressions, and every parameter it takes.
struct CompiledQuery {
    QString sql;
    QList<QueryParameter> parameters;
};

// The database BDD.MDB: one SQLite connection, the stored queries kept in it,
// and the dBase tables attached to it. Shared (std::shared_ptr) by every data
// source, query and recordset opened on it; the connection closes when the
// last of them lets it go. Used from one thread (the window thread).
class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens the store database at `path`. A file that is missing, not an
    // SQLite database (an Access file for instance), an SQLite database
    // without the store's tables or one too damaged to list its tables is
    // refused with a message naming it, and left untouched.
    static Result<std::shared_ptr<Database>> open(const QString& path);

    const QString& path() const { return path_; }
    Connection& connection() { return connection_; }

    // Stored queries, in the order of their creation.
    QStringList queryDefNames() const;
    // Stores a new query. Failure when a query or a table already bears the
    // name (compared without regard to case), or when the declarations are
    // unreadable; the SQL itself is checked when the query runs.
    Result<QueryDef> createQueryDef(const QString& name, const QString& jetSql,
                                    const QString& parameterDeclarations = QString());
    // The stored query of that name (case ignored). Failure when there is none.
    Result<QueryDef> queryDef(const QString& name);
    // Deletes the stored query whose name is exactly `name` (same case).
    // Failure when there is none.
    Status deleteQueryDef(const QString& name);
    // True when the stored query created last is `name` (same case) with the
    // SQL text `jetSql` and no declared parameter, and no table bears the
    // name: deleting it and creating it again, as sup_requete and DonneRequete
    // do, would leave the stored queries as they are, in the same order.
    Result<bool> isLatestQueryDef(const QString& name, const QString& jetSql) const;

    // Translates Jet SQL for SQLite, reading every stored query that it names
    // as a common table expression; the parameters are the declared ones plus
    // those of the queries read. `selfName` is never expanded (a query cannot
    // read itself).
    Result<CompiledQuery> compile(const QString& jetSql, const QList<QueryParameter>& declared = {},
                                  const QString& selfName = QString());
    // Compiles each text as compile() does, reading and translating every
    // stored query that they name once for all of them. A text compiled by an
    // earlier call is not compiled again while every stored query that its
    // compilation looked up is unchanged. Failure at the first text that
    // cannot be compiled.
    Result<QList<CompiledQuery>> compileAll(const QStringList& jetSqls, const QList<QueryParameter>& declared = {},
                                            const QString& selfName = QString());

    // Runs an action query (UPDATE, DELETE, INSERT) written in Jet SQL with
    // the given parameter values; returns the number of rows changed.
    Result<qint64> execute(const QString& jetSql, const ParameterValues& values = {});

    // Opens a table (a table of the database or an attached dBase table) as an
    // updatable recordset positioned on its first row.
    Result<std::unique_ptr<Recordset>> openTable(const QString& table);
    // Opens a compiled query as a read-only recordset on its first row;
    // `resultRows` as QueryDef::openRecordset() takes them.
    Result<std::unique_ptr<Recordset>> openQuery(const CompiledQuery& query, const ParameterValues& values,
                                                 const QList<QVariantList>* resultRows = nullptr);

    // Attaches the dBase file named `fileName` in `folder` (found without
    // regard to case) as the table `table`, replacing an attachment of that
    // name: SQL then reads and writes the file itself. The path never enters
    // SQL text. Failure, with nothing attached, when the name is not a plain
    // identifier or the file is missing or unreadable.
    Status attachDbaseTable(const QString& table, const QString& folder, const QString& fileName);
    // Removes the attachment `table` (same case); the file is left alone.
    // Success when there was none.
    Status detachDbaseTable(const QString& table);
    // Field descriptors of the dBase file attached as `table`; nullopt when
    // `table` is no attachment.
    std::optional<QList<dbase::DbfField>> attachedFields(const QString& table) const;
    // The dBase file attached as `table`; empty when `table` is no attachment.
    QString attachedPath(const QString& table) const;

    // True when a table (or attached table) of that name exists (case ignored).
    bool tableExists(const QString& name) const;
    // The name under which SQL reaches the row id of `table`: rowid, else oid,
    // else _rowid_, the first that no column of the table shadows. Failure
    // when columns bear all three names.
    Result<QString> rowIdName(const QString& table) const;
    // Declared columns of a table: names and declared types, in order.
    QList<QPair<QString, QString>> tableColumns(const QString& table) const;

    // Compiles `query` and binds `values` (converted to the declared types);
    // failure when a parameter the SQL uses has no value.
    Result<Statement> prepareBound(const CompiledQuery& query, const ParameterValues& values);

    // A connection of its own to the database file at `path`, read-only, with
    // the collation and the reading settings of open(): compiled queries run
    // on it from another thread while the window thread keeps its database.
    // It sees what is committed, not what a transaction in progress changed.
    static Result<Connection> openReader(const QString& path);

private:
    Database(QString path, Connection connection) : path_(std::move(path)), connection_(std::move(connection)) {}
    Status registerModules();

    struct StoredQuery {
        QString name;
        QString sql;
        QString declarations;

        friend bool operator==(const StoredQuery&, const StoredQuery&) = default;
    };
    // A compilation of compileAll() and what it found under each name it
    // looked up (nothing for a name that is no stored query).
    struct Compilation {
        CompiledQuery compiled;
        QList<QPair<QString, std::optional<StoredQuery>>> lookedUp;
    };
    std::optional<StoredQuery> findStored(const QString& name) const;
    struct StoredReads;
    Result<CompiledQuery> compileOne(const QString& jetSql, const QList<QueryParameter>& declared,
                                     const QString& selfName, StoredReads& reads);
    Status expand(const QString& name, QStringList& visiting, QStringList& done, QStringList& ctes,
                  QList<QueryParameter>& parameters, StoredReads& reads);

    friend class Transaction;

    QString path_;
    Connection connection_;
    std::shared_ptr<dbase::DbfAttachments> attachments_ = std::make_shared<dbase::DbfAttachments>();
    int savepoints_ = 0;
    QHash<QString, Compilation> compilations_;  // by self name, declarations and text
};

// `query` compiled on `connection` with `values` bound (converted to the
// declared types); failure when a parameter the SQL uses has no value.
Result<Statement> prepareBound(const Connection& connection, const CompiledQuery& query, const ParameterValues& values);

// Binds `values` (converted to the declared types) to the named parameters of
// `statement`, prepared from `query`; failure when a parameter the SQL uses
// has no value.
Status bindParameters(Statement& statement, const CompiledQuery& query, const ParameterValues& values);

// Runs the changes made between its creation and commit() as one whole: when
// it is destroyed without commit(), or commit() fails, they are all undone.
// Transactions nest (an inner one is a savepoint of the outer one).
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not start; every change is then
    // applied at once, so callers should stop.
    Status started() const { return started_; }
    // Makes the changes permanent (or part of the outer transaction).
    Status commit();

private:
    Database& database_;
    QString savepoint_;
    Status started_;
    bool open_ = false;
};

// Name of the table in which the stored queries are kept.
inline constexpr const char* kStoredQueryTable = "KESTRANE_QUERIES";

}  // namespace kestrane::store
