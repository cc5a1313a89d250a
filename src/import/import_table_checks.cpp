#include "import/import_table_checks.h"

#include "dbase/code_page.h"
#include "dbase/dbf_cell.h"
#include "dbase/dbf_table.h"
#include "store/data_sources.h"
#include "store/sqlite_handles.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace kestrane::import {

namespace {

// How a declared width limits a value.
enum class Limit { Length = 0, WholeNumber = 1, Number = 2 };

// The set's campaign and operation numbers are never kept: every appended
// row takes the campaign's and the operation's, whatever type the set gave
// the column.
bool isReplacedColumn(const QString& name) {
    return name.compare(QLatin1String("NO_CAMP"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("NO_OPER"), Qt::CaseInsensitive) == 0;
}

constexpr const char* kUnfitFunction = "kestrane_unfit";

// The characters of a text value as SQLite's length() counts them: up to the
// first NUL, a UTF-8 sequence counting once.
qint64 characters(const unsigned char* text) {
    qint64 count = 0;
    for (; text != nullptr && *text != 0; ++text) {
        count += (*text & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The same count for a dBase text as the dBase table hands it to SQLite:
// ASCII bytes as they are, other text decoded from the table's code page.
qint64 characters(QByteArrayView text, const dbase::CodePage& codePage) {
    if (dbase::isAscii(text)) {
        const qsizetype end = text.indexOf('\0');
        return end < 0 ? text.size() : end;
    }
    qint64 count = 0;
    for (const QChar ch : codePage.decode(text)) {
        if (ch.unicode() == 0) {
            break;
        }
        count += ch.isLowSurrogate() ? 0 : 1;
    }
    return count;
}

bool unfitInteger(qint64 number, double limit) {
    if (number == std::numeric_limits<qint64>::min()) {
        return true;
    }
    return limit <= 9e18 && std::llabs(number) >= static_cast<qint64>(limit);
}

bool unfitReal(double number, double limit, Limit kind) {
    return kind == Limit::WholeNumber || !(std::fabs(number) < limit);
}

bool unfit(sqlite3_value* value, double limit, Limit kind) {
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        return false;
    }
    if (kind == Limit::Length) {
        const qint64 length = type == SQLITE_BLOB ? sqlite3_value_bytes(value) : characters(sqlite3_value_text(value));
        return static_cast<double>(length) > limit;
    }
    if (type == SQLITE_INTEGER) {
        return unfitInteger(sqlite3_value_int64(value), limit);
    }
    return type != SQLITE_FLOAT || unfitReal(sqlite3_value_double(value), limit, kind);
}

// kestrane_unfit(value, limit, kind): 1 when the value breaks the limit of
// its declared width, read once per value (the checks read every cell of a
// set, each through the dBase file).
void unfitFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto kind = static_cast<Limit>(sqlite3_value_int(arguments[2]));
    sqlite3_result_int(context, unfit(arguments[0], sqlite3_value_double(arguments[1]), kind) ? 1 : 0);
}

Status registerUnfit(store::Database& database) {
    const int rc = sqlite3_create_function_v2(database.connection().handle(), kUnfitFunction, 3,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                              unfitFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Status::failure(
            QStringLiteral(
                "Les contrôles des tables d'importation ne peuvent pas être préparés.\nDétail technique : %1")
                .arg(QString::fromUtf8(sqlite3_errmsg(database.connection().handle()))));
    }
    return Status::success();
}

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

// The rule a column declared `declared` sets on its values: the condition
// (SQL, the column written `{v}`, ?1 bound to `limit`) that picks out a value
// breaking it. None for a declaration without a width.
struct ColumnRule {
    QString condition;
    double limit = 0;
    Limit kind = Limit::Length;
    int length = 0;  // CHAR(length)
    int width = 0;   // NUMERIC(width, decimals): the digits allowed before the point
    int decimals = 0;
};

QString unfitCondition(Limit kind) {
    return QStringLiteral("%1({v}, ?1, %2)").arg(QLatin1String(kUnfitFunction)).arg(static_cast<int>(kind));
}

std::optional<ColumnRule> ruleOf(const QString& declared) {
    static const QRegularExpression text(QStringLiteral("^CHAR\\((\\d+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^NUMERIC\\((\\d+),(\\d+)\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    ColumnRule rule;
    if (const QRegularExpressionMatch width = text.match(declared); width.hasMatch()) {
        rule.length = width.captured(1).toInt();
        rule.condition = unfitCondition(Limit::Length);
        rule.limit = rule.length;
        return rule;
    }
    if (const QRegularExpressionMatch digits = number.match(declared); digits.hasMatch()) {
        rule.decimals = digits.captured(2).toInt();
        rule.width = rule.decimals > 0 ? digits.captured(1).toInt() - rule.decimals - 1 : digits.captured(1).toInt();
        rule.limit = std::pow(10.0, rule.width);
        rule.kind = rule.decimals > 0 ? Limit::Number : Limit::WholeNumber;
        rule.condition = unfitCondition(rule.kind);
        return rule;
    }
    return std::nullopt;
}

// True when the dBase field `name` is a text field no wider than the rule's
// length: each of its bytes is one character, so none of its values can be
// longer, and they need not be read.
bool holdsNoLongerText(const QList<dbase::DbfField>& fields, const QString& name, const ColumnRule& rule) {
    if (rule.length == 0) {
        return false;
    }
    for (const dbase::DbfField& field : fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) {
            return field.type == 'C' && field.length <= rule.length;
        }
    }
    return false;
}

Status checkColumn(store::Database& database, const QString& table, const QString& column, const ColumnRule& rule) {
    Result<std::optional<QString>> found = firstValueWhere(database, table, column, rule.condition, rule.limit);
    if (!found || !*found) {
        return found.status();
    }
    if (rule.length > 0) {
        return Status::failure(
            QStringLiteral("La colonne %1 de la table %2 contient « %3 », qui a %4 caractères : la campagne n'en "
                           "garde que %5. Raccourcissez ce texte dans le lot, puis recommencez l'importation.")
                .arg(column, table, **found)
                .arg((*found)->size())
                .arg(rule.length));
    }
    return Status::failure(
        QStringLiteral("La colonne %1 de la table %2 contient « %3 » là où la campagne attend %4 d'au plus %5 "
                       "chiffres. Le lot est endommagé ou n'a pas été fait par le logiciel des écoles.")
            .arg(column, table, **found,
                 rule.decimals > 0 ? QStringLiteral("un nombre") : QStringLiteral("un nombre entier"))
            .arg(rule.width));
}

// What kestrane_unfit answers for `cell` once the dBase table has handed it
// to SQLite: text and dates as text, whole numbers and logicals as integers,
// other numbers as reals, blanks as null. A length of a real is not told
// here, as it depends on SQLite's own writing of the number.
bool unfitCell(const dbase::DbfCell& cell, const dbase::CodePage& codePage, double limit, Limit kind) {
    constexpr qint64 kDateCharacters = 10;  // YYYY-MM-DD
    switch (cell.kind) {
    case dbase::DbfCell::Kind::Null:
    case dbase::DbfCell::Kind::MemoBlock:
        return false;
    case dbase::DbfCell::Kind::Text:
        return kind != Limit::Length || static_cast<double>(characters(cell.text, codePage)) > limit;
    case dbase::DbfCell::Kind::Date:
        return kind != Limit::Length || static_cast<double>(kDateCharacters) > limit;
    case dbase::DbfCell::Kind::Integer:
    case dbase::DbfCell::Kind::Boolean:
        return kind == Limit::Length ? static_cast<double>(QByteArray::number(cell.integer).size()) > limit
                                     : unfitInteger(cell.integer, limit);
    case dbase::DbfCell::Kind::Real:
        return unfitReal(cell.real, limit, kind);
    }
    return false;
}

// A rule as the dBase scan applies it: the field it reads and its limit.
struct FieldRule {
    int field = 0;
    double limit = 0;
    Limit kind = Limit::Length;
};

// The rules of an import table attached from a dBase file, by field; nullopt
// when one of them is not for the scan of the file (no such field, or a
// length of a number field, whose values may be reals).
std::optional<QList<FieldRule>> fieldRulesOf(const QList<dbase::DbfField>& fields,
                                             const QList<std::pair<QString, ColumnRule>>& rules) {
    QList<FieldRule> fieldRules;
    for (const auto& [name, rule] : rules) {
        int field = 0;
        while (field < fields.size() && fields[field].name.compare(name, Qt::CaseInsensitive) != 0) {
            ++field;
        }
        if (field == fields.size() ||
            (rule.kind == Limit::Length && QByteArrayView("NF").contains(fields[field].type))) {
            return std::nullopt;
        }
        fieldRules.append({field, rule.limit, rule.kind});
    }
    return fieldRules;
}

// True when some record of the dBase file of `table` breaks one of the rules:
// the records and their cells read in the order, and with the failures, of
// the SQL pass over the table, without handing each cell to SQLite. Nullopt
// when the table is no dBase file or its rules are not for this scan.
std::optional<Result<bool>> anyDbfValueBreaks(store::Database& database, const QString& table,
                                              const QList<std::pair<QString, ColumnRule>>& rules) {
    const std::optional<QList<dbase::DbfField>> fields = database.attachedFields(table);
    if (!fields) {
        return std::nullopt;
    }
    const std::optional<QList<FieldRule>> fieldRules = fieldRulesOf(*fields, rules);
    if (!fieldRules) {
        return std::nullopt;
    }
    Result<dbase::DbfTable> file =
        dbase::DbfTable::open(database.attachedPath(table), dbase::DbfTable::Access::ReadOnly);
    if (!file) {
        return Result<bool>(file.status());
    }
    if (file->fields() != *fields) {
        return std::nullopt;
    }
    for (qint64 row = 0; row < file->recordCount(); ++row) {
        const Result<bool> deleted = file->isDeleted(row);
        if (!deleted) {
            return Result<bool>(deleted.status());
        }
        if (*deleted) {
            continue;
        }
        for (const FieldRule& rule : *fieldRules) {
            dbase::DbfCell cell;
            if (Status read = file->readCell(row, rule.field, &cell); !read) {
                return Result<bool>(read);
            }
            if (unfitCell(cell, file->codePage(), rule.limit, rule.kind)) {
                return Result<bool>(true);
            }
        }
    }
    return Result<bool>(false);
}

// True when some row of `table` breaks one of the rules, all read in one pass.
Result<bool> anyValueBreaks(store::Database& database, const QString& table,
                            const QList<std::pair<QString, ColumnRule>>& rules) {
    QStringList conditions;
    for (int i = 0; i < rules.size(); ++i) {
        conditions << u'(' +
                          QString(rules[i].second.condition)
                              .replace(QStringLiteral("{v}"), store::quoteIdentifier(rules[i].first))
                              .replace(QStringLiteral("?1"), QStringLiteral("?%1").arg(i + 1)) +
                          u')';
    }
    Result<store::Statement> query =
        database.connection().prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                          .arg(store::quoteIdentifier(table), conditions.join(QStringLiteral(" OR "))));
    if (!query) {
        return query.status();
    }
    for (int i = 0; i < rules.size(); ++i) {
        if (Status bound = query->bind(i + 1, rules[i].second.limit); !bound) {
            return bound;
        }
    }
    Status status;
    const bool found = query->step(&status);
    if (!status) {
        return status;
    }
    return found;
}

}  // namespace

Status checkImportTables(store::Database& database) {
    if (Status registered = registerUnfit(database); !registered) {
        return registered;
    }
    for (const store::CampaignTable& checked : store::kCampaignTables) {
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
        const QList<dbase::DbfField> fields = database.attachedFields(table).value_or(QList<dbase::DbfField>());
        QList<std::pair<QString, ColumnRule>> rules;
        for (const auto& [name, declared] : database.tableColumns(QLatin1String(checked.name))) {
            if (isReplacedColumn(name)) {
                continue;
            }
            if (columns.contains(name.toUpper())) {
                const std::optional<ColumnRule> rule = ruleOf(declared);
                if (rule && !holdsNoLongerText(fields, name, *rule)) {
                    rules.append({name, *rule});
                }
            }
        }
        if (rules.isEmpty()) {
            continue;
        }
        // One pass finds whether anything is wrong, straight through the
        // dBase file when it can; only then is each column read again to
        // name the value.
        const std::optional<Result<bool>> scanned = anyDbfValueBreaks(database, table, rules);
        Result<bool> broken = scanned ? *scanned : anyValueBreaks(database, table, rules);
        if (!broken || !*broken) {
            if (!broken) {
                return broken.status();
            }
            continue;
        }
        for (const auto& [name, rule] : rules) {
            if (Status fits = checkColumn(database, table, name, rule); !fits) {
                return fits;
            }
        }
    }
    return Status::success();
}

}  // namespace kestrane::import
