#pragma once

#include "store/bound_field.h"
#include "store/engine.h"
#include "store/recordset.h"

#include <QList>
#include <QString>

#include <memory>

namespace kestrane::store {

// One named bound connection of the main window: a database file, an
// optional record source (a table opened as an updatable recordset), the
// recordset open on it, an on/off switch, and the controls bound to fields of
// its current row.
//
// A data source is off and unopened when made. It must be switched on before
// it is opened (refresh); switching it off drops nothing, closing it drops its
// recordset and lets its database go.
class DataSource {
public:
    explicit DataSource(QString name, QString recordSource = QString());
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const QString& name() const { return name_; }

    // The path of the database file; empty until set.
    const QString& databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path) { databaseName_ = path; }

    // The table opened by refresh(); empty for a data source whose recordset
    // is assigned by code.
    const QString& recordSource() const { return recordSource_; }
    void setRecordSource(const QString& table) { recordSource_ = table; }

    // The on/off switch.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // Opens the database (shared through `engine`) when not yet open, and
    // opens the record source again on its first row (a data source without a
    // record source keeps its recordset, requeried). Bound edits are saved
    // first. Failure when the switch is off, the database name is empty, or
    // the database or table cannot be opened; the previous state stays.
    Status refresh(Engine& engine);

    // Saves the bound edits, then drops the recordset and lets the database
    // go. The switch is not touched. The data source is closed even when the
    // edits could not be saved; that failure is returned.
    Status close();

    // The open database. Before refresh() and after close() a failure that
    // tells the user the database is not open: every caller checks it.
    Result<std::shared_ptr<Database>> database() const;
    // The current recordset; null when none is open. Moves made through it
    // save and reload the bound controls.
    Recordset* recordset() const { return recordset_.get(); }

    // Makes `recordset` the data source's recordset (the query helpers hand
    // their results over this way); the bound controls show its current row.
    // Bound edits of the previous recordset are saved first; on failure the
    // previous recordset stays.
    Status setRecordset(std::unique_ptr<Recordset> recordset);

    // Binds a control to a field; the control is not owned and must be
    // unbound (or outlive the data source). It shows the current row at once.
    void bind(BoundField* field);
    void unbind(BoundField* field);

    // Writes the modified bound controls into the current row (one edit and
    // update). Callers run it before a report is built and at shutdown; the
    // data source runs it before every change of row.
    Status saveBoundEdits();

private:
    void showCurrentRow();
    void installHooks();

    QString name_;
    QString recordSource_;
    QString databaseName_;
    bool enabled_ = false;
    std::shared_ptr<Database> database_;
    std::unique_ptr<Recordset> recordset_;
    QList<BoundField*> bound_;
};

}  // namespace kestrane::store
