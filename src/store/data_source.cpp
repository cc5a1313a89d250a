/*
 * Keeps a recordset, the database it was opened from and the bound controls in step. Modified
 * controls are written into the current row before a refresh, a close or an exchange of
 * recordsets; a newly installed recordset then gets its hooks and fills the controls again.
 * Through those hooks, moves made directly on the recordset also save and reload the controls. A
 * failed save stops refresh and setRecordset before they change anything, whereas close goes on
 * and returns the failure at the end.
 */
#include "store/data_source.h"

namespace kestrane::store {

DataSource::DataSource(QString name, QString recordSource)
    : name_(std::move(name)), recordSource_(std::move(recordSource)) {}

Status DataSource::refresh(Engine& engine) {
    if (!enabled_) {
        return Status::failure(QStringLiteral("Le contrôle de données %1 est désactivé.").arg(name_));
    }
    if (databaseName_.isEmpty()) {
        return Status::failure(QStringLiteral("Le contrôle de données %1 n'a pas de base de données.").arg(name_));
    }
    if (Status saved = saveBoundEdits(); !saved) {
        return saved;
    }
    std::shared_ptr<Database> database = database_;
    // The database already held is reused while its path equals the name as text; after
    // setDatabaseName with another path, the engine is asked for that one.
    if (!database || database->path() != databaseName_) {
        Result<std::shared_ptr<Database>> opened = engine.openDatabase(databaseName_);
        if (!opened) {
            return opened.status();
        }
        database = *opened;
    }
    if (recordSource_.isEmpty()) {
        database_ = database;
        if (recordset_) {
            Result<bool> requeried = recordset_->requery();
            return requeried ? Status::success() : requeried.status();
        }
        return Status::success();
    }
    // The table is opened into a local first, so that a failure returns with the old database and
    // recordset still in place.
    Result<std::unique_ptr<Recordset>> opened = database->openTable(recordSource_);
    if (!opened) {
        return opened.status();
    }
    database_ = database;
    recordset_ = std::move(*opened);
    installHooks();
    showCurrentRow();
    return Status::success();
}

Result<std::shared_ptr<Database>> DataSource::database() const {
    if (database_) {
        return database_;
    }
    const QString file = databaseName_.isEmpty() ? QStringLiteral("BDD.MDB") : databaseName_;
    return Status::failure(QStringLiteral("La base de données %1 n'est pas ouverte : cette commande ne peut pas être "
                                          "exécutée. Vérifiez ce fichier, puis relancez Kestrane.")
                               .arg(file));
}

Status DataSource::close() {
    Status saved = saveBoundEdits();
    // The recordset goes before the database it was opened on. With both gone, showCurrentRow
    // gives the controls an empty value.
    recordset_.reset();
    database_.reset();
    showCurrentRow();
    return saved;
}

Status DataSource::setRecordset(std::unique_ptr<Recordset> recordset) {
    if (Status saved = saveBoundEdits(); !saved) {
        return saved;
    }
    recordset_ = std::move(recordset);
    installHooks();
    showCurrentRow();
    return Status::success();
}

void DataSource::bind(BoundField* field) {
    if (!bound_.contains(field)) {
        bound_.append(field);
    }
    const Result<QVariant> value =
        recordset_ && recordset_->hasCurrent() ? recordset_->field(field->fieldName()) : Result<QVariant>(QVariant());
    field->showValue(value ? *value : QVariant());
}

void DataSource::unbind(BoundField* field) { bound_.removeAll(field); }

Status DataSource::saveBoundEdits() {
    if (!recordset_ || !recordset_->hasCurrent()) {
        return Status::success();
    }
    // Collected before edit() is called, so that a row whose controls are untouched is never put
    // into edit mode.
    QList<BoundField*> modified;
    for (BoundField* field : bound_) {
        if (field->isModified()) {
            modified.append(field);
        }
    }
    if (modified.isEmpty()) {
        return Status::success();
    }
    if (Status editing = recordset_->edit(); !editing) {
        return editing;
    }
    for (BoundField* field : modified) {
        if (Status set = recordset_->setField(field->fieldName(), field->editedValue()); !set) {
            // Gives up the whole edit, including fields set earlier in this loop. No control has
            // been marked saved yet.
            recordset_->cancelUpdate();
            return set;
        }
    }
    if (Status updated = recordset_->update(); !updated) {
        recordset_->cancelUpdate();
        return updated;
    }
    for (BoundField* field : modified) {
        field->markSaved();
    }
    return Status::success();
}

void DataSource::showCurrentRow() {
    for (BoundField* field : bound_) {
        const Result<QVariant> value = recordset_ && recordset_->hasCurrent() ? recordset_->field(field->fieldName())
                                                                              : Result<QVariant>(QVariant());
        field->showValue(value ? *value : QVariant());
    }
}

void DataSource::installHooks() {
    if (recordset_) {
        // The hooks hold a bare `this`, which stays valid because a DataSource can be neither
        // copied nor moved. A new recordset has none, so each exchange must install them again.
        recordset_->setRowChangeHooks([this] { return saveBoundEdits(); }, [this] { showCurrentRow(); });
    }
}

}  // namespace kestrane::store
