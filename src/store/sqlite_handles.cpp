/*
 * Wraps SQLite's connection and statement handles in objects that own and release them. Connection
 * opens a file, gives it a busy timeout and the Latin-1 collation, and compiles SQL into a
 * Statement, which is then bound, stepped and read column by column, with reset() before it is
 * bound again. SQLite failures become a Status whose French text comes from errorOf(); it reads
 * the connection's last error, so it has to run before another call replaces that error. The free
 * functions at the end examine a file's header and contents and quote identifiers.
 */
#include "store/sqlite_handles.h"

#include "store/latin1_collation.h"

#include "dbase/dbf_module.h"

#include <QDate>
#include <QFile>

#include <sqlite3.h>

namespace kestrane::store {

namespace {

// How long SQLite keeps retrying on a locked file before a call fails with SQLITE_BUSY: 5 seconds.
constexpr int kBusyTimeoutMs = 5000;

// What the user is told when the database file or its disk fails, with what
// they can do; empty for the errors of a statement itself.
QString fileOrDiskReason(int primaryCode, const QString& file) {
    switch (primaryCode) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral(
                   "Le fichier %1 ne peut pas être modifié : il est en lecture seule ou son dossier "
                   "est protégé. Rendez-le modifiable, puis recommencez.")
            .arg(file);
    case SQLITE_FULL:
        return QStringLiteral(
                   "Le disque où se trouve le fichier %1 est plein. Libérez de la place, puis "
                   "recommencez.")
            .arg(file);
    case SQLITE_IOERR:
        return QStringLiteral(
                   "Le fichier %1 n'a pas pu être lu ou écrit sur le disque. Vérifiez le disque, "
                   "puis recommencez.")
            .arg(file);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral(
                   "Le fichier %1 est endommagé ou n'est pas une base de données de Kestrane. "
                   "Restaurez-en une copie de sauvegarde.")
            .arg(file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Le fichier %1 est occupé par un autre programme. Fermez-le, puis recommencez.")
            .arg(file);
    case SQLITE_CANTOPEN:
        return QStringLiteral(
                   "Le fichier %1 ne peut pas être ouvert : vérifiez qu'il existe et que son "
                   "dossier est accessible.")
            .arg(file);
    // An empty text makes errorOf() use its general sentence, or a dBase table's own message.
    default:
        return {};
    }
}

// The failure of the connection's last call, in French for the user: a file
// or disk failure says what the user can do, a statement's own error that
// the operation was not done, each with SQLite's words as the technical
// detail on their own line; a dBase table's message is already the user's.
QString errorOf(sqlite3* db) {
    // sqlite3_open_v2() leaves a null handle when it cannot allocate the connection, and there is
    // then no error to read from it.
    if (!db) {
        return QStringLiteral("base de données fermée");
    }
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
    const char* name = sqlite3_db_filename(db, "main");
    // A database without a file, in memory or temporary, has a null or empty name; the substitute
    // words still read correctly after "Le fichier".
    const QString file = name && *name ? QString::fromUtf8(name) : QStringLiteral("de la base de données");
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, gives 266 &
    // 255 = 10, which is SQLITE_IOERR.
    const QString reason = fileOrDiskReason(sqlite3_extended_errcode(db) & 0xff, file);
    if (reason.isEmpty() && dbase::isDbfTableMessage(detail)) {
        return detail;
    }
    return (reason.isEmpty()
                ? QStringLiteral("La base de données a refusé l'opération demandée, qui n'a pas été faite.")
                : reason) +
           QStringLiteral("\nDétail technique : ") + detail;
}

}  // namespace

Connection::~Connection() {
    if (db_) {
        // Unlike sqlite3_close(), this does not refuse while a statement is unfinalised: SQLite
        // frees the connection once the last one is.
        sqlite3_close_v2(db_);
    }
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    // Without this test a self-move would close the handle and then keep the closed pointer.
    if (this != &other) {
        if (db_) {
            sqlite3_close_v2(db_);
        }
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Result<Connection> Connection::open(const QString& path, bool create) {
    return openWith(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
}

Result<Connection> Connection::openReadOnly(const QString& path) { return openWith(path, SQLITE_OPEN_READONLY); }

Result<Connection> Connection::openWith(const QString& path, int flags) {
    sqlite3* db = nullptr;
    // SQLite then puts no mutex around the connection, so two threads must not use it at the same
    // time; threads working side by side each need their own.
    flags |= SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // Takes ownership before rc is tested, because SQLite usually hands back a handle even when
    // opening fails and it must still be closed. errorOf() reads it before the return destroys it.
    Connection connection(db);
    if (rc != SQLITE_OK) {
        return Status::failure(QStringLiteral("Impossible d'ouvrir %1 : %2").arg(path, errorOf(db)));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite keeps collations per connection, so each one opened here needs its own registration;
    // a statement that names an unregistered collation fails.
    if (!registerLatin1Collation(db)) {
        return Status::failure(QStringLiteral("Impossible de préparer %1 : %2").arg(path, errorOf(db)));
    }
    return connection;
}

// SQLite turns autocommit off from BEGIN or an outermost SAVEPOINT until the transaction ends. A
// closed connection gives false.
bool Connection::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

Result<Statement> Connection::prepare(const QString& sql) const {
    sqlite3_stmt* stmt = nullptr;
    // Held in a variable because tail points into this buffer and is read after the call.
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail) != SQLITE_OK) {
        return Status::failure(lastError());
    }
    // Wrapped before the checks below, so that a refused statement is finalised on return.
    Statement statement(stmt, db_);
    // "SELECT 1; SELECT 2" leaves " SELECT 2" in tail and is refused, while "SELECT 1; " leaves a
    // space and passes. A comment after the semicolon is refused too.
    if (!stmt || !QByteArray(tail).trimmed().isEmpty()) {
        // An empty text, or a second statement that would be silently skipped.
        return Status::failure(QStringLiteral("Une seule instruction SQL est attendue : %1").arg(sql));
    }
    return statement;
}

Status Connection::executeScript(const QString& sql) const {
    // sqlite3_exec() stops at the first statement that fails; those before it keep their effect
    // unless the script runs inside a transaction that is rolled back.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Status::failure(lastError());
    }
    return Status::success();
}

QString Connection::lastError() const { return errorOf(db_); }

// Finalising a null pointer does nothing, so an empty or moved-from statement needs no test.
Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(std::exchange(other.db_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Status Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // Tested before the type: an empty QVariant would otherwise reach the default case and be
    // stored as empty text instead of NULL.
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; text is destroyed at
            // the end of this case, before the statement is stepped. The other text and blob cases
            // rely on the same copy.
            rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray blob = value.toByteArray();
            rc = sqlite3_bind_blob(stmt_, index, blob.constData(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    return rc == SQLITE_OK ? Status::success() : Status::failure(errorOf(db_));
}

Status Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values.at(0) goes to parameter 1. Too many values
        // fail with a range error; with too few, the remaining parameters keep their earlier
        // binding, or NULL.
        if (Status bound = bind(i + 1, values.at(i)); !bound) {
            return bound;
        }
    }
    return Status::success();
}

Status Statement::bind(const QString& name, const QVariant& value) {
    const int index = sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
    // Indexes start at 1, so 0 means not found. The name has to include its prefix, as in ":NAME".
    if (index == 0) {
        return Status::failure(QStringLiteral("Paramètre inconnu : %1").arg(name));
    }
    return bind(index, value);
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

QString Statement::parameterName(int index) const {
    return QString::fromUtf8(sqlite3_bind_parameter_name(stmt_, index));
}

bool Statement::step(Status* status) {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    // At the normal end *status is left untouched, so the caller passes one that starts as a
    // success, as run() does. With a null status, the end and a failure both look like false.
    if (rc != SQLITE_DONE && status) {
        *status = Status::failure(errorOf(db_));
    }
    return false;
}

Status Statement::run() {
    Status status;
    while (step(&status)) {
    }
    return status;
}

void Statement::reset() {
    // The rewind comes first because SQLite refuses to bind a statement that is still being
    // stepped. It keeps the old bindings, hence the second call. Its result only repeats an error
    // that step() has already met.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

QString Statement::columnDeclaredType(int column) const {
    // Upper case lets value() recognise a column declared "date" as well as "DATE".
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, column)).toUpper();
}

QString Statement::columnOriginTable(int column) const {
    return QString::fromUtf8(sqlite3_column_table_name(stmt_, column));
}

QString Statement::columnOriginName(int column) const {
    // For "SELECT NOM AS N" this gives NOM, whereas columnName() gives N.
    return QString::fromUtf8(sqlite3_column_origin_name(stmt_, column));
}

QVariant Statement::value(int column) const {
    // SQLite types each value, not the column, so one column can yield different QVariant types
    // from row to row. The type is asked before any read, since a converting read makes it
    // undefined.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        // QByteArray copies the bytes, because SQLite's pointer is valid only until the next step,
        // reset or finalise.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The length is asked after sqlite3_column_text(), which may convert the value to UTF-8
        // and so change its byte count.
        const QString string = QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
        if (columnDeclaredType(column) == QLatin1String("DATE")) {
            const QDate date = QDate::fromString(string, Qt::ISODate);
            // Text that is not an ISO date falls through and is returned as it stands, so nothing
            // stored is lost.
            if (date.isValid()) {
                return QVariant(date);
            }
        }
        return QVariant(string);
    }
    }
}

bool isSqliteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The explicit length of 16 takes in the final zero byte, which a plain C string would drop. A
    // shorter file reads fewer bytes and compares unequal.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool isDamagedSqliteFile(const QString& path) {
    if (!isSqliteFile(path)) {
        return false;
    }
    Result<Connection> connection = Connection::openReadOnly(path);
    if (!connection) {
        return true;
    }
    // Opening does not read the table list, so a query has to force it. count(*) gives one row
    // even when there are no tables, so a missing row means that the read failed.
    Result<Statement> tables = connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return !tables || !tables->step(nullptr);
}

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    // A quote inside the name is doubled, or it would end the identifier early.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace kestrane::store
