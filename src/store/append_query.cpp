/*
 * Recognises a Jet append of all columns and runs it as one SQLite INSERT ... SELECT built from
 * column names. Two parallel lists carry the statement: `columns` holds the quoted target names
 * and `values` the SQL expression for the same index. The source's columns fill both lists, then
 * the assigned columns wrap or extend them. Missing target columns are added within the same
 * transaction as the rows, and each failure after its start returns before the commit.
 */
#include "store/append_query.h"

#include "store/database.h"
#include "store/dbase_types.h"
#include "store/latin1_collation.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace kestrane::store {

namespace {

// At most this many columns unknown to the target are added by one append:
// more is no set of the schools' program, whose columns are known.
constexpr int kMaxNewColumns = 20;

// A dBase field name (a letter, then letters, digits or '_', ten at most)
// that names no row id of SQLite.
bool isPlainName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,9}$"));
    // A column with such a name would hide SQLite's row id under that name. Case is ignored, so
    // "OID" is refused too.
    static const QStringList rowIds = {QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")};
    return pattern.match(name).hasMatch() && !rowIds.contains(name.toLower());
}

// The declaration of a new target column: the source's declared type (only
// letters, digits, blanks, commas and parentheses are accepted), with the
// case-folding collation for text.
Result<QString> columnDeclaration(const QString& name, const QString& sourceType) {
    // The type goes into ALTER TABLE as bare SQL, so quotes and semicolons must stay out.
    // "VARCHAR(30)" passes, and so does an empty type.
    static const QRegularExpression typePattern(QStringLiteral("^[A-Za-z0-9_ (),]*$"));
    if (!isPlainName(name) || !typePattern.match(sourceType).hasMatch()) {
        return Status::failure(QStringLiteral("La table importée a une colonne inattendue « %1 » (%2) : ce n'est pas "
                                              "un nom de colonne dBase ordinaire. Rien n'a été importé.")
                                   .arg(name, sourceType));
    }
    // A column without a declared type counts as text. "VARCHAR(30)" gets the collation,
    // "NUMERIC(8,2)" does not.
    const QString upper = sourceType.toUpper();
    const bool text = upper.contains(u"CHAR") || upper.contains(u"TEXT") || upper.contains(u"CLOB") ||
                      upper.contains(u"MEMO") || upper.isEmpty();
    QString declaration = quoteIdentifier(name) + u' ' + sourceType;
    if (text) {
        declaration += QStringLiteral(" COLLATE ") + QLatin1String(kLatin1Collation);
    }
    return declaration;
}

// The default value texts of `table`'s columns (upper-case names), and
// which of those columns are declared NOT NULL.
struct ColumnDefaults {
    // SQL source text as SQLite reports it, a text default with its quotes, so it can go straight
    // into an expression.
    QHash<QString, QString> values;
    // Holds only columns that also have a default, so a name found here has an entry in `values`.
    QSet<QString> notNull;
};

ColumnDefaults columnDefaults(Database& database, const QString& table) {
    ColumnDefaults defaults;
    Result<Statement> query = database.connection().prepare(
        QStringLiteral("SELECT name, dflt_value, \"notnull\" FROM pragma_table_info(?1) WHERE dflt_value IS NOT NULL"));
    if (query && query->bind(1, table)) {
        while (query->step(nullptr)) {
            const QString name = query->value(0).toString().toUpper();
            defaults.values.insert(name, query->value(1).toString());
            if (query->value(2).toBool()) {
                defaults.notNull.insert(name);
            }
        }
    }
    return defaults;
}

// Gives the assigned columns their expressions over the values the append
// would copy; an assigned column that the source lacks is added to the list.
void assign(const QList<AssignedColumn>& assigned, const ColumnDefaults& defaults, QStringList& columns,
            QStringList& values) {
    // A column assigned twice nests: the second expression receives the first one's result as its
    // %1.
    for (const AssignedColumn& column : assigned) {
        const QString quoted = quoteIdentifier(column.column);
        qsizetype index = 0;
        while (index < columns.size() && columns[index].compare(quoted, Qt::CaseInsensitive) != 0) {
            ++index;
        }
        if (index < columns.size()) {
            // Each %1 becomes the expression already at this index, so the handling of nulls is
            // kept: "%1 + 1" over coalesce(N, 0) gives "coalesce(N, 0) + 1".
            values[index] = QString(column.expression).replace(QStringLiteral("%1"), values[index]);
        } else {
            // The column is only named here, not created: the target must have it, or preparing
            // the INSERT fails.
            columns << quoted;
            values << QString(column.expression)
                          .replace(QStringLiteral("%1"),
                                   defaults.values.value(column.column.toUpper(), QStringLiteral("NULL")));
        }
    }
}

}  // namespace

