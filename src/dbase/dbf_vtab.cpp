/*
 * Gives SQLite its view of a dBase table: the column declaration, the conversion of cells and
 * values both ways, and the error texts. The file is opened for the first user of the virtual
 * table and closed after the last, counted by acquire and release, which must be paired.
 */
#include "dbase/dbf_vtab.h"

#include "dbase/dbf_module.h"

#include <QDir>
#include <QStringList>

namespace kestrane::dbase {

namespace {

// Field names come from the file, so a quotation mark inside one is doubled as SQL requires: A"B
// becomes "A""B".
QString quoted(const QString& identifier) {
    QString text = identifier;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// An N field counts as whole only when it has no decimals, whereas F is REAL even without them.
// Dates and memos fall through to TEXT along with character fields and take the collation too.
QString columnType(const DbfField& field, const QString& collation) {
    if ((field.type == 'N' && field.decimals == 0) || field.type == 'L') {
        return QStringLiteral("INTEGER");
    }
    if (field.type == 'N' || field.type == 'F') {
        return QStringLiteral("REAL");
    }
    return collation.isEmpty() ? QStringLiteral("TEXT") : QStringLiteral("TEXT COLLATE ") + quoted(collation);
}

void setText(sqlite3_context* context, QByteArrayView text, const CodePage& codePage) {
    // ASCII bytes are already valid UTF-8 and can be handed over undecoded. Other text goes
    // through the code page, and its length is given in bytes, two for each UTF-16 unit.
    if (isAscii(text)) {
        sqlite3_result_text(context, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    const QString decoded = codePage.decode(text);
    sqlite3_result_text16(context, decoded.utf16(), int(decoded.size() * 2), SQLITE_TRANSIENT);
}

void setDate(sqlite3_context* context, qint64 yyyymmdd) {
    char iso[11];
    const qint64 parts[3] = {yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100};
    const int widths[3] = {4, 2, 2};
    int position = 0;
    for (int part = 0; part < 3; ++part) {
        qint64 value = parts[part];
        // Digits are filled from the right, which supplies the leading zeros: 20240315 splits into
        // 2024, 3 and 15 and becomes 2024-03-15.
        for (int digit = widths[part] - 1; digit >= 0; --digit) {
            iso[position + digit] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        position += widths[part];
        if (part < 2) {
            iso[position++] = '-';
        }
    }
    sqlite3_result_text(context, iso, 10, SQLITE_TRANSIENT);
}

// Holds the latest message of each thread. SQLite hands errors back as mere text, so
// isDbfTableMessage recognises one by comparing it with this, and a newer message displaces the
// older.
thread_local QString lastTableMessage;

}  // namespace

QByteArray dbfTableMessage(const QString& message) {
    lastTableMessage = message;
    return message.toUtf8();
}

bool isDbfTableMessage(const QString& message) { return !message.isEmpty() && message == lastTableMessage; }

int DbfVtab::fail(const QString& message) {
    // SQLite expects this text to come from its own allocator, and the previous one must be freed
    // before it is replaced. The "%s" keeps a percent sign in a path from being read as a format.
    sqlite3_free(base.zErrMsg);
    base.zErrMsg = sqlite3_mprintf("%s", dbfTableMessage(message).constData());
    return SQLITE_ERROR;
}

bool DbfVtab::acquire() {
    if (users > 0) {
        ++users;
        return true;
    }
    Result<DbfTable> opened = DbfTable::open(path, DbfTable::Access::ReadWrite);
    if (!opened) {
        // A file that can't be opened for writing can still be queried; the writing methods of
        // DbfTable then refuse changes.
        opened = DbfTable::open(path, DbfTable::Access::ReadOnly);
    }
    if (!opened) {
        fail(opened.message());
        return false;
    }
    table = std::move(*opened);
    // SQLite addresses columns by their number in the declaration, so a file whose fields have
    // changed since would yield values from the wrong columns.
    if (table->fields() != fields) {
        table.reset();
        fail(QStringLiteral("Les champs du fichier %1 ont changé depuis son rattachement. Recommencez l'opération.")
                 .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    users = 1;
    return true;
}

// Call this only after an acquire that returned true: a failed one adds no user, and the count
// would drop below zero.
void DbfVtab::release() {
    if (--users == 0) {
        table.reset();
    }
}

QString dbfTableDeclaration(const QList<DbfField>& fields, const QString& collation) {
    QStringList columns;
    for (const DbfField& field : fields) {
        columns.append(quoted(field.name) + u' ' + columnType(field, collation));
    }
    return QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(QStringLiteral(", ")));
}

void setDbfResult(sqlite3_context* context, const DbfCell& cell, const CodePage& codePage) {
    switch (cell.kind) {
    case DbfCell::Kind::Text:
        setText(context, cell.text, codePage);
        break;
    case DbfCell::Kind::Integer:
    case DbfCell::Kind::Boolean:
        sqlite3_result_int64(context, cell.integer);
        break;
    case DbfCell::Kind::Real:
        sqlite3_result_double(context, cell.real);
        break;
    case DbfCell::Kind::Date:
        setDate(context, cell.integer);
        break;
    case DbfCell::Kind::Null:
    // A memo block is only a reference, and no memo text is read here, so it gives NULL.
    case DbfCell::Kind::MemoBlock:
        sqlite3_result_null(context);
        break;
    }
}

QVariant dbfValueFrom(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The text is fetched before its length, because fetching may convert the value to UTF-8
        // and the byte count must be that of the converted form. Blobs take this path too.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(text, sqlite3_value_bytes(value));
    }
    }
}

}  // namespace kestrane::dbase
