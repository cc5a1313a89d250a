/*
 * Presents dBase files to SQLite as virtual tables of a module called dbf. Connecting opens the
 * file briefly to declare its columns, and keeps only the path, the fields and a row estimate. The
 * open table is shared through DbfVtab: a cursor or a write transaction acquires it at its start
 * and releases it at its end. A scan goes from bestIndex to filter, then alternates column and
 * next, with settle skipping deleted records. The rowid is the record's index from 0, which lets a
 * search by rowid go straight to it.
 */
#include "dbase/dbf_module.h"

#include "dbase/dbf_vtab.h"

namespace kestrane::dbase {

namespace {

using Attachments = std::shared_ptr<DbfAttachments>;

// These casts undo the &vtab->base and &cursor->base handed to SQLite, so base must stay at the
// start of both structs.
DbfVtab* vtabOf(sqlite3_vtab* vtab) { return reinterpret_cast<DbfVtab*>(vtab); }
DbfCursor* cursorOf(sqlite3_vtab_cursor* cursor) { return reinterpret_cast<DbfCursor*>(cursor); }
DbfVtab* vtabOf(sqlite3_vtab_cursor* cursor) { return vtabOf(cursor->pVtab); }

// Serves both to create and to connect, as the table's data is in the dBase file and nothing has
// to be set up in the database. The name in argv[2] is looked up in the attachments to find the
// path. Error texts come from sqlite3_mprintf because SQLite frees them itself.
int connect(sqlite3* db, void* aux, int, const char* const* argv, sqlite3_vtab** result, char** errorText) {
    const auto& attachments = *static_cast<Attachments*>(aux);
    const QString tableName = QString::fromUtf8(argv[2]);
    const QString path = attachments->pathOf(tableName);
    Result<DbfTable> table =
        path.isEmpty() ? Result<DbfTable>(Status::failure(
                             QStringLiteral("Aucun fichier dBase n'est rattaché à la table %1.").arg(tableName)))
                       : DbfTable::open(path, DbfTable::Access::ReadOnly);
    if (!table) {
        *errorText = sqlite3_mprintf("%s", dbfTableMessage(table.message()).constData());
        return SQLITE_ERROR;
    }
    const QByteArray declaration = dbfTableDeclaration(table->fields(), attachments->textCollation()).toUtf8();
    const int rc = sqlite3_declare_vtab(db, declaration.constData());
    if (rc != SQLITE_OK) {
        const QString message =
            QStringLiteral("Les champs du fichier %1 ne peuvent pas être lus comme une table.\nDétail technique : %2")
                .arg(table->path(), QString::fromUtf8(sqlite3_errmsg(db)));
        *errorText = sqlite3_mprintf("%s", dbfTableMessage(message).constData());
        return rc;
    }
    // Allocated only after the last failure path, so the earlier returns have nothing to free. The
    // table opened above closes with this function's scope; later reads go through acquire.
    auto* vtab = new DbfVtab{};
    vtab->path = path;
    vtab->fields = table->fields();
    vtab->estimatedRows = table->recordCount();
    *result = &vtab->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab) {
    delete vtabOf(vtab);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        // Column -1 is the rowid. Only an equality that SQLite can supply a value for is of use
        // here.
        if (constraint.usable && constraint.iColumn == -1 && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            // argvIndex 1 passes the value to filter as argv[0]. With omit set, SQLite need not
            // test the condition again, so filter has to answer it exactly.
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->idxNum = 1;
            info->estimatedCost = 1;
            info->estimatedRows = 1;
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            return SQLITE_OK;
        }
    }
    info->idxNum = 0;
    // The count dates from the connection, and an empty table is still estimated at one row.
    info->estimatedRows = std::max<qint64>(1, vtabOf(vtab)->estimatedRows);
    info->estimatedCost = double(info->estimatedRows);
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab* vtab, sqlite3_vtab_cursor** result) {
    auto* cursor = new DbfCursor{};
    // SQLite does not close a cursor whose opening failed, so it is deleted here.
    if (!vtabOf(vtab)->acquire()) {
        delete cursor;
        return SQLITE_ERROR;
    }
    cursor->acquired = true;
    *result = &cursor->base;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* base) {
    DbfCursor* cursor = cursorOf(base);
    // Releases only what openCursor acquired, which keeps the uses of the shared table balanced.
    if (cursor->acquired) {
        vtabOf(base)->release();
    }
    delete cursor;
    return SQLITE_OK;
}

// Moves to the first record at or after `row` that is not deleted.
int settle(sqlite3_vtab_cursor* base, qint64 row) {
    DbfVtab* vtab = vtabOf(base);
    DbfCursor* cursor = cursorOf(base);
    const qint64 count = vtab->table->recordCount();
    for (; row < count; ++row) {
        const Result<bool> deleted = vtab->table->isDeleted(row);
        if (!deleted) {
            return vtab->fail(deleted.message());
        }
        if (!*deleted) {
            break;
        }
        if (cursor->single) {
            // A deleted record ends a search by rowid instead of moving on to its neighbour. With
            // 10 records, row becomes 10 and the loop's increment makes it 11, which is why the
            // end is tested with >= below.
            row = count;
        }
    }
    cursor->row = row;
    cursor->eof = row >= count;
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv) {
    DbfCursor* cursor = cursorOf(base);
    // Remembered for next and settle, which must not go beyond the one record asked for.
    cursor->single = idxNum == 1 && argc == 1;
    if (!cursor->single) {
        return settle(base, 0);
    }
    const qint64 count = vtabOf(base)->table->recordCount();
    const bool integral = sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER;
    // A value that is not an integer matches no record: -1 is out of range, so the scan starts at
    // the end. An index beyond the last record is treated the same way.
    const qint64 row = integral ? sqlite3_value_int64(argv[0]) : -1;
    return settle(base, row >= 0 && row < count ? row : count);
}

int next(sqlite3_vtab_cursor* base) {
    DbfCursor* cursor = cursorOf(base);
    // A search by rowid has one row at most, so its next step is the end.
    return settle(base, cursor->single ? vtabOf(base)->table->recordCount() : cursor->row + 1);
}

int eof(sqlite3_vtab_cursor* base) { return cursorOf(base)->eof ? 1 : 0; }

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int field) {
    // Returning without setting a result is what lets SQLite mark the value as unchanged for
    // xUpdate.
    if (sqlite3_vtab_nochange(context)) {
        return SQLITE_OK;  // an UPDATE that leaves this column alone
    }
    DbfVtab* vtab = vtabOf(base);
    DbfCell cell;
    if (Status read = vtab->table->readCell(cursorOf(base)->row, field, &cell); !read) {
        sqlite3_result_error(context, dbfTableMessage(read.message()).constData(), -1);
        return SQLITE_ERROR;
    }
    setDbfResult(context, cell, vtab->table->codePage());
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* result) {
    *result = cursorOf(base)->row;
    return SQLITE_OK;
}

