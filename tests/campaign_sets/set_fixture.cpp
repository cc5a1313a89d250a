/*
 * Creates a work database in a temporary folder and fills an import folder with the five dBASE
 * tables of a campaign set. writeAndAttachSet() builds the rows for a list of schools, has
 * writeSetTable() write each table as a .dbf file, then attaches that file to the database under
 * its upper-case name. Tests look at the result through sql() and text(), which run on the same
 * database.
 */
#include "set_fixture.h"

#include "dbase/dbf_table.h"
#include "store/delivered_database.h"
#include "store/export_set_layout.h"
#include "support/query_values.h"

#include <QDir>

namespace kestrane::import::testing {

namespace {

// A name other than the four tested here gets the VALITEM columns.
QList<dbase::DbfField> setFields(const QString& name) {
    QList<dbase::DbfField> fields = name == u"ecole"    ? store::ecoleFields()
                                    : name == u"classe" ? store::classeFields()
                                    : name == u"eleve"  ? store::eleveFields()
                                    : name == u"item"   ? store::itemFields()
                                                        : store::valitemFields();
    // Index 1 matters: writeSetTable() replaces a number column by position, 0 or 1.
    fields.insert(1, dbase::DbfField{QStringLiteral("NO_OPER"), 'N', 8, 0});
    return fields;
}

// `row` is a copy, so the caller's base map stays as it was; on a shared key the value from `more`
// wins.
QVariantMap with(QVariantMap row, const QVariantMap& more) {
    row.insert(more);
    return row;
}

}  // namespace

SetFixture::SetFixture() {
    QDir(folder()).mkdir(QStringLiteral("importe"));
    if (store::ensureWorkDatabase(folder())) {
        Result<std::shared_ptr<store::Database>> opened = store::Database::open(folder() + QStringLiteral("BDD.MDB"));
        db_ = opened ? *opened : nullptr;
    }
}

bool SetFixture::sql(const QString& text) { return db_->connection().executeScript(text).ok(); }

QString SetFixture::text(const QString& query) { return firstColumn(db_->connection(), query).value(0).toString(); }

bool SetFixture::writeSetTable(const QString& folder, const QString& name, const QList<QVariantMap>& rows,
                               const std::optional<dbase::DbfField>& numberField) {
    QList<dbase::DbfField> fields = setFields(name);
    if (numberField) {
        // A field with a name other than NO_OPER replaces the first column.
        fields[numberField->name == u"NO_OPER" ? 1 : 0] = *numberField;
    }
    Result<dbase::DbfTable> table = dbase::DbfTable::create(folder + name + QStringLiteral(".dbf"), fields);
    for (const QVariantMap& row : rows) {
        QVariantList values;
        for (const dbase::DbfField& field : fields) {
            values << row.value(field.name);
        }
        // Values follow the order of `fields`, so a replaced number column is still filled by its
        // own name.
        if (!table || !table->appendRecord(values)) {
            return false;
        }
    }
    return table.ok();
}

bool SetFixture::writeAndAttachSet(const QList<int>& schools, const QVariant& noCamp, int noOper,
                                   const std::optional<dbase::DbfField>& numberField) {
    QList<QVariantMap> ecole, classe, eleve, item, valitem;
    // Schools {3, 5} give two rows in each table, with "Ecole 3" and "Ecole 5" as the ECOLE names.
    for (int school : schools) {
        const QVariantMap base{{"NO_CAMP", noCamp}, {"NO_OPER", noOper}};
        ecole << with(base, {{"NO_ECOLE", school}, {"NOM_ECOLE", QStringLiteral("Ecole %1").arg(school)}});
        classe << with(base, {{"NO_ECOLE", school}, {"NOCLASSE", 1}, {"NIVEAU", "CE2"}});
        eleve << with(base, {{"NOECOLE", school}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"NOM", "Nom"}});
        item << with(base, {{"NOECOLE", school}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"TRIM", 1}});
        valitem << with(base, {{"NOECOLE", school}, {"TRIM", 1}});
    }
    const QList<std::pair<const char*, QList<QVariantMap>>> tables = {
        {"ecole", ecole}, {"classe", classe}, {"eleve", eleve}, {"item", item}, {"valitem", valitem}};
    for (const auto& [name, rows] : tables) {
        const QString table = QString::fromLatin1(name);
        // The first failure ends the loop, leaving the tables before it attached.
        if (!writeSetTable(importFolder(), table, rows, numberField) ||
            !db_->attachDbaseTable(table.toUpper(), importFolder(), table + QStringLiteral(".dbf"))) {
            return false;
        }
    }
    return true;
}

}  // namespace kestrane::import::testing
