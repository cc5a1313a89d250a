/*
 * Gives callers one-call helpers that create or find a stored query, set its parameters and place
 * the resulting recordset in a DataSource. The DonneRequete group goes through createAndOpen and
 * the DonneFiltre group through openStored; both end in openInto. Each step stops at the first
 * failure and returns its status. helperParameterValues prepares the same kind of values for an
 * already compiled query, and scalarValue reads a single value by plain SQL.
 */
#include "store/query_helpers.h"

#include "store/query_def.h"

#include <algorithm>
#include <limits>

namespace kestrane::store {

namespace {

// The recordset is opened in full before xdata is touched, so a query that fails to open never
// reaches setRecordset.
Status openInto(DataSource& xdata, QueryDef& query) {
    Result<std::unique_ptr<Recordset>> recordset = query.openRecordset();
    if (!recordset) {
        return recordset.status();
    }
    return xdata.setRecordset(std::move(*recordset));
}

// The bounds are those of a signed 16-bit integer, -32768 to 32767; a filter of 40000 lies outside
// them.
Result<QVariant> shortWholeNumber(const QVariant& filtre) {
    return toWholeNumber(filtre, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}

struct Parameter {
    QString name;
    QVariant value;
};

// The two parameters are treated differently: the first must pass shortWholeNumber before it is
// set, while the second goes to setParameter as given and is converted only to its declared type.
// The query is created before either value is checked, and no later step here deletes it;
// sup_requete is the helper for that.
Status createAndOpen(DataSource& xdata, const QString& vue, const QString& REQUETE,
                     const std::optional<Parameter>& shortParameter, const std::optional<Parameter>& plainParameter) {
    Result<std::shared_ptr<Database>> database = xdata.database();
    if (!database) {
        return database.status();
    }
    Result<QueryDef> query = (*database)->createQueryDef(vue, REQUETE);
    if (!query) {
        return query.status();
    }
    if (shortParameter) {
        Result<QVariant> converted = shortWholeNumber(shortParameter->value);
        if (!converted) {
            return converted.status();
        }
        if (Status set = query->setParameter(shortParameter->name, *converted); !set) {
            return set;
        }
    }
    if (plainParameter) {
        if (Status set = query->setParameter(plainParameter->name, plainParameter->value); !set) {
            return set;
        }
    }
    return openInto(xdata, *query);
}

// Unlike createAndOpen, this applies no 16-bit bound to any value: setParameter's conversion to
// the declared type is the only one. The parameters are set in list order, and the first one
// refused ends the call before the query is opened.
Status openStored(DataSource& xdata, const QString& vue, const QList<Parameter>& parameters) {
    Result<std::shared_ptr<Database>> database = xdata.database();
    if (!database) {
        return database.status();
    }
    Result<QueryDef> query = (*database)->queryDef(vue);
    if (!query) {
        return query.status();
    }
    for (const Parameter& parameter : parameters) {
        if (Status set = query->setParameter(parameter.name, parameter.value); !set) {
            return set;
        }
    }
    return openInto(xdata, *query);
}

}  // namespace

Status DonneRequete(DataSource& xdata, const QString& vue, const QString& REQUETE) {
    return createAndOpen(xdata, vue, REQUETE, std::nullopt, std::nullopt);
}

Status DonneRequeteAvecParam(DataSource& xdata, const QString& vue, const QString& REQUETE, const QString& param,
                             const QVariant& filtre) {
    return createAndOpen(xdata, vue, REQUETE, Parameter{param, filtre}, std::nullopt);
}

Status DonneRequeteAvecParam2(DataSource& xdata, const QString& vue, const QString& REQUETE, const QString& param,
                              const QVariant& filtre, const QString& param2, const QVariant& filtre2) {
    return createAndOpen(xdata, vue, REQUETE, Parameter{param, filtre}, Parameter{param2, filtre2});
}

// Follows the rules of DonneRequeteAvecParam2 without creating a query: the first value is bounded
// to 16 bits, the second is kept as given. An empty param2 means that there is no second
// parameter, and filtre2 is then ignored.
Result<ParameterValues> helperParameterValues(const CompiledQuery& query, const QString& param, const QVariant& filtre,
                                              const QString& param2, const QVariant& filtre2) {
    const auto takes = [&query](const QString& name) {
        return std::any_of(query.parameters.begin(), query.parameters.end(),
                           [&name](const QueryParameter& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    // Both names are checked before filtre is converted, so an unknown name is reported ahead of a
    // bad value. Case does not matter here, but the values returned keep the caller's spelling.
    for (const QString& name : {param, param2}) {
        if (!name.isEmpty() && !takes(name)) {
            return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
        }
    }
    Result<QVariant> converted = shortWholeNumber(filtre);
    if (!converted) {
        return converted.status();
    }
    ParameterValues values{{param, *converted}};
    if (!param2.isEmpty()) {
        values.append({param2, filtre2});
    }
    return values;
}

Status DonneFiltre(DataSource& xdata, const QString& vue, const QString& param, const QVariant& filtre) {
    return openStored(xdata, vue, {{param, filtre}});
}

Status DonneFiltre2(DataSource& xdata, const QString& vue, const QString& param, const QVariant& filtre,
                    const QString& param2, const QVariant& filtre2) {
    return openStored(xdata, vue, {{param, filtre}, {param2, filtre2}});
}

Status sup_requete(DataSource& xdata, const QString& xrqu) {
    Result<std::shared_ptr<Database>> database = xdata.database();
    if (!database) {
        return database.status();
    }
    // Deleting a query that does not exist counts as success, so callers need not know whether it
    // was created. The name must match in case: with "VUE_A" stored, "vue_a" deletes nothing and
    // still succeeds.
    if (!(*database)->queryDefNames().contains(xrqu, Qt::CaseSensitive)) {
        return Status::success();
    }
    return (*database)->deleteQueryDef(xrqu);
}

// The text goes straight to the connection, without the Jet translation, so it must already be
// SQLite SQL. Only the first column of the first row is read.
Result<QVariant> scalarValue(Database& database, const QString& sql, const QVariantList& values) {
    Result<Statement> statement = database.connection().prepare(sql);
    if (!statement) {
        return statement.status();
    }
    for (int index = 0; index < values.size(); ++index) {
        // SQLite numbers its parameters from 1: values[0] goes to ?1, values[1] to ?2.
        if (Status bound = statement->bind(index + 1, values[index]); !bound) {
            return bound;
        }
    }
    Status status;
    const bool row = statement->step(&status);
    if (!status) {
        return status;
    }
    // No row gives a successful result holding a null QVariant, so callers must be ready for a
    // null value as well as for a failure.
    return row ? statement->value(0) : QVariant();
}

}  // namespace kestrane::store
