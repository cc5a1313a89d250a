#pragma once

#include "program/module_variables.h"
#include "store/data_sources.h"

#include <functional>
#include <memory>

namespace kestrane::import {

// Attaches the dBase files of the import folder to BDD.MDB and opens the data
// sources of the import tables, repairing the files from their templates when
// one fails.
class ImportTables {
public:
    // Shows an information message to the user (title, text).
    using Inform = std::function<void(const QString& title, const QString& text)>;

    ImportTables(store::DataSources& sources, program::ModuleVariables& variables, Inform inform);

    // Re-creates the attachments of ECOLE … KRP (and NATIONAL while
    // presence_national). When one fails, the missing files are restored from
    // their templates, the user is told, and the attachments are made once
    // more; a second failure, or a file that could not be restored, is
    // returned.
    Status init_liaison();

    // Opens the data sources of the import tables in their order, the tables
    // attached afresh so that replaced files are read as they now are. When
    // some fail, the school tables (and the failing result tables themselves,
    // never another) are replaced by their templates, the sources reopened,
    // dbf_remplace set and the user told which files they were, and whether
    // the templates could replace them (when not, why).
    // `nationalYear` receives the national year label ("2005-2006" or empty),
    // read again after a repair.
    Status open_dbf(QString& nationalYear);

    // Takes away the national result table made for a national export that
    // stopped, so that no national result seems present: the import tables
    // closed, NATIONAL.dbf and its memo file removed, presence_national set
    // from what stays, the tables attached and opened again. Returns what the
    // user is to be told of what failed there, each on a line of its own, or
    // empty. `nationalYear` as open_dbf gives it.
    QString withdrawNationalTable(QString& nationalYear);

private:
    struct Table;
    QList<Table> tablesInOrder() const;
    Status attachAll(store::Database& database);
    Status openTable(const Table& table, QString& nationalYear);
    Status repair(const QList<int>& failed, QString& nationalYear);
    QString damagedFileName(const Table& table) const;

    store::DataSources& sources_;
    program::ModuleVariables& variables_;
    Inform inform_;
    std::shared_ptr<store::Database> bdd_liaison_;
};

}  // namespace kestrane::import
