#pragma once

#include "dbase/dbf_attachments.h"
#include "dbase/dbf_table.h"

#include <sqlite3.h>

#include <QList>
#include <QString>

#include <optional>

namespace kestrane::dbase {

// One table of the "dbf" module: the bound path, the fields it was declared
// with, and the open file while statements use it.
struct DbfVtab {
    sqlite3_vtab base;  // first, as SQLite casts between the two
    QString path;
    QList<DbfField> fields;
    qint64 estimatedRows = 0;
    std::optional<DbfTable> table;
    int users = 0;

    // Opens the file for the first user (read-write when allowed) and checks
    // that its fields are still those declared.
    bool acquire();
    void release();
    int fail(const QString& message);
};

struct DbfCursor {
    sqlite3_vtab_cursor base;  // first
    qint64 row = -1;
    bool single = false;  // positioned by rowid: one row at most
    bool eof = true;
    bool acquired = false;
};

// `message` in UTF-8 for SQLite, remembered for isDbfTableMessage.
QByteArray dbfTableMessage(const QString& message);

// The declaration handed to sqlite3_declare_vtab for `fields`.
QString dbfTableDeclaration(const QList<DbfField>& fields, const QString& collation);

// Sets the result of `context` to `cell`.
void setDbfResult(sqlite3_context* context, const DbfCell& cell, const CodePage& codePage);

// The Qt value of an SQLite value, for the writers of DbfTable.
QVariant dbfValueFrom(sqlite3_value* value);

int dbfUpdate(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* rowid);

}  // namespace kestrane::dbase