std::optional<AppendAll> parseAppendAll(const QString& jetSql) {
    // DISTINCTROW may be dropped because Jet gives it no effect on a query over a single table.
    // Names are limited to word characters, with or without brackets.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\[?(\\w+)\\]?\\s+SELECT\\s+(?:DISTINCTROW\\s+)?\\[?(\\w+)\\]?\\.\\*\\s+"
                       "FROM\\s+\\[?(\\w+)\\]?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(jetSql);
    // The table before ".*" must be the one after FROM, whatever the case; "SELECT A.* FROM B" is
    // not recognised.
    if (!match.hasMatch() || match.captured(2).compare(match.captured(3), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return AppendAll{match.captured(1), match.captured(3)};
}

Result<qint64> appendByColumnName(Database& database, const AppendAll& append, const QList<AssignedColumn>& assigned) {
    if (!database.tableExists(append.source) || !database.tableExists(append.target)) {
        return Status::failure(
            QStringLiteral("La table « %1 » ou « %2 » n'existe pas.").arg(append.source, append.target));
    }
    // Upper case on both sides of the comparison, because SQLite ignores the case of column names
    // and would refuse to add "Nom" beside "NOM".
    QStringList targetNames;
    for (const auto& column : database.tableColumns(append.target)) {
        targetNames << column.first.toUpper();
    }
    // Started before the first ALTER TABLE, which SQLite makes part of the transaction like the
    // rows.
    Transaction transaction(database);
    if (!transaction.started()) {
        return transaction.started();
    }
    // Read before columns are added. The new ones are declared without default or NOT NULL, so
    // they need no entry.
    const ColumnDefaults defaults = columnDefaults(database, append.target);
    const auto dbaseFields = database.attachedFields(append.source);
    QStringList columns;
    QStringList values;
    int newColumns = 0;
    for (const auto& [name, type] : database.tableColumns(append.source)) {
        if (!targetNames.contains(name.toUpper())) {
            // The twentieth new column is still accepted; the twenty-first ends the append.
            if (++newColumns > kMaxNewColumns) {
                return Status::failure(QStringLiteral("La table importée %1 a plus de %2 colonnes que la table %3 ne "
                                                      "connaît pas : ce n'est pas un lot du logiciel des écoles. Rien "
                                                      "n'a été importé.")
                                           .arg(append.source)
                                           .arg(kMaxNewColumns)
                                           .arg(append.target));
            }
            QString sourceType = type;
            // A dBase field of the same name overrides the type that SQLite reports; without dBase
            // fields the loop is empty and `type` stands.
            for (const dbase::DbfField& field : dbaseFields.value_or(QList<dbase::DbfField>())) {
                if (field.name.compare(name, Qt::CaseInsensitive) == 0) {
                    sourceType = declaredTypeOf(field);
                }
            }
            Result<QString> declaration = columnDeclaration(name, sourceType);
            if (!declaration) {
                return declaration.status();
            }
            // ALTER TABLE takes no bound parameters, so the declaration is checked and put in as
            // text.
            Status added = database.connection().executeScript(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(append.target), *declaration));
            if (!added) {
                return added;
            }
        }
        const QString quoted = quoteIdentifier(name);
        columns << quoted;
        // For a NOT NULL column N with default 0 this gives coalesce(N, 0), so a null source value
        // does not break the constraint. Other columns are copied as they are, nulls included.
        values << (defaults.notNull.contains(name.toUpper())
                       ? QStringLiteral("coalesce(%1, %2)").arg(quoted, defaults.values.value(name.toUpper()))
                       : quoted);
    }
    // Must follow the loop, since it looks for the columns already listed and wraps their finished
    // expressions.
    assign(assigned, defaults, columns, values);
    // Naming the columns makes their order in the two tables irrelevant, and SQLite fills the
    // target columns left out with their defaults. One arg call takes all four texts, so a "%2"
    // inside an expression is not mistaken for a marker.
    Result<Statement> insert =
        database.connection().prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                          .arg(quoteIdentifier(append.target), columns.join(u','), values.join(u','),
                                               quoteIdentifier(append.source)));
    if (!insert) {
        return insert.status();
    }
    if (Status ran = insert->run(); !ran) {
        return ran;
    }
    // Counts the rows of the connection's latest INSERT, UPDATE or DELETE, so it is read before
    // another statement can change it. An empty source gives 0.
    const qint64 appended = sqlite3_changes64(database.connection().handle());
    if (Status committed = transaction.commit(); !committed) {
        return committed;
    }
    return appended;
}

}  // namespace kestrane::store
