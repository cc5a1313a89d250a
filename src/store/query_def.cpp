/*
 * Ties a stored query's Jet text to the parameter values set on it and runs the two together.
 * setParameter converts and collects values; execute and openRecordset compile the current text
 * and pass those values to the database. Nothing compiled is kept between calls, so a text changed
 * by setSql takes effect at the next run, with the same declarations and the values already set.
 */
#include "store/query_def.h"

#include "store/append_query.h"
#include "store/recordset.h"

#include <sqlite3.h>

#include <algorithm>

namespace kestrane::store {

QueryDef::QueryDef(std::shared_ptr<Database> database, QString name, QString jetSql, QList<QueryParameter> declared)
    : database_(std::move(database)), name_(std::move(name)), sql_(std::move(jetSql)), declared_(std::move(declared)) {}

Result<CompiledQuery> QueryDef::compile() { return database_->compile(sql_, declared_, name_); }

Result<QList<QueryParameter>> QueryDef::parameters() {
    Result<CompiledQuery> compiled = compile();
    if (!compiled) {
        return compiled.status();
    }
    return compiled->parameters;
}

Status QueryDef::setParameter(const QString& name, const QVariant& value) {
    // The query's own declarations come first among its parameters: one of
    // them needs no reading of the stored queries it names.
    const auto declared = [&](const QueryParameter& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; };
    // A name found among the declarations avoids a compile; any other name needs the full list, so
    // a text that does not compile fails here.
    Result<QList<QueryParameter>> known = std::any_of(declared_.begin(), declared_.end(), declared)
                                              ? Result<QList<QueryParameter>>(declared_)
                                              : parameters();
    if (!known) {
        return known.status();
    }
    for (const QueryParameter& parameter : *known) {
        if (parameter.name.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        Result<QVariant> converted = toParameterType(value, parameter.type);
        if (!converted) {
            return converted.status();
        }
        // The old value is dropped only after the conversion succeeded, so a refused value leaves
        // the earlier one in force. Each parameter thus has at most one entry, under its declared
        // spelling.
        values_.removeIf([&](const auto& v) { return v.first.compare(name, Qt::CaseInsensitive) == 0; });
        values_.append({parameter.name, *converted});
        return Status::success();
    }
    return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
}

Status QueryDef::setSql(const QString& jetSql) {
    // COLLATE BINARY makes the name match exactly; under the column's case-blind collation,
    // "vue_a" could also update "VUE_A".
    Result<Statement> update = database_->connection().prepare(
        QStringLiteral("UPDATE %1 SET SQL = ?1 WHERE NAME = ?2 COLLATE BINARY").arg(QLatin1String(kStoredQueryTable)));
    if (!update) {
        return update.status();
    }
    if (Status bound = update->bindAll({jetSql, name_}); !bound) {
        return bound;
    }
    if (Status ran = update->run(); !ran) {
        return ran;
    }
    // An UPDATE that matches no row still succeeds in SQL, so the change count is what reveals a
    // missing query.
    if (sqlite3_changes(database_->connection().handle()) == 0) {
        return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name_));
    }
    // Assigned last, so that after a failure the object still holds its earlier text.
    sql_ = jetSql;
    return Status::success();
}

Result<qint64> QueryDef::execute() {
    // A text that parseAppendAll recognises takes its own route: it is not compiled here, and
    // values_ plays no part in it.
    if (const std::optional<AppendAll> append = parseAppendAll(sql_)) {
        return appendByColumnName(*database_, *append);
    }
    Result<CompiledQuery> compiled = compile();
    if (!compiled) {
        return compiled.status();
    }
    Result<Statement> statement = database_->prepareBound(*compiled, values_);
    if (!statement) {
        return statement.status();
    }
    if (Status ran = statement->run(); !ran) {
        return ran;
    }
    // The count belongs to the connection's latest completed change, so it must be read before
    // another statement runs there.
    return static_cast<qint64>(sqlite3_changes64(database_->connection().handle()));
}

Result<std::unique_ptr<Recordset>> QueryDef::openRecordset(const QList<QVariantList>* resultRows) {
    Result<CompiledQuery> compiled = compile();
    if (!compiled) {
        return compiled.status();
    }
    return database_->openQuery(*compiled, values_, resultRows);
}

}  // namespace kestrane::store
