#include "import/import_tables.h"

#include "dbase/table_pair_check.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "store/delivered_database.h"
#include "store/export_set_layout.h"
#include "store/import_files.h"
#include "store/recordset.h"

namespace kestrane::import {

struct ImportTables::Table {
    QString name;      // attachment and data source
    QString fileName;  // as the program names it in its messages
    store::SourceId source;
};

namespace {

const QString kInformation = QStringLiteral("Information");

QString databasePath(const program::ModuleVariables& variables) {
    return store::workDatabasePath(variables.rep_travail);
}

// "20052006" → "2005-2006"; empty unless NATIONAL holds three rows and a year.
Result<QString> nationalYearLabel(store::Recordset& national) {
    Result<qint64> count = national.recordCount();
    if (!count) {
        return count.status();
    }
    Result<bool> first = national.moveFirst();
    if (!first) {
        return first.status();
    }
    Result<QVariant> year = national.field(QStringLiteral("ANNEE"));
    if (!year) {
        return year.status();
    }
    const QString digits = platform::sup_blancs(year->toString());
    if (*count < 3 || digits.isEmpty()) {
        return QString();
    }
    return digits.mid(0, 4) + u'-' + digits.mid(4, 4);
}

// What the user is told of a repair of the files `names`.
QString repairMessage(const QStringList& names, const Status& repaired) {
    const QString defective =
        names.size() == 1
            ? QStringLiteral("Le fichier %1 présentait un défaut.").arg(names.first())
            : QStringLiteral("Les fichiers %1 présentaient un défaut.").arg(names.join(QStringLiteral(", ")));
    if (!repaired) {
        return defective +
               QStringLiteral(
                   " Les fichiers d'importation n'ont pas tous pu être remplacés par des fichiers "
                   "standard :\n") +
               repaired.message();
    }
    return defective + (names.size() == 1 ? QStringLiteral(" Il a été remplacé par un fichier standard.")
                                          : QStringLiteral(" Ils ont été remplacés par des fichiers standard."));
}

}  // namespace

ImportTables::ImportTables(store::DataSources& sources, program::ModuleVariables& variables, Inform inform)
    : sources_(sources), variables_(variables), inform_(std::move(inform)) {}

QList<ImportTables::Table> ImportTables::tablesInOrder() const {
    using enum store::SourceId;
    QList<Table> tables;
    for (const store::CampaignTable& school : store::kCampaignTables) {
        const QString name = QLatin1String(school.importTable);
        tables.append(Table{name, name + QStringLiteral(".DBF"), school.importSource});
    }
    if (variables_.presence_national) {
        tables.append(Table{"NATIONAL", "NATIONAL.DBF", NATIONAL});
    }
    tables.append(Table{"KRP", "KRP.DBF", KRP});
    return tables;
}

Status ImportTables::attachAll(store::Database& database) {
    for (const QString& name : store::schoolTableNames() + QStringList{"NATIONAL", "KRP"}) {
        if (Status detached = database.detachDbaseTable(name); !detached) {
            return detached;
        }
    }
    for (const Table& table : tablesInOrder()) {
        const QString file = table.name.toLower() + QStringLiteral(".dbf");
        const Status attached = database.attachDbaseTable(table.name, variables_.rep_importe, file);
        // A damaged file is left to open_dbf, which replaces it and names it;
        // only a missing one fails the attachment.
        if (!attached && !platform::existsNoCase(variables_.rep_importe, file)) {
            return attached;
        }
    }
    return Status::success();
}

Status ImportTables::init_liaison() {
    Result<std::shared_ptr<store::Database>> database = sources_.engine().openDatabase(databasePath(variables_));
    if (!database) {
        return database.status();
    }
    bdd_liaison_ = *database;
    if (attachAll(*bdd_liaison_)) {
        return Status::success();
    }
    if (Status restored = store::copie_fichiers_dbf(variables_.rep_travail); !restored) {
        return restored;
    }
    inform_(kInformation, QStringLiteral("Un des fichiers d'importation présentait un défaut. "
                                         "Il a été remplacé par la version initiale."));
    return attachAll(*bdd_liaison_);
}

Status ImportTables::openTable(const Table& table, QString& nationalYear) {
    store::DataSource& source = sources_.get(table.source);
    source.setDatabaseName(databasePath(variables_));
    source.setEnabled(true);
    Result<std::shared_ptr<store::Database>> database = sources_.engine().openDatabase(databasePath(variables_));
    if (!database) {
        return database.status();
    }
    const QString file = table.name.toLower() + QStringLiteral(".dbf");
    if (Status attached = (*database)->attachDbaseTable(table.name, variables_.rep_importe, file); !attached) {
        return attached;
    }
    if (Status opened = source.refresh(sources_.engine()); !opened) {
        return opened;
    }
    if (table.name == u"NATIONAL") {
        Result<QString> year = nationalYearLabel(*source.recordset());
        if (!year) {
            return year.status();
        }
        nationalYear = *year;
    }
    return Status::success();
}

// The file of `table` that keeps it from opening, as the user is told: the
// table's own file, or its memo file when the table is sound.
QString ImportTables::damagedFileName(const Table& table) const {
    if (table.name == u"NATIONAL") {
        const QString path = platform::findNoCase(variables_.rep_importe, table.fileName);
        if (!path.isEmpty() && dbase::checkTableWithMemo(path).damaged == dbase::DamagedHalf::Memo) {
            return QStringLiteral("NATIONAL.DBT");
        }
    }
    return table.fileName;
}

Status ImportTables::open_dbf(QString& nationalYear) {
    variables_.dbf_remplace = false;
    if (!variables_.presence_national) {
        nationalYear.clear();
    }
    const QList<Table> tables = tablesInOrder();
    QString year = nationalYear;
    QList<int> failed;
    for (int k = 0; k < tables.size(); ++k) {
        if (!openTable(tables[k], year)) {
            failed.append(k);
        }
    }
    if (failed.isEmpty()) {
        nationalYear = year;
        return Status::success();
    }
    QStringList names;
    for (int k : failed) {
        names.append(damagedFileName(tables[k]));
    }
    const Status repaired = repair(failed, year);
    nationalYear = year;
    inform_(kInformation, repairMessage(names, repaired));
    return Status::success();
}

// Replaces the import files by their templates and reopens the tables; the
// failure of the templates' copy, when there is one. dbf_remplace is set
// either way: the files that failed are not to be imported.
Status ImportTables::repair(const QList<int>& failed, QString& nationalYear) {
    const QList<Table> tables = tablesInOrder();
    for (const Table& table : tables) {
        sources_.get(table.source).setEnabled(false);
    }
    for (const Table& table : tables) {
        // No control is bound to an import table: closing one has no edit to lose.
        static_cast<void>(sources_.get(table.source).close());
    }
    store::ResultTablesToReplace replaced;
    for (int k : failed) {
        replaced.krp = replaced.krp || tables[k].name == u"KRP";
        replaced.national = replaced.national || tables[k].name == u"NATIONAL";
    }
    const Status replacedByTemplates = store::efface_copie_fichiers_dbf(variables_.rep_travail, replaced);
    variables_.dbf_remplace = true;
    // A table that still cannot be opened is met by the import's own checks
    // of its files, which name the school concerned.
    for (const Table& table : tables) {
        static_cast<void>(openTable(table, nationalYear));
    }
    return replacedByTemplates;
}

QString ImportTables::withdrawNationalTable(QString& nationalYear) {
    sources_.close_dbf(variables_.presence_national);
    const Status removed = store::removeNationalTable(variables_.rep_travail);
    variables_.presence_national = platform::existsNoCase(variables_.rep_importe, QStringLiteral("NATIONAL.DBF"));
    QString why;
    if (!removed) {
        why = QStringLiteral("\nLa table des résultats nationaux créée pour cet export n'a pas pu être retirée : ") +
              removed.message();
    }
    Status reopened = init_liaison();
    if (reopened) {
        reopened = open_dbf(nationalYear);
    }
    if (!reopened) {
        why += u'\n' + reopened.message();
    }
    return why;
}

}  // namespace kestrane::import