// A write transaction keeps the file open from its first change to its end,
// and its changes are written in runs, the last of them when it commits.
int begin(sqlite3_vtab* base) {
    DbfVtab* vtab = vtabOf(base);
    // Held until end releases it, so cursors closed during the transaction do not drop the last
    // use of the table.
    if (!vtab->acquire()) {
        return SQLITE_ERROR;
    }
    vtab->table->setDeferredWrites(true);
    return SQLITE_OK;
}

// SQLite also syncs a table created in the transaction, which is not open.
int sync(sqlite3_vtab* base) {
    DbfVtab* vtab = vtabOf(base);
    if (!vtab->table) {
        return SQLITE_OK;
    }
    // SQLite calls this before the commit is final, so a failed write can still make the
    // transaction fail.
    const Status flushed = vtab->table->flushWrites();
    return flushed ? SQLITE_OK : vtab->fail(flushed.message());
}

// What was changed before a rollback stays written, as the file has no
// journal of its own.
int end(sqlite3_vtab* base) {
    DbfVtab* vtab = vtabOf(base);
    Status flushed;
    if (vtab->table) {
        // Commit and rollback both come here. The pending run is written while the table is still
        // held, and deferred writing is switched off before the release.
        flushed = vtab->table->flushWrites();
        vtab->table->setDeferredWrites(false);
    }
    vtab->release();
    return flushed ? SQLITE_OK : vtab->fail(flushed.message());
}

sqlite3_module makeModule() {
    // Starts zeroed, so the optional hooks not set below stay null and SQLite takes them as not
    // provided.
    sqlite3_module module{};
    module.iVersion = 1;
    module.xCreate = connect;
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xDestroy = disconnect;
    module.xOpen = openCursor;
    module.xClose = closeCursor;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    module.xUpdate = dbfUpdate;
    module.xBegin = begin;
    module.xSync = sync;
    module.xCommit = end;
    module.xRollback = end;
    return module;
}

// SQLite keeps the pointer to the module and does not copy it, so it must outlive the connections.
const sqlite3_module kModule = makeModule();

// Deletes only this module's share of the attachments; the object itself lives as long as another
// shared pointer holds it.
void destroyAttachments(void* aux) { delete static_cast<Attachments*>(aux); }

}  // namespace

Status registerDbfModule(sqlite3* db, std::shared_ptr<DbfAttachments> attachments) {
    // SQLite carries a plain pointer, so the shared pointer itself is put on the heap and passed
    // to connect as aux.
    auto* aux = new Attachments(std::move(attachments));
    const int rc = sqlite3_create_module_v2(db, "dbf", &kModule, aux, destroyAttachments);
    // No delete is needed on failure, since sqlite3_create_module_v2 calls the destructor then
    // too; a second one here would free aux twice.
    if (rc != SQLITE_OK) {
        return Status::failure(
            QStringLiteral(
                "Les tables dBase ne peuvent pas être ouvertes par la base de données.\nDétail technique : %1")
                .arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
    return Status::success();
}

}  // namespace kestrane::dbase
