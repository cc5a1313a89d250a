/*
 * Carries out SQLite's inserts, updates and deletes on a dBase table. SQLite calls dbfUpdate,
 * which holds the file open for the length of the call, tells the three operations apart by the
 * arguments and passes the work to DbfTable. A row's rowid is its record's position counted from
 * 0, so it can be neither chosen nor changed.
 */
#include "dbase/dbf_vtab.h"

namespace kestrane::dbase {

namespace {

// Holds the file open for one call when no statement or transaction does.
class Use {
public:
    explicit Use(DbfVtab* vtab) : vtab_(vtab), held_(vtab->acquire()) {}
    ~Use() {
        // Only a successful acquire is given back. Copying is disabled for the same reason, as a
        // copy would release the same use twice.
        if (held_) {
            vtab_->release();
        }
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    bool held() const { return held_; }

private:
    DbfVtab* vtab_;
    bool held_;
};

int deleteRow(DbfVtab* vtab, sqlite3_value* row) {
    // The record is only marked, so those after it keep their positions and therefore their
    // rowids.
    const Status deleted = vtab->table->markDeleted(sqlite3_value_int64(row));
    return deleted ? SQLITE_OK : vtab->fail(deleted.message());
}

int insertRow(DbfVtab* vtab, sqlite3_value** values, sqlite3_int64* rowid) {
    QVariantList record;
    for (int field = 0; field < vtab->fields.size(); ++field) {
        record.append(dbfValueFrom(values[field]));
    }
    if (Status appended = vtab->table->appendRecord(record); !appended) {
        return vtab->fail(appended.message());
    }
    *rowid = vtab->table->recordCount() - 1;
    return SQLITE_OK;
}

// Every changed value is checked before the first is written, so that a row
// is never left half updated by a value that does not fit.
int updateRow(DbfVtab* vtab, qint64 row, sqlite3_value** values) {
    QList<std::pair<int, QVariant>> changes;
    for (int field = 0; field < vtab->fields.size(); ++field) {
        // SQLite flags columns that the statement leaves alone when their value was not fetched.
        // Skipping them matters most for memos, since writing one again would append another copy
        // of its text.
        if (sqlite3_value_nochange(values[field])) {
            continue;
        }
        const QVariant value = dbfValueFrom(values[field]);
        QByteArray bytes;
        const DbfField& descriptor = vtab->fields[field];
        // The encoded bytes are thrown away, as this pass only tests whether the value fits;
        // updateField encodes it again. Memos are left out because encoding one for storage
        // already appends to the memo file.
        if (descriptor.type != 'M') {
            if (Status fits = encodeCell(descriptor, value, vtab->table->codePage(), &bytes); !fits) {
                return vtab->fail(QStringLiteral("L'enregistrement %2 du fichier %1 n'a pas été écrit : %3.")
                                      .arg(vtab->table->path())
                                      .arg(row + 1)
                                      .arg(fits.message()));
            }
        }
        changes.append({field, value});
    }
    for (const auto& [field, value] : changes) {
        if (Status updated = vtab->table->updateField(row, field, value); !updated) {
            return vtab->fail(updated.message());
        }
    }
    return SQLITE_OK;
}

}  // namespace

int dbfUpdate(sqlite3_vtab* base, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
    auto* vtab = reinterpret_cast<DbfVtab*>(base);
    const Use use(vtab);
    if (!use.held()) {
        return SQLITE_ERROR;
    }
    // With a single argument SQLite asks for a deletion. Otherwise argv[0] is the old rowid, NULL
    // for an insert, argv[1] the new one, and the column values start at argv[2].
    if (argc == 1) {
        return deleteRow(vtab, argv[0]);
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL) {
            return vtab->fail(
                QStringLiteral(
                    "Un enregistrement n'a pas été écrit dans le fichier %1 : le numéro d'un enregistrement est "
                    "sa position et ne peut pas être choisi.")
                    .arg(vtab->table->path()));
        }
        return insertRow(vtab, argv + 2, rowid);
    }
    const qint64 row = sqlite3_value_int64(argv[0]);
    // NULL reads as 0 through sqlite3_value_int64, so for row 0 the comparison alone would take a
    // NULL rowid as unchanged. The type is tested as well for that reason.
    if (sqlite3_value_int64(argv[1]) != row || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        return vtab->fail(
            QStringLiteral(
                "Un enregistrement n'a pas été écrit dans le fichier %1 : le numéro d'un enregistrement est sa "
                "position et ne peut pas changer.")
                .arg(vtab->table->path()));
    }
    return updateRow(vtab, row, argv + 2);
}

}  // namespace kestrane::dbase
