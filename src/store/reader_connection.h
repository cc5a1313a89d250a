#pragma once

#include "platform/status.h"
#include "store/database.h"
#include "store/sqlite_handles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>
#include <unordered_map>

namespace kestrane::store {

// A statement lent by a ReaderConnection; it is rewound when the loan ends,
// so that no read stays open on the database between two queries.
class StatementLoan {
public:
    explicit StatementLoan(Statement& statement) : statement_(&statement) {}
    ~StatementLoan();
    StatementLoan(StatementLoan&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}
    StatementLoan& operator=(StatementLoan&&) = delete;
    StatementLoan(const StatementLoan&) = delete;
    StatementLoan& operator=(const StatementLoan&) = delete;

    Statement& operator*() const { return *statement_; }
    Statement* operator->() const { return statement_; }

private:
    Statement* statement_;
};

// A read-only connection to a database file, kept for series of queries run
// from one thread: it keeps the statements it prepared, and it knows which
// file it opened, so that a file put in its place since (compaction and
// recovery rename BDD.MDB) is never read through it.
class ReaderConnection {
public:
    // Opens the database file at `path` as Database::openReader() does.
    // Failure when it cannot, or when the file at `path` was replaced while
    // it was being opened.
    static Result<std::unique_ptr<ReaderConnection>> open(const QString& path);

    // True when this connection reads the file that is now at `path`.
    bool reads(const QString& path) const;

    // `query` prepared on this connection with `values` bound, as
    // store::prepareBound() does; a text prepared before is reused.
    Result<StatementLoan> prepare(const CompiledQuery& query, const ParameterValues& values);

    // How many prepared statements a connection keeps at most: those of a
    // whole trimester computation, the least recently used going first.
    static constexpr qsizetype kStatementsKept = 64;

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    static std::optional<FileIdentity> identityOf(const QString& path);

    ReaderConnection(QString path, FileIdentity identity, Connection connection)
        : path_(std::move(path)), identity_(identity), connection_(std::move(connection)) {}

    QString path_;
    FileIdentity identity_;
    Connection connection_;
    std::unordered_map<QString, Statement> statements_;  // by SQL text
    QStringList used_;                                   // the texts, least recently used first
};

}  // namespace kestrane::store
