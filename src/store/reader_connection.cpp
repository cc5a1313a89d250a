/*
 * Keeps a read-only connection with its prepared statements and ties it to one file on disk,
 * recognised by device and inode. A caller checks reads before reusing the connection, then gets
 * statements from prepare as loans that rewind them on destruction.
 */
#include "store/reader_connection.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kestrane::store {

StatementLoan::~StatementLoan() {
    // A loan that was moved from holds null and leaves the rewinding to its successor.
    if (statement_) {
        statement_->reset();
    }
}

std::optional<ReaderConnection::FileIdentity> ReaderConnection::identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

Result<std::unique_ptr<ReaderConnection>> ReaderConnection::open(const QString& path) {
    const std::optional<FileIdentity> before = identityOf(path);
    Result<Connection> connection = Database::openReader(path);
    if (!connection) {
        return connection.status();
    }
    // SQLite opens the file at once: the file found before and after is the
    // one opened, unless it was replaced in between.
    const std::optional<FileIdentity> after = identityOf(path);
    // A file missing before or after the opening also fails here, so *after holds a value below.
    if (!before || before != after) {
        return Status::failure(
            QStringLiteral("Le fichier %1 a été remplacé pendant sa lecture.").arg(QFileInfo(path).fileName()));
    }
    return std::unique_ptr<ReaderConnection>(new ReaderConnection(path, *after, std::move(*connection)));
}

bool ReaderConnection::reads(const QString& path) const { return path == path_ && identityOf(path) == identity_; }

Result<StatementLoan> ReaderConnection::prepare(const CompiledQuery& query, const ParameterValues& values) {
    auto kept = statements_.find(query.sql);
    if (kept == statements_.end()) {
        Result<Statement> prepared = connection_.prepare(query.sql);
        if (!prepared) {
            return prepared.status();
        }
        // used_ lists the same texts as statements_, so its first entry names the statement to
        // drop. This follows a successful preparation, so a refused text costs no kept statement.
        if (statements_.size() >= kStatementsKept) {
            statements_.erase(used_.takeFirst());
        }
        kept = statements_.emplace(query.sql, std::move(*prepared)).first;
    } else {
        used_.removeOne(query.sql);
    }
    used_ << query.sql;
    // The loan points at the kept statement itself and must end before that statement is dropped
    // or lent again. Being made before the binding, it also rewinds the statement when binding
    // fails.
    StatementLoan loan(kept->second);
    if (Status bound = bindParameters(*loan, query, values); !bound) {
        return bound;
    }
    return loan;
}

}  // namespace kestrane::store
