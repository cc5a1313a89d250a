#include "import/import_table_checks.h"

#include "store/sqlite_handles.h"

#include <QRegularExpression>

#include <cmath>

namespace kestrane::import {

namespace {

struct CheckedTable {
    const char* importTable;
    const char* campaignTable;
};

constexpr CheckedTable kCheckedTables[] = {
    {"ECOLE", "C_ECOLE"}, {"CLASSE", "C_CLASSE"}, {"ELEVE", "C_ELEVE"}, {"ITEM", "C_ITEM"}, {"VALITEM", "C_VALITEM"},
};

// The first value of `column` in `table` that the condition (SQL, the column
// written `{v}`, ?1 bound to `limit`) picks out; nullopt when there is none.
Result<std::optional<QString>> firstValueWhere(store::Database& database, const QString& table, const QString& column,
                                               const QString& condition, double limit) {
    const QString v = store::quoteIdentifier(column);
    Result<store::Statement> query = database.connection().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
            .arg(v, store::quoteIdentifier(table), QString(condition).replace(QStringLiteral("{v}"), v)));
    if (!query) {
        return query.status();
    }
    if (Status bound = query->bind(1, limit); !bound) {
        return bound;
    }
    Status status;
    if (!query->step(&status)) {
        if (!status) {
            return status;
        }
        return std::optional<QString>();
    }
    return std::optional<QString>(query->value(0).toString());
}

Status checkColumn(store::Database& database, const QString& table, const QString& column, const QString& declared) {
    static const QRegularExpression text(QStringLiteral("^CHAR\\((\\d+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^NUMERIC\\((\\d+),(\\d+)\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch width = text.match(declared); width.hasMatch()) {
        const int length = width.captured(1).toInt();
        Result<std::optional<QString>> found =
            firstValueWhere(database, table, column, QStringLiteral("length({v}) > ?1"), length);
        if (!found || !*found) {
            return found.status();
        }
        return Status::failure(
            QStringLiteral("La colonne %1 de la table %2 contient « %3 », qui a %4 caractères : la campagne n'en "
                           "garde que %5. Raccourcissez ce texte dans le lot, puis recommencez l'importation.")
                .arg(column, table, **found)
                .arg((*found)->size())
                .arg(length));
    }
    if (const QRegularExpressionMatch digits = number.match(declared); digits.hasMatch()) {
        const int width = digits.captured(1).toInt();
        const int decimals = digits.captured(2).toInt();
        const double limit = std::pow(10.0, decimals > 0 ? width - decimals - 1 : width);
        const QString condition =
            decimals > 0
                ? QStringLiteral("{v} IS NOT NULL AND NOT (typeof({v}) IN ('integer', 'real') AND abs({v}) < ?1)")
                : QStringLiteral("{v} IS NOT NULL AND NOT (typeof({v}) = 'integer' AND abs({v}) < ?1)");
        Result<std::optional<QString>> found = firstValueWhere(database, table, column, condition, limit);
        if (!found || !*found) {
            return found.status();
        }
        return Status::failure(
            QStringLiteral("La colonne %1 de la table %2 contient « %3 » là où la campagne attend %4 d'au plus %5 "
                           "chiffres. Le lot est endommagé ou n'a pas été fait par le logiciel des écoles.")
                .arg(column, table, **found,
                     decimals > 0 ? QStringLiteral("un nombre") : QStringLiteral("un nombre entier"))
                .arg(decimals > 0 ? width - decimals - 1 : width));
    }
    return Status::success();
}

}  // namespace

Status checkImportTables(store::Database& database) {
    for (const CheckedTable& checked : kCheckedTables) {
        const QString table = QLatin1String(checked.importTable);
        QStringList columns;
        for (const auto& column : database.tableColumns(table)) {
            columns << column.first.toUpper();
        }
        if (table == u"ELEVE" && !columns.contains(QStringLiteral("NOM"))) {
            return Status::failure(
                QStringLiteral("La table ELEVE n'a pas de colonne NOM : les élèves ne "
                               "peuvent pas être importés. Le lot est endommagé ou n'a pas "
                               "été fait par le logiciel des écoles."));
        }
        for (const auto& [name, declared] : database.tableColumns(QLatin1String(checked.campaignTable))) {
            if (!columns.contains(name.toUpper())) {
                continue;
            }
            if (Status fits = checkColumn(database, table, name, declared); !fits) {
                return fits;
            }
        }
    }
    return Status::success();
}

}  // namespace kestrane::import
